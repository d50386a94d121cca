// The flights in the air on the map: every flight of the day read once, each drawn as a small
// plane between its airports where its elapsed time puts it, and what the pointer tells of it.
//
// Planes fly between the airports' places on the map as the airport table gives them, so a
// flight to or from an airport drawn in an inset (北海道, 南西諸島) flies to or from the inset's
// airport: its track crosses the map's edge of that inset, where the airport is shown.
#pragma once

#include "flights/flights.h"

#include <QColor>
#include <QPointF>

#include <optional>
#include <vector>

namespace flights {

struct Flight {
    int from = 0;        // airport index, 0..80
    int to = 0;          // airport index
    int routeNumber = 0; // of the route from `from` in the airport table
    int row = 0;         // the flight's row in the flight window's grid (1..49)
    QString name;        // 瑞穂 101, as the window writes it
    int departure = 0;   // minutes after midnight
    int arrival = 0;
};

// Every flight of the day from portjikk.dat, each once (from its origin).
std::vector<Flight> loadFlights(const mapdata::DataFolder& folder);

// Where a flight is at a minute of the day, in map pixels: on the straight line between its
// airports at the share of its time in the air; none before it leaves, from the minute it lands,
// and for a flight of no time. A flight past midnight is in the air on both sides of it.
std::optional<QPointF> planePlace(const Flight& flight, int minuteOfDay);

// The carrier of a flight (瑞穂, 扶桑, 朱雀, 北辰) and its colour on the map.
QString carrierOf(const Flight& flight);
QColor carrierColour(const QString& carrier);

// A plane drawn this minute, for the pointer.
struct PlaneSpot {
    std::size_t flight; // index into the day's flights
    QPointF place;      // map pixels
};
// Draws the planes in the air at the minute on the map and lists where they are.
void drawPlanes(ui::PictureBox& map, const std::vector<Flight>& flights, int minuteOfDay,
                std::vector<PlaneSpot>& spots);
// The plane nearest the point within reach (map pixels), the later one drawn on a tie.
std::optional<std::size_t> planeAt(const std::vector<PlaneSpot>& spots, double x, double y,
                                   double reach = 6);

// What the pointer tells of a flight, and of an airport with its next departures.
QString flightHoverText(const Flight& flight);
QString airportHoverText(const std::vector<Flight>& flights, int airportIndex, int minuteOfDay);

// Opens the flight window of the flight's airport pair from its origin, its row marked.
void openFlight(Flights& f, const Flight& flight);
const QColor kChosenFlightColour(255, 236, 150);

} // namespace flights
