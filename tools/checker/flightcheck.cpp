// Checks portjikk.dat: every pair in use filled both ways, sound times, names that encode.
#include "tools/checker/flightcheck.h"

#include "tools/datagen/flights/flightschedule.h"

#include "mapdata/airporttable.h"
#include "mapdata/fixedtext.h"
#include "mapdata/mapgeometry.h"
#include "mapdata/recordfile.h"
#include "timetable/clocktext.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <cmath>
#include <exception>
#include <map>

namespace datacheck {

using datagen::AirportHours;
using datagen::AirportSite;
using datagen::Network;
using formats::kFlightBlockRecords;
using formats::kFlightRecords;
using formats::kShownFlights;
using mapdata::TimeRow;

namespace {
// Pair q's records start at 200 × q + 100, two blocks of kFlightBlockRecords each.
constexpr int kPairs = 280;
constexpr int kEarliestDeparture = 6 * 60;
// Departure bounds in minutes since midnight, inclusive.
constexpr int kLatestDeparture = 22 * 60;
// Below the slowest jet and above the fastest commuter, with room for taxiing and holding.
constexpr double kFastestKmh = 950;
// For example, 500 km gives at least int(10 + 31.6) = 41 minutes and at most ceil(45 + 150) = 195.
constexpr double kSlowestKmh = 200;
constexpr int kLeastOverhead = 10;
constexpr int kMostOverhead = 45;
// Pairs this far apart east to west must show the westerlies.
constexpr double kEastWestDegrees = 3.0;

// The decoded name and the raw 14 bytes are both kept, so the name's round trip can be checked.
struct Row {
    QString name;
    QByteArray rawName;
    int departure; // bytes 16-17
    int arrival;   // bytes 14-15
    // A row is blank when its name is all spaces and both times are zero.
    bool blank() const { return name.trimmed().isEmpty() && departure == 0 && arrival == 0; }
};

Row rowAt(const QByteArray& bytes, qint64 record)
{
    // Record numbers start at 1.
    const qint64 at = (record - 1) * TimeRow::kLength;
    // A record beyond the end of the file reads as blank, so a short file shows up as missing
    // flights rather than a read past the data.
    if (at + TimeRow::kLength > bytes.size())
        return {QString(14, QLatin1Char(' ')), QByteArray(14, ' '), 0, 0};
    const char* p = bytes.constData() + at;
    return {mapdata::decodeFixedText(p, 14), QByteArray(p, 14), mapdata::int16At(p + 16),
            mapdata::int16At(p + 14)};
}

struct Pair {
    int from = -1; // lists the pair with its even number
    int to = -1;
};

// Keyed by route number / 2. For an even route number the listing airport is the origin; for an
// odd one, its destination is. For example, route 7 at airport k gives pair 3, with k as the
// destination.
std::map<int, Pair> pairsInUse()
{
    std::map<int, Pair> pairs;
    const auto& table = mapdata::airportTable();
    const auto byShortName = [&](const char16_t* name) {
        for (int k = 0; k < mapdata::kAirportCount; ++k)
            if (QString::fromUtf16(table[std::size_t(k)].shortName) == QString::fromUtf16(name))
                return k;
        // -1 when no airport has that short name.
        return -1;
    };
    for (int k = 0; k < mapdata::kAirportCount; ++k)
        for (const mapdata::AirportRoute& r : table[std::size_t(k)].routes) {
            Pair& p = pairs[r.routeNumber / 2];
            const int other = byShortName(r.destination);
            p.from = r.routeNumber % 2 == 0 ? k : other;
            p.to = r.routeNumber % 2 == 0 ? other : k;
        }
    return pairs;
}

// Decoding pads to 14 characters, not bytes: only the text before the padding encodes back.
QString withoutPadding(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

QString shortName(int airport)
{
    return QString::fromUtf16(mapdata::airportTable()[std::size_t(airport)].shortName);
}
} // namespace

QStringList checkFlights(const QString& appDir, const QString& dataDir)
{
    QStringList v;
    const QString fileName = mapdata::kFlightTimetableFile;
    QFile f(QDir(appDir).filePath(fileName));
    if (!f.open(QIODevice::ReadOnly))
        return {fileName + QStringLiteral(": cannot read it in ") + appDir};
    const QByteArray bytes = f.readAll();
    // A wrong size is reported, but checking goes on; records past the end read as blank.
    if (bytes.size() != kFlightRecords * TimeRow::kLength)
        v << QStringLiteral("%1: %2 bytes, %3 records of 18 bytes expected")
                 .arg(fileName)
                 .arg(bytes.size())
                 .arg(kFlightRecords);

    Network net;
    try {
        // Both data sets are needed for distances and opening hours; if either fails to load, the
        // messages gathered so far are returned.
        net = datagen::loadNetwork(dataDir);
    } catch (const std::exception& e) {
        v << QStringLiteral("%1: no airport places to check against: %2")
                 .arg(fileName, QString::fromStdString(e.what()));
        return v;
    }

    std::vector<AirportHours> hours;
    try {
        hours = datagen::loadAirportHours(dataDir);
    } catch (const std::exception& e) {
        v << QStringLiteral("%1: no airport hours to check against: %2")
                 .arg(fileName, QString::fromStdString(e.what()));
        return v;
    }

    // Records below the first pair's block are never read, so any flight there is reported.
    for (qint64 r = 1; r < kFlightBlockRecords; ++r)
        if (!rowAt(bytes, r).blank())
            v << QStringLiteral("%1 record %2: records 1 to 99 are never read but hold a flight")
                     .arg(fileName)
                     .arg(r);

    const std::map<int, Pair> pairs = pairsInUse();
    QSet<QString> names;
    for (int q = 0; q < kPairs; ++q) {
        const qint64 first = 200LL * q + 100;
        const auto used = pairs.find(q);
        // An unused pair must be blank in both blocks; it is reported once, at its first filled
        // record.
        if (used == pairs.end()) {
            for (qint64 r = first; r < first + 2 * kFlightBlockRecords; ++r)
                if (!rowAt(bytes, r).blank()) {
                    v << QStringLiteral("%1 record %2: routes %3 and %4 are not used but hold "
                                        "flights")
                             .arg(fileName)
                             .arg(r)
                             .arg(2 * q)
                             .arg(2 * q + 1);
                    break;
                }
            continue;
        }
        double meanMinutes[2] = {0, 0};
        int counts[2] = {0, 0};
        // Block 0 flies from the even-numbered origin, and block 1, kFlightBlockRecords further
        // on, flies back.
        for (int b = 0; b < 2; ++b) {
            const int from = b == 0 ? used->second.from : used->second.to;
            const int to = b == 0 ? used->second.to : used->second.from;
            const qint64 start = first + b * kFlightBlockRecords;
            const QString where = QStringLiteral("%1 routes %2/%3, %4 to %5")
                                      .arg(fileName)
                                      .arg(2 * q)
                                      .arg(2 * q + 1)
                                      .arg(shortName(from), shortName(to));
            const double km = datagen::greatCircleKm(net.airports[std::size_t(from)],
                                                     net.airports[std::size_t(to)]);
            const int shortest = int(kLeastOverhead + km * 60 / kFastestKmh);
            const int longest = int(std::ceil(kMostOverhead + km * 60 / kSlowestKmh));
            int count = 0;
            int lastDeparture = 0;
            // Marks that a blank record was seen. Resetting after the report gives one message per
            // gap.
            bool ended = false;
            for (qint64 r = start; r < start + kFlightBlockRecords; ++r) {
                const Row row = rowAt(bytes, r);
                if (row.blank()) {
                    ended = true;
                    continue;
                }
                const QString at = QStringLiteral("%1, record %2").arg(where).arg(r);
                if (ended) {
                    v << at + QStringLiteral(": a flight after an empty record");
                    ended = false;
                }
                ++count;
                QByteArray encoded;
                // The name must survive a round trip: decoding left no replacement character, and
                // the text without padding encodes back to the same 14 bytes.
                if (row.name.contains(QChar::ReplacementCharacter) ||
                    !mapdata::encodeFixedText(withoutPadding(row.name), 14, encoded) ||
                    encoded != row.rawName)
                    v << at + QStringLiteral(": the name does not encode in Shift-JIS");
                else if (row.name.trimmed().isEmpty())
                    v << at + QStringLiteral(": a flight without a name");
                else if (names.contains(row.name))
                    v << at + QStringLiteral(": %1 flies twice").arg(row.name.trimmed());
                names.insert(row.name);
                // A departure outside the window skips the row's remaining checks, and its minutes
                // stay out of the mean.
                if (row.departure < kEarliestDeparture || row.departure > kLatestDeparture) {
                    v << at + QStringLiteral(": departs at %1 (bytes 16-17), outside 06:00-22:00")
                                  .arg(timetable::minuteText(row.departure));
                    continue;
                }
                // The arrival must lie between 0 and two days' minutes, both ends excluded.
                if (row.arrival <= 0 || row.arrival >= 2 * 1440) {
                    v << at + QStringLiteral(": arrival %1 (bytes 14-15) is no time of day")
                                  .arg(row.arrival);
                    continue;
                }
                // Departures must not decrease within a block. Only rows that passed the time
                // checks move lastDeparture.
                if (row.departure < lastDeparture)
                    v << at + QStringLiteral(": departs before the flight above it");
                lastDeparture = row.departure;
                int minutes = row.arrival - row.departure;
                // For example, a departure at 21:30 (1290) and an arrival at 00:40 (40) give -1250
                // + 1440 = 190 minutes.
                if (minutes <= 0)
                    minutes += 1440; // past midnight
                if (minutes < shortest || minutes > longest)
                    v << at + QStringLiteral(": %1 to %2 takes %3 minutes for %4 km, %5 to %6 "
                                             "expected")
                                  .arg(timetable::minuteText(row.departure),
                                       timetable::minuteText(row.arrival))
                                  .arg(minutes)
                                  .arg(std::lround(km))
                                  .arg(shortest)
                                  .arg(longest);
                meanMinutes[b] += minutes;
                const AirportHours& leaves = hours[std::size_t(from)];
                const AirportHours& lands = hours[std::size_t(to)];
                // The landing is taken as departure plus flight time, so a landing after midnight
                // is above 1440 when compared with the closing time.
                const int landing = row.departure + minutes;
                if (row.departure < leaves.open || row.departure > leaves.close ||
                    landing < lands.open || landing > lands.close)
                    v << at + QStringLiteral(": %1 to %2 is outside the hours of %3 (%4-%5) or "
                                             "%6 (%7-%8)")
                                  .arg(timetable::minuteText(row.departure),
                                       timetable::minuteText(row.arrival), shortName(from),
                                       timetable::minuteText(leaves.open),
                                       timetable::minuteText(leaves.close), shortName(to),
                                       timetable::minuteText(lands.open),
                                       timetable::minuteText(lands.close));
            }
            counts[b] = count;
            if (count == 0)
                v << where + QStringLiteral(": no flights");
            else if (count > kShownFlights)
                v << where + QStringLiteral(": %1 flights, the window shows 49").arg(count);
            else
                meanMinutes[b] /= count;
        }
        const AirportSite& a = net.airports[std::size_t(used->second.from)];
        const AirportSite& b = net.airports[std::size_t(used->second.to)];
        // Both blocks need flights, and the airports must lie at least kEastWestDegrees apart in
        // longitude.
        if (counts[0] > 0 && counts[1] > 0 && std::abs(a.lon - b.lon) >= kEastWestDegrees) {
            // When a lies east of b (larger longitude), block 0 is the westbound one. For example,
            // 141 against 130 gives west = 0.
            const int west = a.lon > b.lon ? 0 : 1; // block 0 flies from a
            if (meanMinutes[west] < meanMinutes[1 - west])
                v << QStringLiteral("%1 routes %2/%3: the westbound flights are faster than the "
                                    "eastbound ones (%4 against %5 minutes)")
                         .arg(fileName)
                         .arg(2 * q)
                         .arg(2 * q + 1)
                         .arg(meanMinutes[west], 0, 'f', 1)
                         .arg(meanMinutes[1 - west], 0, 'f', 1);
        }
    }
    return v;
}

} // namespace datacheck
