/*
 * Reads a whole tab-separated table into memory on construction. Blank and # lines are skipped,
 * the first remaining line becomes the header, and each later row is kept with its source line
 * number. The accessors find a column by its header name, trim the cell and check that it is
 * present or is a number, whole number or date. Any problem goes to fail with the "file line N"
 * text from where.
 */
#include "tools/datagen/common/tsvtable.h"

#include "tools/datagen/common/failure.h"

#include <QFile>

namespace datagen {

TsvTable::TsvTable(const QString& dataDir, const QString& file) : file_(file)
{
    QFile f(dataDir + QLatin1Char('/') + file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        fail(QStringLiteral("cannot read %1").arg(f.fileName()));
    int lineNo = 0;
    while (!f.atEnd()) {
        // readLine keeps the line ending, and a file may end lines with \r\n, so both characters
        // are chopped.
        QString line = QString::fromUtf8(f.readLine());
        ++lineNo;
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A line of only tabs or spaces counts as blank. A comment needs # as its very first
        // character.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        // An empty header_ means no header has been read yet, so the first non-skipped line fills
        // it.
        if (header_.isEmpty()) {
            header_ = cells;
            continue;
        }
        if (cells.size() != header_.size())
            fail(QStringLiteral("%1 line %2: %3 cells, the header names %4")
                     .arg(file_)
                     .arg(lineNo)
                     .arg(cells.size())
                     .arg(header_.size()));
        rows_.push_back(cells);
        // lines_ runs parallel to rows_ by index, so where can name the source line of any row.
        lines_.push_back(lineNo);
    }
}

QString TsvTable::cell(int row, const QString& column) const
{
    // The header is searched on every call; a missing column fails whichever row is asked for.
    const int c = int(header_.indexOf(column));
    if (c < 0)
        fail(QStringLiteral("%1 has no column %2").arg(file_, column));
    // row is not range-checked, so callers keep it within 0 to size() - 1.
    const QString v = rows_[std::size_t(row)][c].trimmed();
    return v == QLatin1String("-") ? QString() : v;
}

QString TsvTable::required(int row, const QString& column) const
{
    const QString v = cell(row, column);
    if (v.isEmpty())
        fail(where(row) + QStringLiteral(": %1 is empty").arg(column));
    return v;
}

double TsvTable::number(int row, const QString& column, double otherwise) const
{
    const QString v = cell(row, column);
    if (v.isEmpty())
        return otherwise;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        fail(where(row) + QStringLiteral(": %1 is not a number: %2").arg(column, v));
    return d;
}

double TsvTable::number(int row, const QString& column) const
{
    // required runs only for its emptiness check. The three-argument overload then rereads the
    // cell, so its 0.0 default is never returned.
    required(row, column);
    return number(row, column, 0.0);
}

int TsvTable::integer(int row, const QString& column) const
{
    const QString v = required(row, column);
    bool ok = false;
    // toInt accepts only whole numbers, so "3.0" fails here.
    const int i = v.toInt(&ok);
    if (!ok)
        fail(where(row) + QStringLiteral(": %1 is not a whole number: %2").arg(column, v));
    return i;
}

QDate TsvTable::isoDate(int row, const QString& column) const
{
    const QDate d = QDate::fromString(required(row, column), Qt::ISODate);
    if (!d.isValid())
        fail(where(row) + QStringLiteral(": %1 is not a date YYYY-MM-DD").arg(column));
    return d;
}

QString TsvTable::where(int row) const
{
    return QStringLiteral("%1 line %2").arg(file_).arg(lines_[std::size_t(row)]);
}

} // namespace datagen
