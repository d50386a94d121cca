// The two clocks, their buttons and the setting panel, driving the train layer over a small file.
#include "clock/clock.h"
#include "clock/timepanel.h"
#include "tests/support/fixture.h"
#include "tests/support/trainlayerrig.h"
#include "timetable/clocktext.h"
#include "ui/listbox.h"
#include "ui/scrollbar.h"
#include "ui/window.h"

#include <QImage>

#include <gtest/gtest.h>

#include <type_traits>

using namespace simclock;
using mapdata::PositionRecord;

// The simulated time is in days: a plain number or a count of minutes does not pass for it.
static_assert(std::is_invocable_v<decltype(&patternText), formats::Days>);
static_assert(!std::is_invocable_v<decltype(&patternText), double>);
static_assert(!std::is_invocable_v<decltype(&clockText), formats::Minutes>);
static_assert(!std::is_convertible_v<formats::Days, double>);

namespace {
// Slot s, minute m holds one train numbered 1000 + 100 * s + m, so a drawing tells what it drew.
int trainAt(int slot, int minute)
{
    return 1000 + 100 * slot + minute;
}

struct Clocks : testing::Test, testsupport::TrainLayerRig {
    testsupport::FixtureFolder dir;
    mapdata::DataFolder folder{dir.path()};
    ui::PictureBox forward{platform, &window}, back{platform, &window};
    ui::PictureBox runStop{platform, &window}, mode{platform, &window};
    ui::PictureBox background{platform, &window}, setButton{platform, &window};
    ui::TextBox timeText{platform, &window};
    ui::ScrollBar slider{platform, &window};
    ui::ListBox airports{platform, &window}, routes{platform, &window};
    ui::Timer realTick{750, true}, simTick{2000, false}, locator{100, false};

    qint32 loadedSlot = mapdata::kNoSlot;
    ClockMode clockMode = ClockMode::Simulated;
    bool clockStopped = false;
    bool timePanelShown = false, airportBlink = false;
    formats::Days simTime{0.25};

    std::function<void()> load = [this] {
        mapdata::loadPositionSlot(folder, display.text(), slot, loadedSlot);
    };
    std::function<void()> draw = [this] { mapview::drawTrainLayer(layer); };
    Clock clock{.platform = platform,
                .folder = folder,
                .display = display,
                .simulatedTick = simTick,
                .forward = forward,
                .back = back,
                .runStop = runStop,
                .mode = mode,
                .simTime = simTime,
                .clockMode = clockMode,
                .clockStopped = clockStopped,
                .steppingBack = steppingBack,
                .loadPositionSlot = load,
                .drawTrainLayer = draw};
    TimePanel panel{.platform = platform,
                    .background = background,
                    .setButton = setButton,
                    .timeText = timeText,
                    .slider = slider,
                    .airportList = airports,
                    .routeList = routes,
                    .locator = locator,
                    .display = display,
                    .timePanelShown = timePanelShown,
                    .airportBlink = airportBlink,
                    .simTime = simTime,
                    .clockMode = clockMode,
                    .loadPositionSlot = load,
                    .drawTrainLayer = draw};

    Clocks()
    {
        platform.setScreen(640, 480, 15);
        mapdata::RecordBuffer file(PositionRecord::kLength,
                                   qint64(mapdata::kSlotCount) * mapdata::kRecordsPerSlot);
        for (int s = 0; s < mapdata::kSlotCount; ++s)
            for (int m = 0; m < mapdata::kSlotMinutes; ++m)
                PositionRecord{qint16(trainAt(s, m)), 0}.write(
                    file, qint64(s) * mapdata::kRecordsPerSlot + m * mapdata::kSlotEntries + 1);
        dir.write(mapdata::kPositionFile, file.bytes());
        const std::pair<const char*, int> pictures[] = {
            {"stop.bmp", 3}, {"go.bmp", 4}, {"seuclk.bmp", 5}, {"ralclk.bmp", 6}};
        for (const auto& [name, size] : pictures) {
            QImage image(size, size, QImage::Format_RGB32);
            image.fill(Qt::gray);
            image.save(dir.file(QString::fromLatin1(name)), "BMP");
        }
        slider.setMax(1440);
        loadSlot = load;
        simTick.onTimer = [this] { simulatedMinute(clock); };
        realTick.onTimer = [this] { realClockTick(clock); };
        slider.onChange = [this] { sliderChanged(panel); };
        bindStepButtons(clock);
        display.setText(clockText(simTime));
    }
    int drawnTrain() const { return hitBoxCount == 1 ? hitBoxes[0].trainNumber : -1; }
    int slotReads() const { return folder.openCount(mapdata::kPositionFile); }
};
} // namespace

TEST_F(Clocks, TicksAdvanceTheDisplayAndLoadTheNextQuarterHour)
{
    EXPECT_EQ(drawnTrain(), trainAt(0, 0));
    for (int i = 0; i < 9; ++i)
        simTick.fire();
    EXPECT_EQ(display.text(), QStringLiteral("06:09"));
    EXPECT_EQ(drawnTrain(), trainAt(0, 9));
    for (int i = 0; i < 5; ++i)
        simTick.fire();
    EXPECT_EQ(display.text(), QStringLiteral("06:14"));
    EXPECT_EQ(slotReads(), 1);
    forward.mouseUp(ui::RightButton, 0, formats::Twips(0), formats::Twips(0));
    EXPECT_EQ(display.text(), QStringLiteral("06:15"));
    EXPECT_EQ(loadedSlot, 1);
    EXPECT_EQ(drawnTrain(), trainAt(1, 0));
    EXPECT_EQ(platform.beepCount(), 1);
}

TEST_F(Clocks, BackStepsAcrossQuarterHoursReloadTheEarlierSlot)
{
    const struct {
        double from;
        const char* shows;
        int slot;
        int train;
    } cases[] = {
        {0.25 + 15.0 / 1440, "06:14", 0, trainAt(0, 14)},
        {7.0 / 24, "06:59", 3, trainAt(3, 14)},
        {0.25 + 16.0 / 1440, "06:15", 1, trainAt(1, 0)},
        {0.0, "23:59", 71, trainAt(71, 14)},
    };
    for (const auto& c : cases) {
        simTime = formats::Days(c.from);
        display.setText(clockText(simTime));
        stepBack(clock);
        EXPECT_EQ(display.text(), QString::fromLatin1(c.shows));
        EXPECT_EQ(loadedSlot, c.slot) << c.shows;
        EXPECT_EQ(drawnTrain(), c.train) << c.shows;
        EXPECT_FALSE(steppingBack);
    }
}

TEST_F(Clocks, BackFromSixShowsFiveFiftyNineAndLoadsNothing)
{
    back.mouseUp(ui::LeftButton, 0, formats::Twips(0), formats::Twips(0));
    EXPECT_EQ(display.text(), QStringLiteral("05:59"));
    EXPECT_EQ(loadedSlot, 0);
    EXPECT_EQ(slotReads(), 1);
    EXPECT_EQ(map.drawing().size(), 1u);
    simTime = formats::Days(1.0 - 1.0 / 1440);
    simTick.fire();
    EXPECT_EQ(display.text(), QStringLiteral("00:00"));
}

TEST_F(Clocks, RealTimeModeFollowsTheComputerWhileTheSimulatedClockRunsOnUnseen)
{
    simTime = formats::Days(0.25 + 30.0 / 1440);
    display.setText(clockText(simTime));
    simTick.setEnabled(true);
    platform.setNow(QDateTime(QDate(2026, 12, 13), QTime(10, 14, 30)));
    toggleClockMode(clock);
    EXPECT_EQ(clockMode, ClockMode::Computer);
    EXPECT_EQ(display.text(), QStringLiteral("10:14"));
    EXPECT_EQ(loadedSlot, 16);
    EXPECT_EQ(drawnTrain(), trainAt(16, 14));
    EXPECT_FALSE(forward.isVisible() || back.isVisible() || runStop.isVisible());
    EXPECT_EQ(mode.picture().width(), 6);
    for (int i = 0; i < 30; ++i)
        simTick.fire();
    EXPECT_EQ(display.text(), QStringLiteral("10:14"));
    platform.setNow(QDateTime(QDate(2026, 12, 13), QTime(10, 15, 0)));
    realTick.fire();
    EXPECT_EQ(display.text(), QStringLiteral("10:15"));
    EXPECT_EQ(drawnTrain(), trainAt(17, 0));

    toggleClockMode(clock);
    EXPECT_EQ(display.text(), QStringLiteral("07:00"));
    EXPECT_EQ(mode.picture().width(), 5);
    EXPECT_TRUE(forward.isVisible() && back.isVisible() && runStop.isVisible());
    EXPECT_TRUE(simTick.isEnabled());
    realTick.fire(); // simulated mode: nothing
    EXPECT_EQ(display.text(), QStringLiteral("07:00"));
}

TEST_F(Clocks, RunStopSwitchesTheTickAndThePicture)
{
    clockStopped = false;
    simTick.setEnabled(true);
    toggleRunStop(clock);
    EXPECT_TRUE(clockStopped);
    EXPECT_FALSE(simTick.isEnabled());
    EXPECT_EQ(runStop.picture().width(), 4); // go.bmp
    EXPECT_EQ(display.text(), QStringLiteral("06:00"));
    toggleRunStop(clock);
    EXPECT_FALSE(clockStopped);
    EXPECT_TRUE(simTick.isEnabled());
    EXPECT_EQ(runStop.picture().width(), 3); // stop.bmp
    EXPECT_EQ(platform.beepCount(), 2);
}

TEST_F(Clocks, ThePanelSetsTheSimulatedClockFromTheSlider)
{
    locator.setEnabled(true);
    airports.show();
    routes.show();
    togglePanelFromMenu(panel);
    EXPECT_TRUE(airportBlink);
    EXPECT_TRUE(timePanelShown);
    EXPECT_FALSE(locator.isEnabled() || airports.isVisible() || routes.isVisible());
    EXPECT_TRUE(background.isVisible() && setButton.isVisible() && timeText.isVisible() &&
                slider.isVisible());
    EXPECT_EQ(timeText.text(), QStringLiteral("--00:00"));

    // Unmoved, the slider sets midnight: nothing is loaded or drawn anew.
    setSimulatedTime(panel);
    EXPECT_EQ(simTime.value(), 0.0);
    EXPECT_EQ(display.text(), QStringLiteral("00:00"));
    EXPECT_EQ(slotReads(), 1);
    EXPECT_EQ(map.drawing().size(), 1u); // the 06:00 drawing stays

    slider.setValue(601);
    EXPECT_EQ(timeText.text(), QStringLiteral("10:01"));
    setSimulatedTime(panel);
    EXPECT_EQ(display.text(), QStringLiteral("10:01"));
    EXPECT_EQ(loadedSlot, 16);
    EXPECT_EQ(drawnTrain(), trainAt(16, 1));

    slider.setValue(1440);
    EXPECT_EQ(timeText.text(), QStringLiteral("00:00"));
    setSimulatedTime(panel);
    EXPECT_EQ(simTime.value(), 1.0);

    // In real-time mode the display keeps the computer's time.
    clockMode = ClockMode::Computer;
    display.setText(QStringLiteral("12:34"));
    slider.setValue(601);
    setSimulatedTime(panel);
    EXPECT_EQ(display.text(), QStringLiteral("12:34"));
    EXPECT_NEAR(simTime.value(), 601.0 / 1440, 1e-6);

    togglePanel(panel); // the button closes what the menu opened
    EXPECT_FALSE(timePanelShown);
    EXPECT_FALSE(background.isVisible() || setButton.isVisible() || timeText.isVisible() ||
                 slider.isVisible());
    togglePanel(panel);
    EXPECT_EQ(timeText.text(), QStringLiteral("--10:01"));
}
