/*
 * Reads the game's data files and realplaces.tsv into the exporter's places, trains, calendar
 * patterns and flights. readPlaces parses the tab-separated place table, and readTrains and
 * readFlights need the Places it returns. readTrains joins each train index entry with the
 * stop-time record of the same number and checks every stop against the station timetable rows,
 * which StationTimetables gathers once per call. It then turns the times into calls whose minutes
 * only grow. Inconsistent or cut data throws ExportError naming the file and its record or line;
 * only blank rows, free entries and passed or empty stop rows are skipped.
 */
#include "gtfs/feedsources.h"

#include "gtfs/gtfsfeed.h"

#include "formats/records.h"
#include "mapdata/airporttable.h"
#include "mapdata/fieldcheck.h"
#include "mapdata/mapgeometry.h"
#include "timetable/clocktext.h"
#include "timetable/labelsets.h"
#include "timetable/trainstops.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cmath>
#include <optional>

namespace gtfs {

using formats::kCalendarPatterns;
using formats::kDaySlots;
using formats::kFlightBlockRecords;
using formats::kFlightRecords;
using formats::kShownFlights;
using formats::kStationBlockRows;
using formats::kStationCount;
using formats::kTrainIndexEntries;
using mapdata::kCalendarPatternFile;
using mapdata::kFlightTimetableFile;
using mapdata::kStationTimetableFile;
using mapdata::kStopTimesFile;
using mapdata::kTrainIndexFile;

namespace {

// A file must hold at least the records that are read; a shorter one was cut.
void checkLength(const mapdata::DataFolder& folder, const QString& file, qint64 records, int length)
{
    // The size is compared with records times length in 64 bits. For example, 4000 records of 32
    // bytes need 128000 bytes; a longer file passes, since only the first records are read. A
    // missing file goes to folder.fail before its size is asked.
    const QFileInfo info(folder.filePath(file));
    if (!info.exists())
        folder.fail(file);
    if (info.size() < records * length)
        throw ExportError(file, QStringLiteral("holds %1 bytes, fewer than the %2 records of %3")
                                    .arg(info.size())
                                    .arg(records)
                                    .arg(length));
}

// A name of spaces alone counts as an empty row, not a damaged one.
bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}
bool isDamaged(const QString& text)
{
    return !mapdata::isCleanText(text);
}

// The returned key must match a line key of realplaces.tsv, because readTrains looks stations up
// by it. A value outside these five cases gives an empty string.
QString lineOfLabelSet(timetable::LabelSet set)
{
    switch (set) {
    case timetable::LabelSet::TokyoHakata: return QStringLiteral("tokaido_sanyo");
    case timetable::LabelSet::TokyoMorioka: return QStringLiteral("tohoku");
    case timetable::LabelSet::TokyoNiigata: return QStringLiteral("joetsu");
    case timetable::LabelSet::FukushimaYamagata: return QStringLiteral("yamagata");
    case timetable::LabelSet::MoriokaAkita: return QStringLiteral("akita");
    }
    return {};
}

// The station rows of EKIJIKK.DAT by station number and direction, keyed by train name.
class StationTimetables {
  public:
    // One readRange covers every block, and each row is then found by its offset from the first
    // station's down block. Rows with blank names are left out; a damaged name stops the whole
    // read.
    explicit StationTimetables(const mapdata::DataFolder& folder)
    {
        checkLength(folder, kStationTimetableFile, formats::kStationTimetableRecords,
                    mapdata::TimeRow::kLength);
        mapdata::RecordFile file = folder.open(kStationTimetableFile, mapdata::TimeRow::kLength);
        // Every block, from the first station's down block to the end of the file.
        const qint64 first = formats::firstStationRow(1);
        // The count runs from row first through the last record. If first were 101 and the table
        // held 5000 records, records 101 to 5000 would be read: 4900 of them.
        const std::vector<mapdata::Record> records =
            file.readRange(first, int(formats::kStationTimetableRecords - first + 1));
        for (int station = 1; station <= kStationCount; ++station)
            for (const bool up : {false, true})
                for (int i = 0; i < kStationBlockRows; ++i) {
                    // Subtracting first turns a record number into an index into records. So every
                    // station's blocks must lie at or after station 1's down block and inside the
                    // range read.
                    const qint64 r = formats::firstStationRow(station, up) + i;
                    const mapdata::TimeRow row =
                        mapdata::TimeRow::read(records[std::size_t(r - first)]);
                    if (isBlank(row.name))
                        continue;
                    if (isDamaged(row.name))
                        throw ExportError(kStationTimetableFile,
                                          QStringLiteral("record %1 holds a damaged name").arg(r));
                    // QHash::insert replaces an existing key. If one block holds two rows of the
                    // same name, the later row is kept.
                    rows_.insert(key(station, !up, row.name), row);
                }
    }
    // The name must be given as stored, untrimmed, because the key holds it that way; no match
    // gives nullopt.
    std::optional<mapdata::TimeRow> row(int station, bool down, const QString& name) const
    {
        const auto it = rows_.find(key(station, down, name));
        if (it == rows_.end())
            return std::nullopt;
        return *it;
    }

  private:
    static QString key(int station, bool down, const QString& name)
    {
        // Station 12, down, name "ABC" gives "12dABC". The direction letter keeps the station
        // digits apart from the name.
        return QStringLiteral("%1%2%3").arg(station).arg(down ? u'd' : u'u').arg(name);
    }
    QHash<QString, mapdata::TimeRow> rows_;
};

} // namespace

// Each kind of row needs an exact number of cells. A later row with the same station, airport,
// line or carrier key replaces the earlier one, while shape rows append points in file order.
// After the last line the table must hold a period, at least one station, exactly kAirportCount
// distinct airports, and a known line with at least two shape points for every station.
Places readPlaces(const mapdata::DataFolder& folder)
{
    QFile f(folder.filePath(kRealPlacesFile));
    if (!f.open(QIODevice::ReadOnly))
        folder.fail(kRealPlacesFile);
    Places p;
    int lineNo = 0;
    // Errors carry the line being read. The checks after the loop reset lineNo to 0, so their
    // errors point at the file as a whole.
    const auto bad = [&lineNo](const QString& why) {
        return ExportError(kRealPlacesFile, QStringLiteral("line %1: %2").arg(lineNo).arg(why));
    };
    // Text that does not parse is refused, and so is a value that parses but is not finite.
    const auto number = [&bad](const QString& text) {
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            throw bad(QStringLiteral("\"%1\" is not a number").arg(text));
        return v;
    };
    while (!f.atEnd()) {
        ++lineNo;
        QString line = QString::fromUtf8(f.readLine());
        // Stripping every trailing CR and LF lets files with CRLF endings split into the same
        // cells as LF ones.
        while (line.endsWith(u'\n') || line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // Splitting a non-empty line always gives at least one cell, so c[0] exists.
        const QStringList c = line.split(u'\t');
        const QString& kind = c[0];
        const auto need = [&](qsizetype n) {
            if (c.size() != n)
                throw bad(QStringLiteral("a %1 row needs %2 cells").arg(kind).arg(n));
        };
        if (kind == u"period") {
            need(3);
            p.first = QDate::fromString(c[1], Qt::ISODate);
            p.last = QDate::fromString(c[2], Qt::ISODate);
            if (!p.first.isValid() || !p.last.isValid() || p.last < p.first)
                throw bad(QStringLiteral("the period needs two dates in order"));
        } else if (kind == u"line") {
            need(4);
            p.lines[c[1]] = {c[2], c[3]};
        } else if (kind == u"operator") {
            need(7);
            p.operators.push_back({c[1], c[2], c[3], c[4], c[5], c[6]});
        } else if (kind == u"station") {
            need(7);
            // int() truncates toward zero, so "12.7" becomes station 12, and that number is both
            // the key and the stored number.
            const int n = int(number(c[1]));
            p.stations[n] = {n, c[2], c[3], number(c[4]), number(c[5]), number(c[6])};
        } else if (kind == u"airport") {
            need(5);
            // Only the airport number and the last two cells are kept; the third cell is required
            // but not stored.
            p.airports[int(number(c[1]))] = {number(c[3]), number(c[4])};
        } else if (kind == u"shape") {
            need(5);
            p.shapes[c[1]].push_back({number(c[2]), number(c[3]), number(c[4])});
        } else if (kind == u"carrier") {
            need(3);
            p.carriers[c[1]] = c[2];
        } else {
            throw bad(QStringLiteral("unknown kind \"%1\"").arg(kind));
        }
    }
    lineNo = 0;
    if (!p.first.isValid())
        throw bad(QStringLiteral("no period"));
    // Duplicate airport numbers overwrite each other, so the count is of distinct numbers and must
    // equal kAirportCount exactly.
    if (p.stations.empty() || p.airports.size() != std::size_t(mapdata::kAirportCount))
        throw bad(QStringLiteral("the stations or the 81 airports are missing"));
    for (const auto& [n, s] : p.stations) {
        if (!p.lines.count(s.line))
            throw bad(QStringLiteral("station %1 is on no known line").arg(n));
        const auto shape = p.shapes.find(s.line);
        if (shape == p.shapes.end() || shape->second.size() < 2)
            throw bad(QStringLiteral("the line %1 has no shape").arg(s.line));
    }
    return p;
}

// Adds whole days so that no time is below the one before it, taking each call's arrival and then
// its departure. The offset carries on, so later times stay on the new day. For calls (1430, 1435)
// and (5, 10): 5 is below 1435, so it becomes 1445 and the offset 1440; then 10 becomes 1450.
void unwrapTimes(std::vector<Call>& calls)
{
    int offset = 0, previous = -1;
    for (Call& c : calls)
        for (int* t : {&c.arrival, &c.departure}) {
            *t += offset;
            while (*t < previous) {
                *t += 1440;
                offset += 1440;
            }
            previous = *t;
        }
}

std::vector<Train> readTrains(const mapdata::DataFolder& folder, const Places& places)
{
    // Both files need kTrainIndexEntries records, and record k of each belongs to the same train.
    checkLength(folder, kTrainIndexFile, kTrainIndexEntries, mapdata::TrainIndexEntry::kLength);
    checkLength(folder, kStopTimesFile, kTrainIndexEntries, mapdata::StopTimesRecord::kLength);
    const std::vector<mapdata::Record> index =
        folder.open(kTrainIndexFile, mapdata::TrainIndexEntry::kLength)
            .readRange(1, kTrainIndexEntries);
    const std::vector<mapdata::Record> times =
        folder.open(kStopTimesFile, mapdata::StopTimesRecord::kLength)
            .readRange(1, kTrainIndexEntries);
    const StationTimetables stationRows(folder);

    std::vector<Train> trains;
    mapdata::ShiftJisDecoder decoder;
    for (int k = 1; k <= kTrainIndexEntries; ++k) {
        const mapdata::TrainIndexEntry e =
            mapdata::TrainIndexEntry::read(index[std::size_t(k - 1)], decoder);
        // A zero train number marks a free entry and is skipped before any of its fields are
        // checked.
        if (e.trainNumber == 0)
            continue; // a free entry
        if (isDamaged(e.name) || isBlank(e.name))
            throw ExportError(kTrainIndexFile,
                              QStringLiteral("record %1 holds a damaged name").arg(k));
        if (!mapdata::namesCalendarPattern(e.patternNumber))
            throw ExportError(kTrainIndexFile,
                              QStringLiteral("record %1 names calendar pattern %2, not 0 to 400")
                                  .arg(k)
                                  .arg(e.patternNumber));
        // The name is passed both trimmed and as stored. The stored form is what the station
        // timetable lookup below needs.
        Train t{k,
                e.trainNumber,
                e.name.trimmed(),
                e.name,
                e.pictureCode,
                e.patternNumber,
                lineOfLabelSet(timetable::labelSetOf(e.trainNumber)),
                timetable::isDown(e.trainNumber),
                {}};
        const mapdata::StopTimesRecord rec =
            mapdata::StopTimesRecord::read(times[std::size_t(k - 1)]);
        const auto badTime = [&](int row, const QString& why) {
            return ExportError(
                kStopTimesFile,
                QStringLiteral("record %1 (%2), row %3: %4").arg(k).arg(t.name).arg(row).arg(why));
        };
        // The stations the train stops at, in running order, with the rows their times stand on.
        struct Seen {
            const StationPlace* station;
            std::vector<std::pair<bool, int>> times; // arrival row?, minutes
        };
        std::vector<Seen> stops;
        // Empty and passed rows are skipped. A row with no station label may hold only blanks.
        // Every other row must parse as a minute, and its station must exist on the train's line
        // in Places.
        for (const timetable::StopRow& row : timetable::stopRowsOf(e.trainNumber, rec)) {
            if (row.empty() || row.passed())
                continue;
            if (row.label.station.isEmpty()) {
                if (isBlank(row.text))
                    continue;
                throw badTime(row.row, QStringLiteral("a time on a row without a station"));
            }
            if (!row.minute)
                throw badTime(row.row, QStringLiteral("\"%1\" is not a time").arg(row.text));
            const StationPlace* station = places.station(t.line, row.label.station);
            if (!station)
                throw ExportError(
                    kRealPlacesFile,
                    QStringLiteral("no station %1 on the line %2").arg(row.label.station, t.line));
            // Consecutive rows at one station fold into one stop, so an arrival row and a
            // departure row there make one call. The same station met again after another one
            // starts a new stop.
            if (stops.empty() || stops.back().station != station)
                stops.push_back({station, {}});
            stops.back().times.push_back({row.label.arrival, *row.minute});
        }
        // Row 0 in this error stands for the train as a whole.
        if (stops.size() < 2)
            throw badTime(0, QStringLiteral("the train stops at fewer than two stations"));
        for (std::size_t i = 0; i < stops.size(); ++i) {
            const Seen& s = stops[i];
            // The station's own timetable holds the arrival and the departure; the train's rows
            // hold what its labels have room for and must agree with it.
            const std::optional<mapdata::TimeRow> row =
                stationRows.row(s.station->number, t.down, e.name);
            if (!row)
                throw ExportError(kStationTimetableFile,
                                  QStringLiteral("%1 stops at %2 (NEWCAR.DAX) but its station "
                                                 "timetable has no row for it")
                                      .arg(t.name, s.station->name));
            const bool terminus = i + 1 == stops.size();
            for (const auto& [arrivalRow, minutes] : s.times) {
                // An arrival row, or the terminus's only time, is checked against the station's
                // arrival; any other row against its departure. The comparison is modulo 1440, so
                // a station time of 1445 matches a train row of 5. An expected 0 means the station
                // has no such time, and that always fails.
                const int expected =
                    (arrivalRow || (terminus && s.times.size() == 1) ? row->arrival
                                                                     : row->departure)
                        .value();
                if (expected != 0 && (expected % 1440) == minutes)
                    continue;
                throw ExportError(kStationTimetableFile,
                                  QStringLiteral("%1 at %2: NEWCAR.DAX shows %3, the station "
                                                 "timetable %4")
                                      .arg(t.name, s.station->name, timetable::minuteText(minutes),
                                           expected ? timetable::minuteText(expected)
                                                    : QStringLiteral("no time")));
            }
            // When the station gives only one of the two times, it stands for both. A first stop
            // with departure 600 and no arrival becomes a call at 600 to 600.
            const int arrival = (row->arrival.isTime() ? row->arrival : row->departure).value();
            const int departure = (row->departure.isTime() ? row->departure : row->arrival).value();
            t.calls.push_back({s.station, arrival, departure});
        }
        // Times are unwrapped only after every call is in, because the offset depends on all
        // earlier times.
        unwrapTimes(t.calls);
        trains.push_back(std::move(t));
    }
    return trains;
}

// The file holds kCalendarPatterns patterns of kDaySlots records each, end to end. The result
// always has kCalendarPatterns lists, and a pattern whose first slot is 0 yields an empty one.
std::vector<std::vector<int>> readPatterns(const mapdata::DataFolder& folder)
{
    checkLength(folder, kCalendarPatternFile, kCalendarPatterns * kDaySlots,
                mapdata::CalendarDayRecord::kLength);
    const std::vector<mapdata::Record> records =
        folder.open(kCalendarPatternFile, mapdata::CalendarDayRecord::kLength)
            .readRange(1, kCalendarPatterns * kDaySlots);
    std::vector<std::vector<int>> out(kCalendarPatterns);
    for (int q = 0; q < kCalendarPatterns; ++q)
        for (int j = 0; j < kDaySlots; ++j) {
            // Record numbers in readRange start at 1, but this index starts at 0: slot j of
            // pattern q is element q*kDaySlots+j.
            const int d = records[std::size_t(q * kDaySlots + j)].int16(0);
            // The first zero ends a pattern, and any nonzero slots after it are not read.
            if (d == 0)
                break;
            out[std::size_t(q)].push_back(d);
        }
    return out;
}

// Walks the built-in airport table and reads only even route numbers, so each pair of airports is
// read once. Block 0 of a route holds flights from the listing airport a to b; block 1 holds the
// way back.
std::vector<Flight> readFlights(const mapdata::DataFolder& folder, const Places& places)
{
    checkLength(folder, kFlightTimetableFile, kFlightRecords, mapdata::TimeRow::kLength);
    const std::vector<mapdata::Record> records =
        folder.open(kFlightTimetableFile, mapdata::TimeRow::kLength).readRange(1, kFlightRecords);
    const auto& table = mapdata::airportTable();
    std::vector<Flight> out;
    for (int a = 0; a < mapdata::kAirportCount; ++a)
        for (const mapdata::AirportRoute& route : table[std::size_t(a)].routes) {
            // Each pair once, from the airport that lists it with the even number.
            if (route.routeNumber % 2 != 0)
                continue;
            // The destination is matched by short name, and the last match wins. A route with no
            // match is refused only if one of its rows holds a flight.
            int b = -1;
            for (int o = 0; o < mapdata::kAirportCount; ++o)
                if (QString::fromUtf16(table[std::size_t(o)].shortName) ==
                    QString::fromUtf16(route.destination))
                    b = o;
            // Route 4 starts at record 500, and its second block at 500 plus kFlightBlockRecords.
            // Only the first kShownFlights rows of each block are read.
            const qint64 first = qint64(route.routeNumber) * 100 + 100;
            for (int block = 0; block < 2; ++block)
                for (int j = 0; j < kShownFlights; ++j) {
                    const qint64 r = first + block * kFlightBlockRecords + j;
                    const mapdata::TimeRow row =
                        mapdata::TimeRow::read(records[std::size_t(r - 1)]);
                    if (isBlank(row.name))
                        continue;
                    const auto bad = [&](const QString& why) {
                        return ExportError(kFlightTimetableFile,
                                           QStringLiteral("record %1: %2").arg(r).arg(why));
                    };
                    if (isDamaged(row.name))
                        throw bad(QStringLiteral("a damaged name"));
                    // The window shows bytes 16-17 as the departure and 14-15 as the arrival.
                    const int departure = row.arrival.value(), arrival = row.departure.value();
                    // A departure must lie in 1 to 1439 and an arrival in 1 to 2879, so an arrival
                    // already past midnight is accepted.
                    if (departure <= 0 || arrival <= 0 || departure >= 1440 || arrival >= 2880)
                        throw bad(QStringLiteral("%1 has no valid times").arg(row.name.trimmed()));
                    const QString name = row.name.trimmed();
                    // The carrier designator is the text before the first space; a name without a
                    // space is its own designator.
                    const QString designator = name.section(u' ', 0, 0);
                    if (!places.carriers.count(designator))
                        throw ExportError(
                            kRealPlacesFile,
                            QStringLiteral("no carrier %1 (flight %2)").arg(designator, name));
                    if (b < 0)
                        throw bad(
                            QStringLiteral("route %1 leads to no airport").arg(route.routeNumber));
                    // An arrival earlier than the departure is moved to the next day. Departure
                    // 1400 with arrival 60 gives 1500; an arrival already at 1440 or more is kept.
                    out.push_back({name, designator, block == 0 ? a : b, block == 0 ? b : a,
                                   route.routeNumber, departure,
                                   arrival < departure ? arrival + 1440 : arrival});
                }
        }
    return out;
}

} // namespace gtfs
