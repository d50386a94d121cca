// Writes portjikk.dat: the flights of every airport pair, both directions.
#include "tools/datagen/common/generators.h"
#include "tools/datagen/flights/flightschedule.h"

#include "mapdata/mapgeometry.h"
#include "timetable/clocktext.h"

#include <stdexcept>

namespace datagen {

namespace {
// Route numbers 2q and 2q + 1 share records 200q + 100 to 200q + 299; q = 279 is the last pair.
using formats::kFlightRecords;
using formats::kShownFlights;
constexpr int kBlockRecords = formats::kFlightBlockRecords;

qint64 firstRecordOfPair(int evenRouteNumber)
{
    return qint64(evenRouteNumber) * 100 + 100;
}

void writeBlock(mapdata::RecordBuffer& file, qint64 first, const std::vector<Flight>& flights)
{
    if (flights.size() > std::size_t(kShownFlights))
        throw std::runtime_error("more flights in one direction than the window shows");
    for (std::size_t j = 0; j < flights.size(); ++j) {
        // The window shows bytes 16-17 as the departure and bytes 14-15 as the arrival, the
        // other way round from a station's row: TimeRow's field names say where, not what.
        mapdata::TimeRow row;
        row.name = flights[j].name;
        row.arrival = formats::MinuteOfDay(flights[j].departure);
        row.departure = formats::MinuteOfDay(flights[j].arrival);
        row.write(file, first + qint64(j));
    }
}
} // namespace

void generateFlights(const Network& net, const QString& dataDir, const QString& outDir)
{
    const FlightTables tables = loadFlightTables(net, dataDir);
    mapdata::RecordBuffer file(mapdata::TimeRow::kLength, kFlightRecords);
    // Every record a blank row, so that unused records read as no flight.
    for (qint64 r = 1; r <= kFlightRecords; ++r)
        mapdata::TimeRow{}.write(file, r);
    for (const PairSchedule& p : planFlights(net, tables)) {
        const qint64 first = firstRecordOfPair(p.routeNumber);
        writeBlock(file, first, p.forward);
        writeBlock(file, first + kBlockRecords, p.backward);
    }
    const QString path = outDir + QStringLiteral("/") + mapdata::kFlightTimetableFile;
    saveRecords(file, path);
}

} // namespace datagen
