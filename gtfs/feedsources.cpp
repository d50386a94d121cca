#include "gtfs/gtfsfeed.h"

#include "gtfs/zipwriter.h"

#include "formats/clocktext.h"
#include "formats/records.h"
#include "mapdata/airporttable.h"
#include "mapdata/mapgeometry.h"
#include "trains/labelsets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace gtfs {

ExportError::ExportError(const QString& fileName_, const QString& problem)
    : std::runtime_error(QStringLiteral("%1: %2").arg(fileName_, problem).toStdString()),
      fileName(fileName_)
{
}

QString gtfsTime(int minutes)
{
    if (minutes < 0)
        throw std::out_of_range("a GTFS time is never negative");
    return QStringLiteral("%1:%2:00")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

ServiceDays serviceDays(int patternNumber, const std::vector<int>& days, QDate first, QDate last)
{
    const int seasonDays = int(first.daysTo(last)) + 1;
    std::vector<bool> runs(std::size_t(seasonDays), patternNumber == 0 || patternNumber > 300);
    for (int d : days) {
        if (d < 1 || d > seasonDays)
            throw std::out_of_range("a day outside the season");
        runs[std::size_t(d - 1)] = patternNumber <= 300;
    }
    ServiceDays out;
    const auto firstRun = std::find(runs.begin(), runs.end(), true);
    if (firstRun == runs.end()) {
        // No day at all: a weekly calendar without a weekday still defines the service.
        out.weekly = true;
        out.start = first;
        out.end = last;
        return out;
    }
    const int lo = int(firstRun - runs.begin());
    const int hi = int(runs.rend() - std::find(runs.rbegin(), runs.rend(), true)) - 1;
    // For each weekday, the rule that needs fewer exceptions: run and remove the odd days off,
    // or not run and add the odd running days.
    std::array<int, 7> running{}, idle{};
    for (int d = lo; d <= hi; ++d)
        (runs[std::size_t(d)] ? running : idle)[std::size_t(first.addDays(d).dayOfWeek() - 1)]++;
    int exceptions = 0, runningDays = 0;
    for (int w = 0; w < 7; ++w) {
        out.weekdays[std::size_t(w)] = running[std::size_t(w)] > idle[std::size_t(w)];
        exceptions += std::min(running[std::size_t(w)], idle[std::size_t(w)]);
        runningDays += running[std::size_t(w)];
    }
    out.weekly = 1 + exceptions <= runningDays;
    out.start = first.addDays(lo);
    out.end = first.addDays(hi);
    for (int d = lo; d <= hi; ++d) {
        const QDate date = first.addDays(d);
        const bool rule = out.weekly && out.weekdays[std::size_t(date.dayOfWeek() - 1)];
        if (runs[std::size_t(d)] && !rule)
            out.added.push_back(date);
        else if (!runs[std::size_t(d)] && rule)
            out.removed.push_back(date);
    }
    if (!out.weekly)
        out.weekdays = {};
    return out;
}

namespace {

using mapdata::kCalendarPatternFile;
using mapdata::kFlightTimetableFile;
using mapdata::kStationTimetableFile;
using mapdata::kStopTimesFile;
using mapdata::kTrainIndexFile;

constexpr int kIndexEntries = formats::kTrainIndexEntries;
constexpr int kPatterns = formats::kCalendarPatterns;
constexpr int kPatternSlots = formats::kDaySlots;
constexpr int kStationRows = formats::kStationBlockRows;
constexpr int kStationBlock = 2 * kStationRows; // both directions of one station
constexpr int kStations = formats::kStationCount;
constexpr qint64 kFlightRecords = formats::kFlightRecords;
constexpr int kFlightBlock = formats::kFlightBlockRecords;
constexpr int kShownFlights = formats::kShownFlights; // the flight window shows rows 1 to 49
// A branch part leaves the junction this soon after the main-line train that brought it.
constexpr int kCouplingMinutes = 30;
const QString kPassed = QStringLiteral("ﾚ    ");
const QString kTimezone = QStringLiteral("Asia/Tokyo");
// The carriers are our own invention: their address says so.
const QString kInventedUrl = QStringLiteral("https://example.org/");
constexpr int kRailRouteType = 2;   // rail
constexpr int kAirRouteType = 1100; // air service, of the extended route types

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

Places readPlaces(const mapdata::DataFolder& folder)
{
    QFile f(folder.filePath(kRealPlacesFile));
    if (!f.open(QIODevice::ReadOnly))
        folder.fail(kRealPlacesFile);
    Places p;
    int lineNo = 0;
    const auto bad = [&lineNo](const QString& why) {
        return ExportError(kRealPlacesFile, QStringLiteral("line %1: %2").arg(lineNo).arg(why));
    };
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
        while (line.endsWith(u'\n') || line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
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
            const int n = int(number(c[1]));
            p.stations[n] = {n, c[2], c[3], number(c[4]), number(c[5]), number(c[6])};
        } else if (kind == u"airport") {
            need(5);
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

// ---- Reading the data files ----

// A file must hold at least the records that are read; a shorter one was cut.
void checkLength(const mapdata::DataFolder& folder, const QString& file, qint64 records, int length)
{
    const QFileInfo info(folder.filePath(file));
    if (!info.exists())
        folder.fail(file);
    if (info.size() < records * length)
        throw ExportError(file, QStringLiteral("holds %1 bytes, fewer than the %2 records of %3")
                                    .arg(info.size())
                                    .arg(records)
                                    .arg(length));
}

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}
bool isDamaged(const QString& text)
{
    return text.contains(QChar::ReplacementCharacter) || text.contains(QChar(0x1a));
}

int minutesOf(const QString& text)
{
    if (text.size() != 5 || text[2] != u':')
        return -1;
    bool okH = false, okM = false;
    const int h = text.left(2).toInt(&okH), m = text.mid(3).toInt(&okM);
    if (!okH || !okM || h > 23 || m > 59 || !text[0].isDigit() || !text[3].isDigit())
        return -1;
    return h * 60 + m;
}

QString lineOfLabelSet(trains::LabelSet set)
{
    switch (set) {
    case trains::LabelSet::TokyoHakata: return QStringLiteral("tokaido_sanyo");
    case trains::LabelSet::TokyoMorioka: return QStringLiteral("tohoku");
    case trains::LabelSet::TokyoNiigata: return QStringLiteral("joetsu");
    case trains::LabelSet::FukushimaYamagata: return QStringLiteral("yamagata");
    case trains::LabelSet::MoriokaAkita: return QStringLiteral("akita");
    }
    return {};
}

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

// The station rows of EKIJIKK.DAT by station number and direction, keyed by train name.
class StationTimetables {
  public:
    explicit StationTimetables(const mapdata::DataFolder& folder)
    {
        checkLength(folder, kStationTimetableFile, formats::kStationTimetableRecords,
                    mapdata::TimeRow::kLength);
        mapdata::RecordFile file = folder.open(kStationTimetableFile, mapdata::TimeRow::kLength);
        const std::vector<mapdata::Record> records =
            file.readRange(kStationBlock, kStationBlock * kStations);
        for (int station = 1; station <= kStations; ++station)
            for (int half = 0; half < 2; ++half)
                for (int i = 0; i < kStationRows; ++i) {
                    const mapdata::TimeRow row = mapdata::TimeRow::read(records[std::size_t(
                        (station - 1) * kStationBlock + half * kStationRows + i)]);
                    if (isBlank(row.name))
                        continue;
                    if (isDamaged(row.name))
                        throw ExportError(
                            kStationTimetableFile,
                            QStringLiteral("record %1 holds a damaged name")
                                .arg(kStationBlock * station + half * kStationRows + i));
                    rows_.insert(key(station, half == 0, row.name), row);
                }
    }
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
        return QStringLiteral("%1%2%3").arg(station).arg(down ? u'd' : u'u').arg(name);
    }
    QHash<QString, mapdata::TimeRow> rows_;
};

std::vector<Train> readTrains(const mapdata::DataFolder& folder, const Places& places)
{
    checkLength(folder, kTrainIndexFile, kIndexEntries, mapdata::TrainIndexEntry::kLength);
    checkLength(folder, kStopTimesFile, kIndexEntries, mapdata::StopTimesRecord::kLength);
    const std::vector<mapdata::Record> index =
        folder.open(kTrainIndexFile, mapdata::TrainIndexEntry::kLength).readRange(1, kIndexEntries);
    const std::vector<mapdata::Record> times =
        folder.open(kStopTimesFile, mapdata::StopTimesRecord::kLength).readRange(1, kIndexEntries);
    const StationTimetables stationRows(folder);

    std::vector<Train> trains;
    for (int k = 1; k <= kIndexEntries; ++k) {
        const mapdata::TrainIndexEntry e =
            mapdata::TrainIndexEntry::read(index[std::size_t(k - 1)]);
        if (e.trainNumber == 0)
            continue; // a free entry
        if (isDamaged(e.name) || isBlank(e.name))
            throw ExportError(kTrainIndexFile,
                              QStringLiteral("record %1 holds a damaged name").arg(k));
        if (e.patternNumber < 0 || e.patternNumber > kPatterns)
            throw ExportError(kTrainIndexFile,
                              QStringLiteral("record %1 names calendar pattern %2, not 0 to 400")
                                  .arg(k)
                                  .arg(e.patternNumber));
        Train t{k,
                e.trainNumber,
                e.name.trimmed(),
                e.name,
                e.pictureCode,
                e.patternNumber,
                lineOfLabelSet(trains::labelSetOf(e.trainNumber)),
                trains::isDown(e.trainNumber),
                {}};
        const mapdata::StopTimesRecord rec =
            mapdata::StopTimesRecord::read(times[std::size_t(k - 1)]);
        const std::array<QString, trains::kStopRows> labels = trains::stopLabelsFor(e.trainNumber);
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
        for (int r = 0; r < trains::kStopRows; ++r) {
            const QString& text = rec.stopTimes[std::size_t(r)];
            if (text == mapdata::StopTimesRecord::kNoTime || text == kPassed)
                continue;
            QString label = labels[std::size_t(r)].trimmed();
            if (label.isEmpty()) {
                if (isBlank(text))
                    continue;
                throw badTime(r, QStringLiteral("a time on a row without a station"));
            }
            const bool arrival = label.endsWith(u'着');
            if (arrival || label.endsWith(u'発'))
                label.chop(1);
            const int minutes = minutesOf(text);
            if (minutes < 0)
                throw badTime(r, QStringLiteral("\"%1\" is not a time").arg(text));
            const StationPlace* station = places.station(t.line, label);
            if (!station)
                throw ExportError(
                    kRealPlacesFile,
                    QStringLiteral("no station %1 on the line %2").arg(label, t.line));
            if (stops.empty() || stops.back().station != station)
                stops.push_back({station, {}});
            stops.back().times.push_back({arrival, minutes});
        }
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
                const int expected =
                    (arrivalRow || (terminus && s.times.size() == 1) ? row->arrival
                                                                     : row->departure)
                        .value();
                if (expected != 0 && (expected % 1440) == minutes)
                    continue;
                throw ExportError(
                    kStationTimetableFile,
                    QStringLiteral("%1 at %2: NEWCAR.DAX shows %3, the station "
                                   "timetable %4")
                        .arg(t.name, s.station->name, formats::minuteText(minutes),
                             expected ? formats::minuteText(expected) : QStringLiteral("no time")));
            }
            const int arrival = (row->arrival.isTime() ? row->arrival : row->departure).value();
            const int departure = (row->departure.isTime() ? row->departure : row->arrival).value();
            t.calls.push_back({s.station, arrival, departure});
        }
        unwrapTimes(t.calls);
        trains.push_back(std::move(t));
    }
    return trains;
}

std::vector<std::vector<int>> readPatterns(const mapdata::DataFolder& folder)
{
    checkLength(folder, kCalendarPatternFile, kPatterns * kPatternSlots,
                mapdata::CalendarDayRecord::kLength);
    const std::vector<mapdata::Record> records =
        folder.open(kCalendarPatternFile, mapdata::CalendarDayRecord::kLength)
            .readRange(1, kPatterns * kPatternSlots);
    std::vector<std::vector<int>> out(kPatterns);
    for (int q = 0; q < kPatterns; ++q)
        for (int j = 0; j < kPatternSlots; ++j) {
            const int d = records[std::size_t(q * kPatternSlots + j)].int16(0);
            if (d == 0)
                break;
            out[std::size_t(q)].push_back(d);
        }
    return out;
}

struct Flight {
    QString name;
    QString designator;
    int from, to; // airport indexes
    int routeNumber;
    int departure, arrival;
};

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
            int b = -1;
            for (int o = 0; o < mapdata::kAirportCount; ++o)
                if (QString::fromUtf16(table[std::size_t(o)].shortName) ==
                    QString::fromUtf16(route.destination))
                    b = o;
            const qint64 first = qint64(route.routeNumber) * 100 + 100;
            for (int block = 0; block < 2; ++block)
                for (int j = 0; j < kShownFlights; ++j) {
                    const qint64 r = first + block * kFlightBlock + j;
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
                    if (departure <= 0 || arrival <= 0 || departure >= 1440 || arrival >= 2880)
                        throw bad(QStringLiteral("%1 has no valid times").arg(row.name.trimmed()));
                    const QString name = row.name.trimmed();
                    const QString designator = name.section(u' ', 0, 0);
                    if (!places.carriers.count(designator))
                        throw ExportError(
                            kRealPlacesFile,
                            QStringLiteral("no carrier %1 (flight %2)").arg(designator, name));
                    if (b < 0)
                        throw bad(
                            QStringLiteral("route %1 leads to no airport").arg(route.routeNumber));
                    out.push_back({name, designator, block == 0 ? a : b, block == 0 ? b : a,
                                   route.routeNumber, departure,
                                   arrival < departure ? arrival + 1440 : arrival});
                }
        }
    return out;
}

// ---- Writing the feed ----

class Csv {
  public:
    explicit Csv(const QStringList& header) { row(header); }
    void row(const QStringList& cells)
    {
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i)
                text_ += ',';
            QString c = cells[i];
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

QString km(double v)
{
    return QString::number(v, 'f', 3);
}
QString date(QDate d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

// One stretch of a trip's path: a line between two of its stations.
struct Stretch {
    QString line;
    double fromKm, toKm;
};

// A trip as the feed states it: its calls and the stretches of line they run along.
struct TripPlan {
    QString id;
    const Train* train; // its name, number and calendar
    QString routeLine;  // the line whose colour the route takes
    std::vector<Call> calls;
    std::vector<Stretch> path;
};

std::vector<Stretch> pathOf(const Places& places, const std::vector<Call>& calls)
{
    std::vector<Stretch> out;
    for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
        const StationPlace* a = calls[i].station;
        const StationPlace* b = calls[i + 1].station;
        // From a junction the trip goes on along the other line, from the same place on it.
        if (a->line != b->line)
            a = places.station(b->line, a->name);
        if (!a)
            throw ExportError(kRealPlacesFile, QStringLiteral("%1 is not a station of the line %2")
                                                   .arg(calls[i].station->name, b->line));
        if (!out.empty() && out.back().line == a->line && out.back().toKm == a->km)
            out.back().toKm = b->km;
        else
            out.push_back({a->line, a->km, b->km});
    }
    return out;
}

// The junction's call on the other line stands for the same place: the train comes in on one
// line and leaves on the other.
Call joinAt(const Call& in, const Call& out)
{
    return {in.station, in.arrival, out.departure};
}

std::vector<TripPlan> planTrips(const Places& places, const std::vector<Train>& trains,
                                QStringList& warnings)
{
    std::vector<TripPlan> out;
    std::set<int> merged; // positions of main-line parts already part of a through trip
    const auto junctionIndex = [](const Train& t, const QString& name) {
        for (std::size_t i = 0; i < t.calls.size(); ++i)
            if (t.calls[i].station->name == name)
                return int(i);
        return -1;
    };
    std::vector<TripPlan> branchTrips;
    for (const Train& b : trains) {
        if (!b.branch())
            continue;
        const QString junction =
            b.down ? b.calls.front().station->name : b.calls.back().station->name;
        // A train that runs alone onto the branch has the same name on both of its entries.
        const Train* alone = nullptr;
        for (const Train& m : trains)
            if (!m.branch() && m.name == b.name && m.down == b.down)
                alone = &m;
        std::vector<Call> calls;
        if (alone) {
            const std::vector<Call>& m = alone->calls;
            const std::vector<Call>& r = b.calls;
            if (b.down && m.back().station->name == junction) {
                calls.assign(m.begin(), m.end() - 1);
                calls.push_back(joinAt(m.back(), r.front()));
                calls.insert(calls.end(), r.begin() + 1, r.end());
            } else if (!b.down && m.front().station->name == junction) {
                calls.assign(r.begin(), r.end() - 1);
                calls.push_back(joinAt(r.back(), m.front()));
                calls.insert(calls.end(), m.begin() + 1, m.end());
            } else {
                alone = nullptr;
            }
        }
        if (alone) {
            merged.insert(alone->position);
            unwrapTimes(calls);
            out.push_back({QStringLiteral("T%1").arg(alone->number), alone, b.line, calls,
                           pathOf(places, calls)});
            continue;
        }
        // Otherwise it runs coupled to a main-line train: the one that brings it to the junction
        // just before it leaves (down), or takes it on just after it arrives (up).
        const Train* carrier = nullptr;
        int carrierAt = -1, best = kCouplingMinutes + 1;
        for (const Train& m : trains) {
            if (m.branch() || m.down != b.down || m.name == b.name)
                continue;
            const int j = junctionIndex(m, junction);
            if (j < 0)
                continue;
            const int gap =
                b.down ? b.calls.front().departure % 1440 - m.calls[std::size_t(j)].arrival % 1440
                       : m.calls[std::size_t(j)].departure % 1440 - b.calls.back().arrival % 1440;
            if (gap >= 0 && gap < best) {
                best = gap;
                carrier = &m;
                carrierAt = j;
            }
        }
        calls = b.calls;
        if (!carrier) {
            warnings << QStringLiteral("%1: no main-line train to couple to at %2; exported "
                                       "as its branch part alone")
                            .arg(b.name, junction);
        } else if (b.down) {
            const std::vector<Call>& m = carrier->calls;
            calls.assign(m.begin(), m.begin() + carrierAt);
            calls.push_back(joinAt(m[std::size_t(carrierAt)], b.calls.front()));
            calls.insert(calls.end(), b.calls.begin() + 1, b.calls.end());
        } else {
            const std::vector<Call>& m = carrier->calls;
            calls.assign(b.calls.begin(), b.calls.end() - 1);
            calls.push_back(joinAt(b.calls.back(), m[std::size_t(carrierAt)]));
            calls.insert(calls.end(), m.begin() + carrierAt + 1, m.end());
        }
        unwrapTimes(calls);
        branchTrips.push_back(
            {QStringLiteral("T%1").arg(b.number), &b, b.line, calls, pathOf(places, calls)});
    }
    for (const Train& t : trains)
        if (!t.branch() && !merged.count(t.position))
            out.push_back({QStringLiteral("T%1").arg(t.number), &t, t.line, t.calls,
                           pathOf(places, t.calls)});
    out.insert(out.end(), branchTrips.begin(), branchTrips.end());
    std::stable_sort(out.begin(), out.end(), [](const TripPlan& a, const TripPlan& b) {
        return a.train->position < b.train->position;
    });
    return out;
}

// The company that ran a trip: the one whose part of the line holds the trip's first stretch
// wholly, or else the one where it starts on its line's down order (through trains of the
// 東海道 and 山陽 parts were timetabled by the first).
const Operator& operatorOf(const Places& places, const TripPlan& trip)
{
    const Stretch& s = trip.path.front();
    const double lo = std::min(s.fromKm, s.toKm), hi = std::max(s.fromKm, s.toKm);
    const Operator* first = nullptr;
    for (const Operator& o : places.operators) {
        if (o.line != s.line)
            continue;
        const StationPlace* a = places.station(o.line, o.from);
        const StationPlace* b = places.station(o.line, o.to);
        if (!a || !b)
            throw ExportError(kRealPlacesFile,
                              QStringLiteral("the operator %1 names unknown stations").arg(o.id));
        if (a->km <= lo && hi <= b->km)
            return o;
        if (a->km <= lo && lo < b->km)
            first = &o;
    }
    if (!first)
        throw ExportError(kRealPlacesFile,
                          QStringLiteral("no operator for the line %1").arg(s.line));
    return *first;
}

// The service's name, as the train's name starts: のぞみ of のぞみ1号; the rest is the number.
std::pair<QString, QString> splitName(const QString& name)
{
    qsizetype i = 0;
    while (i < name.size() && !name[i].isDigit())
        ++i;
    return {name.left(i).trimmed(), name.mid(i).trimmed()};
}

QString serviceIdOf(int pattern)
{
    return pattern == 0 ? QStringLiteral("daily") : QStringLiteral("P%1").arg(pattern);
}

} // namespace

Feed buildFeed(const mapdata::DataFolder& folder)
{
    const Places places = readPlaces(folder);
    const std::vector<Train> trains = readTrains(folder, places);
    const std::vector<std::vector<int>> patterns = readPatterns(folder);
    const std::vector<Flight> flights = readFlights(folder, places);
    Feed feed;
    const std::vector<TripPlan> trips = planTrips(places, trains, feed.warnings);

    Csv agency({"agency_id", "agency_name", "agency_url", "agency_timezone", "agency_lang"});
    Csv stops({"stop_id", "stop_name", "stop_lat", "stop_lon", "location_type"});
    Csv routes({"route_id", "agency_id", "route_short_name", "route_long_name", "route_type",
                "route_color", "route_text_color"});
    Csv tripsCsv({"route_id", "service_id", "trip_id", "trip_headsign", "trip_short_name",
                  "direction_id", "shape_id"});
    Csv stopTimes({"trip_id", "arrival_time", "departure_time", "stop_id", "stop_sequence",
                   "shape_dist_traveled", "timepoint"});
    Csv calendar({"service_id", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday",
                  "sunday", "start_date", "end_date"});
    Csv calendarDates({"service_id", "date", "exception_type"});
    Csv shapes(
        {"shape_id", "shape_pt_lat", "shape_pt_lon", "shape_pt_sequence", "shape_dist_traveled"});
    Csv feedInfo({"feed_publisher_name", "feed_publisher_url", "feed_lang", "feed_start_date",
                  "feed_end_date", "feed_version"});

    std::set<QString> agencies, routeIds, stopIds, shapeIds;
    std::set<int> services;
    const auto addAgency = [&](const QString& id, const QString& name, const QString& url) {
        if (agencies.insert(id).second)
            agency.row({id, name, url, kTimezone, QStringLiteral("ja")});
    };
    const auto addStation = [&](const StationPlace& s) {
        const QString id =
            QStringLiteral("S%1").arg(places.stopNumber(s.name), 2, 10, QLatin1Char('0'));
        if (stopIds.insert(id).second)
            stops.row({id, s.name, QString::number(s.lat, 'f', 6), QString::number(s.lon, 'f', 6),
                       QStringLiteral("0")});
        return id;
    };

    for (const TripPlan& trip : trips) {
        const Train& t = *trip.train;
        const Operator& op = operatorOf(places, trip);
        addAgency(op.id, op.name, op.url);
        const auto [service, number] = splitName(t.name);
        const QString routeId = QStringLiteral("%1:%2:%3").arg(op.id, trip.routeLine, service);
        if (routeIds.insert(routeId).second) {
            const LineInfo& line = places.lines.at(trip.routeLine);
            routes.row({routeId, op.id, service, line.name, QString::number(kRailRouteType),
                        line.colour, QStringLiteral("FFFFFF")});
        }
        services.insert(t.pattern);

        // The path along the lines, with each stop's distance on it from the trip's start.
        QStringList shapeKey;
        for (const Stretch& s : trip.path)
            shapeKey << QStringLiteral("%1:%2-%3").arg(s.line, km(s.fromKm), km(s.toKm));
        const QString shapeId = shapeKey.join(u'+');
        std::map<const StationPlace*, double> stopDistance;
        double travelled = 0.0;
        std::vector<std::pair<ShapePoint, double>> points; // point, distance
        for (const Stretch& s : trip.path) {
            const std::vector<ShapePoint>& line = places.shapes.at(s.line);
            std::vector<ShapePoint> part;
            const double lo = std::min(s.fromKm, s.toKm), hi = std::max(s.fromKm, s.toKm);
            for (const ShapePoint& p : line)
                if (p.km >= lo - 1e-6 && p.km <= hi + 1e-6)
                    part.push_back(p);
            if (s.toKm < s.fromKm)
                std::reverse(part.begin(), part.end());
            for (const ShapePoint& p : part) {
                const double d = travelled + std::abs(p.km - s.fromKm);
                if (!points.empty() && std::abs(points.back().second - d) < 1e-9)
                    continue; // the junction, where one stretch ends and the next begins
                points.push_back({p, d});
            }
            for (const Call& c : trip.calls)
                if (c.station->line == s.line && c.station->km >= lo - 1e-6 &&
                    c.station->km <= hi + 1e-6 && !stopDistance.count(c.station))
                    stopDistance[c.station] = travelled + std::abs(c.station->km - s.fromKm);
            travelled += std::abs(s.toKm - s.fromKm);
        }
        if (shapeIds.insert(shapeId).second) {
            int seq = 0;
            for (const auto& [p, d] : points)
                shapes.row({shapeId, QString::number(p.lat, 'f', 6), QString::number(p.lon, 'f', 6),
                            QString::number(++seq), km(d)});
            feed.counts.shapePoints += seq;
        }

        const Call& last = trip.calls.back();
        tripsCsv.row({routeId, serviceIdOf(t.pattern), trip.id, last.station->name, number,
                      t.down ? QStringLiteral("0") : QStringLiteral("1"), shapeId});
        int seq = 0;
        double previous = -1.0;
        for (const Call& c : trip.calls) {
            // The junction of a through trip is on two lines; its distance is the arrival's.
            double d = stopDistance.count(c.station) ? stopDistance.at(c.station) : previous;
            const auto other =
                std::find_if(stopDistance.begin(), stopDistance.end(),
                             [&c](const auto& e) { return e.first->name == c.station->name; });
            if (!stopDistance.count(c.station) && other != stopDistance.end())
                d = other->second;
            previous = d;
            stopTimes.row({trip.id, gtfsTime(c.arrival), gtfsTime(c.departure),
                           addStation(*c.station), QString::number(++seq), km(d),
                           QStringLiteral("1")});
        }
        ++feed.counts.trainTrips;
    }

    // Flights: a route per airport pair and carrier, a trip per flight.
    const auto& table = mapdata::airportTable();
    for (const Flight& f : flights) {
        const QString agencyId = QStringLiteral("air-") + f.designator;
        addAgency(agencyId, places.carriers.at(f.designator), kInventedUrl);
        const int lo = std::min(f.from, f.to), hi = std::max(f.from, f.to);
        const QString routeId = QStringLiteral("%1:%2").arg(agencyId).arg(f.routeNumber);
        if (routeIds.insert(routeId).second)
            routes.row(
                {routeId, agencyId,
                 QStringLiteral("%1–%2").arg(QString::fromUtf16(table[std::size_t(lo)].shortName),
                                             QString::fromUtf16(table[std::size_t(hi)].shortName)),
                 QStringLiteral("%1 – %2").arg(
                     QString::fromUtf16(table[std::size_t(lo)].listText).trimmed(),
                     QString::fromUtf16(table[std::size_t(hi)].listText).trimmed()),
                 QString::number(kAirRouteType), QStringLiteral("B01818"),
                 QStringLiteral("FFFFFF")});
        QStringList ids;
        for (int a : {f.from, f.to}) {
            const QString id = QStringLiteral("A%1").arg(a, 2, 10, QLatin1Char('0'));
            if (stopIds.insert(id).second) {
                const auto [lat, lon] = places.airports.at(a);
                stops.row({id, QString::fromUtf16(table[std::size_t(a)].listText).trimmed(),
                           QString::number(lat, 'f', 6), QString::number(lon, 'f', 6),
                           QStringLiteral("0")});
            }
            ids << id;
        }
        const QString tripId =
            QStringLiteral("F%1-%2").arg(f.routeNumber).arg(f.name.section(u' ', 1));
        tripsCsv.row({routeId, serviceIdOf(0), tripId,
                      QString::fromUtf16(table[std::size_t(f.to)].listText).trimmed(), f.name,
                      f.from == lo ? QStringLiteral("0") : QStringLiteral("1"), QString()});
        stopTimes.row({tripId, gtfsTime(f.departure), gtfsTime(f.departure), ids[0],
                       QStringLiteral("1"), QString(), QStringLiteral("1")});
        stopTimes.row({tripId, gtfsTime(f.arrival), gtfsTime(f.arrival), ids[1],
                       QStringLiteral("2"), QString(), QStringLiteral("1")});
        services.insert(0);
        ++feed.counts.flightTrips;
    }

    for (int p : services) {
        ServiceDays days;
        try {
            days = serviceDays(p, p == 0 ? std::vector<int>{} : patterns[std::size_t(p - 1)],
                               places.first, places.last);
        } catch (const std::out_of_range&) {
            throw ExportError(
                kCalendarPatternFile,
                QStringLiteral("pattern %1 names a day outside the season %2 to %3")
                    .arg(p)
                    .arg(places.first.toString(Qt::ISODate), places.last.toString(Qt::ISODate)));
        }
        const QString id = serviceIdOf(p);
        if (days.weekly) {
            QStringList row{id};
            for (bool w : days.weekdays)
                row << (w ? QStringLiteral("1") : QStringLiteral("0"));
            row << date(days.start) << date(days.end);
            calendar.row(row);
        }
        for (const QDate& d : days.added)
            calendarDates.row({id, date(d), QStringLiteral("1")});
        for (const QDate& d : days.removed)
            calendarDates.row({id, date(d), QStringLiteral("2")});
    }

    feedInfo.row({QStringLiteral("時刻表 旅鏡 (tabikagami)"),
                  QStringLiteral("https://example.org/tabikagami"), QStringLiteral("ja"),
                  date(places.first), date(places.last),
                  places.first.toString(Qt::ISODate) + QStringLiteral("/") +
                      places.last.toString(Qt::ISODate)});

    feed.counts.agencies = agency.rows();
    feed.counts.routes = routes.rows();
    feed.counts.trips = tripsCsv.rows();
    feed.counts.stopTimes = stopTimes.rows();
    feed.counts.calendars = int(services.size());
    feed.counts.calendarRows = calendar.rows();
    feed.counts.calendarDates = calendarDates.rows();
    feed.counts.stops = stops.rows();
    feed.counts.shapes = int(shapeIds.size());
    feed.files = {{QStringLiteral("agency.txt"), agency.bytes()},
                  {QStringLiteral("stops.txt"), stops.bytes()},
                  {QStringLiteral("routes.txt"), routes.bytes()},
                  {QStringLiteral("trips.txt"), tripsCsv.bytes()},
                  {QStringLiteral("stop_times.txt"), stopTimes.bytes()},
                  {QStringLiteral("calendar.txt"), calendar.bytes()},
                  {QStringLiteral("shapes.txt"), shapes.bytes()},
                  {QStringLiteral("feed_info.txt"), feedInfo.bytes()}};
    if (calendarDates.rows() > 0)
        feed.files.insert(feed.files.begin() + 6,
                          {QStringLiteral("calendar_dates.txt"), calendarDates.bytes()});
    return feed;
}

Feed exportFeed(const mapdata::DataFolder& folder, const QString& zipPath)
{
    Feed feed = buildFeed(folder);
    ZipWriter zip;
    for (const auto& [name, bytes] : feed.files)
        zip.add(name, bytes);
    saveAtomically(zipPath, zip.finish());
    return feed;
}

} // namespace gtfs
