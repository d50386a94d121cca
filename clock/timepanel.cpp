/*
 * Links the time panel's controls to the simulated clock: the slider gives a fraction of a day,
 * the date box gives a season day, and the set button writes both into the shared simTime and,
 * through setDay, into the day, then reloads the position slot and redraws the trains. typedDay is
 * the one check on typed dates; it beeps and shows the message itself when it refuses one, so its
 * callers just return.
 */
#include "clock/timepanel.h"

#include "timetable/clocktext.h"
#include "timetable/season.h"

namespace simclock {

namespace {
// The season day the date box names, after a beep and a message when it names none.
std::optional<int> typedDay(TimePanel& p)
{
    // An empty box keeps the simulated clock's current day.
    if (p.dateBox.text().trimmed().isEmpty())
        return p.simDay;
    const std::optional<timetable::TypedMoment> typed =
        timetable::parseTypedMoment(p.dateBox.text());
    // Only a typed date with no minute, falling within the season, is taken.
    if (typed && typed->date && !typed->minuteOfDay)
        if (const std::optional<int> day = timetable::seasonDayOf(*typed->date))
            return day;
    p.platform.beep();
    p.platform.messageBox(QStringLiteral("日付は 8/15 のように入れてください。") +
                              outsideSeasonText(),
                          ui::kInformationIcon);
    return std::nullopt;
}
} // namespace

formats::Days sliderTime(const ui::ScrollBar& slider)
{
    // Example: value 720 of max 1440 gives 0.5, that is 12:00; at max the result is exactly 1.0.
    return formats::Days(double(float(slider.value()) / float(slider.max())));
}

QString patternText(formats::Days time)
{
    return QStringLiteral("--") + clockText(time);
}

void togglePanel(TimePanel& p)
{
    p.platform.beep();
    // Both lists are hidden and the locator is stopped whether the panel opens or closes.
    p.airportList.hide();
    p.routeList.hide();
    p.locator.setEnabled(false);
    if (p.timePanelShown) {
        p.timePanelShown = false;
        p.background.hide();
        p.setButton.hide();
        p.timeText.hide();
        p.slider.hide();
        p.dateBox.hide();
    } else {
        p.timePanelShown = true;
        p.background.show();
        p.setButton.show();
        p.slider.show();
        p.timeText.show();
        p.timeText.setText(patternText(sliderTime(p.slider)));
        // The date box opens showing the simulated clock's current day.
        p.dateBox.type(timetable::dayText(p.simDay));
        p.dateBox.show();
    }
}

void togglePanelFromMenu(TimePanel& p)
{
    // The blink flag is set before the toggle.
    p.airportBlink = true;
    togglePanel(p);
}

void sliderChanged(TimePanel& p)
{
    p.timeText.setText(clockText(sliderTime(p.slider)));
}

void setSimulatedTime(TimePanel& p)
{
    const std::optional<int> day = typedDay(p);
    if (!day)
        return;
    p.platform.beep();
    p.setDay(*day);
    p.simTime = sliderTime(p.slider);
    // The display changes only in simulated mode; the slot and the trains are reloaded in either
    // mode.
    if (p.clockMode == ClockMode::Simulated) {
        p.display.setText(clockText(p.simTime));
        p.display.show();
    }
    p.loadPositionSlot();
    p.drawTrainLayer();
}

void setTypedDate(TimePanel& p)
{
    if (const std::optional<int> day = typedDay(p)) {
        p.platform.beep();
        p.setDay(*day);
    }
}

} // namespace simclock
