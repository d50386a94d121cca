// The keyboard's focus on the map: which trains, stations and airports it reaches, in which
// order, where Return presses, and the mark that follows the focused train.
#include "mapview/mapfocus.h"
#include "tests/support/maprecords.h"
#include "ui/window.h"

#include <gtest/gtest.h>

using mapview::MapItem;
using Kind = mapview::MapItem::Kind;

namespace {
// A 200 x 100 pixel view at the map's corner, over two stations, two airports and the trains
// a test places.
struct MapFocusRig : testing::Test {
    ui::Platform platform;
    ui::Window window{platform, QStringLiteral("main")};
    ui::PictureBox map{platform, &window};
    mapview::HitBoxRing hitBoxes{};
    mapdata::MapGeometry geometry;
    QString described = QStringLiteral("none yet");
    mapview::MapFocus focus{
        .map = map,
        .hitBoxes = hitBoxes,
        .geometry = geometry,
        .lastStation = 3,
        .firstAirport = 1,
        .lastAirport = 2,
        .trainName = [](qint16 n) { return QStringLiteral("ひかり%1号").arg(n); },
        .describe = [this](const QString& name) { described = name; },
        .focused = std::nullopt};

    MapFocusRig()
    {
        platform.setScreen(200, 100, 15);
        using testsupport::frame;
        geometry.stationFrames[1] = frame(QStringLiteral("名古屋"), 100, 40, 130, 50);
        geometry.stationFrames[2] = frame(QStringLiteral("京都"), 20, 40, 50, 50);
        // Frame 3 is blank, and station 4 lies beyond the frames a press tests.
        geometry.stationFrames[4] = frame(QStringLiteral("新大阪"), 60, 10, 70, 20);
        geometry.airportFrames[1] = frame(QStringLiteral("伊丹空港"), 150, 80, 190, 90);
        // Out of the view.
        geometry.airportFrames[2] = frame(QStringLiteral("羽田空港"), 400, 80, 440, 90);
    }
    void placeTrains(std::initializer_list<std::pair<qint16, QPoint>> trains)
    {
        mapview::clearTrainHitBoxes(hitBoxes);
        std::size_t i = 0;
        for (const auto& [number, p] : trains)
            hitBoxes[i++] = {number, formats::MapPixels16(qint16(p.x() - 2)),
                             formats::MapPixels16(qint16(p.y() - 2)),
                             formats::MapPixels16(qint16(p.x() + 2)),
                             formats::MapPixels16(qint16(p.y() + 2))};
    }
    std::vector<std::pair<Kind, int>> items() const
    {
        std::vector<std::pair<Kind, int>> ids;
        for (const MapItem& item : mapview::itemsInView(focus))
            ids.emplace_back(item.kind, item.id);
        return ids;
    }
    // The press point in map pixels.
    std::optional<QPoint> pressPoint() const
    {
        const std::optional<QPointF> at = mapview::mapFocusPressPoint(focus);
        if (!at)
            return std::nullopt;
        return QPoint(int(at->x() / 15), int(at->y() / 15));
    }
};
} // namespace

// Trains first, then stations, then airports, each left to right. Not reached: a train behind
// an earlier box at its place, a train out of the view, a blank frame, a frame the press does
// not test, an airport out of the view.
TEST_F(MapFocusRig, TheViewsItemsGoTrainsStationsAirportsEachLeftToRight)
{
    placeTrains({{31, {180, 60}}, {32, {10, 10}}, {33, {180, 60}}, {34, {250, 60}}});
    const std::vector<std::pair<Kind, int>> expected = {
        {Kind::Train, 32},  {Kind::Train, 31},  {Kind::Station, 2},
        {Kind::Station, 1}, {Kind::Airport, 1},
    };
    EXPECT_EQ(items(), expected);
    // The view moved right by 100 pixels: 京都 and train 32 are out, train 34 is in.
    map.move(formats::Twips(-100 * 15), formats::Twips(0));
    const std::vector<std::pair<Kind, int>> moved = {
        {Kind::Train, 31}, {Kind::Train, 34}, {Kind::Station, 1}, {Kind::Airport, 1}};
    EXPECT_EQ(items(), moved);
}

// N and P step through the items round the ends; each step names the item and marks it.
TEST_F(MapFocusRig, StepsGoRoundAndNameAndMarkTheFocusedItem)
{
    placeTrains({{31, {180, 60}}, {32, {10, 10}}});
    const struct {
        std::vector<int> steps;
        Kind kind;
        int id;
        const char* name;
        int left, top, right, bottom; // the marked rectangle
    } cases[] = {
        {{1}, Kind::Train, 32, "ひかり32号", 8, 8, 12, 12},
        {{1, 1, 1}, Kind::Station, 2, "京都駅", 20, 40, 50, 50},
        {{-1}, Kind::Airport, 1, "伊丹空港", 150, 80, 190, 90},
        {{1, 1, 1, 1, 1, 1}, Kind::Train, 32, "ひかり32号", 8, 8, 12, 12},
        {{1, -1, -1}, Kind::Station, 1, "名古屋駅", 100, 40, 130, 50},
    };
    for (const auto& c : cases) {
        focus.focused.reset();
        for (int step : c.steps)
            mapview::moveMapFocus(focus, step);
        ASSERT_TRUE(focus.focused);
        EXPECT_EQ(focus.focused->kind, c.kind) << c.name;
        EXPECT_EQ(focus.focused->id, c.id) << c.name;
        EXPECT_EQ(described, QString::fromUtf8(c.name));
        EXPECT_EQ(map.focusMark(), QRect(QPoint(c.left, c.top), QPoint(c.right, c.bottom)))
            << c.name;
    }
}

// Return presses where the item alone is reached: the centre, or else a corner or the middle
// of an edge; a train inside a station's frame is pressed with the station, as a click does.
TEST_F(MapFocusRig, ThePressPointReachesTheFocusedItemAloneWhereItCan)
{
    // Train 31 stands inside 名古屋's frame (100, 40)-(130, 50), train 35 on its left edge.
    placeTrains({{31, {115, 45}}, {35, {100, 45}}});
    const struct {
        int steps;
        Kind kind;
        int id;
        QPoint press;
    } cases[] = {
        {1, Kind::Train, 35, {98, 43}},   // its centre is on the frame's edge, its corner not
        {2, Kind::Train, 31, {115, 45}},  // covered by the frame everywhere: the centre
        {4, Kind::Station, 1, {100, 40}}, // train 31 stands on its centre
        {3, Kind::Station, 2, {35, 45}},  // nothing over it
        {5, Kind::Airport, 1, {170, 85}},
    };
    for (const auto& c : cases) {
        focus.focused.reset();
        for (int i = 0; i < c.steps; ++i)
            mapview::moveMapFocus(focus, 1);
        ASSERT_TRUE(focus.focused);
        EXPECT_EQ(focus.focused->kind, c.kind) << c.id;
        EXPECT_EQ(focus.focused->id, c.id);
        EXPECT_EQ(pressPoint(), c.press) << c.id;
    }
}

// The mark follows the focused train from minute to minute, hides while the train is out of the
// view or not drawn, and comes back with it; the focus itself stays.
TEST_F(MapFocusRig, TheMarkFollowsTheTrainAndHidesOutOfTheView)
{
    placeTrains({{31, {60, 60}}});
    mapview::moveMapFocus(focus, 1);
    EXPECT_EQ(map.focusMark(), QRect(QPoint(58, 58), QPoint(62, 62)));
    const struct {
        int x; // where train 31 is drawn next; 0: not drawn
        std::optional<QRect> mark;
        QString name;
    } minutes[] = {
        {70, QRect(QPoint(68, 58), QPoint(72, 62)), QStringLiteral("ひかり31号")},
        {260, std::nullopt, QString()},
        {0, std::nullopt, QString()},
        {90, QRect(QPoint(88, 58), QPoint(92, 62)), QStringLiteral("ひかり31号")},
    };
    for (const auto& m : minutes) {
        if (m.x)
            placeTrains({{32, {10, 10}}, {31, {m.x, 60}}});
        else
            placeTrains({{32, {10, 10}}});
        mapview::showMapFocus(focus);
        EXPECT_EQ(map.focusMark(), m.mark) << m.x;
        EXPECT_EQ(described, m.name) << m.x;
        ASSERT_TRUE(focus.focused);
        EXPECT_EQ(focus.focused->id, 31);
    }
    // From a train out of the view, N starts again at the first item.
    placeTrains({{32, {10, 10}}});
    mapview::moveMapFocus(focus, 1);
    EXPECT_EQ(focus.focused->id, 32);
}
