#include "clock/timepanel.h"

#include "timetable/clocktext.h"

namespace simclock {

formats::Days sliderTime(const ui::ScrollBar& slider)
{
    return formats::Days(double(float(slider.value()) / float(slider.max())));
}

QString patternText(formats::Days time)
{
    return QStringLiteral("--") + clockText(time);
}

void togglePanel(TimePanel& p)
{
    p.platform.beep();
    p.airportList.hide();
    p.routeList.hide();
    p.locator.setEnabled(false);
    if (p.timePanelShown) {
        p.timePanelShown = false;
        p.background.hide();
        p.setButton.hide();
        p.timeText.hide();
        p.slider.hide();
    } else {
        p.timePanelShown = true;
        p.background.show();
        p.setButton.show();
        p.slider.show();
        p.timeText.show();
        p.timeText.setText(patternText(sliderTime(p.slider)));
    }
}

void togglePanelFromMenu(TimePanel& p)
{
    p.airportBlink = true;
    togglePanel(p);
}

void sliderChanged(TimePanel& p)
{
    p.timeText.setText(clockText(sliderTime(p.slider)));
}

void setSimulatedTime(TimePanel& p)
{
    p.platform.beep();
    p.simTime = sliderTime(p.slider);
    if (p.clockMode == ClockMode::Simulated) {
        p.display.setText(clockText(p.simTime));
        p.display.show();
    }
    p.loadPositionSlot();
    p.drawTrainLayer();
}

} // namespace simclock
