/*
 * Runs the two clocks behind one display: the step functions move simTime by a minute, carry
 * across midnight into simDay, and refuse to go beyond the season's first or last day with a beep,
 * a stopped clock and a message. Clock holds references to state owned elsewhere, so each function
 * writes into it directly, and the callbacks loadPositionSlot, drawTrainLayer and showDay pass
 * each change on to the map. Text is written to the display only for the mode it follows, while
 * the simulated time and day change in either mode.
 */
#include "clock/clock.h"

#include "timetable/clocktext.h"
#include "timetable/season.h"

#include <cmath>

namespace simclock {

namespace {
QString computerClockText(const ui::Platform& p)
{
    // The minute of the day from the computer's time; the seconds are dropped.
    const QTime t = p.now().time();
    return timetable::minuteText(t.hour() * 60 + t.minute());
}

void showPicture(Clock& c, ui::PictureBox& box, const QString& file)
{
    // A picture that fails to load is reported through the folder, with its file name.
    if (!box.loadPicture(c.folder.filePath(file)))
        c.folder.fail(file);
}

void announceDay(Clock& c)
{
    // showDay may be empty, and then it is not called.
    if (c.showDay)
        c.showDay(shownDay(c));
}

// A sum of minute steps lies a hair off the minute: whole minutes of the day decide.
long long minuteOf(formats::Days time)
{
    // Example: 1439 steps of a minute may add up to a hair under 1439/1440; rounding to whole
    // minutes still gives 1439, so the time is never read as the minute before.
    return std::llround(time.value() * 1440.0);
}

void stopRunning(Clock& c)
{
    // Only the first of several calls changes anything, so the picture is not reloaded.
    if (c.clockStopped)
        return;
    c.clockStopped = true;
    showPicture(c, c.runStop, QStringLiteral("go.bmp"));
    c.simulatedTick.setEnabled(false);
}

void refuseDay(Clock& c)
{
    c.platform.beep();
    stopRunning(c);
    c.platform.messageBox(outsideSeasonText(), ui::kInformationIcon);
}
} // namespace

QString outsideSeasonText()
{
    return QStringLiteral("ダイヤの期間は %1 から %2 までです。")
        .arg(timetable::dayText(timetable::firstSeasonDay()),
             timetable::dayText(timetable::lastSeasonDay()));
}

int shownDay(const Clock& c)
{
    if (c.clockMode == ClockMode::Computer)
        return timetable::seasonDayForComputerDate(c.platform.now().date());
    return c.simDay;
}

QString clockText(formats::Days time)
{
    return timetable::clockText(time.value());
}

void realClockTick(Clock& c)
{
    if (c.clockMode != ClockMode::Computer)
        return;
    announceDay(c);
    c.display.setText(computerClockText(c.platform));
}

void simulatedMinute(Clock& c)
{
    const formats::Days next = c.simTime + kMinuteStep;
    // Example: one minute on from 23:59 rounds to 1440, so the time becomes 00:00 of the next day.
    if (minuteOf(next) >= 1440) {
        // On the season's last day the step is refused and simTime stays at 23:59.
        if (c.simDay >= timetable::lastSeasonDay()) {
            refuseDay(c);
            return;
        }
        c.simTime = next - formats::Days(1.0);
        ++c.simDay;
        // In computer mode the shown day comes from the computer's date, so only the simulated
        // clock announces its new day.
        if (c.clockMode == ClockMode::Simulated)
            announceDay(c);
    } else {
        c.simTime = next;
    }
    if (c.clockMode == ClockMode::Simulated)
        c.display.setText(clockText(c.simTime));
}

void stepForward(Clock& c)
{
    c.platform.beep();
    simulatedMinute(c);
}

void stepBack(Clock& c)
{
    c.platform.beep();
    const formats::Days earlier = c.simTime - kMinuteStep;
    // One minute back from 00:00 gives -1, so the time becomes 23:59 of the day before, unless
    // that would be before the season's first day.
    if (minuteOf(earlier) < 0) {
        if (c.simDay <= timetable::firstSeasonDay()) {
            refuseDay(c);
            return;
        }
        c.simTime = earlier + formats::Days(1.0);
        --c.simDay;
        if (c.clockMode == ClockMode::Simulated)
            announceDay(c);
    } else {
        c.simTime = earlier;
    }
    // Set on every back step that is not refused.
    c.steppingBack = true;
    if (c.clockMode == ClockMode::Simulated)
        c.display.setText(clockText(c.simTime));
    bool isNumber = false;
    // The minute is read from the display's last two characters, so in computer mode it is the
    // computer clock's minute that is tested.
    const int minute = c.display.text().right(2).toInt(&isNumber);
    // When that minute ends a quarter hour, the earlier slot is loaded and the trains are redrawn.
    if (isNumber && timetable::endsQuarterHour(minute)) {
        c.loadPositionSlot();
        c.drawTrainLayer();
    }
}

void bindStepButtons(Clock& c)
{
    c.forward.onMouseUp = [&c](int, int, formats::Twips, formats::Twips) { stepForward(c); };
    c.back.onMouseUp = [&c](int, int, formats::Twips, formats::Twips) { stepBack(c); };
}

void toggleClockMode(Clock& c)
{
    c.platform.beep();
    QString text;
    // Shows the step and run/stop buttons only in simulated mode; the mode picture shows which
    // clock is in use.
    if (c.clockMode == ClockMode::Computer) {
        c.forward.show();
        c.back.show();
        c.clockMode = ClockMode::Simulated;
        showPicture(c, c.mode, QStringLiteral("seuclk.bmp"));
        c.runStop.show();
        text = clockText(c.simTime);
    } else {
        c.forward.hide();
        c.back.hide();
        c.clockMode = ClockMode::Computer;
        showPicture(c, c.mode, QStringLiteral("ralclk.bmp"));
        c.runStop.hide();
        text = computerClockText(c.platform);
    }
    announceDay(c);
    c.display.setText(text);
    // The two clocks give different moments, so the position slot and the trains are reloaded
    // after every switch.
    c.loadPositionSlot();
    c.drawTrainLayer();
}

void toggleRunStop(Clock& c)
{
    c.platform.beep();
    if (c.clockStopped) {
        c.clockStopped = false;
        showPicture(c, c.runStop, QStringLiteral("stop.bmp"));
        c.simulatedTick.setEnabled(true);
    } else {
        c.clockStopped = true;
        showPicture(c, c.runStop, QStringLiteral("go.bmp"));
        c.simulatedTick.setEnabled(false);
    }
    // The slot is reloaded, but the train layer is not redrawn here.
    c.loadPositionSlot();
}

void stepDay(Clock& c, int days)
{
    if (c.clockMode != ClockMode::Simulated)
        return;
    // The target day is checked before the beep; when it is refused, refuseDay gives the beep
    // itself.
    if (!timetable::isSeasonDay(c.simDay + days)) {
        refuseDay(c);
        return;
    }
    c.platform.beep();
    c.simDay += days;
    announceDay(c);
}

void setMoment(Clock& c, int day, std::optional<int> minuteOfDay)
{
    c.simDay = day;
    if (minuteOfDay)
        c.simTime = formats::Days(*minuteOfDay / 1440.0);
    // In computer mode the day and time are stored but nothing is shown or reloaded.
    if (c.clockMode != ClockMode::Simulated)
        return;
    announceDay(c);
    c.display.setText(clockText(c.simTime));
    c.loadPositionSlot();
    c.drawTrainLayer();
}

} // namespace simclock
