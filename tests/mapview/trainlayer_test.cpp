// The train layer over a hand-filled position slot.
#include "mapview/trainlayer.h"
#include "tests/support/trainlayerrig.h"

#include <gtest/gtest.h>

using namespace mapview;
using mapdata::PositionRecord;

namespace {
// Fixture over the rig's slot, map and display; each test fills rows with put, sets the display's
// time and reads the hit boxes and shapes the layer leaves.
struct Layer : testing::Test, testsupport::TrainLayerRig {
    int slotLoads = 0;

    Layer()
    {
        platform.setScreen(640, 480, 15);
        // Every map point gets its own spot: point p lies at x = p % 2600, y = p / 2, so point 100
        // is (100, 50).
        for (int p = 1; p <= mapdata::kMapPointCount; ++p)
            geometry.mapPoints[std::size_t(p)] = {qint16(p % 2600), qint16(p / 2)};
        // Counts slot loads instead of reading a file, so a test can tell which minutes reload.
        loadSlot = [this] { ++slotLoads; };
    }
    // Writes the records into the minute's row from entry 0 on; entries after them are left as
    // they were.
    void put(int minute, std::initializer_list<PositionRecord> records)
    {
        int e = 0;
        for (const PositionRecord& r : records)
            slot.rows[std::size_t(minute)][std::size_t(e++)] = r;
    }
};
} // namespace

// The row read is the minutes past 06:00 modulo 15: 06:16 reads row 1, while 06:00, 06:15, 06:30,
// 06:45 and 07:00 each reload and read row 0.
TEST_F(Layer, DrawsTheRowOfTheMinuteAndLoadsOnlyOnQuarterHours)
{
    // The {0, 0} record ends the row, so train 77 after it is neither drawn nor hit.
    put(0, {{1234, 99}, {1235, 199}, {0, 0}, {77, 5}});
    put(1, {{1236, 9}});
    display.setText(QStringLiteral("06:00"));
    EXPECT_EQ(slotLoads, 1);
    ASSERT_EQ(hitBoxCount, 2);
    // Point 99 + 1 = 100 lies at (100, 50).
    const TrainHitBox& even = hitBoxes[0];
    EXPECT_EQ(even.trainNumber, 1234);
    EXPECT_EQ(std::make_tuple(even.x1.value(), even.y1.value(), even.x2.value(), even.y2.value()),
              std::make_tuple(98, 48, 102, 52));
    ASSERT_EQ(map.drawing().size(), 2u);
    // Even train 1234 is a wide cyan shape of 6 x 4 pixels round (100, 50), that is (1500, 750)
    // twips at 15 twips to a pixel; odd 1235 is a tall yellow one of 4 x 6 pixels.
    const ui::DrawnShape wide = map.drawing()[0];
    EXPECT_EQ(wide.colour, QColor(0, 252, 248));
    EXPECT_EQ(std::make_tuple(wide.x1, wide.y1, wide.x2, wide.y2),
              std::make_tuple(1500.0 - 45, 750.0 - 30, 1500.0 + 45, 750.0 + 30));
    const ui::DrawnShape tall = map.drawing()[1];
    EXPECT_EQ(tall.colour, QColor(255, 250, 0));
    EXPECT_EQ(tall.x2 - tall.x1, 60);
    EXPECT_EQ(tall.y2 - tall.y1, 90);

    // Not a quarter hour: no load, only a redraw from the slot already loaded.
    display.setText(QStringLiteral("06:16"));
    EXPECT_EQ(slotLoads, 1);
    EXPECT_EQ(hitBoxCount, 1);
    EXPECT_EQ(hitBoxes[0].trainNumber, 1236);
    EXPECT_EQ(hitBoxes[1].trainNumber, 0); // cleared by the display's change
    for (const char* minute : {"06:15", "06:30", "06:45", "07:00"}) {
        display.setText(QString::fromLatin1(minute));
        EXPECT_EQ(hitBoxCount, 2) << minute; // row 0 again
    }
    EXPECT_EQ(slotLoads, 5);
}

TEST_F(Layer, BeforeSixNothingChanges)
{
    put(0, {{2, 10}});
    display.setText(QStringLiteral("06:00"));
    steppingBack = true;
    // 05:59 lies before the first row, so the drawing, the hit boxes and the flag all stay as
    // 06:00 left them.
    display.setText(QStringLiteral("05:59"));
    EXPECT_EQ(map.drawing().size(), 1u);
    EXPECT_TRUE(steppingBack);
    EXPECT_EQ(hitBoxCount, 1);
}

TEST_F(Layer, SteppingBackIntoAnEarlierQuarterDrawsNothingAndClearsTheFlag)
{
    put(0, {{2, 10}});
    put(14, {{4, 10}, {6, 11}});
    display.setText(QStringLiteral("07:00"));
    steppingBack = true;
    // 06:59 is row 14, the last of the quarter begun at 06:45; stepping back into it from 07:00
    // clears the flag but leaves the drawing until the layer is drawn again.
    display.setText(QStringLiteral("06:59"));
    EXPECT_FALSE(steppingBack);
    EXPECT_EQ(map.drawing().size(), 1u); // the 07:00 drawing stays
    drawTrainLayer(layer);
    EXPECT_EQ(map.drawing().size(), 2u); // row 14
    // At other minutes the flag is simply cleared.
    steppingBack = true;
    display.setText(QStringLiteral("06:58"));
    EXPECT_FALSE(steppingBack);
}

TEST_F(Layer, EndMarkerPlaceholdersAndBadPointsAreNotDrawn)
{
    put(3, {{0, 10}, {5, 10}});
    display.setText(QStringLiteral("06:03"));
    EXPECT_TRUE(map.drawing().empty());
    EXPECT_EQ(hitBoxCount, 0);

    // The 9999 entries are skipped without ending the row; points -1 and 3000 fall outside the map
    // while 2999 does not, so only 7 and 12 get hit boxes.
    put(4, {{9999, 1}, {7, 1}, {9999, 1}, {8, -1}, {10, 3000}, {12, 2999}});
    display.setText(QStringLiteral("06:04"));
    ASSERT_EQ(hitBoxCount, 2);
    EXPECT_EQ(hitBoxes[0].trainNumber, 7);
    EXPECT_EQ(hitBoxes[1].trainNumber, 12);
}

TEST_F(Layer, TheRingWrapsAfter201TrainsAndEntry200IsNeverCleared)
{
    std::array<PositionRecord, mapdata::kSlotEntries> full{};
    for (int j = 0; j < mapdata::kSlotEntries; ++j)
        full[std::size_t(j)] = {qint16(j + 1), qint16(j)};
    slot.rows[5] = full;
    display.setText(QStringLiteral("06:05"));
    // 230 records: the first 201 fill entries 0 to 200, then trains 202 to 230 wrap over entries 0
    // to 28, leaving the count at 29 while all 230 are drawn.
    EXPECT_EQ(hitBoxCount, 29);
    EXPECT_EQ(hitBoxes[0].trainNumber, 202);
    EXPECT_EQ(hitBoxes[28].trainNumber, 230);
    EXPECT_EQ(hitBoxes[29].trainNumber, 30);
    EXPECT_EQ(hitBoxes[200].trainNumber, 201);
    EXPECT_EQ(map.drawing().size(), 230u);

    // Clearing reaches entry 199 here but leaves entry 200 as drawn.
    clearTrainHitBoxes(hitBoxes);
    EXPECT_EQ(hitBoxes[199].trainNumber, 0);
    EXPECT_EQ(hitBoxes[200].trainNumber, 201);
    // The clearing stops at the first empty entry.
    hitBoxes[0] = {};
    const formats::MapPixels16 one(1);
    hitBoxes[1] = {5, one, one, one, one};
    clearTrainHitBoxes(hitBoxes);
    EXPECT_EQ(hitBoxes[1].trainNumber, 5);
}

TEST_F(Layer, TheSelectedTrainIsRingedInItsColour)
{
    put(6, {{1235, 10}, {1236, 20}});
    selectedTrain = 1235;
    display.setText(QStringLiteral("06:06"));
    ASSERT_EQ(map.drawing().size(), 3u);
    // The ring comes right after the selected train's own shape, second of the three, in the
    // yellow of odd trains.
    const ui::DrawnShape ring = map.drawing()[1];
    EXPECT_EQ(ring.kind, ui::DrawnShape::Circle);
    EXPECT_EQ(ring.x2, 75);
    EXPECT_EQ(ring.startAngle, 0.3);
    EXPECT_EQ(ring.colour, QColor(255, 250, 0));
    selectedTrain = 4000;
    // Going to 06:07 and back changes the display's text, so row 6 is drawn again, now with no
    // train to ring.
    display.setText(QStringLiteral("06:07"));
    display.setText(QStringLiteral("06:06"));
    EXPECT_EQ(map.drawing().size(), 2u);
}

TEST_F(Layer, OnlyTheTrainsOfTheDateAreDrawnHitAndRinged)
{
    // 1235 daily; 1236 and 1237, coupled at one point, on days 3 and 5 and on every day but 4.
    timetable::CalendarPatterns patterns(formats::kCalendarPatterns);
    patterns[0][0] = 3;
    patterns[0][1] = 5;
    patterns[300][0] = 4;
    // Pattern 0 on 1235 runs every day; patterns 1 and 301 read rows 0 and 300 of the calendar
    // patterns.
    std::vector<mapdata::TrainIndexEntry> index(4);
    index[1].trainNumber = 1235;
    index[2] = {QStringLiteral("こまち"), 1236, 0, 1};
    index[3] = {QStringLiteral("やまびこ"), 1237, 0, 301};
    // The selected 1236 shares point 20 with 1237 and is ringed only on a day it runs.
    put(6, {{1235, 10}, {1236, 20}, {1237, 20}});
    selectedTrain = 1236;
    const struct {
        int day;
        std::vector<qint16> drawn;
        bool ringed;
    } cases[] = {
        {3, {1235, 1236, 1237}, true},
        {4, {1235}, false},
        {6, {1235, 1237}, false},
    };
    for (const auto& c : cases) {
        const timetable::DayTrains day(index, patterns, c.day);
        layer.dayTrains = &day;
        // The step away and back redraws row 6 under that day's trains.
        display.setText(QStringLiteral("06:07"));
        display.setText(QStringLiteral("06:06"));
        std::vector<qint16> drawn;
        for (int i = 0; i < hitBoxCount; ++i)
            drawn.push_back(hitBoxes[std::size_t(i)].trainNumber);
        EXPECT_EQ(drawn, c.drawn) << "day " << c.day;
        EXPECT_EQ(map.drawing().size(), c.drawn.size() + (c.ringed ? 1 : 0)) << "day " << c.day;
    }
    // Without the date's trains the layer draws the whole positions file.
    layer.dayTrains = nullptr;
    display.setText(QStringLiteral("06:07"));
    display.setText(QStringLiteral("06:06"));
    EXPECT_EQ(hitBoxCount, 3);
}
