// The feed's inputs: the real-places table and the day's trains, calendars and flights as the
// data files hold them, checked on the way in.
#pragma once

#include "mapdata/recordfile.h"

#include <QDate>
#include <QString>

#include <map>
#include <utility>
#include <vector>

namespace gtfs {

// ---- The real-places table ----

struct StationPlace {
    int number;
    QString name, line;
    double km, lat, lon;
};
struct ShapePoint {
    double km, lat, lon;
};
struct LineInfo {
    QString name, colour;
};
struct Operator {
    QString line, from, to, id, name, url;
};
struct Places {
    QDate first, last;
    std::map<QString, LineInfo> lines;
    std::vector<Operator> operators;
    std::map<int, StationPlace> stations;
    std::map<int, std::pair<double, double>> airports; // lat, lon
    std::map<QString, std::vector<ShapePoint>> shapes;
    std::map<QString, QString> carriers; // designator to name

    const StationPlace* station(const QString& line, const QString& name) const
    {
        for (const auto& [n, s] : stations)
            if (s.line == line && s.name == name)
                return &s;
        return nullptr;
    }
    // Stops are places: a station that several lines serve is one stop.
    int stopNumber(const QString& name) const
    {
        for (const auto& [n, s] : stations)
            if (s.name == name)
                return n;
        return 0;
    }
};

// Throws ExportError naming the table and the line at fault.
Places readPlaces(const mapdata::DataFolder& folder);

// ---- The day ----

struct Call {
    const StationPlace* station;
    int arrival; // minutes after the service day's midnight
    int departure;
};

struct Train {
    int position; // in the train index
    qint16 number;
    QString name; // trimmed
    QString rawName;
    qint16 pictureCode;
    qint16 pattern;
    QString line;
    bool down;
    std::vector<Call> calls;
    bool branch() const { return line == u"yamagata" || line == u"akita"; }
};

// Times in running order: a time below the one before lies past midnight.
void unwrapTimes(std::vector<Call>& calls);

// Every train of the index with its calls from the station timetables, which must agree with the
// train's own rows.
std::vector<Train> readTrains(const mapdata::DataFolder& folder, const Places& places);

// The listed days of every calendar pattern, pattern 1 first.
std::vector<std::vector<int>> readPatterns(const mapdata::DataFolder& folder);

struct Flight {
    QString name;
    QString designator;
    int from, to; // airport indexes
    int routeNumber;
    int departure, arrival;
};

// Every flight the flight window shows, each airport pair read once.
std::vector<Flight> readFlights(const mapdata::DataFolder& folder, const Places& places);

} // namespace gtfs
