/*
 * Drives the time panel through a TimePanel's widgets and flags. The slider position is a fraction
 * of a day, which the text beside it shows. Toggling shows or hides the panel and closes the
 * airport and route lists. setSimulatedTime copies the fraction into simTime and redraws.
 */
#include "simclock/timepanel.h"

#include "mapdata/timetext.h"

namespace simclock {

double sliderTime(const ui::ScrollBar& slider)
{
    // Computed in float, then widened: value 30 of max 120 gives 0.25 of a day.
    return double(float(slider.value()) / float(slider.max()));
}

QString patternText(double days)
{
    return QStringLiteral("--") + mapdata::clockText(days);
}

void togglePanel(TimePanel& p)
{
    p.platform.beep();
    p.airportList.hide();
    p.routeList.hide();
    p.locator.setEnabled(false);
    // Only 1 counts as shown; any other value shows the panel.
    if (p.timePanelShown == 1) {
        p.timePanelShown = 0;
        p.background.hide();
        p.setButton.hide();
        p.timeText.hide();
        p.slider.hide();
    } else {
        p.timePanelShown = 1;
        p.background.show();
        p.setButton.show();
        p.slider.show();
        p.timeText.show();
        p.timeText.setText(patternText(sliderTime(p.slider)));
    }
}

void togglePanelFromMenu(TimePanel& p)
{
    p.airportBlink = 1;
    togglePanel(p);
}

void sliderChanged(TimePanel& p)
{
    p.timeText.setText(mapdata::clockText(sliderTime(p.slider)));
}

void setSimulatedTime(TimePanel& p)
{
    p.platform.beep();
    p.simTime = sliderTime(p.slider);
    if (p.clockMode == 0) {
        p.display.setText(mapdata::clockText(p.simTime));
        p.display.show();
    }
    p.loadPositionSlot();
    p.drawTrainLayer();
}

} // namespace simclock
