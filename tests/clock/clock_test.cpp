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
// These checks fail at compile time if a raw double or a count of minutes ever becomes accepted as
// a time in days.
static_assert(!std::is_invocable_v<decltype(&patternText), double>);
static_assert(!std::is_invocable_v<decltype(&clockText), formats::Minutes>);
static_assert(!std::is_convertible_v<formats::Days, double>);

namespace {
// Slot s, minute m holds one train numbered 1000 + 100 * s + m, so a drawing tells what it drew.
int trainAt(int slot, int minute)
{
    // Numbers stay distinct because a minute is below 100; for example slot 16, minute 1 gives
    // 2601.
    return 1000 + 100 * slot + minute;
}

// The rig supplies the platform, window, display, slot and drawing state used here; Clock and
// TimePanel below hold references into this fixture.
struct Clocks : testing::Test, testsupport::TrainLayerRig {
    testsupport::FixtureFolder dir;
    mapdata::DataFolder folder{dir.path()};
    ui::PictureBox forward{platform, &window}, back{platform, &window};
    ui::PictureBox runStop{platform, &window}, mode{platform, &window};
    ui::PictureBox background{platform, &window}, setButton{platform, &window};
    ui::TextBox timeText{platform, &window};
    ui::EditBox dateBox{platform, &window};
    ui::ScrollBar slider{platform, &window};
    ui::ListBox airports{platform, &window}, routes{platform, &window};
    // realTick starts enabled and the other two disabled; tests fire them by hand.
    ui::Timer realTick{750, true}, simTick{2000, false}, locator{100, false};

    // kNoSlot until the first load; after that it holds the number of the last slot read.
    qint32 loadedSlot = mapdata::kNoSlot;
    ClockMode clockMode = ClockMode::Simulated;
    bool clockStopped = false;
    bool timePanelShown = false, airportBlink = false;
    // 0.25 of a day is 360 minutes, so the clock starts at 06:00.
    formats::Days simTime{0.25};
    int simDay = 46;            // 8/15
    std::vector<int> shownDays; // every day the clocks announced

    // Reads the slot matching the display's text into the rig's slot and records its number in
    // loadedSlot.
    std::function<void()> load = [this] {
        mapdata::loadPositionSlot(folder, display.text(), slot, loadedSlot);
    };
    std::function<void()> draw = [this] { mapview::drawTrainLayer(layer); };
    // Declared after every member it refers to, so those references are already bound; tests
    // change the fields directly and the clock sees the change.
    Clock clock{.platform = platform,
                .folder = folder,
                .display = display,
                .simulatedTick = simTick,
                .forward = forward,
                .back = back,
                .runStop = runStop,
                .mode = mode,
                .simTime = simTime,
                .simDay = simDay,
                .clockMode = clockMode,
                .clockStopped = clockStopped,
                .steppingBack = steppingBack,
                .loadPositionSlot = load,
                .drawTrainLayer = draw,
                .showDay = [this](int day) { shownDays.push_back(day); }};
    // setDay goes through setMoment on the clock, so a date typed in the panel reaches the same
    // day handling the clock uses.
    TimePanel panel{.platform = platform,
                    .background = background,
                    .setButton = setButton,
                    .timeText = timeText,
                    .slider = slider,
                    .airportList = airports,
                    .routeList = routes,
                    .locator = locator,
                    .display = display,
                    .dateBox = dateBox,
                    .timePanelShown = timePanelShown,
                    .airportBlink = airportBlink,
                    .simTime = simTime,
                    .clockMode = clockMode,
                    .simDay = simDay,
                    .setDay = [this](int day) { setMoment(clock, day, std::nullopt); },
                    .loadPositionSlot = load,
                    .drawTrainLayer = draw};

    Clocks()
    {
        // 640 by 480 pixels at 15 twips per pixel.
        platform.setScreen(640, 480, 15);
        // One record per entry of every slot; records not written below stay zero.
        mapdata::RecordBuffer file(PositionRecord::kLength,
                                   qint64(mapdata::kSlotCount) * mapdata::kRecordsPerSlot);
        // Each minute of each slot gets one train at entry 1 of that minute's run of kSlotEntries.
        for (int s = 0; s < mapdata::kSlotCount; ++s)
            for (int m = 0; m < mapdata::kSlotMinutes; ++m)
                PositionRecord{qint16(trainAt(s, m)), 0}.write(
                    file, qint64(s) * mapdata::kRecordsPerSlot + m * mapdata::kSlotEntries + 1);
        dir.write(mapdata::kPositionFile, file.bytes());
        // Each picture has its own size, so tests can tell the shown bitmap by width: stop 3, go
        // 4, simulated clock 5, computer clock 6.
        const std::pair<const char*, int> pictures[] = {
            {"stop.bmp", 3}, {"go.bmp", 4}, {"seuclk.bmp", 5}, {"ralclk.bmp", 6}};
        for (const auto& [name, size] : pictures) {
            QImage image(size, size, QImage::Format_RGB32);
            image.fill(Qt::gray);
            image.save(dir.file(QString::fromLatin1(name)), "BMP");
        }
        // The slider counts minutes of a day, 0 to 1440.
        slider.setMax(1440);
        loadSlot = load;
        simTick.onTimer = [this] { simulatedMinute(clock); };
        realTick.onTimer = [this] { realClockTick(clock); };
        slider.onChange = [this] { sliderChanged(panel); };
        // Binds the forward and back buttons; the tests press them with mouseUp.
        bindStepButtons(clock);
        // The display has to show 06:00 before any tick, because loading reads the slot from the
        // display's text.
        display.setText(clockText(simTime));
    }
    // -1 unless exactly one train was drawn, so a drawing with extra or no trains fails.
    int drawnTrain() const { return hitBoxCount == 1 ? hitBoxes[0].trainNumber : -1; }
    // Counts opens of the position file, showing whether a step read a slot again or not.
    int slotReads() const { return folder.openCount(mapdata::kPositionFile); }
};
} // namespace

// Nine ticks go from 06:00 to 06:09, which is still slot 0, minute 9. Up to 06:14 there is only
// the initial read; the step to 06:15 loads slot 1. The right mouse button steps too, and beeps
// once.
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

// Slots start at 06:00 and last 15 minutes each: 06:59 is minute 419, (419 − 360) / 15 = 3 with
// remainder 14. Stepping back from 0.0 wraps to 23:59, slot 71, minute 14.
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

// 05:59 lies before the first slot, so nothing is read or drawn again. A tick at 23:59 wraps to
// 00:00.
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

// 10:14 is (614 − 360) / 15 = slot 16, minute 14. The simulated clock runs on unseen from 06:30:
// thirty ticks later it reads 07:00, which is shown when the mode is switched back.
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

// Each toggle beeps, so two toggles give two beeps.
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

// Opening from the menu sets airportBlink and hides the airport locator and lists. An unmoved
// slider sets midnight, which is outside every slot, so nothing is loaded.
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

    // 601 minutes is 10:01, which falls in slot 16 at minute 1.
    slider.setValue(601);
    EXPECT_EQ(timeText.text(), QStringLiteral("10:01"));
    setSimulatedTime(panel);
    EXPECT_EQ(display.text(), QStringLiteral("10:01"));
    EXPECT_EQ(loadedSlot, 16);
    EXPECT_EQ(drawnTrain(), trainAt(16, 1));

    // The panel's text wraps to 00:00, but simTime is stored as a full day, 1.0.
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
    // Reopening shows 10:01 with the same "--" prefix that 00:00 had on the first opening.
    EXPECT_EQ(timeText.text(), QStringLiteral("--10:01"));
}

TEST_F(Clocks, MidnightCarriesTheDayAndTheSeasonsEndsHold)
{
    platform.captureMessages(true);
    const struct {
        int day;
        const char* from;
        int step; // +1 the forward button, -1 the back button
        int endDay;
        const char* shows;
        bool refused;
    } cases[] = {
        {46, "23:59", 1, 47, "00:00", false}, {46, "00:00", -1, 45, "23:59", false},
        {1, "23:59", 1, 2, "00:00", false},   {92, "00:00", -1, 91, "23:59", false},
        {92, "23:59", 1, 92, "23:59", true}, // 9/30 is the last day
        {1, "00:00", -1, 1, "00:00", true},  // 7/1 the first
        {92, "23:58", 1, 92, "23:59", false},
    };
    for (const auto& c : cases) {
        const QString from = QString::fromLatin1(c.from);
        simDay = c.day;
        // The parsed minute of the day divided by 1440 gives the time in days.
        simTime = formats::Days(*timetable::parseMinuteText(from) / 1440.0);
        display.setText(from);
        clockStopped = false;
        simTick.setEnabled(true);
        shownDays.clear();
        // Counted before the step, so each case adds at most its own refusal message.
        const std::size_t messages = platform.messages().size();
        (c.step > 0 ? forward : back)
            .mouseUp(ui::LeftButton, 0, formats::Twips(0), formats::Twips(0));
        EXPECT_EQ(simDay, c.endDay) << c.day << " " << c.from;
        EXPECT_EQ(display.text(), QString::fromLatin1(c.shows)) << c.day << " " << c.from;
        EXPECT_GE(simTime.value(), 0.0);
        EXPECT_LT(simTime.value(), 1.0);
        // A new day is announced once; a refusal stops the clock and says why.
        EXPECT_EQ(shownDays, c.endDay == c.day ? std::vector<int>{} : std::vector<int>{c.endDay});
        EXPECT_EQ(platform.messages().size(), messages + (c.refused ? 1 : 0));
        EXPECT_EQ(clockStopped, c.refused);
        EXPECT_EQ(simTick.isEnabled(), !c.refused);
    }
    // The running clock stops at the season's last minute, however often it ticks.
    simDay = 92;
    simTime = formats::Days(1439.0 / 1440);
    clockStopped = false;
    simTick.setEnabled(true);
    simTick.fire();
    EXPECT_FALSE(simTick.isEnabled());
    EXPECT_EQ(platform.messages().back().text, outsideSeasonText());
    EXPECT_EQ(simDay, 92);
}

TEST_F(Clocks, DayStepsKeepTheMinuteInTheSeasonOnlyInSimulatedMode)
{
    platform.captureMessages(true);
    // Day steps leave the time of day at 0.5. At either end of the season a step adds a message
    // and leaves the day unchanged.
    simTime = formats::Days(0.5);
    stepDay(clock, 1);
    stepDay(clock, 1);
    stepDay(clock, -1);
    EXPECT_EQ(simDay, 47);
    EXPECT_EQ(shownDays, (std::vector<int>{47, 48, 47}));
    EXPECT_EQ(simTime.value(), 0.5);
    EXPECT_TRUE(platform.messages().empty());
    simDay = 92;
    stepDay(clock, 1);
    simDay = 1;
    stepDay(clock, -1);
    EXPECT_EQ(simDay, 1);
    EXPECT_EQ(platform.messages().size(), 2u);

    // The computer's clock gives the date in real-time mode: the keys leave it alone.
    platform.setNow(QDateTime(QDate(2026, 8, 15), QTime(10, 0)));
    // In computer mode the shown day follows the computer's date, and stepDay leaves simDay at 1.
    toggleClockMode(clock);
    EXPECT_EQ(shownDay(clock), 46);
    stepDay(clock, 1);
    EXPECT_EQ(simDay, 1);
    EXPECT_EQ(shownDay(clock), 46);
    platform.setNow(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    shownDays.clear();
    // A new computer date is announced when the real clock ticks; switching back to simulated mode
    // announces simDay again.
    realTick.fire();
    EXPECT_EQ(shownDays, std::vector<int>{77}); // 9/15, a Monday as 2026-12-14 is
    toggleClockMode(clock);
    EXPECT_EQ(shownDays.back(), 1);
}

TEST_F(Clocks, ThePanelSetsATypedDate)
{
    platform.captureMessages(true);
    togglePanel(panel);
    EXPECT_TRUE(dateBox.isVisible());
    EXPECT_EQ(dateBox.text(), QStringLiteral("8/15(金)"));
    // A refused entry keeps the previous day, 21, and adds one message; a time typed after the
    // date is refused too.
    const struct {
        const char* typed;
        int day;
        bool refused;
    } cases[] = {
        {"9/2", 64, false},       {"7/21", 21, false}, {"10/1", 21, true},
        {"8/15 10:00", 21, true}, {"abc", 21, true},   {"9/30", 92, false},
    };
    for (const auto& c : cases) {
        const std::size_t messages = platform.messages().size();
        dateBox.type(QString::fromUtf8(c.typed));
        slider.setValue(601);
        setSimulatedTime(panel);
        EXPECT_EQ(simDay, c.day) << c.typed;
        EXPECT_EQ(platform.messages().size(), messages + (c.refused ? 1 : 0)) << c.typed;
    }
    EXPECT_EQ(display.text(), QStringLiteral("10:01"));
    // Enter in the box sets the date and keeps the minute.
    dateBox.type(QStringLiteral("8/8"));
    // Pressing Enter in the date box sets the day without going through the slider, so the display
    // keeps 10:01.
    setTypedDate(panel);
    EXPECT_EQ(simDay, 39);
    EXPECT_EQ(display.text(), QStringLiteral("10:01"));
}
