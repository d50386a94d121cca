// Moving the visible part of the map, and presses on the map.
#include "mapview/mapclick.h"
#include "mapview/placement.h"
#include "mapview/viewport.h"
#include "tests/support/viewportrig.h"
#include "ui/window.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <type_traits>

using namespace mapview;
using formats::Twips;

// A number in the wrong unit, or a plain number, does not compile where the view and the click
// take a unit: the overview's pixels, twips of a press, map pixels.
namespace unitchecks {
using formats::MapPixels;
using formats::MapPixels16;
using formats::Minutes;
using formats::OverviewPixels;
using formats::Twips;
using formats::Twips16;

static_assert(
    std::is_invocable_v<decltype(&centreView), Viewport&, OverviewPixels, OverviewPixels>);
static_assert(!std::is_invocable_v<decltype(&centreView), Viewport&, Twips, Twips>);
static_assert(!std::is_invocable_v<decltype(&centreView), Viewport&, MapPixels, MapPixels>);
static_assert(!std::is_invocable_v<decltype(&centreView), Viewport&, double, double>);
static_assert(std::is_invocable_v<decltype(&overviewMouseDown), Viewport&, Twips, Twips>);
static_assert(
    !std::is_invocable_v<decltype(&overviewMouseDown), Viewport&, OverviewPixels, OverviewPixels>);
static_assert(!std::is_invocable_v<decltype(&mapMouseDown), MapClick&, MapPixels16, MapPixels16>);
static_assert(std::is_invocable_v<decltype(&hitTestTrains), MapClick&, MapPixels16, MapPixels16>);
static_assert(!std::is_invocable_v<decltype(&hitTestTrains), MapClick&, Minutes, Minutes>);
static_assert(!std::is_invocable_v<decltype(&hitTestTrains), MapClick&, Twips16, Twips16>);
static_assert(!std::is_invocable_v<decltype(&hitTestTrains), MapClick&, qint16, qint16>);
// The view's corner in 16 bits takes a real number only through the rounding.
static_assert(std::is_convertible_v<Twips16, Twips> && !std::is_convertible_v<Twips, Twips16>);
static_assert(!std::is_convertible_v<double, Twips> && !std::is_convertible_v<Twips, double>);
template <typename A, typename B>
concept Addable = requires(A a, B b)
{
    a + b;
};
static_assert(Addable<Twips, Twips16> && !Addable<Twips, MapPixels> && !Addable<Twips, double>);
static_assert(!Addable<MapPixels, OverviewPixels>);
} // namespace unitchecks

namespace {
struct View : testing::Test {
    ui::Platform platform;
    testsupport::ViewportRig rig{platform};
    ui::PictureBox& map = rig.map;
    ui::PictureBox& overview = rig.overview;
    ui::Timer& locator = rig.locator;
    ui::ListBox &airports = rig.airports, &routes = rig.routes;
    formats::Twips16 &viewX = rig.viewX, &viewY = rig.viewY;
    bool& overviewShown = rig.overviewShown;
    bool& scrollHeld = rig.scrollHeld;
    int &slotLoads = rig.slotLoads, &layerDraws = rig.layerDraws;
    Viewport& v = rig.viewport;

    View() { platform.setScreen(640, 480, 15); }

    // Holds an arrow for a number of passes; `during` runs inside the yield of each pass.
    void hold(Arrow arrow, int passes, const std::function<void(int pass)>& during = {})
    {
        int pass = 0;
        platform.setDoEventsHook([&] {
            if (during)
                during(pass);
            if (pass++ == passes)
                releaseArrow(v);
        });
        holdArrow(v, arrow);
        platform.setDoEventsHook({});
    }
};
} // namespace

TEST_F(View, CentringKeepsTheViewInsideTheOverview)
{
    const struct {
        int width, height, twipsPerPixel;
        double cx, cy;
        qint16 viewX, viewY;
    } cases[] = {
        {640, 480, 15, 180, 120, 2220, 1440},     // the start-up point
        {640, 480, 15, 0, 0, 0, 0},               // top left corner
        {640, 480, 15, 261, 183, 2940, 2010},     // bottom right: 260 - 64, 182 - 48
        {640, 480, 15, 34.2, 6.1, 33, 0},         // 礼文空港
        {640, 480, 15, 229.6, 171.1, 2940, 2010}, // 慶良間場外離着陸場
        {1920, 1080, 15, 180, 120, 1020, 990},    // w = 192, h = 108
        {640, 480, 12, 180, 120, 1776, 1152},     // 12 twips to a pixel
        {1366, 768, 15, 100, 60, 472, 322},       // w = 137, h = 77: 472.5 and 322.5 to even
    };
    for (const auto& c : cases) {
        platform.setScreen(c.width, c.height, c.twipsPerPixel);
        centreView(v, formats::OverviewPixels(c.cx), formats::OverviewPixels(c.cy));
        EXPECT_EQ(viewX.value(), c.viewX) << c.width << " " << c.cx;
        EXPECT_EQ(viewY.value(), c.viewY) << c.height << " " << c.cy;
        EXPECT_EQ(map.left().value(), -10.0 * c.viewX);
        EXPECT_EQ(map.top().value(), -10.0 * c.viewY);
        ASSERT_EQ(overview.drawing().size(), 1u);
        const ui::DrawnShape frame = overview.drawing()[0];
        EXPECT_EQ(frame.colour, QColor(255, 0, 0));
        EXPECT_EQ(frame.x2 - frame.x1, c.width * c.twipsPerPixel / 10.0);
        EXPECT_EQ(frame.y2 - frame.y1, c.height * c.twipsPerPixel / 10.0);
    }
}

TEST_F(View, APressOnTheOverviewCentresStopsTheLocatorAndRedraws)
{
    locator.setEnabled(true);
    // The box itself does nothing with a press: only the handler the program wires to it acts.
    overview.mouseDown(ui::RightButton, 0, formats::Twips(0), formats::Twips(0));
    EXPECT_TRUE(locator.isEnabled());
    EXPECT_EQ(viewX.value(), 0);
    EXPECT_EQ(map.left().value(), 0);
    EXPECT_EQ(slotLoads + layerDraws, 0);
    overviewMouseDown(v, formats::Twips(180 * 15), formats::Twips(120 * 15));
    EXPECT_FALSE(locator.isEnabled());
    EXPECT_EQ(viewX.value(), 2220);
    EXPECT_EQ(map.left().value(), -22200);
    EXPECT_EQ(map.top().value(), -14400);
    EXPECT_EQ(slotLoads, 1);
    EXPECT_EQ(layerDraws, 1);
}

TEST_F(View, ArrowsStopAtTheirLimitsWithTheOvershootOfOnePass)
{
    map.move(Twips(-15), Twips(-15));
    hold(Arrow::Up, 5);
    EXPECT_EQ(map.top().value(), 45);
    EXPECT_EQ(viewY.value(), -6);
    hold(Arrow::Left, 5);
    EXPECT_EQ(map.left().value(), 45);

    map.move(Twips(-29400 + 30), Twips(0));
    viewX = formats::Twips16(0);
    hold(Arrow::Right, 5);
    EXPECT_EQ(map.left().value(), -29430); // one pass, then the test fails
    EXPECT_EQ(viewX.value(), 6);

    map.move(Twips(0), Twips(-20940 + 60));
    hold(Arrow::Down, 5);
    EXPECT_EQ(map.top().value(), -20940);
    // The down arrow reaches map pixel 1396 where centring stops at 1340.
    centreView(v, formats::OverviewPixels(261), formats::OverviewPixels(183));
    EXPECT_EQ(-map.top().value() / 15, 1340);
}

TEST_F(View, HeldScrollRunsPendingEventsAndEndsWithARedraw)
{
    locator.setEnabled(true);
    int ticksInside = 0;
    hold(Arrow::Down, 3, [&](int pass) {
        if (pass == 1) {
            ++ticksInside; // a clock tick redraws the trains mid-scroll
            ++layerDraws;
        }
    });
    EXPECT_FALSE(locator.isEnabled());
    EXPECT_FALSE(scrollHeld);
    EXPECT_EQ(map.top().value(), -3 * 60);
    EXPECT_EQ(viewY.value(), 18);
    EXPECT_EQ(ticksInside, 1);
    EXPECT_EQ(slotLoads, 1);
    EXPECT_EQ(layerDraws, 2);
    // The frame of the last pass and the closing one.
    EXPECT_EQ(overview.drawing().size(), 2u);
}

TEST_F(View, ReleaseBeforeTheFirstPassMovesNothingButRedraws)
{
    hold(Arrow::Right, 0);
    EXPECT_EQ(map.left().value(), 0);
    EXPECT_EQ(viewX.value(), 0);
    EXPECT_EQ(overview.drawing().size(), 1u);
    EXPECT_EQ(slotLoads, 1);
    EXPECT_EQ(layerDraws, 1);
}

TEST_F(View, QuittingEndsAHeldScrollAtOnceWithoutItsRedraw)
{
    // Once the program is ending the release never comes; the loop must not wait for it.
    int yields = 0;
    platform.setDoEventsHook([&] {
        if (++yields == 3)
            platform.beginQuit();
        if (yields > 50)
            releaseArrow(v);
    });
    holdArrow(v, Arrow::Down);
    platform.setDoEventsHook({});
    EXPECT_EQ(yields, 3);
    EXPECT_FALSE(scrollHeld);
    EXPECT_EQ(map.top().value(), -2 * 60);
    EXPECT_EQ(slotLoads, 0);
    EXPECT_EQ(layerDraws, 0);
}

TEST_F(View, AHeldScrollInTheRealEventLoopEndsWhenQuittingStarts)
{
    // Pending events run in a real local loop; a timer starts the quit while the arrow is held.
    QTimer quit;
    quit.setSingleShot(true);
    QObject::connect(&quit, &QTimer::timeout, [&] { platform.beginQuit(); });
    quit.start(40);
    QElapsedTimer clock;
    clock.start();
    holdArrow(v, Arrow::Right);
    EXPECT_FALSE(scrollHeld);
    EXPECT_GT(map.left().value(), -20000.0); // a few passes, not a runaway loop
    EXPECT_LT(map.left().value(), 0.0);
    // Any later wait returns at once: nothing is left to tick it.
    clock.restart();
    platform.waitForEvents(60000);
    EXPECT_LT(clock.elapsed(), 30000);
}

TEST_F(View, TheOverviewTogglesAndTheMenuDoesWhatTheButtonDoes)
{
    airports.show();
    routes.show();
    locator.setEnabled(true);
    toggleOverview(v);
    EXPECT_FALSE(overviewShown);
    EXPECT_FALSE(overview.isVisible() || airports.isVisible() || routes.isVisible() ||
                 locator.isEnabled());
    overviewMenuCommand(v);
    EXPECT_TRUE(overviewShown);
    EXPECT_TRUE(overview.isVisible());
    EXPECT_EQ(overview.drawing().size(), 1u); // the frame, drawn without clearing
    EXPECT_EQ(platform.beepCount(), 2);
}

namespace {
TrainHitBox hitBox(qint16 train, qint16 x1, qint16 y1, qint16 x2, qint16 y2)
{
    using formats::MapPixels16;
    return {train, MapPixels16(x1), MapPixels16(y1), MapPixels16(x2), MapPixels16(y2)};
}

struct Click : View {
    ui::Window stations{platform, QStringLiteral("3")}, trains{platform, QStringLiteral("4")},
        flights{platform, QStringLiteral("5")};
    HitBoxRing hitBoxes{};
    qint16 selectedTrain = 0;
    formats::MapPixels16 clickX, clickY;
    std::vector<int> opened;
    int hidden = 0, stationTests = 0, airportTests = 0;
    MapClick c{
        .platform = platform,
        .viewport = v,
        .stationWindow = stations,
        .trainWindow = trains,
        .flightWindow = flights,
        .airportList = airports,
        .hitBoxes = hitBoxes,
        .selectedTrain = selectedTrain,
        .clickX = clickX,
        .clickY = clickY,
        .showTrainTimetable = [this](qint16 t) { opened.push_back(t); },
        .hideTrainTimetableContents = [this] { ++hidden; },
        .hitTestStations = [this](formats::MapPixels16, formats::MapPixels16) { ++stationTests; },
        .hitTestAirports = [this](formats::MapPixels16, formats::MapPixels16) { ++airportTests; },
        .drawTrainLayer = [this] { ++layerDraws; }};
    Click()
    {
        hitBoxes[0] = hitBox(101, 0, 0, 4, 4);
        hitBoxes[1] = hitBox(102, 2, 2, 6, 6);
        hitBoxes[2] = hitBox(103, 40, 40, 44, 44);
    }
};
} // namespace

TEST_F(Click, EdgesAreHitsAndTheFirstBoxDrawnWins)
{
    const struct {
        double x, y; // twips
        int train;
    } cases[] = {
        {22.5, 37.5, 101}, // 1.5 and 2.5 pixels both round to 2
        {60, 60, 101},     // (4, 4): the far corner of the first box
        {75, 90, 102},     // (5, 6)
        {600, 660, 103},   // (40, 44)
    };
    for (const auto& c2 : cases) {
        stations.show();
        trains.show();
        flights.show();
        airports.show();
        const int beeps = platform.beepCount();
        mapMouseDown(c, formats::Twips(c2.x), formats::Twips(c2.y));
        EXPECT_EQ(selectedTrain, c2.train);
        EXPECT_EQ(opened.back(), c2.train);
        EXPECT_EQ(platform.beepCount(), beeps + 1);
        EXPECT_FALSE(stations.isVisible() || trains.isVisible() || flights.isVisible() ||
                     airports.isVisible());
    }
    EXPECT_EQ(clickX.value(), 40);
    EXPECT_EQ(clickY.value(), 44);
    EXPECT_EQ(stationTests, 4);
    EXPECT_EQ(airportTests, 4);
    // The layer is drawn again when the ring moves, not for the second press on train 101.
    EXPECT_EQ(layerDraws, 3);
    // A second press on the selected train opens it again and keeps it selected.
    mapMouseDown(c, formats::Twips(600), formats::Twips(660));
    EXPECT_EQ(selectedTrain, 103);
    EXPECT_EQ(opened.size(), 5u);
    EXPECT_EQ(layerDraws, 3);
}

TEST_F(Click, AMissClearsTheSelectionSilently)
{
    selectedTrain = 103;
    locator.setEnabled(true);
    mapMouseDown(c, formats::Twips(1500), formats::Twips(1500));
    EXPECT_EQ(selectedTrain, 0);
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(platform.beepCount(), 0);
    EXPECT_FALSE(locator.isEnabled());
    EXPECT_EQ(stationTests, 1);
    EXPECT_EQ(overview.drawing().size(), 1u);
    EXPECT_EQ(layerDraws, 1); // the ring goes
    mapMouseDown(c, formats::Twips(1500), formats::Twips(1500));
    EXPECT_EQ(layerDraws, 1); // nothing to take away
}

TEST_F(Click, AFullTableWithoutAMatchChangesNothing)
{
    for (int i = 0; i < kHitBoxEntries; ++i)
        hitBoxes[std::size_t(i)] = hitBox(qint16(500 + i), 0, 0, 1, 1);
    hitBoxes[200] = hitBox(999, 50, 50, 60, 60); // drawn, but never tested
    selectedTrain = 7;
    mapMouseDown(c, formats::Twips(55 * 15), formats::Twips(55 * 15));
    EXPECT_EQ(selectedTrain, 7);
    EXPECT_EQ(hidden, 0);
    EXPECT_TRUE(opened.empty());
}

TEST(Placement, TheOverviewAndTheArrowsKeepToTheWindowsRightAndBottom)
{
    ui::Platform platform;
    platform.setScreen(1600, 1000, 15);
    ui::Window window{platform, QStringLiteral("main")};
    ui::PictureBox overview{platform, &window}, up{platform, &window}, left{platform, &window},
        right{platform, &window}, down{platform, &window};
    overview.setPicture(QImage(260, 188, QImage::Format_RGB32));
    overview.setTop(Twips(300));
    for (ui::PictureBox* arrow : {&up, &left, &right, &down})
        arrow->setPicture(QImage(24, 20, QImage::Format_RGB32));
    PlacementControls c{.form1 = window,
                        .overview = overview,
                        .up = up,
                        .left = left,
                        .right = right,
                        .down = down};
    const double a = 24 * 15, b = 20 * 15;
    for (const auto& [width, height] : {std::pair{12000.0, 9000.0}, {24000.0, 15000.0}}) {
        window.setPlace(Twips(0), Twips(0), Twips(width), Twips(height));
        placeOverviewAndArrows(c);
        // 100 twips in from the right edge; the overview keeps its height.
        EXPECT_EQ((overview.left() + overview.width()).value(), width - 100) << width;
        EXPECT_EQ(overview.top().value(), 300);
        EXPECT_EQ(right.left().value() + a, width - 100) << width;
        // A cross of arrows whose lowest edge lies 800 twips above the bottom edge.
        EXPECT_EQ(down.top().value() + b, height - 800) << height;
        EXPECT_EQ(up.left().value(), down.left().value());
        EXPECT_EQ((down.top() - up.top()).value(), 2 * b);
        EXPECT_EQ(left.top().value(), right.top().value());
        EXPECT_EQ(left.top().value(), up.top().value() + b);
        EXPECT_EQ((up.left() - left.left()).value(), a);
        EXPECT_EQ((right.left() - up.left()).value(), a);
    }
}
