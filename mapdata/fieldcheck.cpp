#include "mapdata/fieldcheck.h"

#include "formats/clocktext.h"
#include "formats/records.h"
#include "formats/season.h"
#include "mapdata/filecheck.h"

#include <QFile>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace mapdata {

namespace {
using formats::kCalendarPatterns;
using formats::kDaySlots;
using formats::kMapMinutes;
using formats::kSlotEntries;

// "レコード 12 の発時刻", "レコード 12 の X 座標"
QString recordText(qint64 record, const QString& field)
{
    const bool latin = !field.isEmpty() && field[0].unicode() < 0x80;
    return QStringLiteral("レコード %1 の%2%3")
        .arg(groupedNumber(record), latin ? QStringLiteral(" ") : QString(), field);
}

qint64 wholeRecords(const QByteArray& bytes, int length)
{
    return bytes.size() / length;
}

Record recordAt(const QByteArray& bytes, qint64 record, int length)
{
    return Record(bytes, (record - 1) * length, length);
}

// Adds a fault when value lies outside low..high.
bool checkRange(FieldFaults& faults, const QString& file, qint64 record, const QString& field,
                qint64 value, qint64 low, qint64 high)
{
    if (value >= low && value <= high)
        return true;
    faults.add(file, record, field,
               recordText(record, field) +
                   QStringLiteral(" %1 は %2〜%3 の範囲外です")
                       .arg(QString::number(value), QString::number(low), QString::number(high)));
    return false;
}

void checkText(FieldFaults& faults, const QString& file, qint64 record, const QString& field,
               const QString& text)
{
    if (!isCleanText(text))
        faults.add(file, record, field,
                   recordText(record, field) + QStringLiteral("は Shift-JIS として読めません"));
}

std::optional<int> parseMinuteText(const QString& text)
{
    if (text.size() != 5 || text[2] != u':')
        return std::nullopt;
    for (int i : {0, 1, 3, 4})
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
    const int h = text.left(2).toInt(), m = text.mid(3).toInt();
    if (h > 23 || m > 59)
        return std::nullopt;
    return h * 60 + m;
}

QByteArray readWhole(const DataFolder& folder, const QString& file)
{
    QFile f(folder.filePath(file));
    if (!f.open(QIODevice::ReadOnly))
        folder.fail(file);
    return f.readAll();
}
} // namespace

void FieldFaults::add(const QString& file, qint64 record, const QString& field,
                      const QString& message)
{
    if (!full())
        faults_.push_back({file, record, field, message});
}

bool isCleanText(const QString& text)
{
    return !text.contains(QChar::ReplacementCharacter) && !text.contains(QChar(0x1a));
}

bool isRowMinute(int minutes)
{
    return minutes >= 0 && minutes < 24 * 60;
}

bool isStopTimeText(const QString& text)
{
    return text == StopTimesRecord::kNoTime || text == kPassedStopTime ||
           parseMinuteText(text).has_value();
}

bool namesCalendarPattern(int pattern)
{
    return pattern >= 0 && pattern <= kCalendarPatterns;
}

bool isSeasonDay(int day)
{
    return day >= 1 && day <= formats::seasonDays();
}

bool isMapPixel(int x, int y)
{
    return x >= 0 && y >= 0 && x < kMapWidth && y < kMapHeight;
}

void checkMapPoints(const QByteArray& points, FieldFaults& faults)
{
    for (qint64 r = 1; r <= wholeRecords(points, MapPoint::kLength) && !faults.full(); ++r) {
        const MapPoint p = MapPoint::read(recordAt(points, r, MapPoint::kLength));
        checkRange(faults, kPointFile, r, QStringLiteral("X 座標"), p.x, 0, kMapWidth - 1);
        checkRange(faults, kPointFile, r, QStringLiteral("Y 座標"), p.y, 0, kMapHeight - 1);
    }
}

void checkFrames(const QString& file, const QByteArray& frames, FieldFaults& faults)
{
    for (qint64 r = 1; r <= wholeRecords(frames, FrameRecord::kLength) && !faults.full(); ++r) {
        const FrameRecord f = FrameRecord::read(recordAt(frames, r, FrameRecord::kLength));
        checkText(faults, file, r, QStringLiteral("名前"), f.name);
        // An unnamed frame is an unused one: nothing is drawn or clicked there.
        if (f.name.trimmed().isEmpty())
            continue;
        const int left = int(textNumber(f.left));
        const int top = int(textNumber(f.top));
        const bool leftFits =
            checkRange(faults, file, r, QStringLiteral("左端"), left, 0, kMapWidth - 1);
        const bool topFits =
            checkRange(faults, file, r, QStringLiteral("上端"), top, 0, kMapHeight - 1);
        // The far edges may not lie before the near ones: such a frame holds no point.
        checkRange(faults, file, r, QStringLiteral("右端"), qint64(textNumber(f.right)),
                   leftFits ? left : 0, kMapWidth - 1);
        checkRange(faults, file, r, QStringLiteral("下端"), qint64(textNumber(f.bottom)),
                   topFits ? top : 0, kMapHeight - 1);
    }
}

void checkPositions(const QByteArray& positions, const QByteArray& points, FieldFaults& faults)
{
    const qint64 records = wholeRecords(positions, PositionRecord::kLength);
    for (qint64 m = 0; m < kMapMinutes && !faults.full(); ++m)
        for (int e = 0; e < kSlotEntries && !faults.full(); ++e) {
            const qint64 r = m * kSlotEntries + e + 1;
            if (r > records)
                return;
            const PositionRecord p =
                PositionRecord::read(recordAt(positions, r, PositionRecord::kLength));
            if (p.trainNumber == PositionRecord::kEndOfList)
                break;
            if (p.trainNumber == PositionRecord::kNoTrain)
                continue;
            const QString field = QStringLiteral("地点番号");
            if (!checkRange(faults, kPositionFile, r, field, p.pointIndex, 0,
                            formats::kMapPointCount - 1))
                continue;
            const qint64 point = p.pointIndex + 1;
            if (point > wholeRecords(points, MapPoint::kLength))
                continue;
            const MapPoint xy = MapPoint::read(recordAt(points, point, MapPoint::kLength));
            // (0, 0) is the blank of an unused point: a train there would stand in the corner.
            if (!isMapPixel(xy.x, xy.y) || (xy.x == 0 && xy.y == 0))
                faults.add(kPositionFile, r, field,
                           recordText(r, field) +
                               QStringLiteral(" %1 の地点 (%2, %3) は地図上にありません")
                                   .arg(p.pointIndex)
                                   .arg(xy.x)
                                   .arg(xy.y));
        }
}

void checkTimeRows(const QString& file, const QByteArray& rows, FieldFaults& faults)
{
    // Most rows are blank; they need no decoding.
    static const QByteArray kBlankRow = QByteArray(14, ' ') + QByteArray(4, '\0');
    ShiftJisDecoder decoder;
    const qint64 records = wholeRecords(rows, TimeRow::kLength);
    for (qint64 r = 1; r <= records && !faults.full(); ++r) {
        const qint64 at = (r - 1) * TimeRow::kLength;
        if (std::memcmp(rows.constData() + at, kBlankRow.constData(), TimeRow::kLength) == 0)
            continue;
        const TimeRow row = TimeRow::read(recordAt(rows, r, TimeRow::kLength), decoder);
        checkText(faults, file, r, QStringLiteral("名前"), row.name);
        checkRange(faults, file, r, QStringLiteral("発時刻"), row.departure.value(), 0, 1439);
        checkRange(faults, file, r, QStringLiteral("着時刻"), row.arrival.value(), 0, 1439);
    }
}

void checkTrainIndex(const QByteArray& index, qint64 guideRecords, FieldFaults& faults)
{
    for (qint64 r = 1; r <= wholeRecords(index, TrainIndexEntry::kLength) && !faults.full(); ++r) {
        const TrainIndexEntry e =
            TrainIndexEntry::read(recordAt(index, r, TrainIndexEntry::kLength));
        checkText(faults, kTrainIndexFile, r, QStringLiteral("名前"), e.name);
        checkRange(faults, kTrainIndexFile, r, QStringLiteral("運転日パターン"), e.patternNumber, 0,
                   kCalendarPatterns);
        // The guide text is the last three digits of the picture code, signed as the picture.
        const int guide = std::abs(e.pictureCode % 1000);
        if (guide > guideRecords)
            faults.add(kGuideTextFile, guide, QStringLiteral("案内文"),
                       QStringLiteral("レコード %1 がありません（%2 レコードで終わっています）: "
                                      "%3 のレコード %4 の絵コード %5 が指しています")
                           .arg(groupedNumber(guide), groupedNumber(guideRecords), kTrainIndexFile,
                                groupedNumber(r))
                           .arg(e.pictureCode));
    }
}

void checkStopTimes(const QByteArray& stopTimes, FieldFaults& faults)
{
    for (qint64 r = 1; r <= wholeRecords(stopTimes, StopTimesRecord::kLength) && !faults.full();
         ++r) {
        const StopTimesRecord s =
            StopTimesRecord::read(recordAt(stopTimes, r, StopTimesRecord::kLength));
        checkText(faults, kStopTimesFile, r, QStringLiteral("先頭"), s.head);
        for (int i = 0; i < StopTimesRecord::kTimes; ++i) {
            const QString& text = s.stopTimes[std::size_t(i)];
            if (isStopTimeText(text))
                continue;
            const QString field = QStringLiteral("時刻 %1").arg(i + 1);
            faults.add(
                kStopTimesFile, r, field,
                recordText(r, field) +
                    QStringLiteral("「%1」は hh:mm でも空欄・通過の印でもありません").arg(text));
        }
    }
}

void checkGuideTexts(const QByteArray& guides, FieldFaults& faults)
{
    for (qint64 r = 1; r <= wholeRecords(guides, GuideTextRecord::kLength) && !faults.full(); ++r)
        checkText(faults, kGuideTextFile, r, QStringLiteral("案内文"),
                  GuideTextRecord::read(recordAt(guides, r, GuideTextRecord::kLength)));
}

void checkCalendarPatterns(const QByteArray& patterns, FieldFaults& faults)
{
    const qint64 records = wholeRecords(patterns, CalendarDayRecord::kLength);
    for (qint64 q = 0; q < kCalendarPatterns && !faults.full(); ++q)
        for (int j = 0; j < kDaySlots; ++j) {
            const qint64 r = q * kDaySlots + j + 1;
            if (r > records)
                return;
            const int day = recordAt(patterns, r, CalendarDayRecord::kLength).int16(0);
            // A pattern's days end at the first 0.
            if (day == 0)
                break;
            checkRange(faults, kCalendarPatternFile, r, QStringLiteral("運転日"), day, 1,
                       formats::seasonDays());
        }
}

void checkDataFields(const DataFolder& folder, FieldFaults& faults)
{
    const QByteArray points = readWhole(folder, kPointFile);
    checkMapPoints(points, faults);
    checkFrames(kStationFrameFile, readWhole(folder, kStationFrameFile), faults);
    checkFrames(kAirportFrameFile, readWhole(folder, kAirportFrameFile), faults);
    checkPositions(readWhole(folder, kPositionFile), points, faults);
    checkTimeRows(kStationTimetableFile, readWhole(folder, kStationTimetableFile), faults);
    checkTimeRows(kFlightTimetableFile, readWhole(folder, kFlightTimetableFile), faults);
    const QByteArray guides = readWhole(folder, kGuideTextFile);
    checkTrainIndex(readWhole(folder, kTrainIndexFile),
                    wholeRecords(guides, GuideTextRecord::kLength), faults);
    checkStopTimes(readWhole(folder, kStopTimesFile), faults);
    checkGuideTexts(guides, faults);
    checkCalendarPatterns(readWhole(folder, kCalendarPatternFile), faults);
}

} // namespace mapdata
