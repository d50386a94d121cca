// The application state: every variable of the run, the tables read at start-up, the windows.
#pragma once

#include "app/forms.h"
#include "clock/clock.h"
#include "clock/timepanel.h"
#include "diagram/diagramwindow.h"
#include "flights/flightlayer.h"
#include "flights/flights.h"
#include "help/help.h"
#include "mapdata/mapgeometry.h"
#include "mapdata/positionslot.h"
#include "mapview/mapclick.h"
#include "mapview/mapfocus.h"
#include "mapview/trainbook.h"
#include "mapview/trainlayer.h"
#include "mapview/viewport.h"
#include "safesave/safesave.h"
#include "search/searchbox.h"
#include "stations/rowlookup.h"
#include "stations/stationhover.h"
#include "stations/stationtimetable.h"
#include "stations/trainindex.h"
#include "timetable/daytrains.h"
#include "trains/traintimetable.h"
#include "ui/platform.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace app {

struct AppState {
    // The platform must outlive the state; a test passes its own.
    explicit AppState(ui::Platform& platform);
    ~AppState();

    ui::Platform& platform;
    // Where the program's files lie; start-up makes it the current directory.
    QString appDir;
    mapdata::DataFolder folder;

    // Start values as the run begins; start-up sets the rest.
    formats::Days simTime; // 0.25 is 06:00
    int simDay = 1;        // the simulated clock's day of the season
    // The program's date: the day of the season that the map and every window show (the
    // simulated clock's or the computer's); 0 until start-up shows the first.
    int shownDay = 0;
    timetable::DayTrains dayTrains; // the trains of shownDay
    bool everyTrain = false;        // 全列車表示: the map shows every train, undated
    qint16 calendarPattern = -1;    // the train window's calendar, drawn again for a new date
    simclock::ClockMode clockMode = simclock::ClockMode::Simulated;
    bool clockStopped = false; // while Timer2 is off
    bool steppingBack = false; // set by the back step, cleared by the train layer
    qint32 loadedSlot = 0;     // quarter-hour slot held; 99 = none
    bool timePanelShown = false;
    bool overviewShown = false;
    formats::Twips16 viewX; // the view's corner on the overview
    formats::Twips16 viewY;
    bool scrollHeld = false;
    bool helpOpen = false;
    bool helpPageShown = false;
    bool moreHelpShown = false; // the second help index, or a page opened from it
    qint16 selectedTrain = 0;
    qint32 hitBoxCount = 0;
    formats::MapPixels16 clickX; // the last press on the map
    formats::MapPixels16 clickY;
    qint16 currentStation = 0;
    bool calendarMarksRunningDays = false;
    bool airportBlink = false; // the locator's next tick draws the circle
    QString selectedAirportName;
    std::array<qint16, 701> routeNumbers{};
    float layoutScale = 1.0f;
    // Where the timetable windows' sizes are kept between runs; empty keeps none (tests).
    QString windowSizesFile;
    bool serviceColoursShown = false;
    bool flightsShown = false;
    // Read on first use: every train's stops and partner, every flight of the day.
    mapview::TrainBook trainBook;
    std::optional<std::vector<flights::Flight>> dayFlights;
    std::vector<flights::PlaneSpot> planeSpots;
    // What the pointer rests on, so that a move within it costs nothing.
    QString hoverKey;
    // The last station whose departures the pointer asked for.
    int hoverStation = 0;
    std::pair<std::vector<stations::Departure>, std::vector<stations::Departure>> hoverDepartures;

    mapdata::MapGeometry geometry;
    mapdata::PositionSlot positionSlot;
    mapview::HitBoxRing hitBoxes{};
    stations::TrainIndex trainIndex = stations::emptyTrainIndex();
    trains::CalendarPatterns calendarPatterns = trains::emptyCalendarPatterns();
    std::array<mapdata::TimeRow, stations::kStationRows> downRows;
    std::array<mapdata::TimeRow, stations::kStationRows> upRows;
    flights::AirportPositions airportPositions{};

    std::unique_ptr<Form1> form1;
    std::unique_ptr<Form3> form3;
    std::unique_ptr<Form4> form4;
    std::unique_ptr<Form5> form5;

    // The modules' views of this state, made with the windows.
    std::optional<mapview::TrainLayer> trainLayer;
    std::optional<simclock::Clock> clock;
    std::optional<simclock::TimePanel> timePanel;
    std::optional<mapview::Viewport> viewport;
    std::optional<mapview::MapClick> mapClick;
    std::optional<mapview::MapFocus> mapFocus;
    std::optional<stations::StationTimetable> stationTimetable;
    std::optional<stations::RowLookup> rowLookup;
    std::optional<trains::TrainTimetable> trainTimetable;
    std::optional<helpscreens::Help> help;
    std::optional<flights::Flights> flights;
    // Made when first opened from the menu.
    std::unique_ptr<diagram::DiagramWindow> diagram;
    std::unique_ptr<search::SearchBox> searchBox;
    void loadPositionSlot();
    void drawTrainLayer();

    // Ends the run at once with an exit status; the program's main loop stops.
    std::function<void(int status)> endProgram;
    // The temporary file of a save under way, which an end that cannot wait for it removes.
    safesave::Temporaries unfinishedSaves;
};

} // namespace app
