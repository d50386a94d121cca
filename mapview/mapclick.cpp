#include "mapview/mapclick.h"

namespace mapview {

void mapMouseDown(MapClick& c, formats::Twips x, formats::Twips y)
{
    c.viewport.locator.setEnabled(false);
    const qint16 selectedBefore = c.selectedTrain;
    c.clickX =
        formats::roundToInt16(formats::toPixels<formats::MapPixelUnit>(x, c.platform.pixelWidth()));
    c.clickY = formats::roundToInt16(
        formats::toPixels<formats::MapPixelUnit>(y, c.platform.pixelHeight()));
    c.stationWindow.hide();
    c.trainWindow.hide();
    c.flightWindow.hide();
    c.airportList.hide();
    hitTestTrains(c, c.clickX, c.clickY);
    if (c.hitTestStations)
        c.hitTestStations(c.clickX, c.clickY);
    if (c.hitTestAirports)
        c.hitTestAirports(c.clickX, c.clickY);
    {
        ui::Redraw redraw(c.viewport.overview);
        drawViewFrame(c.viewport);
    }
    // The layer shows the same trains as before unless the selection moved its ring: whatever
    // else changes them draws the layer when it changes.
    if (c.selectedTrain != selectedBefore)
        c.drawTrainLayer();
}

void hitTestTrains(MapClick& c, formats::MapPixels16 x, formats::MapPixels16 y)
{
    for (int i = 0; i < kHitBoxesTested; ++i) {
        const TrainHitBox& b = c.hitBoxes[std::size_t(i)];
        if (b.trainNumber == 0) {
            if (c.hideTrainTimetableContents)
                c.hideTrainTimetableContents();
            c.selectedTrain = 0;
            return;
        }
        if (x >= b.x1 && y >= b.y1 && x <= b.x2 && y <= b.y2) {
            c.platform.beep();
            if (c.showTrainTimetable)
                c.showTrainTimetable(b.trainNumber);
            c.selectedTrain = b.trainNumber;
            return;
        }
    }
}

} // namespace mapview
