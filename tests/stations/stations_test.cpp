// The station timetable window, the train index lookups and the row lookup, on small files.
#include "stations/rowlookup.h"
#include "stations/stationtimetable.h"
#include "stations/trainindex.h"
#include "tests/support/fixture.h"
#include "tests/support/maprecords.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace stations;
using formats::MinuteOfDay;
using mapdata::TimeRow;

namespace {
// leftJustified pads to 14 characters but does not cut a longer text, so names of 14 or more
// characters come back unchanged.
QString pad14(const QString& s)
{
    return s.leftJustified(14, QLatin1Char(' '));
}

// Edges are given as left, top, right, bottom in map pixels; the hit test counts the right and
// bottom edges as inside, as the click at 110,110 on station 1 shows.
mapdata::FrameRecord frame(const char* name, int l, int t, int r, int b)
{
    // Padded as a read of the file pads it, since the title shows the name whole.
    return testsupport::frame(pad14(QString::fromUtf8(name)), l, t, r, b);
}

// Wires a StationTimetable to a temporary data folder, a window with a six-column grid and three
// text boxes; the tests read back what it puts in the grid, the captions, the row arrays and
// currentStation.
struct Stations : testing::Test {
    testsupport::FixtureFolder dir;
    mapdata::DataFolder folder{dir.path()};
    ui::Platform platform;
    ui::Window window{platform, QStringLiteral("駅別時刻表")};
    // The tests use row 0 as the header row and rows up to 299 for trains, across six columns.
    ui::Grid grid{platform, &window, 300, 6, 1};
    ui::TextBox title{platform, &window}, down{platform, &window}, up{platform, &window};
    mapdata::MapGeometry geometry;
    // Set by hitTestStations and showStationTimetable; RowLookup reads it through a reference, so
    // a test can change it directly.
    qint16 currentStation = 0;
    // Receive all kStationRows entries read for a station, including the last entry, which the
    // grid does not show.
    std::array<TimeRow, kStationRows> downRows, upRows;
    // Holds references to the members above, so it must stay declared after them, since members
    // are initialised in declaration order.
    StationTimetable s{.platform = platform,
                       .folder = folder,
                       .window = window,
                       .grid = grid,
                       .title = title,
                       .downCaption = down,
                       .upCaption = up,
                       .geometry = geometry,
                       .currentStation = currentStation,
                       .downRows = downRows,
                       .upRows = upRows};

    // Runs before every test body, so each test starts with the three frames and a freshly written
    // timetable file; a test that needs other rows overwrites that file.
    Stations()
    {
        // Messages are collected rather than shown, so the tests can read them from
        // platform.messages().
        platform.captureMessages(true);
        geometry.stationFrames[1] = frame("東京", 100, 100, 110, 110);
        geometry.stationFrames[2] = frame("上野", 105, 105, 120, 120); // overlaps 1
        // Shares station 1's name at another place, so only the station number can decide its
        // caption.
        geometry.stationFrames[36] = frame("東京", 200, 100, 210, 110);
        // Station 1: down rows 600.., up rows 900..; station 2 has one train each way.
        mapdata::RecordBuffer file(TimeRow::kLength, 600 * 3 - 1);
        // Every record is blanked first, so rows the loops below leave alone read back as blank
        // names and blank times.
        for (int r = 1; r <= file.recordCount(); ++r)
            TimeRow{}.write(file, r);
        for (int i = 0; i < kStationRows; ++i) {
            // The first time is the departure and the second the arrival: down entry i leaves at
            // 360 + i minutes (6:00 + i) and arrives a minute earlier, except entry 0, whose
            // arrival 0 marks a train that starts here.
            TimeRow{QStringLiteral("やまびこ%1号").arg(2 * i + 1), MinuteOfDay(qint16(360 + i)),
                    MinuteOfDay(qint16(i == 0 ? 0 : 359 + i))}
                .write(file, 600 + i);
            // Up entries arrive at 65 (01:05) and leave at 1445, five minutes past a day, which
            // shows as 00:05; entry 1's departure 0 marks a train that ends here.
            TimeRow{QStringLiteral("やまびこ%1号").arg(2 * i + 2),
                    MinuteOfDay(qint16(i == 1 ? 0 : 1445)), MinuteOfDay(65)}
                .write(file, 900 + i);
        }
        // Station 2's only down train leaves at 400 (06:40) and has no arrival.
        TimeRow{QStringLiteral("あさひ1号"), MinuteOfDay(400), MinuteOfDay()}.write(file, 1200);
        // Station 2's only up train arrives at 500 (08:20) and never leaves, so no up departure
        // exists there.
        TimeRow{QStringLiteral("あさひ2号"), MinuteOfDay(), MinuteOfDay(500)}.write(file, 1500);
        dir.write(mapdata::kStationTimetableFile, file.bytes());
    }
};
} // namespace

// The cases sit on both ends of each station-number range (1–18, 19–29, 30–35, 36–68, 69–74), so
// any shift of a range boundary fails a case.
TEST(StationCaptions, FollowTheLineRanges)
{
    const struct {
        int station;
        const char* down;
        const char* up;
    } cases[] = {
        {1, "東京 --> 盛岡", "盛岡 --> 東京"},  {18, "東京 --> 盛岡", "盛岡 --> 東京"},
        {19, "東京 --> 新潟", "新潟 --> 東京"}, {29, "東京 --> 新潟", "新潟 --> 東京"},
        {30, "福島 --> 山形", "山形 --> 福島"}, {35, "福島 --> 山形", "山形 --> 福島"},
        {36, "東京 --> 博多", "博多 --> 東京"}, {68, "東京 --> 博多", "博多 --> 東京"},
        {69, "盛岡 --> 秋田", "秋田 --> 盛岡"}, {74, "盛岡 --> 秋田", "秋田 --> 盛岡"},
    };
    for (const auto& c : cases) {
        const auto [down, up] = directionCaptions(c.station);
        EXPECT_EQ(down, QString::fromUtf8(c.down)) << c.station;
        EXPECT_EQ(up, QString::fromUtf8(c.up)) << c.station;
    }
}

TEST_F(Stations, AClickOnAFrameOpensTheLowestNumberedStation)
{
    using formats::MapPixels16;
    // 110,110 lies inside both frame 1 and frame 2, so the result shows that the lower number
    // wins.
    hitTestStations(s, MapPixels16(110), MapPixels16(110)); // the far corner of 1, inside 2 as well
    EXPECT_EQ(currentStation, 1);
    EXPECT_EQ(title.text(), pad14(QStringLiteral("東京")) + QStringLiteral("駅"));
    EXPECT_EQ(down.text(), QStringLiteral("東京 --> 盛岡"));
    EXPECT_TRUE(window.isVisible() && grid.isVisible());
    EXPECT_EQ(platform.beepCount(), 1);
    // 120,120 lies inside frame 2 only.
    hitTestStations(s, MapPixels16(120), MapPixels16(120));
    EXPECT_EQ(currentStation, 2);
    hitTestStations(s, MapPixels16(200), MapPixels16(100));
    EXPECT_EQ(currentStation, 36);
    EXPECT_EQ(down.text(), QStringLiteral("東京 --> 博多"));
    hitTestStations(s, MapPixels16(99), MapPixels16(100)); // a miss changes nothing
    EXPECT_EQ(currentStation, 36);
    // Each of the three hits beeped once; the miss adds none.
    EXPECT_EQ(platform.beepCount(), 3);
}

TEST_F(Stations, TheListShowsBothDirectionsWithBlankMissingTimes)
{
    showStationTimetable(s, 1);
    const QStringList headers = {QStringLiteral("下り列車名"), QStringLiteral("着"),
                                 QStringLiteral("発"),         QStringLiteral("上り列車名"),
                                 QStringLiteral("着"),         QStringLiteral("発")};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(grid.cellText(0, c), headers[c]);
    // The name column is 1650 and the last time column 750, the same 110 to 50 ratio that the
    // widths test checks in pixels.
    EXPECT_EQ(grid.colWidth(0).value(), 1650);
    EXPECT_EQ(grid.colWidth(5).value(), 750);
    // A train starting here: no arrival.
    EXPECT_EQ(grid.cellText(1, 0), pad14(QStringLiteral("やまびこ1号")));
    EXPECT_EQ(grid.cellText(1, 1), QStringLiteral(" "));
    EXPECT_EQ(grid.cellText(1, 2), QStringLiteral("06:00"));
    EXPECT_EQ(grid.cellText(2, 1), QStringLiteral("06:00"));
    // Minutes past a day and small ones.
    EXPECT_EQ(grid.cellText(1, 4), QStringLiteral("01:05"));
    EXPECT_EQ(grid.cellText(1, 5), QStringLiteral("00:05"));
    EXPECT_EQ(grid.cellText(2, 5), QStringLiteral(" ")); // departure 0: a train ending here
    // Row 299 shows entry 298; entry 299 is read but not shown.
    EXPECT_EQ(grid.cellText(299, 0), pad14(QStringLiteral("やまびこ597号")));
    EXPECT_EQ(downRows[299].name, pad14(QStringLiteral("やまびこ599号")));
    // After filling, the cursor ends on the last row and the last column.
    EXPECT_EQ(grid.row(), 299);
    EXPECT_EQ(grid.col(), 5);
    EXPECT_EQ(platform.mousePointer(), ui::MousePointer::Default);

    // A second station leaves nothing of the first.
    showStationTimetable(s, 2);
    EXPECT_EQ(grid.cellText(1, 0), pad14(QStringLiteral("あさひ1号")));
    EXPECT_EQ(grid.cellText(1, 2), QStringLiteral("06:40"));
    EXPECT_EQ(grid.cellText(1, 4), QStringLiteral("08:20"));
    // Rows that station 2 does not fill are written blank rather than keeping station 1's text.
    EXPECT_EQ(grid.cellText(2, 0), QString(14, QLatin1Char(' ')));
    EXPECT_EQ(grid.cellText(2, 2), QStringLiteral(" "));
    EXPECT_EQ(grid.cellText(299, 3), QString(14, QLatin1Char(' ')));
    EXPECT_TRUE(platform.messages().empty());
}

TEST_F(Stations, AMissingFileIsReportedAndTheWindowStays)
{
    QFile::remove(dir.file(mapdata::kStationTimetableFile));
    // The file is read only when a station is shown, so this call reports the failure; the caption
    // and currentStation are already set.
    showStationTimetable(s, 36);
    ASSERT_EQ(platform.messages().size(), 1u);
    EXPECT_EQ(platform.messages()[0].text,
              QStringLiteral("エラー\nファイル「EKIJIKK.DAT」を読み込めません。\nフォルダ: ") +
                  QDir(dir.path()).absolutePath());
    EXPECT_EQ(platform.messages()[0].icon, ui::kWarningIcon);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(currentStation, 36);
    EXPECT_EQ(down.text(), QStringLiteral("東京 --> 博多"));
    EXPECT_EQ(platform.mousePointer(), ui::MousePointer::Default);
    // Every later station reports the missing file again.
    showStationTimetable(s, 74);
    EXPECT_EQ(platform.messages().size(), 2u);
}

TEST_F(Stations, AFileCutShortIsNamedAndTheWindowStays)
{
    showStationTimetable(s, 1);
    // The fixture's file ends with station 2's rows; station 74 lies wholly beyond it.
    showStationTimetable(s, 74);
    ASSERT_EQ(platform.messages().size(), 1u);
    EXPECT_TRUE(platform.messages()[0].text.startsWith(
        QStringLiteral("エラー\nファイル「EKIJIKK.DAT」を読み込めません。")));
    EXPECT_TRUE(platform.messages()[0].text.endsWith(
        QStringLiteral("\n短すぎます: 32,382 / 809,982 バイト")));
    EXPECT_EQ(platform.messages()[0].icon, ui::kWarningIcon);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(currentStation, 74);
    EXPECT_EQ(down.text(), QStringLiteral("盛岡 --> 秋田"));
    EXPECT_EQ(platform.mousePointer(), ui::MousePointer::Default);
    // Station 2's rows all lie within the file; its last up row is blank.
    showStationTimetable(s, 2);
    EXPECT_EQ(platform.messages().size(), 1u);
    EXPECT_EQ(upRows[299].name, QString(14, QLatin1Char(' ')));
    EXPECT_EQ(grid.cellText(1, 3), pad14(QStringLiteral("あさひ2号")));
}

TEST(TrainIndexLookup, FirstMatchWinsByNumberAndBySevenCharacters)
{
    TrainIndex index = emptyTrainIndex();
    index[1] = {pad14(QStringLiteral("やまびこ101号")), 3101, 0, 0};
    // Both names begin with the same seven characters, やまびこ101.
    index[2] = {pad14(QStringLiteral("やまびこ1012号")), 3102, 0, 0}; // same first 7
    index[3] = {pad14(QStringLiteral("こまち1号")), 3101, 0, 0};
    // Every other entry gets a distinct non-blank name and number, so only the three entries above
    // can match.
    for (int k = 4; k <= kTrainIndexEntries; ++k)
        index[std::size_t(k)] = {pad14(QStringLiteral("予備%1").arg(k)), qint16(20000 + k), 0, 0};
    EXPECT_EQ(findTrainByNumber(index, 3101), 1);
    EXPECT_EQ(findTrainByNumber(index, 3102), 2);
    EXPECT_EQ(findTrainByNumber(index, 1), std::nullopt);
    // Only seven characters are compared, so the 1012 name matches entry 1 first.
    EXPECT_EQ(findTrainByNamePrefix(index, pad14(QStringLiteral("やまびこ1012号"))), 1);
    // こまち1号 plus two spaces is exactly seven characters, so it is compared against the first seven
    // of each name.
    EXPECT_EQ(findTrainByNamePrefix(index, QStringLiteral("こまち1号  ")), 3);
    // A shorter text is compared whole, so it never equals seven characters of a name.
    EXPECT_EQ(findTrainByNamePrefix(index, QStringLiteral("こまち1")), std::nullopt);
    // No entry has a blank name yet; blanking entry 900 below makes it the first match.
    EXPECT_EQ(findTrainByNamePrefix(index, QString(14, QLatin1Char(' '))), std::nullopt);
    index[900].name = QString(14, QLatin1Char(' '));
    EXPECT_EQ(findTrainByNamePrefix(index, QString(14, QLatin1Char(' '))), 900);
}

// For example, 3111 opens as 7111 at stations 30 through 35 but not at 29 or 36, and 3345 opens as
// 9045 at 61 and 70 but not at 60; 3346 and 3112 keep their numbers at every station in the cases.
TEST(BranchLineNumbers, ThroughTrainsOpenAsTheirBranchEntries)
{
    const struct {
        int train, station, opens;
    } cases[] = {
        {3111, 29, 3111}, {3111, 30, 7111}, {3111, 35, 7111}, {3111, 36, 3111},
        {3154, 32, 7154}, {3345, 60, 3345}, {3345, 61, 9045}, {3345, 70, 9045},
        {3362, 74, 9062}, {3346, 33, 3346}, {3112, 30, 3112}, {3112, 70, 3112},
    };
    for (const auto& c : cases)
        EXPECT_EQ(branchLineNumber(qint16(c.train), qint16(c.station)), c.opens)
            << c.train << " at " << c.station;
}

TEST_F(Stations, ARowClickOpensTheTrainOfItsHalf)
{
    TrainIndex index = emptyTrainIndex();
    index[1] = {pad14(QStringLiteral("やまびこ1号")), 3001, 0, 0};
    index[2] = {pad14(QStringLiteral("やまびこ2号")), 3002, 0, 0};
    index[3] = {pad14(QStringLiteral("あさひ1号")), 3111, 0, 0};
    std::vector<int> opened;
    RowLookup lookup{.platform = platform,
                     .grid = grid,
                     .currentStation = currentStation,
                     .trainIndex = index,
                     .showTrainTimetable = [&](qint16 t) { opened.push_back(t); }};
    // Every click on the grid runs the lookup, which reads the clicked row and column from the
    // grid.
    grid.onClick = [&] { openTrainFromStationRow(lookup); };
    showStationTimetable(s, 1);
    // Columns 0 to 2 belong to the down train of the row and columns 3 to 5 to the up train, so
    // these two clicks open やまびこ1号 and やまびこ2号.
    grid.clickCell(1, 2);
    grid.clickCell(1, 4);
    EXPECT_EQ(opened, std::vector<int>({3001, 3002}));
    EXPECT_EQ(grid.col(), 3);
    grid.clickCell(5, 1); // やまびこ9号 is in no index: nothing, no beep
    EXPECT_EQ(opened.size(), 2u);
    // Only the two clicks that opened a train beeped.
    EXPECT_EQ(platform.beepCount(), 2);

    showStationTimetable(s, 2);
    grid.clickCell(1, 1);
    EXPECT_EQ(opened.back(), 3111); // station 2 is no branch station
    // The station is changed without reopening the window; the lookup reads it through its
    // reference, and 3111 opens as 7111 at 31.
    currentStation = 31;
    grid.clickCell(1, 0);
    EXPECT_EQ(opened.back(), 7111);
}

TEST_F(Stations, GoingToNowMarksTheNextDepartureEachWayAndANewOpeningStartsClean)
{
    // For example, at station 1 and minute 400, down entry 40 leaves at 360 + 40 and sits on grid
    // row 41, and up entry 0, leaving at 1445, sits on row 1; at 1446 no shown row leaves later,
    // because entry 299 at 659 is not shown.
    const struct {
        qint16 station;
        int minute;
        int down, up; // grid rows, -1 for none
    } cases[] = {
        {1, 0, 1, 1},      {1, 400, 41, 1}, // down row i leaves at 6:00 + i minutes
        {1, 658, 299, 1},                   // the last down row
        {1, 1446, -1, -1}, {2, 400, 1, -1}, // the up train only arrives
        {2, 401, -1, -1},
    };
    for (const auto& c : cases) {
        // Selecting a row first checks that opening a station clears the selection and scrolls
        // back to the first train row.
        grid.selectRow(7); // a row chosen in the window before
        showStationTimetable(s, c.station);
        EXPECT_EQ(grid.selectedRow(), -1) << c.minute;
        EXPECT_EQ(grid.topRow(), 1) << c.minute;
        goToNow(s, c.minute);
        const NextDepartures next = nextDepartures(s, c.minute);
        EXPECT_EQ(next.down, c.down) << c.station << " " << c.minute;
        EXPECT_EQ(next.up, c.up) << c.station << " " << c.minute;
        int marked = 0;
        for (int r = 1; r < kStationRows; ++r)
            if (grid.rowMark(r).isValid()) {
                ++marked;
                EXPECT_TRUE(r == c.down || r == c.up) << r;
                EXPECT_EQ(grid.rowMark(r), kNextDepartureColour);
            }
        // One grid row holds both halves, so when both directions fall on the same row, as at
        // minute 0, only one row is marked.
        EXPECT_EQ(marked, (c.down > 0) + (c.up > 0 && c.up != c.down)) << c.minute;
    }
    // Reopening takes the marks away.
    showStationTimetable(s, 1);
    for (int r = 1; r < kStationRows; ++r)
        EXPECT_FALSE(grid.rowMark(r).isValid()) << r;
}

TEST_F(Stations, LongNamesWidenTheirColumnAndTheGridsRoomGoesToTheNames)
{
    // The file replaces the fixture's, with only station 2's first up row filled.
    mapdata::RecordBuffer file(TimeRow::kLength, 600 * 3 - 1);
    for (int r = 1; r <= file.recordCount(); ++r)
        TimeRow{}.write(file, r);
    const QString longName = QStringLiteral("Mやまびこ192号"); // the field's 14 bytes
    // Record 1500 is station 2's first up row, so the name lands in column 3 of grid row 1.
    TimeRow{longName, MinuteOfDay(400), MinuteOfDay()}.write(file, 1500);
    dir.write(mapdata::kStationTimetableFile, file.bytes());
    // The widths are checked in twips, derived from pixel sizes through this factor.
    const double px = platform.twipsPerPixelX();
    const struct {
        int gridPixels;
        bool wide; // the names' columns get more than they need
    } cases[] = {{455, false}, {300, false}, {900, true}};
    for (const auto& c : cases) {
        grid.setSize(formats::Twips(c.gridPixels * px), formats::Twips(2535));
        showStationTimetable(s, 2);
        EXPECT_EQ(grid.cellText(1, 3).trimmed(), longName);
        // A name column is never narrower than its longest text or than 110 pixels, while each
        // time column stays at exactly 50 pixels.
        EXPECT_GE(grid.colWidth(3), grid.textWidth(longName, false)) << c.gridPixels;
        EXPECT_GE(grid.colWidth(0).value(), 110 * px) << c.gridPixels;
        for (int col : {1, 2, 4, 5})
            EXPECT_EQ(grid.colWidth(col).value(), 50 * px) << col;
        double total = 0;
        for (int col = 0; col < 6; ++col)
            total += grid.colWidth(col).value();
        // A grid wide enough gives its spare room to the two name columns; together the columns
        // stay within the grid, and the two name columns differ by less than the long name's
        // width.
        if (c.wide) {
            EXPECT_GT(grid.colWidth(0).value(), 110 * px);
            EXPECT_LE(total, c.gridPixels * px);
            EXPECT_NEAR(grid.colWidth(0).value(), grid.colWidth(3).value(),
                        grid.textWidth(longName, false).value());
        }
    }
}
