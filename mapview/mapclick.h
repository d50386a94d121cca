// A press on the map: it closes the timetables and asks the trains, stations and airports.
#pragma once

#include "mapview/trainlayer.h"
#include "mapview/viewport.h"
#include "ui/window.h"

#include <functional>

namespace mapview {

struct MapClick {
    ui::Platform& platform;
    Viewport& viewport;
    ui::Window& stationWindow; // Form3
    ui::Window& trainWindow;   // Form4
    ui::Window& flightWindow;  // Form5
    ui::ListBox& airportList;  // List1
    const HitBoxRing& hitBoxes;
    qint16& selectedTrain;
    formats::MapPixels16& clickX;
    formats::MapPixels16& clickY;
    // The timetables and tests of the other modules; an empty one is skipped.
    std::function<void(qint16 trainNumber)> showTrainTimetable;
    std::function<void()> hideTrainTimetableContents; // Form4's Text1 and Grid1
    std::function<void(formats::MapPixels16 x, formats::MapPixels16 y)> hitTestStations;
    std::function<void(formats::MapPixels16 x, formats::MapPixels16 y)> hitTestAirports;
    std::function<void()> drawTrainLayer;
    // Which train of a box to open: the box's own, or the one the user chooses of a coupled
    // pair; 0 opens none.
    std::function<qint16(qint16 trainNumber)> chooseTrain = {};
};

// MouseDown of the map surface, at a point in its twips.
void mapMouseDown(MapClick& c, formats::Twips x, formats::Twips y);
// The drawn trains' hit boxes, entries 0 to 199; the first match wins, and a point on no box
// reaches the nearest box a few pixels away.
void hitTestTrains(MapClick& c, formats::MapPixels16 x, formats::MapPixels16 y);

} // namespace mapview
