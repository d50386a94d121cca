// The record reader and writer on small files written here.
#include "mapdata/fixedtext.h"
#include "mapdata/mapgeometry.h"
#include "tests/support/fixture.h"
#include "tests/support/maprecords.h"

#include <QDir>
#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <functional>

using namespace mapdata;
using formats::MinuteOfDay;

namespace {
// Gives the Shift-JIS bytes of the text with no padding, since the length passed is the text's own
// encoded length. A failed encode marks the test failed but still returns.
QByteArray sjis(const char* utf8)
{
    const QString text = QString::fromUtf8(utf8);
    QByteArray out;
    EXPECT_TRUE(encodeFixedText(text, shiftJisLength(text), out));
    return out;
}
} // namespace

// The two double-byte characters take 4 of the 14 bytes and 10 spaces follow. Decoding still
// yields 14 characters, 2 plus 12 spaces, as many as the field has bytes.
TEST(FixedText, DoubleByteNameKeepsAllItsPadding)
{
    QByteArray bytes;
    ASSERT_TRUE(encodeFixedText(QStringLiteral("東京"), 14, bytes));
    EXPECT_EQ(bytes.size(), 14);
    EXPECT_EQ(bytes.mid(4), QByteArray(10, ' '));
    const QString text = decodeFixedText(bytes.constData(), 14);
    EXPECT_EQ(text, QStringLiteral("東京") + QString(12, QLatin1Char(' ')));
}

// The three bytes before 'A' yield two U+FFFD characters, and the ASCII byte after them still
// decodes.
TEST(FixedText, InvalidBytesBecomeReplacementCharacters)
{
    const char bad[4] = {'\x81', '\x20', '\xff', 'A'};
    const QString text = decodeFixedText(bad, 4);
    EXPECT_EQ(text.count(QChar(0xFFFD)), 2);
    EXPECT_TRUE(text.endsWith(QLatin1Char('A')));
}

// Every single-byte character reads as the converter reads it, alone and among times.
TEST(FixedText, SingleByteCharactersReadAsTheConverterReadsThem)
{
    // Decodes each of the 256 byte values alone with Qt's Shift_JIS decoder. Values that give
    // other than one character, or give U+001A, are skipped; the rest must decode the same alone
    // and as the fifth byte after 12:3.
    for (int b = 0; b < 0x100; ++b) {
        const char one = char(b);
        const QString expected = QStringDecoder("Shift_JIS").decode(QByteArrayView(&one, 1));
        if (expected.size() != 1 || expected[0] == QChar(0x1A))
            continue; // a lead byte or a marked invalid byte: other tests
        EXPECT_EQ(decodeFixedText(&one, 1), expected) << b;
        const QByteArray field = QByteArray("12:3") + one;
        EXPECT_EQ(decodeFixedText(field.constData(), 5), QStringLiteral("12:3") + expected) << b;
    }
}

// One converter for many fields reads each field as a converter of its own would: a lead byte
// cut off at a field's end, an invalid byte or a half character never reach into the next field.
TEST(FixedText, OneDecoderReadsEachFieldOnItsOwn)
{
    const QByteArray tokyo = QStringEncoder("Shift_JIS").encode(QStringLiteral("東京"));
    const QByteArray fields[] = {
        tokyo + "  ",                   // names
        "12:34 ",                       // plain ASCII, no converter needed
        "ABCDE" + tokyo.left(1),        // a lead byte cut off at the end
        tokyo.mid(1) + "ABCD",          // a field that starts with a trail byte
        QByteArray("\x5c\x7e\xff  ab"), // yen sign, overline, an invalid byte
        tokyo + "  ",
    };
    // The same decoder object reads all six fields in order, and each result must equal a fresh
    // decodeFixedText of that field.
    ShiftJisDecoder decoder;
    for (const QByteArray& field : fields) {
        const int n = int(field.size());
        EXPECT_EQ(decoder.decode(field.constData(), n), decodeFixedText(field.constData(), n))
            << field.toHex().constData();
    }
}

// 東京 repeated four times needs 16 bytes, more than 14, and the emoji has no Shift-JIS form.
// RecordBuffer::setText throws std::invalid_argument for such text.
TEST(FixedText, TooLongOrUnencodableTextIsRefused)
{
    QByteArray out;
    EXPECT_FALSE(encodeFixedText(QStringLiteral("東京東京東京東京"), 14, out));
    EXPECT_FALSE(encodeFixedText(QStringLiteral("😀"), 14, out));
    EXPECT_THROW(
        RecordBuffer(TimeRow::kLength, 1).setText(1, 0, 14, QStringLiteral("東京東京東京東京")),
        std::invalid_argument);
}

// Whitespace, tabs and newlines included, is skipped anywhere, so "1 2 " reads 12 and " - 1 0"
// reads -10. Reading stops at the first other character: 12a3 gives 12, 1.2.3 gives 1.2, the sign
// after the digits in "3 -1" gives 3, and the full-width digit in 1２ stops at 1. No digits at all
// give 0.
TEST(TextNumber, ReadsAsFarAsTheNumberGoes)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"  12", 12},   {"12  ", 12}, {"1 2 ", 12},   {"    ", 0},     {"", 0},
        {"-3.5", -3.5}, {"+7", 7},    {"\t4\n2", 42}, {"abc", 0},      {"12a3", 12},
        {"1.2.3", 1.2}, {"-", 0},     {".5", 0.5},    {" - 1 0", -10}, {"0099", 99},
        {"12 a", 12},   {"1２", 1},   {" 3\t", 3},    {"3 -1", 3},     {"9 .5", 9.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(textNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    // Numbers of many digits read whole.
    EXPECT_DOUBLE_EQ(textNumber(QStringLiteral("999999999")), 999999999);
    // Eleven digits exceed 32 bits and still read exactly, as the result is a double.
    EXPECT_DOUBLE_EQ(textNumber(QStringLiteral("12345678901")), 12345678901.0);
}

// Each record type is written, compared byte for byte, and read back from a file. Integers are
// little-endian int16s: 615 = 0x0267 is stored as 67 02, and -10500 as fc d6.
TEST(RecordFile, EveryRecordTypeRoundTripsByteForByte)
{
    RecordBuffer points(MapPoint::kLength, 2);
    // Only record 2 is written, so record 1 stays four zero bytes.
    MapPoint{1, -2}.write(points, 2);
    EXPECT_EQ(points.bytes(), QByteArray::fromHex("00000000"
                                                  "0100feff"));

    RecordBuffer frames(FrameRecord::kLength, 1);
    FrameRecord frame;
    frame.name = QStringLiteral("東京");
    frame.left = QStringLiteral("  12");
    frame.top = QStringLiteral("1234");
    frame.right = QStringLiteral("99");
    frame.bottom = QStringLiteral("-5");
    frame.write(frames, 1);
    // Each edge takes four bytes. Shorter text is padded on the right ("99" becomes "99  "), while
    // "  12" keeps its leading spaces, and two spaces end the 32-byte record.
    EXPECT_EQ(frames.bytes(), sjis("東京") + QByteArray(10, ' ') +
                                  "  12"
                                  "1234"
                                  "99  "
                                  "-5  "
                                  "  ");

    RecordBuffer rows(TimeRow::kLength, 1);
    TimeRow{QStringLiteral("ひかり1号"), MinuteOfDay(615), MinuteOfDay(1445)}.write(rows, 1);
    EXPECT_EQ(rows.bytes().mid(14), QByteArray::fromHex("6702"
                                                        "a505"));

    RecordBuffer index(TrainIndexEntry::kLength, 1);
    TrainIndexEntry{QStringLiteral("こだま"), 3111, -10500, 301}.write(index, 1);
    EXPECT_EQ(index.bytes().mid(14), QByteArray::fromHex("270c"
                                                         "fcd6"
                                                         "2d01"));

    RecordBuffer stops(StopTimesRecord::kLength, 1);
    StopTimesRecord times;
    times.stopTimes[0] = QStringLiteral("06:00");
    times.stopTimes[41] = QStringLiteral("ﾚ    ");
    // Slot 0 starts at offset 5 and slot 41 at 210, five bytes each, 215 bytes in all. Slot 1,
    // never set, is written as 0 and four spaces and reads back as kNoTime. The half-width
    // character takes a single byte.
    times.write(stops, 1);
    EXPECT_EQ(stops.bytes().size(), 215);
    EXPECT_EQ(stops.bytes().mid(5, 10), QByteArray("06:000    "));
    EXPECT_EQ(stops.bytes().mid(210), QByteArray("\xda    "));

    testsupport::FixtureFolder dir;
    dir.write("p.dat", points.bytes());
    dir.write("f.dat", frames.bytes());
    dir.write("t.dat", rows.bytes());
    dir.write("i.dat", index.bytes());
    dir.write("s.dat", stops.bytes());
    DataFolder folder(dir.path());
    // Records are numbered from 1, so read(2) returns the point written second.
    const MapPoint p = MapPoint::read(folder.open("p.dat", MapPoint::kLength).read(2));
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, -2);
    const FrameRecord f = FrameRecord::read(folder.open("f.dat", FrameRecord::kLength).read(1));
    // Reading back pads the decoded name, so it is longer than the name written. Edges keep their
    // four characters, trailing spaces included.
    EXPECT_EQ(f.name, frame.name + QString(12, QLatin1Char(' ')));
    EXPECT_EQ(f.left, frame.left);
    EXPECT_EQ(f.right, QStringLiteral("99  "));
    const TimeRow t = TimeRow::read(folder.open("t.dat", TimeRow::kLength).read(1));
    EXPECT_EQ(t.departure.value(), 615);
    EXPECT_EQ(t.arrival.value(), 1445);
    const TrainIndexEntry e =
        TrainIndexEntry::read(folder.open("i.dat", TrainIndexEntry::kLength).read(1));
    EXPECT_EQ(e.trainNumber, 3111);
    EXPECT_EQ(e.pictureCode, -10500);
    EXPECT_EQ(e.patternNumber, 301);
    const StopTimesRecord s =
        StopTimesRecord::read(folder.open("s.dat", StopTimesRecord::kLength).read(1));
    EXPECT_EQ(s.stopTimes[0], QStringLiteral("06:00"));
    EXPECT_EQ(s.stopTimes[1], StopTimesRecord::kNoTime);
    EXPECT_EQ(s.stopTimes[41], QStringLiteral("ﾚ    "));
}

// A record cut short reads as empty, just like records past the end: a name of 14 spaces and both
// times 0. Record 0 and record 1000 read as empty buffers.
TEST(RecordFile, RecordsBeyondTheEndReadEmpty)
{
    testsupport::FixtureFolder dir;
    RecordBuffer rows(TimeRow::kLength, 2);
    TimeRow{QStringLiteral("のぞみ1号"), MinuteOfDay(360), MinuteOfDay()}.write(rows, 1);
    TimeRow{QStringLiteral("のぞみ3号"), MinuteOfDay(420), MinuteOfDay()}.write(rows, 2);
    // The second record is cut short by five bytes.
    dir.write("short.dat", rows.bytes().left(TimeRow::kLength * 2 - 5));
    DataFolder folder(dir.path());
    RecordFile file = folder.open("short.dat", TimeRow::kLength);
    // Asks for four records from a file holding one and part of another, and gets four back.
    const std::vector<Record> records = file.readRange(1, 4);
    EXPECT_EQ(TimeRow::read(records[0]).departure.value(), 360);
    for (int i = 1; i < 4; ++i) {
        const TimeRow empty = TimeRow::read(records[std::size_t(i)]);
        EXPECT_EQ(empty.name, QString(14, QLatin1Char(' '))) << i;
        EXPECT_EQ(empty.departure.value(), 0);
        EXPECT_EQ(empty.arrival.value(), 0);
    }
    EXPECT_TRUE(file.read(1000).isEmpty());
    EXPECT_TRUE(file.read(0).isEmpty());
}

// FileError carries the file name and the folder as an absolute path, and the failed open still
// counts as an open.
TEST(RecordFile, MissingFileNamesFileAndFolderAndCountsOpens)
{
    testsupport::FixtureFolder dir;
    DataFolder folder(dir.path());
    try {
        folder.open(kPointFile, MapPoint::kLength);
        FAIL() << "opened a missing file";
    } catch (const FileError& e) {
        EXPECT_EQ(e.fileName, kPointFile);
        EXPECT_EQ(e.folder, QDir(dir.path()).absolutePath());
    }
    EXPECT_EQ(folder.openCount(kPointFile), 1);
}

// Tables leave element 0 at its default and fill from 1, so mapPoints has kMapPointCount + 1
// elements. Reading only three frames leaves the rest blank.
TEST(MapGeometry, TablesFillFromElementOneAndNeverElementZero)
{
    testsupport::FixtureFolder dir;
    RecordBuffer points(MapPoint::kLength, kMapPointCount);
    MapPoint{7, 8}.write(points, 1);
    MapPoint{2599, 1875}.write(points, kMapPointCount);
    dir.write(kPointFile, points.bytes());
    RecordBuffer frames(FrameRecord::kLength, 3); // far fewer than the 75 read
    FrameRecord first;
    first.name = QStringLiteral("東京");
    first.left = QStringLiteral("  10");
    first.top = QStringLiteral("20  ");
    // textNumber reads "3 0" as 30, so the frame contains (30, 40) but not (31, 40).
    first.right = QStringLiteral("3 0");
    first.bottom = QStringLiteral("40");
    first.write(frames, 1);
    dir.write(kStationFrameFile, frames.bytes());
    dir.write(kAirportFrameFile, frames.bytes());

    DataFolder folder(dir.path());
    MapGeometry g;
    loadMapPoints(folder, g);
    loadStationFrames(folder, g);
    loadAirportFrames(folder, g);
    EXPECT_EQ(g.mapPoints[0].x, 0);
    EXPECT_EQ(g.mapPoints[1].x, 7);
    EXPECT_EQ(g.mapPoints[kMapPointCount].y, 1875);
    EXPECT_EQ(g.stationFrames[0].name, QString(14, QLatin1Char(' ')));
    EXPECT_EQ(g.stationFrames[1].name, QStringLiteral("東京") + QString(12, QLatin1Char(' ')));
    // Edges are inclusive and read through textNumber.
    EXPECT_TRUE(g.stationFrames[1].contains(10, 20));
    EXPECT_TRUE(g.stationFrames[1].contains(30, 40));
    EXPECT_FALSE(g.stationFrames[1].contains(31, 40));
    // Frames past the end of the file read as blank, the rectangle (0, 0)-(0, 0).
    EXPECT_EQ(g.stationFrames[75].left, QString(4, QLatin1Char(' ')));
    EXPECT_TRUE(g.airportFrames[90].contains(0, 0));
}

// contains must use the edges as they are at each call. A right edge of "  50" takes x 45, and the
// in-place digit makes it "  20" and drops 45. A left edge of 0 then takes x 5 again, and a bottom
// of "  25" copied in leaves y 30 outside.
TEST(Records, AFrameTestedOnceReadsAnEdgeChangedSinceAgain)
{
    FrameRecord f = testsupport::frame(QStringLiteral("東京"), 10, 20, 30, 40);
    const struct {
        const char* what;
        std::function<void(FrameRecord&)> change;
        int x, y;
        bool inside;
    } cases[] = {
        {"a new string", [](FrameRecord& r) { r.right = QString::fromLatin1("  50"); }, 45, 30,
         true},
        {"a character written in place", [](FrameRecord& r) { r.right[2] = QChar(u'2'); }, 45, 30,
         false},
        {"a shorter string", [](FrameRecord& r) { r.left = QString::number(0); }, 5, 30, true},
        {"a copy changed, then copied back",
         [](FrameRecord& r) {
             // The bottom changes on a copy and reaches f only through the assignment.
             FrameRecord copy = r;
             copy.bottom = QString::fromLatin1("  25");
             r = copy;
         },
         5, 30, false},
    };
    for (const auto& c : cases) {
        (void)f.contains(0, 0); // the edges as they are before the change
        c.change(f);
        EXPECT_EQ(f.contains(c.x, c.y), c.inside) << c.what;
    }
}
