/*
 * Handles a press on the map. It converts the press from twips to map pixels, hides the station,
 * train and flight windows and the airport list, then tests trains, stations and airports in that
 * order through optional callbacks. hitTestTrains beeps on a hit, lets chooseTrain pick from a
 * coupled pair, opens that timetable and records the selection; on a miss it can clear the
 * selection. Finally the view frame is redrawn, and the train layer is redrawn only when the
 * selection changed.
 */
#include "mapview/mapclick.h"

#include "mapview/hover.h"

namespace mapview {

void mapMouseDown(MapClick& c, formats::Twips x, formats::Twips y)
{
    c.viewport.locator.setEnabled(false);
    // Kept so the end of the press can tell whether the selection changed.
    const qint16 selectedBefore = c.selectedTrain;
    c.clickX =
        formats::roundToInt16(formats::toPixels<formats::MapPixelUnit>(x, c.platform.pixelWidth()));
    c.clickY = formats::roundToInt16(
        formats::toPixels<formats::MapPixelUnit>(y, c.platform.pixelHeight()));
    c.stationWindow.hide();
    c.trainWindow.hide();
    c.flightWindow.hide();
    c.airportList.hide();
    // Trains are tested first, then stations, then airports; an empty callback is skipped.
    hitTestTrains(c, c.clickX, c.clickY);
    if (c.hitTestStations)
        c.hitTestStations(c.clickX, c.clickY);
    if (c.hitTestAirports)
        c.hitTestAirports(c.clickX, c.clickY);
    {
        // The braces end redraw's lifetime before the train layer is drawn.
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
    if (const std::optional<int> hit = trainAt(c.hitBoxes, x, y)) {
        const qint16 number = c.hitBoxes[std::size_t(*hit)].trainNumber;
        c.platform.beep();
        // A choice of 0 opens no timetable, but the box's own number is still selected.
        const qint16 shown = c.chooseTrain ? c.chooseTrain(number) : number;
        if (c.showTrainTimetable && shown != 0)
            c.showTrainTimetable(shown);
        c.selectedTrain = number;
        return;
    }
    // On a miss, the selection and timetable are cleared only if the first kHitBoxesTested entries
    // include an empty one; a full ring leaves them as they are.
    for (int i = 0; i < kHitBoxesTested; ++i) {
        if (c.hitBoxes[std::size_t(i)].trainNumber == 0) {
            if (c.hideTrainTimetableContents)
                c.hideTrainTimetableContents();
            c.selectedTrain = 0;
            return;
        }
    }
}

} // namespace mapview
