/*
 * Checks the fields of the program's binary data files record by record and collects messages in a
 * FieldFaults, which takes no more once it is full. Every loop also stops at full. checkDataFields
 * reads the files one at a time through a FileReader that reuses a single buffer. It first copies
 * out the map points and the guide texts, which later checks look up, and then runs each file's
 * check in turn. Records are numbered from 1, and a partial record at a file's end is left out.
 * Numbers are read in place as 16-bit values at fixed offsets. Text is decoded from Shift-JIS only
 * when it holds bytes beyond plain ASCII or SUB.
 */
#include "mapdata/fieldcheck.h"

#include "formats/records.h"
#include "formats/season.h"
#include "mapdata/filecheck.h"
#include "timetable/clocktext.h"

#include <QFile>
#include <QSet>

#include <cstdlib>
#include <cstring>

namespace mapdata {

namespace {
using formats::kCalendarPatterns;
using formats::kDaySlots;
using formats::kMapMinutes;
using formats::kSlotEntries;

// "レコード 12 の発時刻", "レコード 12 の X 座標"
QString recordText(qint64 record, const QString& field)
{
    // A field that starts with an ASCII letter gets a space after の, as in "の X 座標"; "の発時刻" gets
    // none, nor does an empty field.
    const bool latin = !field.isEmpty() && field[0].unicode() < 0x80;
    return QStringLiteral("レコード %1 の%2%3")
        .arg(groupedNumber(record), latin ? QStringLiteral(" ") : QString(), field);
}

// Integer division drops a partial record at the end: 10 bytes of 4-byte records are 2 records.
qint64 wholeRecords(const QByteArray& bytes, int length)
{
    return bytes.size() / length;
}

// The number at a record's offset, read in place: the big files are checked at every start.
qint16 int16In(const QByteArray& bytes, qint64 record, int length, int offset)
{
    // Record 1 starts at byte 0.
    return int16At(bytes.constData() + (record - 1) * length + offset);
}

// Plain ASCII without SUB decodes as it is; only other bytes need the converter.
bool needsDecoding(const char* bytes, int n)
{
    for (int i = 0; i < n; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80 || bytes[i] == 0x1a)
            return true;
    return false;
}

// Kept out of line, so the message building is not copied into every inlined checkRange.
[[gnu::noinline]] void addRangeFault(FieldFaults& faults, const QString& file, qint64 record,
                                     const QString& field, qint64 value, qint64 low, qint64 high)
{
    faults.add(file, record, field,
               recordText(record, field) +
                   QStringLiteral(" %1 は %2〜%3 の範囲外です")
                       .arg(QString::number(value), QString::number(low), QString::number(high)));
}

// Adds a fault when value lies outside low..high. Called for every number of the big files, so
// the test stays inline and only a fault leaves it.
inline bool checkRange(FieldFaults& faults, const QString& file, qint64 record,
                       const QString& field, qint64 value, qint64 low, qint64 high)
{
    if (value >= low && value <= high) [[likely]]
        return true;
    addRangeFault(faults, file, record, field, value, low, high);
    return false;
}

void checkText(FieldFaults& faults, const QString& file, qint64 record, const QString& field,
               const QString& text)
{
    if (!isCleanText(text))
        faults.add(file, record, field,
                   recordText(record, field) + QStringLiteral("は Shift-JIS として読めません"));
}

// Reads the data files whole, one after the other, into one buffer: each read reuses the memory
// of the last instead of taking fresh pages for every megabyte.
class FileReader {
  public:
    explicit FileReader(const DataFolder& folder) : folder_(folder) {}
    const QByteArray& read(const QString& name)
    {
        QFile file(folder_.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            folder_.fail(name);
        // The buffer is sized to the file, then cut to what was read; a failed read (-1) leaves it
        // empty. The returned reference is overwritten by the next read.
        buffer_.resize(file.size());
        const qint64 got = file.read(buffer_.data(), buffer_.size());
        buffer_.resize(got < 0 ? 0 : got);
        return buffer_;
    }

  private:
    const DataFolder& folder_;
    QByteArray buffer_;
};
} // namespace

void FieldFaults::add(const QString& file, qint64 record, const QString& field,
                      const QString& message)
{
    // Once full, further faults are dropped.
    if (!full())
        faults_.push_back({file, record, field, message});
}

bool isCleanText(const QString& text)
{
    // A replacement character or a SUB in the decoded text marks it as unreadable.
    return !text.contains(QChar::ReplacementCharacter) && !text.contains(QChar(0x1a));
}

bool isRowMinute(int minutes)
{
    return minutes >= 0 && minutes < 24 * 60;
}

bool isStopTimeText(const QString& text)
{
    return text == StopTimesRecord::kNoTime || text == StopTimesRecord::kPassed ||
           timetable::parseMinuteText(text).has_value();
}

bool namesCalendarPattern(int pattern)
{
    // Both ends are included: 0 through kCalendarPatterns.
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
    // X at offset 0, Y at offset 2, each in 0 up to the map size minus 1.
    for (qint64 r = 1; r <= wholeRecords(points, MapPoint::kLength) && !faults.full(); ++r) {
        const int x = int16In(points, r, MapPoint::kLength, 0);
        const int y = int16In(points, r, MapPoint::kLength, 2);
        checkRange(faults, kPointFile, r, QStringLiteral("X 座標"), x, 0, kMapWidth - 1);
        checkRange(faults, kPointFile, r, QStringLiteral("Y 座標"), y, 0, kMapHeight - 1);
    }
}

void checkFrames(const QString& file, const QByteArray& frames, FieldFaults& faults)
{
    ShiftJisDecoder decoder;
    // A frame is a 14-byte name followed by four 4-byte number texts at offsets 14, 18, 22 and 26:
    // left, top, right, bottom.
    for (qint64 r = 1; r <= wholeRecords(frames, FrameRecord::kLength) && !faults.full(); ++r) {
        const char* record = frames.constData() + (r - 1) * FrameRecord::kLength;
        const QString name = decoder.decode(record, 14);
        checkText(faults, file, r, QStringLiteral("名前"), name);
        // An unnamed frame is an unused one: nothing is drawn or clicked there.
        if (name.trimmed().isEmpty())
            continue;
        const auto edge = [&](int offset) {
            return textNumber(decoder.decode(record + offset, 4));
        };
        const int left = int(edge(14));
        const int top = int(edge(18));
        // The far edge's lower bound is the near edge only if that edge is in range, else 0, so
        // one bad near edge does not fault the far edge as well. With left 50, right must lie in
        // 50..kMapWidth−1.
        const bool leftFits =
            checkRange(faults, file, r, QStringLiteral("左端"), left, 0, kMapWidth - 1);
        const bool topFits =
            checkRange(faults, file, r, QStringLiteral("上端"), top, 0, kMapHeight - 1);
        // The far edges may not lie before the near ones: such a frame holds no point.
        checkRange(faults, file, r, QStringLiteral("右端"), qint64(edge(22)), leftFits ? left : 0,
                   kMapWidth - 1);
        checkRange(faults, file, r, QStringLiteral("下端"), qint64(edge(26)), topFits ? top : 0,
                   kMapHeight - 1);
    }
}

void checkPositions(const QByteArray& positions, const QByteArray& points, FieldFaults& faults)
{
    const qint64 records = wholeRecords(positions, PositionRecord::kLength);
    for (qint64 m = 0; m < kMapMinutes && !faults.full(); ++m)
        for (int e = 0; e < kSlotEntries && !faults.full(); ++e) {
            // Each minute has kSlotEntries records, so minute m, entry e is record
            // m·kSlotEntries+e+1. A file shorter than this grid ends the whole check.
            const qint64 r = m * kSlotEntries + e + 1;
            if (r > records)
                return;
            const PositionRecord p{int16In(positions, r, PositionRecord::kLength, 0),
                                   int16In(positions, r, PositionRecord::kLength, 2)};
            // The end marker closes only this minute's entries. The next minute goes on.
            if (p.trainNumber == PositionRecord::kEndOfList)
                break;
            if (p.trainNumber == PositionRecord::kNoTrain)
                continue;
            const QString field = QStringLiteral("地点番号");
            // An index out of range has already been reported, and is not looked up among the
            // points.
            if (!checkRange(faults, kPositionFile, r, field, p.pointIndex, 0,
                            formats::kMapPointCount - 1))
                continue;
            // Point indexes count from 0 and records from 1.
            const qint64 point = p.pointIndex + 1;
            // A point past the end of the points file is not checked here.
            if (point > wholeRecords(points, MapPoint::kLength))
                continue;
            const MapPoint xy{int16In(points, point, MapPoint::kLength, 0),
                              int16In(points, point, MapPoint::kLength, 2)};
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
    const QByteArray kBlankRow = QByteArray(14, ' ') + QByteArray(4, '\0');
    ShiftJisDecoder decoder;
    // Only names that decoded without a fault are kept, so a bad name is reported again on each
    // row that holds it.
    QSet<QByteArray> cleanNames;
    // The flight window shows the second time as the departure, the station window the first.
    const bool flights = file == kFlightTimetableFile;
    const QString at14 = flights ? QStringLiteral("着時刻") : QStringLiteral("発時刻");
    const QString at16 = flights ? QStringLiteral("発時刻") : QStringLiteral("着時刻");
    const qint64 records = wholeRecords(rows, TimeRow::kLength);
    for (qint64 r = 1; r <= records && !faults.full(); ++r) {
        const qint64 at = (r - 1) * TimeRow::kLength;
        if (std::memcmp(rows.constData() + at, kBlankRow.constData(), TimeRow::kLength) == 0)
            continue;
        // A name repeats on many rows (a train at each of its stations): decoded once.
        const QByteArray name = QByteArray::fromRawData(rows.constData() + at, 14);
        if (needsDecoding(name.constData(), 14) && !cleanNames.contains(name)) {
            const std::size_t before = faults.list().size();
            checkText(faults, file, r, QStringLiteral("名前"),
                      decoder.decode(name.constData(), 14));
            if (faults.list().size() == before)
                cleanNames.insert(QByteArray(name.constData(), 14));
        }
        // The two times at offsets 14 and 16 are minutes of the day, 0..1439.
        checkRange(faults, file, r, at14, int16In(rows, r, TimeRow::kLength, 14), 0, 1439);
        checkRange(faults, file, r, at16, int16In(rows, r, TimeRow::kLength, 16), 0, 1439);
    }
}

void checkTrainIndex(const QByteArray& index, qint64 guideRecords, FieldFaults& faults)
{
    ShiftJisDecoder decoder;
    for (qint64 r = 1; r <= wholeRecords(index, TrainIndexEntry::kLength) && !faults.full(); ++r) {
        const int pictureCode = int16In(index, r, TrainIndexEntry::kLength, 16);
        const int pattern = int16In(index, r, TrainIndexEntry::kLength, 18);
        checkText(faults, kTrainIndexFile, r, QStringLiteral("名前"),
                  decoder.decode(index.constData() + (r - 1) * TrainIndexEntry::kLength, 14));
        checkRange(faults, kTrainIndexFile, r, QStringLiteral("運転日パターン"), pattern, 0,
                   kCalendarPatterns);
        // The guide text is the last three digits of the picture code, signed as the picture.
        const int guide = std::abs(pictureCode % 1000);
        if (guide > guideRecords)
            faults.add(kGuideTextFile, guide, QStringLiteral("案内文"),
                       QStringLiteral("レコード %1 がありません（%2 レコードで終わっています）: "
                                      "%3 のレコード %4 の絵コード %5 が指しています")
                           .arg(groupedNumber(guide), groupedNumber(guideRecords), kTrainIndexFile,
                                groupedNumber(r))
                           .arg(pictureCode));
    }
}

void checkStopTimes(const QByteArray& stopTimes, FieldFaults& faults)
{
    // The blank and the passed marks are compared as raw 5-byte forms, so the common cases skip
    // decoding.
    const QByteArray kNoTime = StopTimesRecord::kNoTime.toLatin1();
    QByteArray passed;
    encodeFixedText(StopTimesRecord::kPassed, 5, passed);
    ShiftJisDecoder decoder;
    for (qint64 r = 1; r <= wholeRecords(stopTimes, StopTimesRecord::kLength) && !faults.full();
         ++r) {
        const char* record = stopTimes.constData() + (r - 1) * StopTimesRecord::kLength;
        if (needsDecoding(record, 5))
            checkText(faults, kStopTimesFile, r, QStringLiteral("先頭"), decoder.decode(record, 5));
        for (int i = 0; i < StopTimesRecord::kTimes; ++i) {
            // After the record's 5-byte head come kTimes time fields of 5 bytes each.
            const char* bytes = record + 5 + 5 * i;
            // Most are blank or passed; they need no decoding.
            if (std::memcmp(bytes, kNoTime.constData(), 5) == 0 ||
                std::memcmp(bytes, passed.constData(), 5) == 0)
                continue;
            // A time is plain ASCII: read in place, without making a text of it.
            if (!needsDecoding(bytes, 5)) {
                // ASCII bytes widen one to one into UTF-16, so parsing needs no converter.
                const char16_t wide[5] = {char16_t(bytes[0]), char16_t(bytes[1]),
                                          char16_t(bytes[2]), char16_t(bytes[3]),
                                          char16_t(bytes[4])};
                if (timetable::parseMinuteText(QStringView(wide, 5)))
                    continue;
            }
            // What is left is decoded in full. isStopTimeText accepts the two marks in decoded
            // form as well as a time.
            const QString text =
                needsDecoding(bytes, 5) ? decoder.decode(bytes, 5) : QString::fromLatin1(bytes, 5);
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
    ShiftJisDecoder decoder;
    for (qint64 r = 1; r <= wholeRecords(guides, GuideTextRecord::kLength) && !faults.full(); ++r)
        checkText(faults, kGuideTextFile, r, QStringLiteral("案内文"),
                  decoder.decode(guides.constData() + (r - 1) * GuideTextRecord::kLength,
                                 GuideTextRecord::kLength));
}

void checkCalendarPatterns(const QByteArray& patterns, FieldFaults& faults)
{
    const qint64 records = wholeRecords(patterns, CalendarDayRecord::kLength);
    // Each pattern has kDaySlots records; record r = q·kDaySlots+j+1. Each day must lie in 1 up to
    // the season's length.
    for (qint64 q = 0; q < kCalendarPatterns && !faults.full(); ++q)
        for (int j = 0; j < kDaySlots; ++j) {
            const qint64 r = q * kDaySlots + j + 1;
            if (r > records)
                return;
            const int day = int16In(patterns, r, CalendarDayRecord::kLength, 0);
            // A pattern's days end at the first 0.
            if (day == 0)
                break;
            checkRange(faults, kCalendarPatternFile, r, QStringLiteral("運転日"), day, 1,
                       formats::seasonDays());
        }
}

void checkDataFields(const DataFolder& folder, FieldFaults& faults)
{
    FileReader reader(folder);
    // The two small files that others are checked against get copies of their own, so that the
    // buffer is never shared and is reused as it is.
    const auto ownCopy = [](const QByteArray& b) { return QByteArray(b.constData(), b.size()); };
    const QByteArray points = ownCopy(reader.read(kPointFile));
    const QByteArray guides = ownCopy(reader.read(kGuideTextFile));
    checkMapPoints(points, faults);
    checkFrames(kStationFrameFile, reader.read(kStationFrameFile), faults);
    checkFrames(kAirportFrameFile, reader.read(kAirportFrameFile), faults);
    checkPositions(reader.read(kPositionFile), points, faults);
    checkTimeRows(kStationTimetableFile, reader.read(kStationTimetableFile), faults);
    checkTimeRows(kFlightTimetableFile, reader.read(kFlightTimetableFile), faults);
    // The train index's picture codes are checked against the number of guide records.
    checkTrainIndex(reader.read(kTrainIndexFile), wholeRecords(guides, GuideTextRecord::kLength),
                    faults);
    checkStopTimes(reader.read(kStopTimesFile), faults);
    checkGuideTexts(guides, faults);
    checkCalendarPatterns(reader.read(kCalendarPatternFile), faults);
}

} // namespace mapdata
