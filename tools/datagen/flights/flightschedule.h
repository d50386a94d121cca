// The flights of every airport pair, planned from the route, carrier and aircraft tables.
#pragma once

#include "tools/datagen/common/network.h"

#include <QString>

#include <vector>

namespace datagen {

struct AircraftClass {
    QString name;
    double cruiseKmh;
    int overheadMinutes; // taxi, climb and descent
    double windKmh;      // the westerly along the airway, at this class's cruising height
    int turnaroundMinutes;
};

struct Carrier {
    QString designator; // stands before the flight number in the flight's name
    QString name;
    int firstNumber;
};

// One airport pair: route numbers 2q at `from` and 2q + 1 at `to`.
struct FlightRoute {
    int routeNumber; // the even one
    int from;        // airport indexes
    int to;
    int daily; // flights per day in each direction
    int aircraft;
    std::vector<int> carriers;
    int base; // where the aircraft stay overnight: `from` or `to`
};

// When an airport is open: no flight leaves or lands outside these minutes of the day.
struct AirportHours {
    int open = 0;
    int close = 24 * 60;
};

struct FlightTables {
    std::vector<AircraftClass> aircraft;
    std::vector<Carrier> carriers;
    std::vector<FlightRoute> routes; // in route-number order
    std::vector<AirportHours> hours; // by airport index
};

// airporthours.tsv, by airport index; the row `*` gives the hours of every airport not listed.
// Throws std::runtime_error.
std::vector<AirportHours> loadAirportHours(const QString& dataDir);

// Reads flightroutes.tsv, flightcarriers.tsv and flightaircraft.tsv and checks them against the
// program's route table: every pair in use once, the names as the table spells them.
// Throws std::runtime_error.
FlightTables loadFlightTables(const Network& net, const QString& dataDir);

// Great-circle distance and initial bearing (degrees clockwise from north).
double greatCircleKm(const AirportSite& a, const AirportSite& b);
double bearingDegrees(const AirportSite& from, const AirportSite& to);

// Gate to gate, rounded to 5 minutes as timetables print it.
int blockMinutes(const AircraftClass& aircraft, const AirportSite& from, const AirportSite& to);

struct Flight {
    QString name;
    int departure; // minutes after midnight; an arrival past midnight counts on past 1440
    int arrival;
};

struct PairSchedule {
    int routeNumber;
    std::vector<Flight> forward;  // `from` to `to`, in departure order
    std::vector<Flight> backward; // `to` to `from`
};

// Every pair of the tables, numbered per carrier in table order.
std::vector<PairSchedule> planFlights(const Network& net, const FlightTables& tables);

} // namespace datagen
