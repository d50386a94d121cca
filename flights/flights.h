// The flight timetables: the airport list and its locator, the route list and the flight window.
#pragma once

#include "formats/records.h"
#include "formats/units.h"
#include "mapdata/mapgeometry.h"
#include "mapdata/recordfile.h"
#include "ui/grid.h"
#include "ui/listbox.h"
#include "ui/picturebox.h"
#include "ui/timer.h"
#include "ui/window.h"

#include <QColor>
#include <QString>

#include <array>
#include <functional>

namespace flights {

// Map pixels of an airport, as the locator centres on it.
struct AirportPosition {
    formats::MapPixels16 x;
    formats::MapPixels16 y;
};
// Rows 0..80 hold the airports; 81..83 exist and stay 0.
constexpr int kAirportPositionRows = 84;
using AirportPositions = std::array<AirportPosition, kAirportPositionRows>;

constexpr int kRouteNumberSlots = 701;
using RouteNumbers = std::array<qint16, kRouteNumberSlots>;

// The frames that a click on the map is tested against: entry 0 is never loaded, 90 not used.
constexpr int kFirstAirportFrame = 1;
constexpr int kLastAirportFrame = 89;

// Flights of one direction of an airport pair: a block of records, the first 49 shown.
constexpr int kBlockRecords = formats::kFlightBlockRecords;
using formats::kShownFlights;
constexpr int kFlightGridCols = 6;

const QColor kLocatorColour(200, 50, 50);
constexpr formats::OverviewPixels kLocatorRadius(3);

struct Flights {
    ui::Platform& platform;
    const mapdata::DataFolder& folder;
    const mapdata::MapGeometry& geometry; // its airportFrames
    ui::ListBox& airportList;             // List1
    ui::ListBox& routeList;               // List2
    ui::Timer& locator;                   // Timer3
    ui::PictureBox& overview;             // Picture7
    ui::Window& flightWindow;             // Form5
    ui::Grid& flightGrid;                 // Form5's Grid1
    const AirportPositions& airportPositions;
    bool& airportBlink; // the next tick draws the circle, else it removes it
    QString& selectedAirportName;
    RouteNumbers& routeNumbers;
    // The viewport's: centre on a point of the overview in overview pixels, and draw its frame.
    std::function<void(formats::OverviewPixels x, formats::OverviewPixels y)> centreView;
    std::function<void()> drawViewFrame;
};

// Start-up: rows 0..80 from the airport table.
void fillAirportPositions(AirportPositions& positions);

// The menu "空港時刻表".
void showAirportList(Flights& f);
// Click of List1: lists the airport's routes and starts the locator.
void chooseAirport(Flights& f);
// Timer3: keeps the view on the chosen airport and blinks its place on the overview.
void locatorTick(Flights& f);
// Another place chosen for the map: the locator stops and its circle goes from the overview.
void stopLocator(Flights& f);

// An airport's name without the blanks that pad it to its field.
QString nameAsWritten(const QString& name);
// The route list's title: where its routes leave from.
QString routeListTitle(const QString& airportName);

// "<-->" and the destination's short name, padded with ideographic spaces to eight characters.
QString routeLabel(const QString& shortName);
// Adds the routes of an airport index to List2; any index outside 0..80 adds nothing.
void fillRouteList(Flights& f, qint16 airportIndex);
// The airport part of a click on the map, in map pixels.
void hitTestAirports(Flights& f, formats::MapPixels16 clickX, formats::MapPixels16 clickY);

// Click of List2: opens Form5 with the chosen route.
void chooseRoute(Flights& f);
// m is the route number plus one.
void showFlightTimetable(Flights& f, qint32 m);
// Form5's menu "閉じる".
void closeFlightTimetable(Flights& f);

} // namespace flights
