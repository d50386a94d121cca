// Which damaged fields each data file's check finds, and the words that name them.
#include "mapdata/fieldcheck.h"

#include "formats/season.h"
#include "tests/support/fixture.h"
#include "tests/support/maprecords.h"

#include <functional>

#include <gtest/gtest.h>

using namespace mapdata;

namespace {
// Bytes that are no Shift-JIS: a lead byte followed by a byte no character continues with.
const QByteArray kBrokenName = QByteArray("\x82\x7f", 2) + QByteArray(12, ' ');

// Builds a ten-record point table in which record r holds (100 + r, 200), all on the map. Each
// listed pair then overwrites its record, so a case names only the points it damages.
QByteArray pointsWith(std::initializer_list<std::pair<qint64, MapPoint>> points)
{
    RecordBuffer b(MapPoint::kLength, 10);
    for (qint64 r = 1; r <= 10; ++r)
        MapPoint{qint16(100 + r), 200}.write(b, r);
    for (const auto& [r, p] : points)
        p.write(b, r);
    return b.bytes();
}

// Builds four frame records that pass every check, then applies the case's change to the raw
// bytes. Edges are four-character texts at offsets 14, 18, 22 and 26 for left, top, right and
// bottom, so 30 - 4 in a case is the bottom edge.
QByteArray framesWith(const std::function<void(RecordBuffer&)>& change)
{
    RecordBuffer b(FrameRecord::kLength, 4);
    testsupport::frame(QStringLiteral("東京"), 1990, 1300, 2010, 1310).write(b, 1);
    // An unused frame, as the generator writes it: no name, edges far off the map.
    testsupport::frame(QString(), 9999, 9999, 9999, 9999).write(b, 2);
    testsupport::frame(QStringLiteral("新横浜"), 1950, 1320, 1970, 1330).write(b, 3);
    // This frame spans the whole map, 0 to 2599 across and 0 to 1875 down, the limits the messages
    // quote.
    testsupport::frame(QStringLiteral("小田原"), 0, 0, 2599, 1875).write(b, 4);
    // The change runs after every record is written, so it overrides the defaults above.
    change(b);
    return b.bytes();
}

// Builds a position file of full size with every record zero except the listed ones. Each pair is
// the train number, then the point index.
QByteArray positionsWith(std::initializer_list<std::pair<qint64, PositionRecord>> entries)
{
    RecordBuffer b(PositionRecord::kLength, qint64(formats::kSlotCount) * formats::kRecordsPerSlot);
    for (const auto& [r, p] : entries)
        p.write(b, r);
    return b.bytes();
}

// Five blank rows; rows 1 and 2 then sit on the edges of the minutes allowed, departure 360 and
// arrival 0, then departure 0 and arrival 1439. The departure is the int16 at offset 14 and the
// arrival the one at 16.
QByteArray rowsWith(const std::function<void(RecordBuffer&)>& change)
{
    RecordBuffer b(TimeRow::kLength, 5);
    for (qint64 r = 1; r <= 5; ++r)
        TimeRow{}.write(b, r);
    TimeRow{QStringLiteral("のぞみ1号"), formats::MinuteOfDay(360), formats::MinuteOfDay(0)}.write(
        b, 1);
    TimeRow{QStringLiteral("ひかり3号"), formats::MinuteOfDay(0), formats::MinuteOfDay(1439)}.write(
        b, 2);
    change(b);
    return b.bytes();
}

// Three index entries: a name, then train number, picture code and pattern number as int16s at
// offsets 14, 16 and 18. Entry 2 raises nothing with picture code -2024 and pattern 400. A case
// that sets -2025 is reported as pointing at guide record 25, and 401 as outside 0〜400.
QByteArray indexWith(const std::function<void(RecordBuffer&)>& change)
{
    RecordBuffer b(TrainIndexEntry::kLength, 3);
    TrainIndexEntry{QStringLiteral("のぞみ1号"), 101, 3001, 0}.write(b, 1);
    TrainIndexEntry{QStringLiteral("こだま401号"), 401, -2024, 400}.write(b, 2);
    TrainIndexEntry{QStringLiteral("空き0003"), 0, 0, 0}.write(b, 3);
    change(b);
    return b.bytes();
}

// The first record holds only valid slots; the second is the same with slot row replaced, so a
// fault names record 2 and 時刻 row + 1, as row 41 gives 時刻 42.
QByteArray stopTimesWith(int row, const QString& text)
{
    RecordBuffer b(StopTimesRecord::kLength, 2);
    StopTimesRecord s;
    s.stopTimes[0] = QStringLiteral("06:00");
    s.stopTimes[1] = StopTimesRecord::kPassed;
    s.stopTimes[2] = QStringLiteral("23:59");
    s.write(b, 1);
    s.stopTimes[std::size_t(row)] = text;
    s.write(b, 2);
    return b.bytes();
}

// Three guide records: blank, a valid Japanese text, and the given bytes padded with spaces to the
// record length. Only the third varies, so a fault names record 3.
QByteArray guidesWith(const QByteArray& third)
{
    RecordBuffer b(GuideTextRecord::kLength, 3);
    b.setText(1, 0, GuideTextRecord::kLength, QString());
    b.setText(2, 0, GuideTextRecord::kLength, QStringLiteral("０系の案内"));
    b.setBytes(3, 0, third + QByteArray(GuideTextRecord::kLength - third.size(), ' '));
    return b.bytes();
}

// Pattern 1 runs on days 1 and 2, pattern 2 on the given days.
QByteArray patternsWith(std::initializer_list<int> days)
{
    // One int16 per record at offset 0, and each pattern owns kDaySlots consecutive records. The
    // cases report pattern 2's first day as record 51 and its second as 52.
    RecordBuffer b(CalendarDayRecord::kLength, formats::kCalendarDayRecords);
    b.setInt16(1, 0, 1);
    b.setInt16(2, 0, 2);
    int slot = 0;
    // Days of pattern 2 go into consecutive records. In {3, season, 0, season + 5} the last value
    // lands in record 54, which is never reported because the 0 in record 53 ends the list.
    for (int d : days)
        b.setInt16(qint64(formats::kDaySlots) + 1 + slot++, 0, qint16(d));
    return b.bytes();
}

// Runs the check that owns the file name; an unknown name runs nothing and yields no fault.
// Positions are checked against pointsWith with point records 5 and 6 replaced by (0, 0) and
// (2600, 10), and the train index against a guide file of 24 records.
FieldFaults faultsOf(const QString& file, const QByteArray& bytes)
{
    FieldFaults faults;
    if (file == kPointFile)
        checkMapPoints(bytes, faults);
    else if (file == kStationFrameFile || file == kAirportFrameFile)
        checkFrames(file, bytes, faults);
    else if (file == kPositionFile)
        checkPositions(bytes, pointsWith({{5, MapPoint{0, 0}}, {6, MapPoint{2600, 10}}}), faults);
    else if (file == kStationTimetableFile || file == kFlightTimetableFile)
        checkTimeRows(file, bytes, faults);
    else if (file == kTrainIndexFile)
        checkTrainIndex(bytes, 24, faults);
    else if (file == kStopTimesFile)
        checkStopTimes(bytes, faults);
    else if (file == kGuideTextFile)
        checkGuideTexts(bytes, faults);
    else if (file == kCalendarPatternFile)
        checkCalendarPatterns(bytes, faults);
    return faults;
}
} // namespace

// Each case feeds one file's bytes to its check and expects no fault or exactly one, with matching
// file, record, field and message.
TEST(FieldCheck, EachDamagedFieldIsNamedByFileRecordAndField)
{
    // Running days are bounded by 1 and the season length, so season itself passes and season + 1
    // is reported.
    const int season = formats::seasonDays();
    // Returns a change that writes the two times as raw int16s into record r at offsets 14 and 16.
    const auto rowTimes = [](qint64 r, int departure, int arrival) {
        return [=](RecordBuffer& b) {
            b.setInt16(r, 14, qint16(departure));
            b.setInt16(r, 16, qint16(arrival));
        };
    };
    // The bottom edge's range starts at the frame's own top: record 3's top is 1320, so 1876 is
    // reported against 1320〜1875.
    const struct {
        // Position cases at 231, 461 and 691 are the first entries of minutes 1, 2 and 3 at 230
        // entries a minute, so the check reads past minute 0.
        QString file;
        QByteArray bytes;
        QString faultFile; // empty: no fault
        // For the guide-text case this is record 25 of the guide file; index record 2 appears only
        // in the message.
        qint64 record;
        QString field;
        // The point index is 0-based and the point record 1-based: index 4 reads record 5, (0, 0),
        // and index 5 reads record 6, (2600, 10).
        QString message;
    } cases[] = {
        // Map points off the map draw no trains.
        {kPointFile, pointsWith({}), {}, 0, {}, {}},
        {kPointFile, pointsWith({{3, MapPoint{2600, 5}}}), kPointFile, 3, "X 座標",
         "レコード 3 の X 座標 2600 は 0〜2599 の範囲外です"},
        {kPointFile, pointsWith({{10, MapPoint{0, -1}}}), kPointFile, 10, "Y 座標",
         "レコード 10 の Y 座標 -1 は 0〜1875 の範囲外です"},
        // Frames outside the map take no click; unused frames lie far off it on purpose.
        {kStationFrameFile, framesWith([](RecordBuffer&) {}), {}, 0, {}, {}},
        {kStationFrameFile,
         framesWith([](RecordBuffer& b) { b.setText(1, 14, 4, QStringLiteral("2601")); }),
         kStationFrameFile, 1, "左端", "レコード 1 の左端 2601 は 0〜2599 の範囲外です"},
        {kAirportFrameFile,
         framesWith([](RecordBuffer& b) { b.setText(3, 30 - 4, 4, QStringLiteral("1876")); }),
         kAirportFrameFile, 3, "下端", "レコード 3 の下端 1876 は 1320〜1875 の範囲外です"},
        {kAirportFrameFile,
         framesWith([](RecordBuffer& b) { b.setText(4, 22, 4, QStringLiteral("-5")); }),
         kAirportFrameFile, 4, "右端", "レコード 4 の右端 -5 は 0〜2599 の範囲外です"},
        {kStationFrameFile, framesWith([](RecordBuffer& b) { b.setBytes(3, 0, kBrokenName); }),
         kStationFrameFile, 3, "名前", "レコード 3 の名前は Shift-JIS として読めません"},
        // A train's point: within the point table, and a point on the map.
        {kPositionFile,
         positionsWith({{1, {101, 0}}, {2, {9999, 7000}}, {4, {102, 9}}}),
         {},
         0,
         {},
         {}},
        {kPositionFile, positionsWith({{231, {101, 3000}}}), kPositionFile, 231, "地点番号",
         "レコード 231 の地点番号 3000 は 0〜2999 の範囲外です"},
        {kPositionFile, positionsWith({{1, {101, 0}}, {2, {102, -1}}}), kPositionFile, 2,
         "地点番号", "レコード 2 の地点番号 -1 は 0〜2999 の範囲外です"},
        {kPositionFile, positionsWith({{461, {101, 4}}}), kPositionFile, 461, "地点番号",
         "レコード 461 の地点番号 4 の地点 (0, 0) は地図上にありません"},
        {kPositionFile, positionsWith({{691, {9999, 0}}, {692, {101, 5}}}), kPositionFile, 692,
         "地点番号", "レコード 692 の地点番号 5 の地点 (2600, 10) は地図上にありません"},
        // Past a minute's end mark nothing is read.
        {kPositionFile, positionsWith({{1, {101, 0}}, {3, {102, 5000}}}), {}, 0, {}, {}},
        // Times of station and flight rows: 0 for none, else a minute of the day.
        {kStationTimetableFile, rowsWith([](RecordBuffer&) {}), {}, 0, {}, {}},
        {kStationTimetableFile, rowsWith(rowTimes(2, 1599, 0)), kStationTimetableFile, 2, "発時刻",
         "レコード 2 の発時刻 1599 は 0〜1439 の範囲外です"},
        {kStationTimetableFile, rowsWith(rowTimes(1, 360, -5)), kStationTimetableFile, 1, "着時刻",
         "レコード 1 の着時刻 -5 は 0〜1439 の範囲外です"},
        // A blank-named row with a time is read too.
        // The flight window shows the second time as the departure.
        {kFlightTimetableFile, rowsWith(rowTimes(5, 0, 1440)), kFlightTimetableFile, 5, "発時刻",
         "レコード 5 の発時刻 1440 は 0〜1439 の範囲外です"},
        {kFlightTimetableFile, rowsWith(rowTimes(4, -1, 0)), kFlightTimetableFile, 4, "着時刻",
         "レコード 4 の着時刻 -1 は 0〜1439 の範囲外です"},
        {kFlightTimetableFile, rowsWith([](RecordBuffer& b) { b.setBytes(2, 0, kBrokenName); }),
         kFlightTimetableFile, 2, "名前", "レコード 2 の名前は Shift-JIS として読めません"},
        // The train index: its pattern and its guide text must exist.
        {kTrainIndexFile, indexWith([](RecordBuffer&) {}), {}, 0, {}, {}},
        {kTrainIndexFile, indexWith([](RecordBuffer& b) { b.setInt16(2, 18, 401); }),
         kTrainIndexFile, 2, "運転日パターン",
         "レコード 2 の運転日パターン 401 は 0〜400 の範囲外です"},
        {kTrainIndexFile, indexWith([](RecordBuffer& b) { b.setInt16(1, 18, -1); }),
         kTrainIndexFile, 1, "運転日パターン",
         "レコード 1 の運転日パターン -1 は 0〜400 の範囲外です"},
        {kTrainIndexFile, indexWith([](RecordBuffer& b) { b.setInt16(2, 16, -2025); }),
         kGuideTextFile, 25, "案内文",
         "レコード 25 がありません（24 レコードで終わっています）: carindx.dat のレコード 2 "
         "の絵コード "
         "-2025 が指しています"},
        {kTrainIndexFile, indexWith([](RecordBuffer& b) { b.setBytes(3, 0, kBrokenName); }),
         kTrainIndexFile, 3, "名前", "レコード 3 の名前は Shift-JIS として読めません"},
        // Stop times: hh:mm, the blank or the pass mark, nothing else.
        {kStopTimesFile, stopTimesWith(5, QStringLiteral("00:00")), {}, 0, {}, {}},
        {kStopTimesFile, stopTimesWith(0, QStringLiteral("25:99")), kStopTimesFile, 2, "時刻 1",
         "レコード 2 の時刻 1「25:99」は hh:mm でも空欄・通過の印でもありません"},
        {kStopTimesFile, stopTimesWith(41, QStringLiteral("24:00")), kStopTimesFile, 2, "時刻 42",
         "レコード 2 の時刻 42「24:00」は hh:mm でも空欄・通過の印でもありません"},
        {kStopTimesFile, stopTimesWith(3, QStringLiteral(" 9:05")), kStopTimesFile, 2, "時刻 4",
         "レコード 2 の時刻 4「 9:05」は hh:mm でも空欄・通過の印でもありません"},
        {kStopTimesFile, stopTimesWith(3, QStringLiteral("-0:01")), kStopTimesFile, 2, "時刻 4",
         "レコード 2 の時刻 4「-0:01」は hh:mm でも空欄・通過の印でもありません"},
        {kStopTimesFile, stopTimesWith(7, QStringLiteral("     ")), kStopTimesFile, 2, "時刻 8",
         "レコード 2 の時刻 8「     」は hh:mm でも空欄・通過の印でもありません"},
        // Guide texts must decode.
        {kGuideTextFile, guidesWith(QByteArray("Max")), {}, 0, {}, {}},
        {kGuideTextFile, guidesWith(QByteArray("\x82\xa0\x82", 3)), kGuideTextFile, 3, "案内文",
         "レコード 3 の案内文は Shift-JIS として読めません"},
        // Running days lie within the season; a pattern's list ends at its first 0.
        {kCalendarPatternFile, patternsWith({3, season, 0, season + 5}), {}, 0, {}, {}},
        {kCalendarPatternFile, patternsWith({3, season + 1}), kCalendarPatternFile, 52, "運転日",
         QStringLiteral("レコード 52 の運転日 %1 は 1〜%2 の範囲外です")
             .arg(season + 1)
             .arg(season)},
        {kCalendarPatternFile, patternsWith({-3}), kCalendarPatternFile, 51, "運転日",
         QStringLiteral("レコード 51 の運転日 -3 は 1〜%1 の範囲外です").arg(season)},
    };
    for (const auto& c : cases) {
        const FieldFaults faults = faultsOf(c.file, c.bytes);
        // The label identifies a case in failure output by its file and expected message.
        const std::string label = c.file.toStdString() + " " + c.message.toStdString();
        if (c.faultFile.isEmpty()) {
            // The streamed text is built only when the expectation fails, so list()[0] is read
            // only when at least one fault exists.
            EXPECT_TRUE(faults.empty()) << label << ": " << faults.list()[0].text().toStdString();
            continue;
        }
        // ASSERT ends the whole test on a wrong count and skips the later cases, so list()[0]
        // below is read only when there is exactly one fault.
        ASSERT_EQ(faults.list().size(), 1u) << label;
        const FieldFault& f = faults.list()[0];
        EXPECT_EQ(f.file, c.faultFile) << label;
        EXPECT_EQ(f.record, c.record) << label;
        EXPECT_EQ(f.field, c.field) << label;
        EXPECT_EQ(f.message, c.message) << label;
        // text() joins the fault's file and message with a colon and a space.
        EXPECT_EQ(f.text(), c.faultFile + QStringLiteral(": ") + c.message);
    }
}

// Three flight rows with two bad times each give six faults. A FieldFaults built with 1 keeps only
// the first.
TEST(FieldCheck, ACheckStopsAtItsLimit)
{
    RecordBuffer rows(TimeRow::kLength, 3);
    for (qint64 r = 1; r <= 3; ++r)
        TimeRow{QStringLiteral("便"), formats::MinuteOfDay(2000), formats::MinuteOfDay(-1)}.write(
            rows, r);
    // Built with no argument, it collects all six here.
    FieldFaults all;
    checkTimeRows(kFlightTimetableFile, rows.bytes(), all);
    EXPECT_EQ(all.list().size(), 6u);
    FieldFaults first(1);
    checkTimeRows(kFlightTimetableFile, rows.bytes(), first);
    ASSERT_EQ(first.list().size(), 1u);
    // For flights, the time at offset 14 (written here as the departure, 2000) is named 着時刻 and is
    // record 1's first fault.
    EXPECT_EQ(first.list()[0].field, QStringLiteral("着時刻"));
    // full() turns true once the list holds as many faults as the limit allows.
    EXPECT_TRUE(first.full());
}

// Runs every check over the folder the generator writes; each fault becomes a separate failure
// showing the text it would display.
TEST(FieldCheck, TheGeneratedFolderHasNoDamagedField)
{
    FieldFaults faults;
    checkDataFields(DataFolder(testsupport::generatedAppDir()), faults);
    for (const FieldFault& f : faults.list())
        ADD_FAILURE() << f.text().toStdString();
}
