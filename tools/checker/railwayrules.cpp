// The railway's rules: the edition's names and stock, the planned departures, platform tracks and
// passing, the stands at intermediate stops, what tells the services apart and the gaps between
// departures.
#include "tools/checker/railwayrules.h"

#include "tools/checker/checkedday.h"
#include "tools/datagen/timetable/labelrows.h"
#include "tools/datagen/timetable/sources.h"

#include "formats/season.h"
#include "timetable/clocktext.h"

#include <algorithm>

namespace datacheck {

using datagen::Dir;
using namespace datagen::tt;

namespace {

// The waits a rider of 1997 would accept: no stand between first and last station longer than
// 12 minutes, at most 1 % of them 10 minutes or longer, the slowest こだま 東京–新大阪 3:55–4:20.
constexpr int kLongestStand = 12;
constexpr int kLongStand = 10;
constexpr int kLongStandPercent = 1;
constexpr int kSlowestKodamaLeast = 3 * 60 + 55;
constexpr int kSlowestKodamaMost = 4 * 60 + 20;
// のぞみ carried a surcharge for its speed: no ひかり ran as fast between 東京 and 新大阪.
constexpr int kFastestHikari = 2 * 60 + 45;

// The rates of 1997 the main stations are held to in the daytime: no longer gap between daily
// departures in one direction than the line's trains left. On the main lines some train left
// every hour; the つばさ and こまち, about fifteen a day each way, ran hourly at the busy times
// and further apart early and late, when the last trains for 東京 had left.
struct StationGap {
    const char* line;
    int minutes;
};
constexpr StationGap kStationGaps[] = {
    {"東京–博多", 60}, {"東京–盛岡", 60}, {"東京–新潟", 60}, {"福島–山形", 150}, {"盛岡–秋田", 150},
};
// The hourly services of the 東海道: while they run in the daytime, each of them leaves these
// stations at least once an hour, its minute moving by up to a quarter hour from hour to hour.
constexpr const char* kHourlyServices[] = {"こだま", "ひかり"};
constexpr const char* kHourlyStations[] = {"東京", "名古屋", "新大阪"};
constexpr int kHourlyGap = 75;

// The edition: every name in service all season, every picture's stock in service and
// running where the train runs.
void checkEdition(CheckedDay& day)
{
    const Sources& src = *day.sources;
    const QDate first = src.edition.first;
    const QDate last = src.edition.last;
    if (first != formats::seasonFirst() || last != formats::seasonLast())
        day.fail(QStringLiteral("edition.season"),
                 QStringLiteral("the tables give the season %1 to %2, the program was built for "
                                "%3 to %4")
                     .arg(first.toString(Qt::ISODate), last.toString(Qt::ISODate),
                          formats::seasonFirst().toString(Qt::ISODate),
                          formats::seasonLast().toString(Qt::ISODate)));
    for (const TrainInfo& t : day.trains) {
        const TrainPicture* p = src.picture(t.entry.pictureCode / 1000);
        if (!p || p->inService > first)
            day.fail(QStringLiteral("edition.stock"),
                     QStringLiteral("%1: picture %2 shows stock not in service on %3")
                         .arg(trainName(t))
                         .arg(t.entry.pictureCode / 1000)
                         .arg(first.toString(Qt::ISODate)));
        else
            for (const StopTime& s : t.stops)
                if (!inSections(t.line, s.seq, p->sections)) {
                    day.fail(QStringLiteral("edition.stock"),
                             QStringLiteral("%1: %2 did not run to %3 that season")
                                 .arg(trainName(t), p->series, stationsOf(t.line)[s.seq]));
                    break;
                }
        const QString name = typeName(t);
        const TrainType* type = nullptr;
        for (const TrainType& tt : src.types)
            for (const RollingStock& rs : src.stock)
                if (tt.line == t.line && rs.namePrefix + tt.name == name)
                    type = &tt;
        if (!type || type->inService > first || (type->lastDay.isValid() && type->lastDay < last))
            day.fail(QStringLiteral("edition.name"),
                     QStringLiteral("%1: no train ran as %2 all season").arg(trainName(t), name));
    }
}

// Every train leaves its origin close to its row's minute.
void checkPlannedDepartures(CheckedDay& day)
{
    for (const PlannedStart& p : plannedStarts(day))
        if (p.off > p.mostOff)
            day.fail(QStringLiteral("pattern.departure"),
                     QStringLiteral("%1 leaves %2 at %3, %4 minutes off its planned %5")
                         .arg(p.train->entry.name.trimmed(),
                              stationsOf(p.train->line)[p.train->stops.front().seq],
                              timetable::minuteText(p.train->first))
                         .arg(p.off)
                         .arg(timetable::minuteText(p.minute)));
}

// Whether b runs past a station where a stops, on the stretch both run.
bool skipsAStopOf(const TrainInfo& b, const TrainInfo& a)
{
    const int lo = std::max(std::min(a.stops.front().seq, a.stops.back().seq),
                            std::min(b.stops.front().seq, b.stops.back().seq));
    const int hi = std::min(std::max(a.stops.front().seq, a.stops.back().seq),
                            std::max(b.stops.front().seq, b.stops.back().seq));
    for (const StopTime& s : a.stops)
        if (s.seq > lo && s.seq < hi && !b.stopAt(s.seq))
            return true;
    return false;
}

QString passing(const TrainInfo& a, const TrainInfo& b)
{
    return QStringLiteral("%1 passes %2").arg(b.entry.name.trimmed(), a.entry.name.trimmed());
}

// b went by a at a's stop seq, either while both stood there or while a stood and b ran past:
// the station must have the tracks for it, and one service (the same type, b stopping wherever
// a does on the stretch both run) never passes itself.
void wentBy(CheckedDay& day, const TrainInfo& a, const TrainInfo& b, int seq, bool bothStood)
{
    const QString station = stationsOf(a.line)[seq];
    const StationTrack* k = day.sources->track(a.line, station, a.dir);
    if (bothStood && k && k->platforms < 2)
        day.fail(QStringLiteral("tracks.overtake"),
                 passing(a, b) +
                     QStringLiteral(" at %1, where both stand at one platform track").arg(station));
    if (!bothStood && k && !k->passing())
        day.fail(QStringLiteral("tracks.overtake"),
                 passing(a, b) +
                     QStringLiteral(" at %1, where there is no room to pass").arg(station));
    if (typeName(a) == typeName(b) && !skipsAStopOf(b, a))
        day.fail(QStringLiteral("tracks.overtake"),
                 passing(a, b) +
                     QStringLiteral(" at %1: one service never passes itself").arg(station));
}

// b left a's stop fromSeq after a and reached its stop toSeq before it.
void overtaken(CheckedDay& day, const TrainInfo& a, const TrainInfo& b, int fromSeq, int toSeq)
{
    // The stop of a between the two where it stood longest is where b went by.
    const StopTime* at = nullptr;
    for (const StopTime& s : a.stops) {
        const bool between = a.dir == Dir::Down ? s.seq > fromSeq && s.seq < toSeq
                                                : s.seq < fromSeq && s.seq > toSeq;
        if (!between)
            continue;
        if (!at || s.departure - s.arrival > at->departure - at->arrival)
            at = &s;
    }
    if (!at) {
        day.fail(QStringLiteral("tracks.overtake"),
                 passing(a, b) + QStringLiteral(" between stations"));
        return;
    }
    wentBy(day, a, b, at->seq, false);
}

// Where b leaves a station both stop at after a and reaches the next one both stop at
// before it, b has passed a at a stop of a between them.
void checkOvertake(CheckedDay& day, const TrainInfo& a, const TrainInfo& b)
{
    const StopTime* previous = nullptr;
    for (const StopTime& s : a.stops) {
        const StopTime* other = b.stopAt(s.seq);
        if (!other)
            continue;
        // Both stand here, b coming in after a and going out before it.
        if (s.arrival >= 0 && s.departure >= 0 && other->arrival > s.arrival &&
            other->departure >= 0 && other->departure < s.departure)
            wentBy(day, a, b, s.seq, true);
        if (previous && previous->departure >= 0 && s.arrival >= 0) {
            const StopTime* otherPrevious = b.stopAt(previous->seq);
            if (otherPrevious->departure > previous->departure && other->arrival >= 0 &&
                other->arrival < s.arrival)
                overtaken(day, a, b, previous->seq, s.seq);
        }
        previous = &s;
    }
}

// Platforms and passing: at no minute more trains stand at a station in one direction than
// it has platform tracks; a train passes another only where the station lets it by, and
// never one of its own service.
void checkTracks(CheckedDay& day)
{
    std::map<const StationTrack*, std::map<int, QStringList>> standing;
    // Arrivals where a record has none come from the station rows.
    std::vector<TrainInfo> filled;
    for (const TrainInfo& t : day.trains)
        if (t.readable) {
            filled.push_back(t);
            for (StopTime& s : filled.back().stops)
                s = day.withRow(t, s);
        }
    std::map<std::pair<int, int>, std::vector<const TrainInfo*>> byLine; // line, dir
    for (const TrainInfo& t : filled) {
        byLine[{int(t.line), int(t.dir)}].push_back(&t);
        for (std::size_t i = 0; i < t.stops.size(); ++i) {
            const StopTime& s = t.stops[i];
            const StationTrack* k = day.sources->track(t.line, stationsOf(t.line)[s.seq], t.dir);
            if (!k)
                continue;
            const int from = i == 0 ? s.departure : s.arrival;
            const int to = i + 1 == t.stops.size() ? s.arrival : s.departure;
            for (int m = from; m <= to; ++m)
                standing[k][m].push_back(t.entry.name.trimmed());
        }
    }
    for (const auto& [track, minutes] : standing)
        for (const auto& [m, names] : minutes)
            if (names.size() > track->platforms) {
                day.fail(QStringLiteral("tracks.platforms"),
                         QStringLiteral("%1 trains stand at %2 (%3) at %4, which has %5 platform "
                                        "tracks: %6")
                             .arg(names.size())
                             .arg(track->station,
                                  track->dir == Dir::Down ? QStringLiteral("down")
                                                          : QStringLiteral("up"),
                                  timetable::minuteText(m))
                             .arg(track->platforms)
                             .arg(names.join(QStringLiteral(", "))));
                break;
            }
    for (const auto& [key, trains] : byLine)
        for (const TrainInfo* a : trains)
            for (const TrainInfo* b : trains)
                if (a != b)
                    checkOvertake(day, *a, *b);
}

// The stations a train stops at between two of the line's stations, both included.
std::vector<int> stopsBetween(const TrainInfo& t, int lo, int hi)
{
    std::vector<int> out;
    for (const StopTime& s : t.stops)
        if (s.seq >= lo && s.seq <= hi)
            out.push_back(s.seq);
    std::sort(out.begin(), out.end());
    return out;
}

// The three services are told apart: a ひかり takes at least kFastestHikari between 東京 and
// 新大阪, and nowhere stops at just the stations a のぞみ stops at on the stretch both run.
void checkServices(CheckedDay& day)
{
    const QString hikari = QStringLiteral("ひかり");
    const QString nozomi = QStringLiteral("のぞみ");
    const QStringList& stations = stationsOf(datagen::Line::TokaidoSanyo);
    const int tokyo = int(stations.indexOf(QStringLiteral("東京")));
    const int osaka = int(stations.indexOf(QStringLiteral("新大阪")));
    std::vector<const TrainInfo*> nozomis;
    for (const TrainInfo& t : day.trains)
        if (t.readable && t.line == datagen::Line::TokaidoSanyo && typeName(t) == nozomi)
            nozomis.push_back(&t);
    for (const TrainInfo& t : day.trains) {
        if (!t.readable || t.line != datagen::Line::TokaidoSanyo || typeName(t) != hikari)
            continue;
        const bool down = t.dir == Dir::Down;
        const int from = t.startAt(down ? tokyo : osaka);
        const int to = t.endAt(down ? osaka : tokyo);
        if (from >= 0 && to >= 0 && to - from < kFastestHikari)
            day.fail(
                QStringLiteral("service.distinct"),
                QStringLiteral("%1 takes %2 between 東京 and 新大阪, less than %3")
                    .arg(t.entry.name.trimmed(), duration(to - from), duration(kFastestHikari)));
        const auto [tLo, tHi] = std::minmax(t.stops.front().seq, t.stops.back().seq);
        for (const TrainInfo* n : nozomis) {
            if (n->dir != t.dir)
                continue;
            const auto [nLo, nHi] = std::minmax(n->stops.front().seq, n->stops.back().seq);
            const int lo = std::max(tLo, nLo);
            const int hi = std::min(tHi, nHi);
            const std::vector<int> own = stopsBetween(t, lo, hi);
            if (own.size() < 2 || own != stopsBetween(*n, lo, hi))
                continue;
            day.fail(QStringLiteral("service.distinct"),
                     QStringLiteral("%1 stops where %2 stops between %3 and %4")
                         .arg(t.entry.name.trimmed(), n->entry.name.trimmed(), stations[lo],
                              stations[hi]));
            break;
        }
    }
}

// Stands at intermediate stops: none longer than kLongestStand, few of kLongStand or more.
void checkStands(CheckedDay& day)
{
    StopStats all;
    for (const TrainInfo& t : day.trains) {
        if (!t.readable)
            continue;
        StopStats& line = day.report.stands[lineLabel(t.line)];
        for (std::size_t i = 1; i + 1 < t.stops.size(); ++i) {
            const StopTime s = day.withRow(t, t.stops[i]);
            if (s.arrival < 0 || s.departure < 0)
                continue;
            const int stand = s.departure - s.arrival;
            const QString at =
                QStringLiteral("%1 at %2").arg(t.entry.name.trimmed(), stationsOf(t.line)[s.seq]);
            for (StopStats* x : {&line, &all}) {
                ++x->stops;
                x->longStops += stand >= kLongStand;
                if (stand > x->longest) {
                    x->longest = stand;
                    x->longestAt = at;
                }
            }
            if (stand > kLongestStand)
                day.fail(QStringLiteral("waits.long"),
                         QStringLiteral("%1 stands %2 minutes").arg(at).arg(stand));
        }
    }
    if (all.stops && all.longStops * 100 > all.stops * kLongStandPercent)
        day.fail(QStringLiteral("waits.share"),
                 QStringLiteral("%1 of %2 stops last %3 minutes or more, over %4 %")
                     .arg(all.longStops)
                     .arg(all.stops)
                     .arg(kLongStand)
                     .arg(kLongStandPercent));
    for (const JourneySpan& j : day.report.journeys)
        if (j.route == QStringLiteral("東京–新大阪") &&
            j.type.startsWith(QStringLiteral("こだま")) &&
            (j.slowest > kSlowestKodamaMost || j.slowest < kSlowestKodamaLeast))
            day.fail(QStringLiteral("waits.kodama"),
                     QStringLiteral("%1 takes %2 from 東京 to 新大阪, not %3 to %4")
                         .arg(j.slowestName, duration(j.slowest), duration(kSlowestKodamaLeast),
                              duration(kSlowestKodamaMost)));
}

// A type whose stands of its limit's length or longer are rare has them at no more than
// kLongStandPercent of its stops.
void checkServiceStands(CheckedDay& day)
{
    for (const TrainType& type : day.sources->types) {
        if (type.standLimit <= 0)
            continue;
        int stops = 0;
        int longStops = 0;
        QString longest;
        int longestStand = 0;
        for (const TrainInfo& t : day.trains) {
            if (!t.readable || t.line != type.line || !typeName(t).endsWith(type.name))
                continue;
            for (std::size_t i = 1; i + 1 < t.stops.size(); ++i) {
                const StopTime s = day.withRow(t, t.stops[i]);
                if (s.arrival < 0 || s.departure < 0)
                    continue;
                const int stand = s.departure - s.arrival;
                ++stops;
                longStops += stand >= type.standLimit;
                if (stand > longestStand) {
                    longestStand = stand;
                    longest = QStringLiteral("%1 at %2")
                                  .arg(t.entry.name.trimmed(), stationsOf(t.line)[s.seq]);
                }
            }
        }
        if (stops && longStops * 100 > stops * kLongStandPercent)
            day.fail(QStringLiteral("waits.service"),
                     QStringLiteral("%1 of %2 stops of %3 last %4 minutes or more, over %5 % "
                                    "(the longest: %6, %7 minutes)")
                         .arg(longStops)
                         .arg(stops)
                         .arg(type.name)
                         .arg(type.standLimit)
                         .arg(kLongStandPercent)
                         .arg(longest)
                         .arg(longestStand));
    }
}

// No empty hours: the daytime gaps of the summary within their line's rate, and the hourly
// services of the 東海道 leaving their stations every hour while they run.
void checkGaps(CheckedDay& day)
{
    for (const DepartureGap& g : day.report.gaps)
        for (const StationGap& limit : kStationGaps)
            if (g.line == QString::fromUtf8(limit.line) && g.to - g.from > limit.minutes)
                day.fail(QStringLiteral("gaps.station"),
                         QStringLiteral("%1 (%2) %3: no train leaves %4–%5, more than %6")
                             .arg(g.station, g.line,
                                  g.up ? QStringLiteral("up") : QStringLiteral("down"),
                                  timetable::minuteText(g.from), timetable::minuteText(g.to),
                                  duration(limit.minutes)));
    const QStringList& stations = stationsOf(datagen::Line::TokaidoSanyo);
    for (const char* service : kHourlyServices)
        for (const char* station : kHourlyStations)
            for (const Dir dir : {Dir::Down, Dir::Up}) {
                const int seq = int(stations.indexOf(QString::fromUtf8(station)));
                std::vector<int> minutes;
                for (const TrainInfo& t : day.trains)
                    if (t.readable && !t.entry.patternNumber &&
                        t.line == datagen::Line::TokaidoSanyo && t.dir == dir &&
                        typeName(t) == QString::fromUtf8(service))
                        if (const StopTime* s = t.stopAt(seq); s && s->departure >= 0)
                            minutes.push_back(s->departure);
                if (minutes.empty())
                    continue;
                const auto [first, last] = std::minmax_element(minutes.begin(), minutes.end());
                const int from = std::max(kDaytimeStart, *first);
                const int to = std::min(kDaytimeEnd, *last);
                if (to <= from)
                    continue;
                const auto [gapFrom, gapTo] = longestGap(minutes, from, to);
                if (gapTo - gapFrom > kHourlyGap)
                    day.fail(
                        QStringLiteral("gaps.hourly"),
                        QStringLiteral("no %1 leaves %2 %3 %4–%5, more than %6")
                            .arg(QString::fromUtf8(service), QString::fromUtf8(station),
                                 dir == Dir::Down ? QStringLiteral("down") : QStringLiteral("up"),
                                 timetable::minuteText(gapFrom), timetable::minuteText(gapTo),
                                 duration(kHourlyGap)));
            }
}

// 東京's 東北・上越 platforms hold no more sets at once than they have tracks, each arriving set
// standing there until it turns round or leaves for the depot (as the summary counts them).
void checkTokyoTracks(CheckedDay& day)
{
    const Report& r = day.report;
    int from = -1;
    int most = 0;
    auto report = [&](int to) {
        day.fail(QStringLiteral("tracks.tokyo"),
                 QStringLiteral("%1 sets stand at 東京's 東北・上越 platforms %2–%3, which have %4 "
                                "tracks")
                     .arg(most)
                     .arg(timetable::minuteText(from), timetable::minuteText(to))
                     .arg(r.tokyoTracks));
        from = -1;
        most = 0;
    };
    int previous = -2;
    for (const auto& [m, n] : r.tokyoSets) {
        if (from >= 0 && (n <= r.tokyoTracks || m != previous + 1))
            report(previous);
        if (n > r.tokyoTracks) {
            if (from < 0)
                from = m;
            most = std::max(most, n);
        }
        previous = m;
    }
    if (from >= 0)
        report(previous);
}

} // namespace

void checkRailwayRules(CheckedDay& day)
{
    if (day.sources) {
        checkEdition(day);
        checkTracks(day);
        checkPlannedDepartures(day);
        checkServiceStands(day);
        checkTokyoTracks(day);
    }
    checkStands(day);
    checkServices(day);
    checkGaps(day);
}

} // namespace datacheck
