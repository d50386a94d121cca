/*
 * Turns the planned train trips, the flights and the calendar patterns into the feed's CSV files.
 * writeTables drives one Tables object. Each train trip and each flight adds its agency, route,
 * stops and shape the first time their id is seen, and always adds its own trip and stop-time
 * rows. The services those trips named are then written as calendar and calendar-date rows, and
 * finish assembles the files and the counts. That order is required: addServices reads the
 * patterns the trips collected, and finish reads every table.
 */
#include "gtfs/feedtables.h"

#include "gtfs/serviceplan.h"
#include "gtfs/shapes.h"

#include "mapdata/airporttable.h"

#include <QStringList>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace gtfs {

// Hours are not wrapped and the seconds are always zero: 75 gives 01:15:00. The width of 2 is only
// a minimum, so 6000 gives 100:00:00.
QString gtfsTime(int minutes)
{
    if (minutes < 0)
        throw std::out_of_range("a GTFS time is never negative");
    return QStringLiteral("%1:%2:00")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

namespace {

const QString kTimezone = QStringLiteral("Asia/Tokyo");
// The carriers are our own invention: their address says so.
const QString kInventedUrl = QStringLiteral("https://example.org/");
constexpr int kRailRouteType = 2;   // rail
constexpr int kAirRouteType = 1100; // air service, of the extended route types

// Builds one CSV table in memory as UTF-8 with CRLF line ends. The constructor writes the header
// as the first row, which is why rows() subtracts one.
class Csv {
  public:
    explicit Csv(const QStringList& header) { row(header); }
    void row(const QStringList& cells)
    {
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i)
                text_ += ',';
            QString c = cells[i];
            // A cell holding a comma, a quote or a newline is wrapped in quotes with its own
            // quotes doubled, so a"b becomes "a""b". Other cells are written as they are.
            if (c.contains(u',') || c.contains(u'"') || c.contains(u'\n')) {
                c.replace(u'"', QStringLiteral("\"\""));
                c = u'"' + c + u'"';
            }
            text_ += c.toUtf8();
        }
        text_ += "\r\n";
        ++rows_;
    }
    QByteArray bytes() const { return text_; }
    int rows() const { return rows_ - 1; }

  private:
    QByteArray text_;
    int rows_ = 0;
};

// Eight digits with no separators: year, then month, then day.
QString date(QDate d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

// The airport's list text from the airport table, with surrounding whitespace trimmed.
QString airportName(int airport)
{
    return QString::fromUtf16(mapdata::airportTable()[std::size_t(airport)].listText).trimmed();
}

// The tables as they fill: each agency, route, stop and shape is written where it is first used.
class Tables {
  public:
    explicit Tables(const Places& places) : places_(places) {}

    void addTrainTrip(const TripPlan& trip, FeedCounts& counts)
    {
        const Train& t = *trip.train;
        const Operator& op = operatorOf(places_, trip);
        addAgency(op.id, op.name, op.url);
        const auto [service, number] = splitName(t.name);
        // The route id joins the operator id, the line the trip is routed under and the service
        // part of the train's name. All trains of one service on one line under one operator
        // therefore share a route. lines.at throws std::out_of_range for a route line the places
        // table lacks.
        const QString routeId = QStringLiteral("%1:%2:%3").arg(op.id, trip.routeLine, service);
        if (routeIds_.insert(routeId).second) {
            const LineInfo& line = places_.lines.at(trip.routeLine);
            routes_.row({routeId, op.id, service, line.name, QString::number(kRailRouteType),
                         line.colour, QStringLiteral("FFFFFF")});
        }
        // Records the pattern so that addServices writes its service later.
        services_.insert(t.pattern);

        const TripShape shape = shapeOf(places_, trip);
        // Shape ids come from the stretches travelled, so trips over the same stretches share one
        // shape. Its points are written only for the first such trip, and shapePoints counts only
        // the points actually written.
        if (shapeIds_.insert(shape.id).second) {
            int seq = 0;
            for (const auto& [p, d] : shape.points)
                shapes_.row({shape.id, QString::number(p.lat, 'f', 6),
                             QString::number(p.lon, 'f', 6), QString::number(++seq), kmText(d)});
            counts.shapePoints += seq;
        }

        // The headsign is the last call's station and the short name is the number part of
        // splitName. Down trains get direction 0, all others 1. The trip's calls must not be
        // empty.
        const Call& last = trip.calls.back();
        trips_.row({routeId, serviceIdOf(t.pattern), trip.id, last.station->name, number,
                    t.down ? QStringLiteral("0") : QStringLiteral("1"), shape.id});
        // Stop sequence counts from 1 in call order. Each call's distance is the matching entry of
        // shape.stopDistances, which shapeOf fills with one entry per call.
        for (std::size_t i = 0; i < trip.calls.size(); ++i) {
            const Call& c = trip.calls[i];
            stopTimes_.row({trip.id, gtfsTime(c.arrival), gtfsTime(c.departure),
                            addStation(*c.station), QString::number(i + 1),
                            kmText(shape.stopDistances[i]), QStringLiteral("1")});
        }
        ++counts.trainTrips;
    }

    // A route per airport pair and carrier, a trip per flight.
    void addFlight(const Flight& f, FeedCounts& counts)
    {
        const auto& table = mapdata::airportTable();
        const QString agencyId = QStringLiteral("air-") + f.designator;
        // carriers.at throws std::out_of_range for a designator the places table has no name for.
        addAgency(agencyId, places_.carriers.at(f.designator), kInventedUrl);
        // Ordering the pair by airport index gives both directions of a pair the same short and
        // long route names.
        const int lo = std::min(f.from, f.to), hi = std::max(f.from, f.to);
        const QString routeId = QStringLiteral("%1:%2").arg(agencyId).arg(f.routeNumber);
        if (routeIds_.insert(routeId).second)
            routes_.row(
                {routeId, agencyId,
                 QStringLiteral("%1–%2").arg(QString::fromUtf16(table[std::size_t(lo)].shortName),
                                             QString::fromUtf16(table[std::size_t(hi)].shortName)),
                 QStringLiteral("%1 – %2").arg(airportName(lo), airportName(hi)),
                 QString::number(kAirRouteType), QStringLiteral("B01818"),
                 QStringLiteral("FFFFFF")});
        const QString from = addAirport(f.from), to = addAirport(f.to);
        // F, the route number, and the second space-separated word of the flight name: a name "AB
        // 12" on route 7 gives F7-12.
        const QString tripId =
            QStringLiteral("F%1-%2").arg(f.routeNumber).arg(f.name.section(u' ', 1));
        // Every flight runs on the daily service and has no shape. direction_id is 0 when flying
        // from the lower airport index to the higher one, and 1 the other way.
        trips_.row({routeId, serviceIdOf(0), tripId, airportName(f.to), f.name,
                    f.from == lo ? QStringLiteral("0") : QStringLiteral("1"), QString()});
        // Two stop times, the departure at the origin and the arrival at the destination. Each has
        // equal arrival and departure times and no shape distance.
        stopTimes_.row({tripId, gtfsTime(f.departure), gtfsTime(f.departure), from,
                        QStringLiteral("1"), QString(), QStringLiteral("1")});
        stopTimes_.row({tripId, gtfsTime(f.arrival), gtfsTime(f.arrival), to, QStringLiteral("2"),
                        QString(), QStringLiteral("1")});
        services_.insert(0);
        ++counts.flightTrips;
    }

    // The services the trips named, in pattern order.
    void addServices(const std::vector<std::vector<int>>& patterns)
    {
        // services_ is ordered by number, so daily (pattern 0) is written first, then P1, P2 and
        // so on. A service gets a calendar row only when weekly, but its exception dates are
        // written either way.
        for (int p : services_) {
            const ServiceDays days = patternServiceDays(p, patterns, places_.first, places_.last);
            const QString id = serviceIdOf(p);
            if (days.weekly) {
                QStringList row{id};
                // ServiceDays keeps weekdays Monday first, matching the monday to sunday columns.
                for (bool w : days.weekdays)
                    row << (w ? QStringLiteral("1") : QStringLiteral("0"));
                row << date(days.start) << date(days.end);
                calendar_.row(row);
            }
            for (const QDate& d : days.added)
                calendarDates_.row({id, date(d), QStringLiteral("1")});
            for (const QDate& d : days.removed)
                calendarDates_.row({id, date(d), QStringLiteral("2")});
        }
    }

    void finish(Feed& feed)
    {
        // The season's first and last dates bound the feed, and its version is the two ISO dates
        // joined by a slash.
        feedInfo_.row({QStringLiteral("時刻表 旅鏡 (tabikagami)"),
                       QStringLiteral("https://example.org/tabikagami"), QStringLiteral("ja"),
                       date(places_.first), date(places_.last),
                       places_.first.toString(Qt::ISODate) + QStringLiteral("/") +
                           places_.last.toString(Qt::ISODate)});
        FeedCounts& c = feed.counts;
        c.agencies = agency_.rows();
        c.routes = routes_.rows();
        c.trips = trips_.rows();
        c.stopTimes = stopTimes_.rows();
        // Counts every service, including those written only as calendar dates.
        c.calendars = int(services_.size());
        c.calendarRows = calendar_.rows();
        c.calendarDates = calendarDates_.rows();
        c.stops = stops_.rows();
        c.shapes = int(shapeIds_.size());
        // This list order is the zip order. calendar_dates.txt is added only when some exception
        // row exists, at index 6, between calendar.txt and shapes.txt.
        feed.files = {{QStringLiteral("agency.txt"), agency_.bytes()},
                      {QStringLiteral("stops.txt"), stops_.bytes()},
                      {QStringLiteral("routes.txt"), routes_.bytes()},
                      {QStringLiteral("trips.txt"), trips_.bytes()},
                      {QStringLiteral("stop_times.txt"), stopTimes_.bytes()},
                      {QStringLiteral("calendar.txt"), calendar_.bytes()},
                      {QStringLiteral("shapes.txt"), shapes_.bytes()},
                      {QStringLiteral("feed_info.txt"), feedInfo_.bytes()}};
        if (calendarDates_.rows() > 0)
            feed.files.insert(feed.files.begin() + 6,
                              {QStringLiteral("calendar_dates.txt"), calendarDates_.bytes()});
    }

  private:
    void addAgency(const QString& id, const QString& name, const QString& url)
    {
        // Only the first call for an id writes the agency row, so its name and URL are the ones
        // kept.
        if (agencies_.insert(id).second)
            agency_.row({id, name, url, kTimezone, QStringLiteral("ja")});
    }
    QString addStation(const StationPlace& s)
    {
        // The stop id comes from the station's name through stopNumber, so one name served by
        // several lines yields one stop. That stop carries the coordinates of whichever line's
        // station was added first. Numbers are padded to two digits, so 7 gives S07.
        const QString id =
            QStringLiteral("S%1").arg(places_.stopNumber(s.name), 2, 10, QLatin1Char('0'));
        if (stopIds_.insert(id).second)
            stops_.row({id, s.name, QString::number(s.lat, 'f', 6), QString::number(s.lon, 'f', 6),
                        QStringLiteral("0")});
        return id;
    }
    QString addAirport(int airport)
    {
        // Airport stops share stopIds_ with stations and are kept apart by the A prefix.
        // airports.at throws std::out_of_range for an airport with no position.
        const QString id = QStringLiteral("A%1").arg(airport, 2, 10, QLatin1Char('0'));
        if (stopIds_.insert(id).second) {
            const auto [lat, lon] = places_.airports.at(airport);
            stops_.row({id, airportName(airport), QString::number(lat, 'f', 6),
                        QString::number(lon, 'f', 6), QStringLiteral("0")});
        }
        return id;
    }

    const Places& places_;
    Csv agency_{{"agency_id", "agency_name", "agency_url", "agency_timezone", "agency_lang"}};
    Csv stops_{{"stop_id", "stop_name", "stop_lat", "stop_lon", "location_type"}};
    Csv routes_{{"route_id", "agency_id", "route_short_name", "route_long_name", "route_type",
                 "route_color", "route_text_color"}};
    Csv trips_{{"route_id", "service_id", "trip_id", "trip_headsign", "trip_short_name",
                "direction_id", "shape_id"}};
    Csv stopTimes_{{"trip_id", "arrival_time", "departure_time", "stop_id", "stop_sequence",
                    "shape_dist_traveled", "timepoint"}};
    Csv calendar_{{"service_id", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday",
                   "sunday", "start_date", "end_date"}};
    Csv calendarDates_{{"service_id", "date", "exception_type"}};
    Csv shapes_{
        {"shape_id", "shape_pt_lat", "shape_pt_lon", "shape_pt_sequence", "shape_dist_traveled"}};
    Csv feedInfo_{{"feed_publisher_name", "feed_publisher_url", "feed_lang", "feed_start_date",
                   "feed_end_date", "feed_version"}};
    // Ids already written, so that each agency, route, stop and shape is emitted once. services_
    // collects the patterns that trips used.
    std::set<QString> agencies_, routeIds_, stopIds_, shapeIds_;
    std::set<int> services_;
};

} // namespace

void writeTables(const Places& places, const std::vector<TripPlan>& trips,
                 const std::vector<Flight>& flights, const std::vector<std::vector<int>>& patterns,
                 Feed& feed)
{
    // Trains and then flights fill the tables, after which their services are written and finish
    // packs everything into the feed.
    Tables tables(places);
    for (const TripPlan& trip : trips)
        tables.addTrainTrip(trip, feed.counts);
    for (const Flight& f : flights)
        tables.addFlight(f, feed.counts);
    tables.addServices(patterns);
    tables.finish(feed);
}

} // namespace gtfs
