// The airport list and locator, the route table and lists, and the flight timetable window.
#include "flights/flights.h"
#include "mapdata/airporttable.h"
#include "mapview/viewport.h"
#include "tests/support/fixture.h"
#include "tests/support/maprecords.h"
#include "tests/support/viewportrig.h"
#include "timetable/clocktext.h"

#include <QSet>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace flights;
using mapdata::TimeRow;

namespace {
// The cells of an empty name field: fourteen blanks, the width a padded name takes in the grid.
const QString kBlank14(14, QLatin1Char(' '));
const QString kFlightNameHeader = QStringLiteral("　　便名    ");

// The flight file of the fixtures: record r is flight "R<r>", leaving (bytes 16-17) at
// 06:00 + r mod 600 minutes and arriving (bytes 14-15) 75 minutes later, except that every fifth
// record has no arrival.
QString nameOf(qint64 r)
{
    // The record number is padded to five digits, so record 42 becomes "R00042".
    return QStringLiteral("R%1").arg(r, 5, 10, QLatin1Char('0'));
}
qint16 bytes16(qint64 r)
{
    // The value wraps every 600 records and so stays within 360..959. Record 100, for example,
    // gives 460 (07:40).
    return qint16(360 + r % 600);
}
qint16 bytes14(qint64 r)
{
    // Records divisible by 5 get 0, which the grid shows as a single blank. Record 116 gets 476 +
    // 75 = 551 (09:11).
    return r % 5 == 0 ? 0 : qint16(bytes16(r) + 75);
}

QByteArray flightFile(qint64 lastRecord, const std::vector<std::pair<qint64, qint64>>& filled)
{
    // The file always has lastRecord records of TimeRow::kLength bytes. Ranges in filled are
    // 1-based, inclusive, and clipped at lastRecord, and every other record stays blank.
    mapdata::RecordBuffer file(TimeRow::kLength, lastRecord);
    for (const auto& [first, last] : filled)
        for (qint64 r = first; r <= std::min(last, lastRecord); ++r) {
            TimeRow row;
            row.name = nameOf(r);
            // The value is placed by byte position, not by field name. The departure field gets
            // bytes14's value and the arrival field gets bytes16's, matching the byte layout
            // described above.
            row.departure = formats::MinuteOfDay(bytes14(r));
            row.arrival = formats::MinuteOfDay(bytes16(r));
            row.write(file, r);
        }
    return file.bytes();
}

mapdata::FrameRecord frame(const char* name, int left, int top, int right, int bottom)
{
    return testsupport::frame(QString::fromUtf8(name), left, top, right, bottom);
}

// Members are constructed in declaration order, and later members bind to earlier ones: folder
// reads dir's path, the rig is built on platform, and grid is created with form5 as its parent.
// Reordering them would hand out references to objects not yet built.
struct FlightsTest : testing::Test {
    testsupport::FixtureFolder dir;
    mapdata::DataFolder folder{dir.path()};
    ui::Platform platform;
    testsupport::ViewportRig view{platform};
    ui::Window form5{platform, QStringLiteral("航空機時刻表")};
    ui::PictureBox &map = view.map, &overview = view.overview;
    ui::ListBox &airports = view.airports, &routes = view.routes;
    ui::Timer& locator = view.locator;
    ui::Grid grid{platform, &form5, 50, 6, 1};
    mapdata::MapGeometry geometry;
    AirportPositions positions{};
    bool airportBlink = false;
    formats::Twips16 &viewX = view.viewX, &viewY = view.viewY;
    bool& overviewShown = view.overviewShown;
    QString selectedAirportName;
    RouteNumbers routeNumbers{};
    int &slotLoads = view.slotLoads, &layerDraws = view.layerDraws;
    mapview::Viewport& viewport = view.viewport;
    // Declared last because it holds references to nearly every member above. The two callbacks
    // forward to the rig's viewport, so centring and frame drawing act on the same state the tests
    // inspect.
    Flights f{
        .platform = platform,
        .folder = folder,
        .geometry = geometry,
        .airportList = airports,
        .routeList = routes,
        .locator = locator,
        .overview = overview,
        .flightWindow = form5,
        .flightGrid = grid,
        .airportPositions = positions,
        .airportBlink = airportBlink,
        .selectedAirportName = selectedAirportName,
        .routeNumbers = routeNumbers,
        .centreView = [this](formats::OverviewPixels x,
                             formats::OverviewPixels y) { mapview::centreView(viewport, x, y); },
        .drawViewFrame = [this] { mapview::drawViewFrame(viewport); }};

    FlightsTest()
    {
        // The third argument scales drawing units per pixel. The locator test multiplies overview
        // pixels by 15, and at 12 the column widths shrink by 12/15.
        platform.setScreen(640, 480, 15);
        // Messages are collected rather than shown, so tests can count and read them through
        // platform.messages().
        platform.captureMessages(true);
        fillAirportPositions(positions);
        // The handlers are wired as the application would wire them, so that click() and fire()
        // run the real flights code.
        airports.onClick = [this] { chooseAirport(f); };
        routes.onClick = [this] { chooseRoute(f); };
        locator.onTimer = [this] { locatorTick(f); };
    }

    void choose(int airport, int route)
    {
        // The airport list is shown first, because a click only lists routes for an airport picked
        // from that visible list.
        showAirportList(f);
        airports.click(airport);
        routes.click(route);
    }
    QStringList headers() const
    {
        QStringList h;
        // Row 0 of the grid holds the six column headers.
        for (int c = 0; c < kFlightGridCols; ++c)
            h << grid.cellText(0, c);
        return h;
    }
    // The three cells of one half of a grid row.
    QStringList half(int row, int firstCol) const
    {
        return {grid.cellText(row, firstCol), grid.cellText(row, firstCol + 1),
                grid.cellText(row, firstCol + 2)};
    }
    static QStringList shown(qint64 r)
    {
        // The expected cells of record r. The name "R" plus five digits is six characters, and
        // eight blanks make it fourteen. Then come bytes16's time, and bytes14's time or a single
        // blank when it is zero.
        return {nameOf(r) + QString(8, QLatin1Char(' ')), timetable::minuteText(bytes16(r)),
                bytes14(r) ? timetable::minuteText(bytes14(r)) : QStringLiteral(" ")};
    }
    static QStringList empty() { return {kBlank14, QStringLiteral(" "), QStringLiteral(" ")}; }
};
} // namespace

TEST(RouteTable, EveryNumberOnceAndPairedWithItsPartner)
{
    const auto& table = mapdata::airportTable();
    std::map<QString, int> byShortName;
    for (int k = 0; k < mapdata::kAirportCount; ++k) {
        const QString s = QString::fromUtf16(table[std::size_t(k)].shortName);
        // Short names must be 1 to 4 characters and unique; the map keyed by name is then used to
        // resolve each route's destination.
        EXPECT_TRUE(s.size() >= 1 && s.size() <= 4) << k;
        EXPECT_TRUE(byShortName.emplace(s, k).second) << "short name twice: " << s.toStdString();
    }
    // route number -> (airport listing it, destination)
    std::map<int, std::pair<int, int>> listed;
    std::size_t longest = 0;
    for (int k = 0; k < mapdata::kAirportCount; ++k) {
        const auto& routes = table[std::size_t(k)].routes;
        longest = std::max(longest, routes.size());
        for (const auto& r : routes) {
            const QString dest = QString::fromUtf16(r.destination);
            ASSERT_TRUE(byShortName.contains(dest)) << dest.toStdString();
            EXPECT_NE(byShortName[dest], k);
            // Each route number may appear only once across the whole table. It is stored with its
            // listing airport and its destination for the pairing check below.
            EXPECT_TRUE(listed.emplace(r.routeNumber, std::pair(k, byShortName[dest])).second)
                << "route number twice: " << r.routeNumber;
            // Every route label is eight characters long, whatever the length of the destination
            // name.
            EXPECT_EQ(routeLabel(dest).size(), 8) << dest.toStdString();
        }
    }
    // These are the only two numbers whose partners (153 and 275) are absent; those partners show
    // up in the unused set below.
    const std::set<int> oneSided = {152, 274};
    for (const auto& [number, ends] : listed) {
        // XOR with 1 pairs each even number with the next odd one (0 with 1, 558 with 559). A pair
        // must join the same two airports in opposite directions.
        const auto partner = listed.find(number ^ 1);
        if (oneSided.contains(number)) {
            EXPECT_EQ(partner, listed.end()) << number;
            continue;
        }
        ASSERT_NE(partner, listed.end()) << "no partner for " << number;
        EXPECT_EQ(partner->second, std::pair(ends.second, ends.first)) << number;
    }
    EXPECT_EQ(listed.at(152), std::pair(byShortName[u"庄内"_qs], byShortName[u"伊丹"_qs]));
    EXPECT_EQ(listed.at(274), std::pair(byShortName[u"小松"_qs], byShortName[u"新潟"_qs]));
    std::set<int> unused;
    // Collects every number in 0..559 that no airport lists. Together with the check on the
    // highest key, this pins the whole numbering.
    for (int n = 0; n <= 559; ++n)
        if (!listed.contains(n))
            unused.insert(n);
    EXPECT_EQ(unused, (std::set<int>{140, 141, 153, 275, 390, 391, 484, 485, 534, 535}));
    EXPECT_EQ(listed.rbegin()->first, 559);

    // Row 22 holds the longest route list, with 43 entries; its last entry goes to 石垣 under route
    // 252.
    const auto& haneda = table[22].routes;
    EXPECT_EQ(haneda.size(), 43u);
    EXPECT_EQ(longest, 43u);
    EXPECT_EQ(QString::fromUtf16(haneda.back().destination), u"石垣"_qs);
    EXPECT_EQ(haneda.back().routeNumber, 252);
}

TEST_F(FlightsTest, TheAirportListAndAChoiceListTheRoutes)
{
    // Marking every entry with -7 shows which slots fillRouteList writes and which it leaves.
    routeNumbers.fill(-7);
    showAirportList(f);
    // 81 airports, indexes 0 to 80, in table order; names keep any trailing blank the table gives
    // them.
    ASSERT_EQ(airports.count(), 81);
    EXPECT_TRUE(airports.isVisible());
    EXPECT_EQ(airports.item(0), u"利尻空港"_qs);
    EXPECT_EQ(airports.item(42), u"隠岐空港 "_qs);
    EXPECT_EQ(airports.item(80), u"慶良間場外離着陸場"_qs);
    EXPECT_FALSE(locator.isEnabled());

    // Choosing an airport enables the locator, sets airportBlink for the first tick, and fills the
    // route list next to the airport list.
    airports.click(42);
    EXPECT_EQ(selectedAirportName, u"隠岐空港 "_qs);
    EXPECT_TRUE(locator.isEnabled());
    EXPECT_TRUE(airportBlink);
    EXPECT_TRUE(routes.isVisible() && airports.isVisible());
    ASSERT_EQ(routes.count(), 3);
    EXPECT_EQ(routes.item(0), u"<-->伊丹　　"_qs);
    EXPECT_EQ(routes.item(2), u"<-->出雲　　"_qs);
    EXPECT_EQ(routeNumbers[0], 343);
    EXPECT_EQ(routeNumbers[2], 383);
    EXPECT_EQ(routeNumbers[3], -7); // entries behind the list keep their values

    airports.click(36);
    // Airport 42 had three routes and airport 36 has 31. A count of exactly 31 shows that the list
    // was emptied before refilling.
    EXPECT_EQ(routes.count(), 31); // cleared before refilling
    EXPECT_EQ(routes.item(0), u"<-->稚内　　"_qs);
    EXPECT_EQ(routes.item(15), u"<-->羽田　　"_qs);
    EXPECT_EQ(routes.item(30), u"<-->石垣　　"_qs);
    EXPECT_EQ(routes.item(1), u"<-->新千歳　"_qs);
    airports.click(33);
    EXPECT_EQ(routes.item(0), u"<-->新千歳　"_qs);
    airports.click(11);
    EXPECT_EQ(routes.item(21), u"<-->関西国際"_qs);
    EXPECT_EQ(routeNumbers[21], 517);

    // Outside 0..80 nothing is added and nothing written.
    routes.clear();
    routeNumbers.fill(-7);
    // -1 lies below the range, and 81 and 88 lie above the last index, 80.
    for (qint16 k : {qint16(-1), qint16(81), qint16(88)})
        fillRouteList(f, k);
    EXPECT_EQ(routes.count(), 0);
    EXPECT_EQ(routeNumbers[0], -7);
}

TEST_F(FlightsTest, TheLocatorCentresOnTheAirportWithinTheOverview)
{
    // Each case gives the expected view position and circle centre after one tick. Positions near
    // the edges are clamped, so the view stays within the overview.
    const struct {
        int airport;
        qint16 viewX, viewY;
        double circleX, circleY; // overview pixels
    } cases[] = {
        {1, 33, 0, 34.2, 6.1},          // 礼文空港, clamped at the top
        {80, 2940, 2010, 229.6, 171.1}, // 慶良間場外離着陸場, clamped at the bottom right
        {33, 1773, 1521, 150.2, 125.4}, // 名古屋空港, in the middle
    };
    for (const auto& c : cases) {
        showAirportList(f);
        airports.click(c.airport);
        locator.fire();
        EXPECT_EQ(viewX.value(), c.viewX) << c.airport;
        EXPECT_EQ(viewY.value(), c.viewY) << c.airport;
        // The map widget is placed at minus ten times the view position, so the chosen part of the
        // map comes into the window.
        EXPECT_EQ(map.left().value(), -10.0 * c.viewX);
        EXPECT_EQ(map.top().value(), -10.0 * c.viewY);
        // The overview is redrawn with the view box first and then the circle.
        ASSERT_EQ(overview.drawing().size(), 2u);
        const ui::DrawnShape& circle = overview.drawing()[1];
        EXPECT_EQ(circle.kind, ui::DrawnShape::Circle);
        // Drawing units are overview pixels times the 15 set in the constructor; an x2 of 45 is
        // three such pixels.
        EXPECT_DOUBLE_EQ(circle.x1, c.circleX * 15);
        EXPECT_DOUBLE_EQ(circle.y1, c.circleY * 15);
        EXPECT_DOUBLE_EQ(circle.x2, 45);
        EXPECT_EQ(circle.colour, QColor(200, 50, 50));
    }
    // The tick only moves the map and redraws the overview.
    EXPECT_EQ(slotLoads, 0);
    EXPECT_EQ(layerDraws, 0);
}

TEST_F(FlightsTest, TheCircleBlinksOneTickOnOneTickOff)
{
    showAirportList(f);
    airports.click(70);
    // A tick draws the circle when airportBlink is set and then flips it. The click sets it, so
    // tick 0 draws the circle and leaves the flag false, and tick 1 draws only the box.
    const std::size_t drawn[] = {2, 1, 2, 1};
    const bool phase[] = {false, true, false, true};
    for (int t = 0; t < 4; ++t) {
        locator.fire();
        EXPECT_EQ(overview.drawing().size(), drawn[t]) << t;
        EXPECT_EQ(overview.drawing()[0].kind, ui::DrawnShape::Box) << t;
        EXPECT_EQ(airportBlink, phase[t]) << t;
    }
    // A new choice starts with the circle again.
    airports.click(71);
    locator.fire();
    EXPECT_EQ(overview.drawing().size(), 2u);
}

TEST_F(FlightsTest, ReopeningTheListPausesTheLocatorUntilTheNextChoice)
{
    showAirportList(f);
    airports.click(1);
    locator.fire();
    // Reopening the list leaves the timer running but clears the list's selection. Without a
    // selection, later ticks neither move the map nor redraw the overview, and they leave
    // airportBlink false.
    showAirportList(f);
    EXPECT_TRUE(locator.isEnabled());
    ASSERT_EQ(airports.listIndex(), -1);
    const auto before = overview.drawing().size();
    map.move(formats::Twips(-1234), formats::Twips(-567)); // an arrow moved the map meanwhile
    locator.fire();
    EXPECT_EQ(map.left().value(), -1234);
    EXPECT_EQ(overview.drawing().size(), before);
    EXPECT_FALSE(airportBlink);
    airports.click(80);
    locator.fire();
    EXPECT_EQ(viewX.value(), 2940);
}

TEST_F(FlightsTest, BothRouteNumbersOfAPairShowTheSameBlocksSwapped)
{
    // Two filled ranges of a 56,099-record file: the blocks of route pair 0 and of the highest
    // pair.
    dir.write(mapdata::kFlightTimetableFile, flightFile(56099, {{100, 299}, {55900, 56099}}));
    // For route number n, with pair p = n / 2, the blocks start at records 100 + 200p and 200 +
    // 200p. For 559, p is 279, giving 55900 and 56000. Even numbers show the lower block on the
    // left and odd numbers show it on the right.
    const struct {
        int airport, route, routeNumber;
        qint64 left, right; // first record of each half
    } cases[] = {
        {0, 0, 0, 100, 200},        // 利尻 to 稚内
        {2, 0, 1, 200, 100},        // 稚内 to 利尻
        {5, 2, 559, 56000, 55900},  // 女満別 to 新潟, the highest pair
        {29, 0, 558, 55900, 56000}, // 新潟 to 女満別
    };
    for (const auto& c : cases) {
        choose(c.airport, c.route);
        ASSERT_EQ(routeNumbers[std::size_t(c.route)], c.routeNumber);
        EXPECT_TRUE(form5.isVisible());
        // Rows 1 to 49 each show the block's start record plus row minus one, so the 50-row grid
        // is filled below its header.
        for (int row = 1; row <= 49; ++row) {
            EXPECT_EQ(half(row, 0), shown(c.left + row - 1)) << c.routeNumber << " row " << row;
            EXPECT_EQ(half(row, 3), shown(c.right + row - 1)) << c.routeNumber << " row " << row;
        }
    }
    // Crosswise: bytes 16-17 under the header ending in 発, bytes 14-15 under the one in 着.
    choose(0, 0);
    // Record 115 leaves at 360 + 115 = 475 (07:55) and, being divisible by 5, has no second time.
    // Record 116 gives 07:56 and 551 (09:11).
    EXPECT_EQ(half(16, 0), (QStringList{nameOf(115) + QString(8, QLatin1Char(' ')),
                                        QStringLiteral("07:55"), QStringLiteral(" ")}));
    EXPECT_EQ(half(17, 0), (QStringList{nameOf(116) + QString(8, QLatin1Char(' ')),
                                        QStringLiteral("07:56"), QStringLiteral("09:11")}));
    EXPECT_TRUE(platform.messages().empty());
    EXPECT_EQ(platform.mousePointer(), ui::MousePointer::Default);
}

TEST_F(FlightsTest, HeadersNameTheChosenAirportAndTheDestination)
{
    dir.write(mapdata::kFlightTimetableFile, flightFile(1200, {}));
    // Route index 4 of airport 2 is labelled 羽田 in the route list.
    choose(2, 4); // 稚内空港, "<-->羽田　　"
    EXPECT_EQ(routes.text(), u"<-->羽田　　"_qs);
    EXPECT_EQ(headers(), (QStringList{kFlightNameHeader, u"稚内空港発"_qs, u"羽田　　着"_qs,
                                      kFlightNameHeader, u"羽田　　発"_qs, u"稚内空港着"_qs}));
    // Widths are in the screen's drawing units at 15 per pixel. At 12 they scale by 12/15, so 1800
    // becomes 1440 and 1350 becomes 1080.
    const double widths[] = {1800, 1350, 1350, 1800, 1350, 1350};
    for (int c = 0; c < kFlightGridCols; ++c)
        EXPECT_EQ(grid.colWidth(c).value(), widths[c]) << c;

    // Chosen on the map, the name is the frame's 14 characters with their blanks; the header
    // writes it without them.
    mapdata::RecordBuffer frames(mapdata::FrameRecord::kLength, 3);
    // Frame record 3 belongs to airport index 2, and the point 461, 66 lies inside its box
    // 455..467 by 60..72.
    frame("稚内空港", 455, 60, 467, 72).write(frames, 3);
    dir.write(mapdata::kAirportFrameFile, frames.bytes());
    mapdata::loadAirportFrames(folder, geometry);
    hitTestAirports(f, formats::MapPixels16(461), formats::MapPixels16(66));
    routes.click(5);
    // The name is padded to the frame's 14 characters: 稚内空港 is four characters, so ten blanks
    // follow.
    EXPECT_EQ(selectedAirportName, u"稚内空港"_qs + QString(10, QLatin1Char(' ')));
    EXPECT_EQ(headers(), (QStringList{kFlightNameHeader, u"稚内空港発"_qs, u"関西国際着"_qs,
                                      kFlightNameHeader, u"関西国際発"_qs, u"稚内空港着"_qs}));

    platform.setScreen(640, 480, 12);
    choose(2, 4);
    EXPECT_EQ(grid.colWidth(0).value(), 1440);
    EXPECT_EQ(grid.colWidth(5).value(), 1080);
}

TEST_F(FlightsTest, TheAirportIsNamedWholeWhicheverWayTheWindowOpens)
{
    dir.write(mapdata::kFlightTimetableFile, flightFile(56099, {}));
    mapdata::RecordBuffer frames(mapdata::FrameRecord::kLength, 90);
    frame("稚内空港", 455, 60, 467, 72).write(frames, 3);
    frame("ｵﾎｰﾂｸ紋別空港", 605, 450, 740, 470).write(frames, 5);
    frame("東京国際空港", 1300, 1200, 1320, 1215).write(frames, 23);
    dir.write(mapdata::kAirportFrameFile, frames.bytes());
    mapdata::loadAirportFrames(folder, geometry);
    // The design place lies left of the screen; the window opens at the screen's edge instead.
    form5.setPlace(formats::Twips(-120), formats::Twips(2820), formats::Twips(9795),
                   formats::Twips(2370));
    const struct {
        int listIndex; // chosen in the airport list, or -1 for a click on the map at x, y
        qint16 x, y;
        const char16_t* name;
    } cases[] = {
        {22, 0, 0, u"東京国際空港"}, {-1, 1310, 1207, u"東京国際空港"},
        {4, 0, 0, u"ｵﾎｰﾂｸ紋別空港"}, {-1, 700, 460, u"ｵﾎｰﾂｸ紋別空港"},
        {2, 0, 0, u"稚内空港"},      {-1, 461, 66, u"稚内空港"},
    };
    // Whether the airport is picked from the list or hit on the map, the route list's title and
    // the headers carry the whole name. Every column must then be wide enough for its bold header
    // and for its widest cell.
    for (const auto& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        if (c.listIndex >= 0) {
            showAirportList(f);
            airports.click(c.listIndex);
        } else {
            hitTestAirports(f, formats::MapPixels16(c.x), formats::MapPixels16(c.y));
        }
        EXPECT_EQ(routes.title(), name + u"発"_qs) << c.x;
        routes.click(0);
        const QStringList h = headers();
        EXPECT_EQ(h[1], name + u"発"_qs) << c.x;
        EXPECT_EQ(h[5], name + u"着"_qs) << c.x;
        for (int col = 0; col < kFlightGridCols; ++col) {
            EXPECT_GE(grid.colWidth(col), grid.textWidth(h[col], true)) << c.x << " " << col;
            EXPECT_GE(grid.colWidth(col), grid.contentWidth(col)) << c.x << " " << col;
        }
        EXPECT_GE(form5.left().value(), 0);
        EXPECT_GE(form5.widget()->frameGeometry().left(), 0);
        EXPECT_EQ(form5.top().value(), 2820);
    }
}

TEST_F(FlightsTest, EveryRowIsRewrittenAndAFileCutShortIsNamed)
{
    dir.write(mapdata::kFlightTimetableFile, flightFile(56099, {{100, 299}}));
    // Route number 1 puts block 200 on the left and block 100 on the right, so row 49 of the right
    // half shows record 100 + 48.
    choose(2, 0); // route 1: both halves full
    ASSERT_EQ(half(49, 3), shown(148));

    // Blank records take the file from record 130 up to its full 56,099. Its length stays whole,
    // but route 0 then finds only 30 filled records.
    mapdata::RecordBuffer blanks(TimeRow::kLength, 56099 - 129);
    for (qint64 r = 1; r <= blanks.recordCount(); ++r)
        TimeRow{}.write(blanks, r);
    dir.write(mapdata::kFlightTimetableFile, flightFile(129, {{100, 129}}) + blanks.bytes());
    // Route 0's left block starts at 100, so rows 1 to 30 show records 100 to 129 and the rest are
    // blank. Its right block, from 200, is wholly blank. Blank records raise no message.
    choose(0, 0); // route 0: blank records from 130 on
    EXPECT_EQ(half(30, 0), shown(129));
    for (int row = 31; row <= 49; ++row)
        EXPECT_EQ(half(row, 0), empty()) << row;
    for (int row = 1; row <= 49; ++row)
        EXPECT_EQ(half(row, 3), empty()) << row;
    EXPECT_TRUE(platform.messages().empty());

    // The file ends at record 129: the route's blocks are no longer all there.
    dir.write(mapdata::kFlightTimetableFile, flightFile(129, {{100, 129}}));
    choose(2, 0);
    ASSERT_EQ(platform.messages().size(), 1u);
    EXPECT_EQ(platform.messages()[0].icon, 48);
    EXPECT_TRUE(platform.messages()[0].text.startsWith(
        u"エラー\nファイル「portjikk.dat」を読み込めません。"_qs));
    // 2,322 is 129 records of 18 bytes, and 1,009,782 is the full 56,099 records of 18 bytes. The
    // window still opens and the pointer is restored.
    EXPECT_TRUE(platform.messages()[0].text.endsWith(u"\n短すぎます: 2,322 / 1,009,782 バイト"_qs));
    EXPECT_TRUE(form5.isVisible());
    EXPECT_EQ(platform.mousePointer(), ui::MousePointer::Default);
}

TEST_F(FlightsTest, AMissingFileLeavesTheHeadersAndAnErrorMessage)
{
    dir.write(mapdata::kFlightTimetableFile, flightFile(300, {{100, 299}}));
    choose(0, 0);
    // The file is removed between two choices. The second choice rewrites the headers, reports the
    // missing file, and leaves the grid rows as the first route wrote them.
    QFile::remove(dir.file(mapdata::kFlightTimetableFile));
    choose(2, 4);
    ASSERT_EQ(platform.messages().size(), 1u);
    EXPECT_TRUE(platform.messages()[0].text.startsWith(
        u"エラー\nファイル「portjikk.dat」を読み込めません。\nフォルダ: "_qs))
        << platform.messages()[0].text.toStdString();
    EXPECT_EQ(platform.messages()[0].icon, 48);
    EXPECT_EQ(platform.mousePointer(), ui::MousePointer::Default);
    EXPECT_TRUE(form5.isVisible());
    EXPECT_EQ(grid.cellText(0, 1), u"稚内空港発"_qs);
    EXPECT_EQ(half(1, 0), shown(100)); // what the earlier route wrote stays
}

TEST_F(FlightsTest, AClickOnTheMapListsTheRoutesOfTheFrameHit)
{
    // Frame k stands for airport k - 1. Frames with no role here are parked at 5000, away from the
    // points tested.
    mapdata::RecordBuffer frames(mapdata::FrameRecord::kLength, 90);
    frame("利尻空港", 360, 90, 380, 108).write(frames, 1);
    frame("旭川空港", 595, 440, 611, 460).write(frames, 4);
    frame("ｵﾎｰﾂｸ紋別空港", 605, 450, 740, 470).write(frames, 5); // overlaps frame 4
    frame("予備", 1000, 1000, 1010, 1010).write(frames, 85);
    frame("予備", 1500, 1500, 1510, 1510).write(frames, 90); // never tested
    // Records 2 to 84 and 86 to 89 that no case uses are given empty frames at 5000.
    for (int k : {2, 3, 6, 7, 8, 9})
        frame("", 5000, 5000, 5000, 5000).write(frames, k);
    for (int k = 10; k <= 84; ++k)
        frame("", 5000, 5000, 5000, 5000).write(frames, k);
    for (int k = 86; k <= 89; ++k)
        frame("", 5000, 5000, 5000, 5000).write(frames, k);
    dir.write(mapdata::kAirportFrameFile, frames.bytes());
    mapdata::loadAirportFrames(folder, geometry);

    const struct {
        qint16 x, y;
        bool hit;
        int routes;
        const char16_t* firstLabel;
        qint16 firstNumber;
        const char16_t* name; // as the frame holds it, before its blanks
    } cases[] = {
        {360, 90, true, 1, u"<-->稚内　　", 0, u"利尻空港"},   // frame 1, a corner
        {380, 108, true, 1, u"<-->稚内　　", 0, u"利尻空港"},  // the opposite corner
        {607, 455, true, 4, u"<-->羽田　　", 12, u"旭川空港"}, // the first frame wins
        {700, 455, true, 2, u"<-->新千歳　", 18, u"ｵﾎｰﾂｸ紋別空港"},
        {1005, 1005, true, 0, nullptr, -7, u"予備"},  // frame 85: no airport 84
        {1505, 1505, false, 0, nullptr, -7, nullptr}, // frame 90
        {381, 108, false, 0, nullptr, -7, nullptr},
    };
    for (const auto& c : cases) {
        // Each case starts from a stale state: a previous name, -7 in every route slot, and a
        // leftover list item. This shows what a hit replaces and what a miss keeps.
        selectedAirportName = u"前の選択"_qs;
        routeNumbers.fill(-7);
        airports.hide();
        routes.show();
        routes.addItem(QStringLiteral("stale"));
        const int beeps = platform.beepCount();
        hitTestAirports(f, formats::MapPixels16(c.x), formats::MapPixels16(c.y));
        EXPECT_EQ(routes.isVisible(), c.hit) << c.x;
        EXPECT_FALSE(airports.isVisible());
        // A hit beeps exactly once, and a miss does not beep.
        EXPECT_EQ(platform.beepCount(), beeps + (c.hit ? 1 : 0)) << c.x;
        if (!c.hit) {
            EXPECT_EQ(selectedAirportName, u"前の選択"_qs);
            continue;
        }
        EXPECT_EQ(selectedAirportName, QString::fromUtf16(c.name).leftJustified(14)) << c.x;
        EXPECT_EQ(routes.title(), QString::fromUtf16(c.name) + u"発"_qs) << c.x;
        ASSERT_EQ(routes.count(), c.routes) << c.x;
        if (c.routes > 0) {
            EXPECT_EQ(routes.item(0), QString::fromUtf16(c.firstLabel));
        }
        // With no routes listed, slot 0 keeps its -7.
        EXPECT_EQ(routeNumbers[0], c.firstNumber) << c.x;
    }
}

TEST_F(FlightsTest, ClosingTheWindowStopsTheLocatorAndHidesTheLists)
{
    dir.write(mapdata::kFlightTimetableFile, flightFile(300, {}));
    choose(22, 0);
    ASSERT_TRUE(locator.isEnabled() && form5.isVisible() && airports.isVisible());
    locator.fire();
    // The new choice sets airportBlink again after the tick had cleared it. Closing must then
    // clear it, stop the timer, and hide the window and both lists.
    airports.click(23); // the phase is 1 again, the circle still drawn
    closeFlightTimetable(f);
    EXPECT_FALSE(locator.isEnabled());
    EXPECT_FALSE(airportBlink);
    EXPECT_FALSE(form5.isVisible() || airports.isVisible() || routes.isVisible());
    // The overview keeps what the last tick drew.
    EXPECT_EQ(overview.drawing().size(), 2u);
}
