// A temporary folder of data files for one test, and the folders the build provides.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// The generated application folder and the source tables.
QString generatedAppDir();
QString sourceDataDir();

class FixtureFolder {
  public:
    FixtureFolder();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const;
    // Copies files of the generated application folder (all bitmaps when names is empty).
    void copyFromApp(const QStringList& names = {}) const;

  private:
    QTemporaryDir dir_;
};

} // namespace testsupport
