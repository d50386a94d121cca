// What every data file and bitmap must be for the program to start, and the checks that say so.
#pragma once

#include "mapdata/recordfile.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

namespace mapdata {

// A record file either has a fixed layout (exactly `records` records) or a length that varies
// with the timetable (cartopic.dat, one record per guide text): then it must hold at least one
// whole record and only whole records, and at least the records the train index names
// (fieldcheck.h).
struct RecordFileRule {
    QString name;
    int recordLength;
    qint64 records; // the exact count; 0 when the length varies
};

// A bitmap and the pixel size its control and the drawing code need.
struct BitmapRule {
    QString name;
    QSize size;
};

const std::vector<RecordFileRule>& recordFileRules();
const std::vector<BitmapRule>& bitmapRules();
// The rule of one bitmap; an empty size when the name is not one of ours.
QSize expectedBitmapSize(const QString& name);

// Throws FileError naming what is wrong when the file is missing or does not fit its rule.
void checkRecordFile(const DataFolder& folder, const RecordFileRule& rule);
// Reads only the header: a bitmap that is not one, has another size, or holds fewer pixel
// bytes than it declares is refused before anything is decoded.
void checkBitmap(const DataFolder& folder, const QString& name, QSize expected);

// The header first, then the whole picture: one that the header allows but that does not decode
// is refused too, naming the file. Throws FileError.
QImage decodeBitmap(const DataFolder& folder, const QString& name, QSize expected);
// The problem text of a bitmap that does not decode.
QString undecodableBitmap(const QString& reason);

// The largest header the bitmap check reads: file header, the info header's size fields and the
// three colour masks that follow them.
constexpr int kBitmapHeadBytes = 66;
// What is wrong with a bitmap's bytes (its first kBitmapHeadBytes and length), or empty when it
// fits.
QString bitmapProblem(const QByteArray& head, qint64 fileSize, QSize expected);
// What is wrong with a record file of this size, or empty when it fits.
QString recordFileProblem(qint64 fileSize, const RecordFileRule& rule);

// Numbers as the messages show them: 993,600.
QString groupedNumber(qint64 n);

} // namespace mapdata
