/*
 * Supplies the test fixtures with two folders named by environment variables of the test run, and
 * a FixtureFolder that owns a temporary folder. The constructor, write and copyFromApp all throw
 * std::runtime_error when the folder cannot be made, a file cannot be opened, a write comes up
 * short or a copy fails.
 */
#include "tests/support/fixture.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace testsupport {

QString generatedAppDir()
{
    return qEnvironmentVariable("TABI_APP_DIR");
}
QString sourceDataDir()
{
    return qEnvironmentVariable("TABI_DATA_DIR");
}

FixtureFolder::FixtureFolder()
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot make a temporary folder");
}

void FixtureFolder::write(const QString& name, const QByteArray& bytes) const
{
    QFile f(file(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write fixture file");
}

void FixtureFolder::copyFromApp(const QStringList& names) const
{
    const QDir app(generatedAppDir());
    const QStringList files =
        names.isEmpty()
            ? app.entryList({QStringLiteral("*.bmp"), QStringLiteral("*.BMP")}, QDir::Files)
            : names;
    for (const QString& name : files) {
        // QFile::copy will not overwrite an existing file, so any earlier copy is removed first
        // and a second call with the same names still succeeds.
        QFile::remove(file(name));
        if (!QFile::copy(app.filePath(name), file(name)))
            throw std::runtime_error("cannot copy " + name.toStdString());
    }
}

} // namespace testsupport
