#include "clock/clock.h"

#include "timetable/clocktext.h"

namespace simclock {

namespace {
QString computerClockText(const ui::Platform& p)
{
    const QTime t = p.now().time();
    return timetable::minuteText(t.hour() * 60 + t.minute());
}

void showPicture(Clock& c, ui::PictureBox& box, const QString& file)
{
    if (!box.loadPicture(c.folder.filePath(file)))
        c.folder.fail(file);
}
} // namespace

QString clockText(formats::Days time)
{
    return timetable::clockText(time.value());
}

void realClockTick(Clock& c)
{
    if (c.clockMode == ClockMode::Computer)
        c.display.setText(computerClockText(c.platform));
}

void simulatedMinute(Clock& c)
{
    c.simTime += kMinuteStep;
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
    c.steppingBack = true;
    c.simTime -= kMinuteStep;
    if (c.clockMode == ClockMode::Simulated)
        c.display.setText(clockText(c.simTime));
    bool isNumber = false;
    const int minute = c.display.text().right(2).toInt(&isNumber);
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
    c.display.setText(text);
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
    c.loadPositionSlot();
}

} // namespace simclock
