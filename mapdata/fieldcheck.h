// The rules every field of the data files keeps, shared by start-up, datacheck and the exporter.
#pragma once

#include "mapdata/mapgeometry.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <vector>

namespace mapdata {

// One damaged field: the file, the record (from 1) and the field, and a message that names all
// three, as start-up shows it under the file's name.
struct FieldFault {
    QString file;
    qint64 record = 0;
    QString field;
    QString message; // "レコード 1,234 の発時刻 1599 は 0〜1439 の範囲外です"
    // "EKIJIKK.DAT: レコード 1,234 の発時刻 …"
    QString text() const { return file + QStringLiteral(": ") + message; }
};

// The faults found so far; a check stops reading once `limit` are found, so that start-up,
// which refuses at the first, does not go on through a damaged file.
class FieldFaults {
  public:
    explicit FieldFaults(std::size_t limit = std::size_t(-1)) : limit_(limit) {}
    bool full() const { return faults_.size() >= limit_; }
    bool empty() const { return faults_.empty(); }
    const std::vector<FieldFault>& list() const { return faults_; }
    void add(const QString& file, qint64 record, const QString& field, const QString& message);

  private:
    std::size_t limit_;
    std::vector<FieldFault> faults_;
};

// The single rules, for readers that check one field at a time.
// A decoded text with no mark of bytes that were not Shift-JIS (U+FFFD or SUB).
bool isCleanText(const QString& text);
// A station or flight row's time: 0 (none) or a minute of the day 1..1439.
bool isRowMinute(int minutes);
// A NEWCAR.DAX stop time: "hh:mm", the blank "0    " or the pass mark "ﾚ    ".
bool isStopTimeText(const QString& text);
// A train index's calendar pattern: 0 (every day) or one of calpatrn.dat's patterns.
bool namesCalendarPattern(int pattern);
// A running day of the season: 1 is its first day.
bool isSeasonDay(int day);
// A pixel of the railway map.
bool isMapPixel(int x, int y);

// The checks of each file's records, on the file's bytes; only whole records are read.
void checkMapPoints(const QByteArray& points, FieldFaults& faults);
void checkFrames(const QString& file, const QByteArray& frames, FieldFaults& faults);
// Each minute's entries up to its end mark; their points must be points of the map.
void checkPositions(const QByteArray& positions, const QByteArray& points, FieldFaults& faults);
// EKIJIKK.DAT and portjikk.dat rows.
void checkTimeRows(const QString& file, const QByteArray& rows, FieldFaults& faults);
// The guide texts the picture codes name must lie within cartopic.dat's `guideRecords`.
void checkTrainIndex(const QByteArray& index, qint64 guideRecords, FieldFaults& faults);
void checkStopTimes(const QByteArray& stopTimes, FieldFaults& faults);
void checkGuideTexts(const QByteArray& guides, FieldFaults& faults);
void checkCalendarPatterns(const QByteArray& patterns, FieldFaults& faults);

// Every data file of the folder, each read once in one piece; their sizes must already fit
// (filecheck.h). Throws FileError when a file cannot be read.
void checkDataFields(const DataFolder& folder, FieldFaults& faults);

} // namespace mapdata
