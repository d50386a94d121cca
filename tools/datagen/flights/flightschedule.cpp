// Plans the flights of every airport pair: how many, when, how long and under which name.
#include "tools/datagen/flights/flightschedule.h"

#include "tools/datagen/common/failure.h"
#include "tools/datagen/common/tsvtable.h"

#include "mapdata/airporttable.h"

#include <QHash>
#include <QStringList>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <random>

namespace datagen {

namespace {
// Mean Earth radius, used by the haversine formula in greatCircleKm.
constexpr double kEarthRadiusKm = 6371.0;
// Airways are longer than the great circle.
constexpr double kAirwayFactor = 1.08;
// Matches the "1 to 49 flights a day" check on each route row.
constexpr int kMaxDaily = 49;

// Times are minutes after midnight: 07:00, 20:30, 23:00 and 17:00.
constexpr int kFirstDeparture = 7 * 60;
constexpr int kLastDeparture = 20 * 60 + 30;
constexpr int kLatestArrival = 23 * 60;
constexpr int kLatestRotationStart = 17 * 60;
// Up to this many a day, each aircraft flies out from its base and straight back.
constexpr int kRotationDaily = 4;

struct Listing {
    int airport;
    QString destination;
};

// Route number -> the airport that lists it and the destination it names.
std::map<int, Listing> routeListings()
{
    // If two airports list the same route number, the later one in table order wins.
    std::map<int, Listing> listings;
    const auto& table = mapdata::airportTable();
    for (int k = 0; k < mapdata::kAirportCount; ++k)
        for (const mapdata::AirportRoute& r : table[std::size_t(k)].routes)
            listings[r.routeNumber] = {k, QString::fromUtf16(r.destination)};
    return listings;
}

int airportByShortName(const QString& shortName)
{
    const auto& table = mapdata::airportTable();
    for (int k = 0; k < mapdata::kAirportCount; ++k)
        if (QString::fromUtf16(table[std::size_t(k)].shortName) == shortName)
            return k;
    // Reached only when no airport in the program's table carries this short name.
    fail(QStringLiteral("unknown airport ") + shortName);
}

QString shortName(int airport)
{
    return QString::fromUtf16(mapdata::airportTable()[std::size_t(airport)].shortName);
}

int roundTo5(double minutes)
{
    // std::lround rounds halves away from zero: 62 gives 12.4, then 60, and 62.5 gives 12.5, then
    // 65.
    return int(std::lround(minutes / 5.0)) * 5;
}
int ceilTo5(int minutes)
{
    // Rounds up by integer division: 61 gives 65/5*5 = 65, and 60 stays 60.
    return (minutes + 4) / 5 * 5;
}

// Departures of one direction spread over a window, each shifted a little off the even beat.
std::vector<int> spreadDepartures(int count, int first, int last, double phase, std::mt19937& rng)
{
    std::vector<int> times;
    // A single departure gets interval 0, and so jitter 1.
    const double interval = count > 1 ? double(last - first) / (count - 1) : 0;
    const int jitter = std::max(1, int(interval / 5));
    for (int k = 0; k < count; ++k) {
        // The offset is a whole number from -jitter to +jitter. Example: count 3 with first 420
        // and last 600 gives interval 90 and jitter 18, so the middle departure lands around 510 ±
        // 18 before rounding.
        const double offset = int(rng() % unsigned(2 * jitter + 1)) - jitter;
        double t = first + (k + phase) * interval + offset;
        t = std::clamp(t, double(first), double(last));
        int rounded = roundTo5(t);
        // Each time is bumped to 5 minutes after the one before when rounding does not put it
        // later. The list therefore strictly increases, even if a bump carries a time past last.
        if (!times.empty() && rounded <= times.back())
            rounded = times.back() + 5;
        times.push_back(rounded);
    }
    return times;
}

struct Leg {
    int departure;
    int arrival;
    int carrierSlot; // which of the route's carriers flies it
};

// One direction's legs: base -> far (out) and far -> base (back).
void planPair(const FlightRoute& route, int outBlock, int backBlock, int turnaround,
              const AirportHours& base, const AirportHours& far, std::vector<Leg>& out,
              std::vector<Leg>& back)
{
    // The seed depends only on the route number, so each route plans the same times on every run.
    // Example: route 10 seeds 79207. The draws are taken in a fixed order, so adding or moving a
    // draw shifts every later time of that route.
    std::mt19937 rng(unsigned(route.routeNumber) * 7919u + 17u);
    const int n = route.daily;
    const int m = int(route.carriers.size());
    // Routes with up to kRotationDaily flights use rotations. Busier routes schedule each
    // direction on its own.
    if (n <= kRotationDaily) {
        // Aircraft leave the base, turn round at the far end and come back the same day.
        const int cycle = outBlock + turnaround + backBlock;
        // rng() % 9 gives 0 to 8 steps, so the first start falls between 07:00 and 07:40.
        int first = kFirstDeparture + 5 * int(rng() % 9u);
        if (n == 1)
            first = 8 * 60 + 5 * int(rng() % 42u);
        // The latest start falls between 17:00 and 18:00.
        int last = kLatestRotationStart + 5 * int(rng() % 13u);
        // The whole cycle must end by 23:00 and 5 minutes before the base closes. The return leg
        // must also leave at least 5 minutes before the far end closes.
        last = std::min({last, kLatestArrival - cycle, base.close - cycle - 5,
                         far.close - outBlock - turnaround - 5});
        // No start before the base opens, and no arrival before the far end opens.
        first = std::max({first, base.open, far.open - outBlock});
        // When the limits leave no window, first equals last, and the bump in spreadDepartures
        // steps the times 5 minutes apart.
        first = std::min(first, last);
        const std::vector<int> starts = spreadDepartures(n, first, last, 0, rng);
        for (int k = 0; k < n; ++k) {
            const int arrive = starts[std::size_t(k)] + outBlock;
            // The aircraft leaves again after its turnaround, rounded up to 5 minutes. Out and
            // back use the same slot k % m, so the carrier that flies out also flies back.
            // Example: m = 2 and n = 3 give slots 0, 1, 0.
            const int leave = ceilTo5(arrive + turnaround);
            out.push_back({starts[std::size_t(k)], arrive, k % m});
            back.push_back({leave, leave + backBlock, k % m});
        }
        return;
    }
    // Busy routes: both ends send flights all day, the two directions half a beat apart.
    // Each direction leaves once both ends are open and lands before the far end closes.
    const int outFirst =
        std::max({kFirstDeparture, base.open, far.open - outBlock}) + 5 * int(rng() % 7u);
    // The last departure must land by 23:00 and before the far end closes, and leave by 20:30 and
    // by the base's closing. It is then moved 0 to 30 minutes earlier.
    const int outLast =
        std::min({kLastDeparture, kLatestArrival - outBlock, base.close, far.close - outBlock}) -
        5 * int(rng() % 7u);
    const int backFirst =
        std::max({kFirstDeparture, far.open, base.open - backBlock}) + 5 * int(rng() % 7u);
    const int backLast =
        std::min({kLastDeparture, kLatestArrival - backBlock, far.close, base.close - backBlock}) -
        5 * int(rng() % 7u);
    const std::vector<int> outTimes = spreadDepartures(n, outFirst, outLast, 0, rng);
    // A phase of 0.5 puts the return departures half an interval after the outbound ones. The last
    // one is clamped to backLast.
    const std::vector<int> backTimes = spreadDepartures(n, backFirst, backLast, 0.5, rng);
    for (int k = 0; k < n; ++k) {
        out.push_back({outTimes[std::size_t(k)], outTimes[std::size_t(k)] + outBlock, k % m});
        back.push_back({backTimes[std::size_t(k)], backTimes[std::size_t(k)] + backBlock, k % m});
    }
}
} // namespace

FlightTables loadFlightTables(const Network& net, const QString& dataDir)
{
    if (net.airports.size() != std::size_t(mapdata::kAirportCount))
        fail(QStringLiteral("the network must hold the 81 airports"));
    FlightTables t;
    QHash<QString, int> aircraftIndex, carrierIndex;
    const TsvTable aircraft(dataDir, QStringLiteral("flightaircraft.tsv"));
    for (int i = 0; i < aircraft.size(); ++i) {
        const QString name = aircraft.required(i, QStringLiteral("class"));
        // A repeated class name points the name at the later row, while both rows stay in
        // t.aircraft.
        aircraftIndex.insert(name, int(t.aircraft.size()));
        t.aircraft.push_back({name, aircraft.number(i, QStringLiteral("cruise_kmh")),
                              aircraft.integer(i, QStringLiteral("overhead_min")),
                              aircraft.number(i, QStringLiteral("wind_kmh")),
                              aircraft.integer(i, QStringLiteral("turnaround_min"))});
    }
    const TsvTable carriers(dataDir, QStringLiteral("flightcarriers.tsv"));
    for (int i = 0; i < carriers.size(); ++i) {
        const QString designator = carriers.required(i, QStringLiteral("designator"));
        carrierIndex.insert(designator, int(t.carriers.size()));
        t.carriers.push_back({designator, carriers.required(i, QStringLiteral("name")),
                              carriers.integer(i, QStringLiteral("first_number"))});
    }

    const std::map<int, Listing> listings = routeListings();
    std::map<int, FlightRoute> byPair;
    const TsvTable routes(dataDir, QStringLiteral("flightroutes.tsv"));
    for (int i = 0; i < routes.size(); ++i) {
        // Every one of the seven columns is required, so any empty cell fails before the other
        // checks run.
        const auto column = [&](const char* name) {
            return routes.required(i, QString::fromLatin1(name));
        };
        // Positions in c: 0 route, 1 from, 2 to, 3 daily, 4 aircraft, 5 carriers, 6 base.
        const QStringList c = {column("route"), column("from"),     column("to"),
                               column("daily"), column("aircraft"), column("carriers"),
                               column("base")};
        const QString where = routes.where(i) + QStringLiteral(" route ") + c[0];
        FlightRoute r{};
        r.routeNumber = routes.integer(i, QStringLiteral("route"));
        r.from = airportByShortName(c[1]);
        r.to = airportByShortName(c[2]);
        r.daily = routes.integer(i, QStringLiteral("daily"));
        if (r.routeNumber % 2 != 0)
            fail(where + QStringLiteral(": pairs are keyed by their even number"));
        // For row 10, a listing of 10 must be at `from` and name `to`, and a listing of 11 must be
        // at `to` and name `from`. Either listing may be absent, but not both. The destinations
        // are compared with the short names as written in this file.
        const auto even = listings.find(r.routeNumber);
        const auto odd = listings.find(r.routeNumber + 1);
        if (even == listings.end() && odd == listings.end())
            fail(where + QStringLiteral(": no airport lists this pair"));
        if (even != listings.end() &&
            (even->second.airport != r.from || even->second.destination != c[2]))
            fail(where + QStringLiteral(": the route table lists it from %1 to %2")
                             .arg(shortName(even->second.airport), even->second.destination));
        if (odd != listings.end() &&
            (odd->second.airport != r.to || odd->second.destination != c[1]))
            fail(where + QStringLiteral(": the route table lists %1 from %2 to %3")
                             .arg(r.routeNumber + 1)
                             .arg(shortName(odd->second.airport), odd->second.destination));
        if (r.daily < 1 || r.daily > kMaxDaily)
            fail(where + QStringLiteral(": 1 to 49 flights a day"));
        if (!aircraftIndex.contains(c[4]))
            fail(where + QStringLiteral(": unknown aircraft class ") + c[4]);
        r.aircraft = aircraftIndex.value(c[4]);
        // Example: "A,B" gives slot 0 to carrier A and slot 1 to carrier B. Empty pieces between
        // commas are skipped.
        for (const QString& d : c[5].split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (!carrierIndex.contains(d))
                fail(where + QStringLiteral(": unknown carrier ") + d);
            r.carriers.push_back(carrierIndex.value(d));
        }
        if (r.carriers.empty())
            fail(where + QStringLiteral(": no carrier"));
        if (c[6] != c[1] && c[6] != c[2])
            fail(where + QStringLiteral(": the base must be one of the two airports"));
        // The base column is compared with the from and to texts, then turned into the matching
        // airport index.
        r.base = c[6] == c[1] ? r.from : r.to;
        // emplace leaves the first entry in place when the even number repeats, and the repeat
        // fails.
        if (!byPair.emplace(r.routeNumber, r).second)
            fail(where + QStringLiteral(": listed twice"));
    }
    // Each listed number, even or odd, must have its pair row. number - number % 2 maps 11 and 10
    // both to 10.
    for (const auto& [number, listing] : listings)
        if (!byPair.contains(number - number % 2))
            fail(QStringLiteral("flightroutes.tsv lacks the pair of route %1").arg(number));
    // A std::map iterates in ascending keys, so the routes come out in route-number order.
    for (auto& [number, route] : byPair)
        t.routes.push_back(std::move(route));
    t.hours = loadAirportHours(dataDir);
    return t;
}

std::vector<AirportHours> loadAirportHours(const QString& dataDir)
{
    const TsvTable table(dataDir, QStringLiteral("airporthours.tsv"));
    auto minutes = [&](int row, const char* column) {
        // Returns minutes after midnight: "06:30" gives 390.
        const QString text = table.required(row, QLatin1String(column));
        const QTime t = QTime::fromString(text, QStringLiteral("HH:mm"));
        if (!t.isValid())
            fail(table.where(row) + QStringLiteral(": %1 is not hh:mm").arg(text));
        return t.hour() * 60 + t.minute();
    };
    // Every airport starts with the default 0 to 1440 and is then filled from the rows.
    std::vector<AirportHours> hours(std::size_t(mapdata::kAirportCount));
    std::vector<bool> listed(hours.size(), false);
    bool fallback = false;
    for (int r = 0; r < table.size(); ++r) {
        const AirportHours h{minutes(r, "open"), minutes(r, "close")};
        // Closing must come after opening on the same day; QTime has no 24:00, so the latest close
        // is 23:59.
        if (h.close <= h.open)
            fail(table.where(r) + QStringLiteral(": the airport closes before it opens"));
        const QString airport = table.required(r, QStringLiteral("airport"));
        // The `*` row fills only airports not yet listed. A named row after it overwrites
        // directly, so named rows win whichever side of `*` they stand on.
        if (airport == QLatin1String("*")) {
            fallback = true;
            for (std::size_t k = 0; k < hours.size(); ++k)
                if (!listed[k])
                    hours[k] = h;
            continue;
        }
        const int k = airportByShortName(airport);
        hours[std::size_t(k)] = h;
        listed[std::size_t(k)] = true;
    }
    if (!fallback)
        fail(QStringLiteral("airporthours.tsv has no row * for the other airports"));
    return hours;
}

double greatCircleKm(const AirportSite& a, const AirportSite& b)
{
    const double rad = std::numbers::pi / 180.0;
    const double p1 = a.lat * rad, p2 = b.lat * rad;
    const double dp = p2 - p1, dl = (b.lon - a.lon) * rad;
    const double h = std::sin(dp / 2) * std::sin(dp / 2) +
                     std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    // min(1, …) keeps rounding from pushing the asin argument above 1 for nearly opposite points.
    return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(h)));
}

double bearingDegrees(const AirportSite& from, const AirportSite& to)
{
    const double rad = std::numbers::pi / 180.0;
    const double p1 = from.lat * rad, p2 = to.lat * rad, dl = (to.lon - from.lon) * rad;
    const double y = std::sin(dl) * std::cos(p2);
    const double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
    // atan2 gives -180 to 180 degrees, and +360 with fmod turns that into 0 to 360. Due east is
    // 90.
    return std::fmod(std::atan2(y, x) / rad + 360.0, 360.0);
}

int blockMinutes(const AircraftClass& aircraft, const AirportSite& from, const AirportSite& to)
{
    // The westerlies push eastbound flights along and hold westbound ones back.
    const double tailwind =
        aircraft.windKmh * std::sin(bearingDegrees(from, to) * std::numbers::pi / 180.0);
    const double airborne =
        kAirwayFactor * greatCircleKm(from, to) / (aircraft.cruiseKmh + tailwind) * 60.0;
    // Example: cruise 800, wind 100, 500 km due east. Airborne time is 1.08 × 500 / 900 × 60 = 36
    // minutes. With 30 minutes of overhead that makes 66, which rounds to 65. The result is never
    // below 15.
    return std::max(roundTo5(aircraft.overheadMinutes + airborne), 15);
}

std::vector<PairSchedule> planFlights(const Network& net, const FlightTables& tables)
{
    // Numbers run on per carrier across routes in route-number order, so the names depend on the
    // table order.
    std::vector<int> nextNumber;
    for (const Carrier& c : tables.carriers)
        nextNumber.push_back(c.firstNumber);

    std::vector<PairSchedule> schedules;
    for (const FlightRoute& route : tables.routes) {
        const int far = route.base == route.from ? route.to : route.from;
        const AirportSite& baseSite = net.airports[std::size_t(route.base)];
        const AirportSite& farSite = net.airports[std::size_t(far)];
        const AircraftClass& aircraft = tables.aircraft[std::size_t(route.aircraft)];
        std::vector<Leg> out, back;
        // The outbound block is base to far and the return block is far to base; the two differ
        // with the wind.
        planPair(route, blockMinutes(aircraft, baseSite, farSite),
                 blockMinutes(aircraft, farSite, baseSite), aircraft.turnaroundMinutes,
                 tables.hours[std::size_t(route.base)], tables.hours[std::size_t(far)], out, back);

        // Each carrier takes a run of numbers on the route: odd ones away from the base.
        std::vector<int> first(route.carriers.size()), used(route.carriers.size() * 2);
        for (std::size_t s = 0; s < route.carriers.size(); ++s) {
            const int c = route.carriers[s];
            first[s] = nextNumber[std::size_t(c)];
            const int legs = int(std::count_if(
                out.begin(), out.end(), [&](const Leg& l) { return l.carrierSlot == int(s); }));
            // The next route starts at the next number ending in 1.
            nextNumber[std::size_t(c)] = (first[s] + 2 * legs + 9) / 10 * 10 + 1;
        }
        const auto name = [&](const Leg& leg, int direction) {
            const std::size_t s = std::size_t(leg.carrierSlot);
            // used counts the numbers each slot has taken in each direction. Outbound legs get
            // first, first + 2, … and return legs get first + 1, first + 3, ….
            const int number = first[s] + direction + 2 * used[s * 2 + std::size_t(direction)]++;
            return tables.carriers[std::size_t(route.carriers[s])].designator + QLatin1Char(' ') +
                   QString::number(number);
        };
        std::vector<Flight> outFlights, backFlights;
        for (const Leg& l : out)
            outFlights.push_back({name(l, 0), l.departure, l.arrival});
        for (const Leg& l : back)
            backFlights.push_back({name(l, 1), l.departure, l.arrival});
        const auto byDeparture = [](const Flight& a, const Flight& b) {
            return a.departure < b.departure;
        };
        // The names go with their flights when sorting, and the stable sort keeps equal departures
        // in numbering order.
        std::stable_sort(backFlights.begin(), backFlights.end(), byDeparture);

        PairSchedule p{route.routeNumber, {}, {}};
        // forward always runs from `from` to `to`. When the base is `to`, the outbound legs belong
        // in backward.
        if (route.base == route.from) {
            p.forward = std::move(outFlights);
            p.backward = std::move(backFlights);
        } else {
            p.forward = std::move(backFlights);
            p.backward = std::move(outFlights);
        }
        schedules.push_back(std::move(p));
    }
    return schedules;
}

} // namespace datagen
