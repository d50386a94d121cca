// The day's summary: trains per line and service, journey times, first and last departures, the
// daily departures by group, the longest daytime gaps at the main stations, the departures off
// the planned minute, the stands by service, how many sets stand at once at 東京's 東北・上越
// platforms, and the report's text.
#include "tools/checker/daysummary.h"

#include "tools/checker/checkedday.h"
#include "tools/datagen/timetable/labelrows.h"
#include "tools/datagen/timetable/sources.h"

#include "timetable/clocktext.h"

#include <algorithm>
#include <tuple>

namespace datacheck {

using datagen::Dir;
using datagen::Line;
using namespace datagen::tt;

namespace {

// The fastest journeys of summer 1997 that the day is held to, as timetables of the time give
// them (the E2系 やまびこ and 200系 あさひ differ from train to train by a few minutes).
struct Timing {
    const char* type;
    const char* route;
    int minutes;
    // When set, the summary prints "about " before the row's minutes.
    bool about;
};
// Each row is looked up in the summary by its type text and route; a row with no matching journey
// prints nothing. The type must carry the series in parentheses, as journeyType builds it.
constexpr Timing kTimings1997[] = {
    {"のぞみ (300系)", "東京–新大阪", 150, false}, {"のぞみ (300系)", "東京–博多", 304, false},
    {"のぞみ (500系)", "新大阪–博多", 137, false}, {"やまびこ (E2系)", "東京–盛岡", 141, true},
    {"こまち (E3系)", "東京–秋田", 229, false},    {"つばさ (400系)", "東京–山形", 147, false},
    {"あさひ (200系)", "東京–新潟", 100, true},
};

// The service and, with the source tables, the series of its picture: "のぞみ (300系)".
QString journeyType(const CheckedDay& day, const TrainInfo& t)
{
    QString type = typeName(t);
    // The picture key is the picture code divided by 1000 in integers, so code 12345 gives key 12.
    // Without source tables the type stays bare, and journeys of different series then share one
    // span.
    const TrainPicture* cell =
        day.sources ? day.sources->picture(t.entry.pictureCode / 1000) : nullptr;
    if (cell)
        type += QStringLiteral(" (%1)").arg(cell->series);
    return type;
}

// Looks for the span with the same type and route. A train adds to that span, or starts a new one
// with itself as both fastest and slowest. Comparisons are strict, so on a tie the train seen
// first keeps its name.
void addJourney(Report& r, const QString& type, const QString& route, int minutes,
                const QString& name)
{
    for (JourneySpan& j : r.journeys)
        if (j.type == type && j.route == route) {
            ++j.trains;
            if (minutes < j.fastest) {
                j.fastest = minutes;
                j.fastestName = name;
            }
            if (minutes > j.slowest) {
                j.slowest = minutes;
                j.slowestName = name;
            }
            return;
        }
    r.journeys.push_back({type, route, 1, minutes, minutes, name, name});
}

// a and b are given in the line's station order. A down train runs from a to b and an up train
// from b to a, so both directions land in one span labelled a–b.
void journeyBetween(CheckedDay& day, const TrainInfo& t, const QString& a, const QString& b)
{
    const QStringList& names = stationsOf(t.line);
    const int sa = int(names.indexOf(a));
    const int sb = int(names.indexOf(b));
    const int from = t.dir == Dir::Down ? sa : sb;
    const int to = t.dir == Dir::Down ? sb : sa;
    const int start = t.startAt(from);
    const int end = t.endAt(to);
    // A negative start or end is not used, so a train that covers only part of the stretch records
    // nothing.
    if (start >= 0 && end >= 0)
        addJourney(day.report, journeyType(day, t), a + QStringLiteral("–") + b, end - start,
                   t.entry.name.trimmed());
}

// A branch train together with the main-line train it runs with: the same name, or the
// train that reaches (leaves) the junction last before (first after) it.
void throughJourney(CheckedDay& day, const TrainInfo& branch)
{
    // The junction is the branch's first station, found again on the 東北 station list to get its
    // position there.
    const QString junction = stationsOf(branch.line).front();
    const int jseq = int(stationsOf(Line::Tohoku).indexOf(junction));
    const TrainInfo* best = nullptr;
    // Only a main-line train within 15 minutes qualifies, and the smallest gap wins. A same-named
    // train gets gap 0, so the first one found is kept.
    int bestGap = 16;
    for (const TrainInfo& m : day.trains) {
        if (!m.readable || m.line != Line::Tohoku || m.dir != branch.dir)
            continue;
        // 99 is above bestGap's start, so a train that neither shares the name nor serves the
        // junction is never taken.
        int gap = 99;
        if (m.entry.name == branch.entry.name)
            gap = 0;
        else if (branch.dir == Dir::Down && m.endAt(jseq) >= 0)
            gap = branch.first - m.endAt(jseq);
        else if (branch.dir == Dir::Up && m.startAt(jseq) >= 0)
            gap = m.startAt(jseq) - branch.last;
        if (gap >= 0 && gap < bestGap) {
            best = &m;
            bestGap = gap;
        }
    }
    if (!best)
        return;
    // The journey runs from the main train's departure at 東京 (position 0) to the branch's end, or
    // the reverse for up trains. A main train that does not reach 東京 gives a negative time and
    // records nothing.
    const int start = branch.dir == Dir::Down ? best->startAt(0) : branch.first;
    const int end = branch.dir == Dir::Down ? branch.last : best->endAt(0);
    if (start >= 0 && end >= 0)
        addJourney(day.report, journeyType(day, branch),
                   QStringLiteral("東京–") + stationsOf(branch.line).back(), end - start,
                   branch.entry.name.trimmed());
}

// Trains per line and service, the day's first and last times, and the journeys between the
// lines' ends and main stations, in route order.
void countTrainsAndJourneys(CheckedDay& day)
{
    Report& r = day.report;
    // Starts at the end of the day so that the first min takes the earliest departure.
    r.firstDeparture = 24 * 60;
    for (const TrainInfo& t : day.trains) {
        const QString label = lineLabel(t.line);
        // A non-zero patternNumber marks a train that runs on some days only. Counting happens
        // before the readable check, so unreadable trains are still counted.
        ++(t.entry.patternNumber ? r.extraTrains : r.regularTrains)[label];
        auto& [daily, someDays] = r.trainsByService[label][typeName(t)];
        ++(t.entry.patternNumber ? someDays : daily);
        if (!t.readable)
            continue;
        r.firstDeparture = std::min(r.firstDeparture, t.first);
        r.lastArrival = std::max(r.lastArrival, t.last);
        const QStringList& s = stationsOf(t.line);
        // Only down trains that start at the line's first stop, and only on lines whose first
        // station is 東京.
        if (t.dir == Dir::Down && t.stops.front().seq == 0 && s.front() == QStringLiteral("東京")) {
            auto& [first, last] = r.firstLastFromTokyo[lineLabel(t.line)];
            // Zero stands for no time yet, so the first train found sets the value directly.
            first = first ? std::min(first, t.first) : t.first;
            last = std::max(last, t.first);
        }
        // Every readable train is tried end to end. Trains that cover only part of the line add
        // nothing here.
        journeyBetween(day, t, s.front(), s.back());
        if (t.line == Line::TokaidoSanyo) {
            journeyBetween(day, t, QStringLiteral("東京"), QStringLiteral("新大阪"));
            journeyBetween(day, t, QStringLiteral("新大阪"), QStringLiteral("博多"));
        }
        if (t.line == Line::Tohoku)
            journeyBetween(day, t, QStringLiteral("東京"), QStringLiteral("仙台"));
        // Branch trains also get a journey from 東京 through their main-line partner.
        if (t.line == Line::Yamagata || t.line == Line::Akita)
            throughJourney(day, t);
    }
}

// The daily trains grouped by type, origin and terminus, the groups in travel order: the
// こだま and ひかり of 東海道・山陽, then every type of 東北 and 上越. The branch lines' parts
// leave when their main-line train brings them, so they show no pattern of their own.
void groupDepartures(CheckedDay& day)
{
    // line, direction, origin and terminus counted along the direction of travel, type
    using Key = std::tuple<int, int, int, int, QString>;
    auto lineOrder = [](Line line) {
        // Gives the group order 東海道・山陽, then 東北, then the rest. Only 上越 is left, since the branch
        // lines are skipped below.
        return line == Line::TokaidoSanyo ? 0 : line == Line::Tohoku ? 1 : 2;
    };
    std::map<Key, GroupDepartures> groups;
    for (const TrainInfo& t : day.trains) {
        const QString type = typeName(t);
        // Skips unreadable trains, some-days trains, both branch lines, and 東海道・山陽 services other
        // than こだま and ひかり.
        if (!t.readable || t.entry.patternNumber || t.line == Line::Yamagata ||
            t.line == Line::Akita ||
            (t.line == Line::TokaidoSanyo && type != QStringLiteral("こだま") &&
             type != QStringLiteral("ひかり")))
            continue;
        const int from = t.stops.front().seq;
        const int to = t.stops.back().seq;
        const bool down = t.dir == Dir::Down;
        GroupDepartures& g =
            groups[{lineOrder(t.line), down ? 0 : 1, down ? from : -from, down ? -to : to, type}];
        const QStringList& names = stationsOf(t.line);
        // Rewritten for each train of the group with the same text.
        g.group = type + QLatin1Char(' ') + names[from] + QStringLiteral("→") + names[to];
        g.minutes.push_back(t.first);
    }
    // The map's key order gives the travel order; each group's minutes are sorted before being
    // moved into the report.
    for (auto& [key, g] : groups) {
        std::sort(g.minutes.begin(), g.minutes.end());
        day.report.departures.push_back(std::move(g));
    }
}

// The main stations of each line, and the directions in which trains leave them.
struct MainStation {
    Line line;
    const char* station;
    bool down;
    bool up;
};
constexpr MainStation kMainStations[] = {
    {Line::TokaidoSanyo, "東京", true, false},  {Line::TokaidoSanyo, "名古屋", true, true},
    {Line::TokaidoSanyo, "新大阪", true, true}, {Line::TokaidoSanyo, "岡山", true, true},
    {Line::TokaidoSanyo, "広島", true, true},   {Line::TokaidoSanyo, "博多", false, true},
    {Line::Tohoku, "東京", true, false},        {Line::Tohoku, "仙台", true, true},
    {Line::Tohoku, "盛岡", false, true},        {Line::Joetsu, "東京", true, false},
    {Line::Joetsu, "新潟", false, true},        {Line::Yamagata, "福島", true, false},
    {Line::Yamagata, "山形", false, true},      {Line::Akita, "盛岡", true, false},
    {Line::Akita, "秋田", false, true},
};

// Per main station and direction, the longest daytime stretch without a daily departure.
void findDepartureGaps(CheckedDay& day)
{
    for (const MainStation& m : kMainStations) {
        const int seq = int(stationsOf(m.line).indexOf(QString::fromUtf8(m.station)));
        for (const bool up : {false, true}) {
            if (up ? !m.up : !m.down)
                continue;
            std::vector<int> minutes;
            // Only daily readable trains of the line in that direction are used. The stop must
            // have a departure, so a train ending at the station does not count.
            for (const TrainInfo& t : day.trains)
                if (t.readable && !t.entry.patternNumber && t.line == m.line &&
                    (t.dir == Dir::Up) == up)
                    if (const StopTime* s = t.stopAt(seq); s && s->departure >= 0)
                        minutes.push_back(s->departure);
            const auto [from, to] = longestGap(std::move(minutes), kDaytimeStart, kDaytimeEnd);
            day.report.gaps.push_back(
                {lineLabel(m.line), QString::fromUtf8(m.station), up, from, to});
        }
    }
}

// How far the trains with a planned row leave their origin off its minute.
void countOffPattern(CheckedDay& day)
{
    OffPattern& off = day.report.offPattern;
    for (const PlannedStart& p : plannedStarts(day)) {
        ++off.trains;
        // Indexing creates a zero entry, so the max starts from 0.
        int& typeMost = off.mostByType[typeName(*p.train)];
        typeMost = std::max(typeMost, p.off);
        // An offset of exactly 10 counts in overFive only; an offset of exactly 5 counts in
        // neither.
        off.overFive += p.off > 5;
        off.overTen += p.off > 10;
        // The comparison is strict, so the first train with the largest offset keeps the name. If
        // every offset is 0, mostName stays empty and the summary prints "-".
        if (p.off > off.most) {
            off.most = p.off;
            off.mostName = p.train->entry.name.trimmed();
        }
    }
}

// 東海道・山陽 stands by service: how many reach kShortStandMost minutes; and how many trains
// of each service run through 新横浜 without stopping.
void countServiceStands(CheckedDay& day)
{
    const int shinYokohama = int(stationsOf(Line::TokaidoSanyo).indexOf(QStringLiteral("新横浜")));
    for (const TrainInfo& t : day.trains) {
        if (!t.readable || t.line != Line::TokaidoSanyo)
            continue;
        // Ordering the two stops lets up and down trains be tested against one range.
        const auto [from, to] = std::minmax(t.stops.front().seq, t.stops.back().seq);
        // Both ends must lie strictly on either side, so trains that start or end at 新横浜 are left
        // out.
        if (from < shinYokohama && to > shinYokohama) {
            std::pair<int, int>& through = day.report.shinYokohama[typeName(t)];
            ++through.first;
            // A train with no stop at 新横浜 passes through it.
            through.second += !t.stopAt(shinYokohama);
        }
        std::pair<int, int>& n = day.report.serviceStands[typeName(t)];
        // The first and last stops are skipped, so only intermediate stands count.
        for (std::size_t i = 1; i + 1 < t.stops.size(); ++i) {
            const StopTime s = day.withRow(t, t.stops[i]);
            // A stop lacking either time has no stand length and is left out.
            if (s.arrival < 0 || s.departure < 0)
                continue;
            ++n.first;
            // For example, an arrival at 10:00 and a departure at 10:03 is a 3-minute stand,
            // compared against kShortStandMost.
            n.second += s.departure - s.arrival >= kShortStandMost;
        }
    }
}

// 東京's 東北・上越 platforms are one island whose tracks take both lines' arrivals and
// departures. A departure is worked by the set of its picture that arrived last kTurnaround to
// kLongestTurnaround minutes before it; a set that works none goes to the depot kToDepot minutes
// after arriving, and a departure no arrived set works comes from the depot kFromDepot minutes
// before.
constexpr int kTurnaround = 8;
// The turnaround window is inclusive at both ends: 8 to 20 minutes after arrival.
constexpr int kLongestTurnaround = 20;
constexpr int kToDepot = 6;
constexpr int kFromDepot = 6;

void countTokyoSets(CheckedDay& day)
{
    const QString tokyo = QStringLiteral("東京");
    // Both directions' track entries are needed. Without them nothing is recorded, and the summary
    // omits the island line. Both entries are read without checking day.sources, which is why
    // summariseDay calls this only when sources exist.
    const StationTrack* down = day.sources->track(Line::Tohoku, tokyo, Dir::Down);
    const StationTrack* up = day.sources->track(Line::Tohoku, tokyo, Dir::Up);
    if (!down || !up)
        return;
    std::vector<SetMove> arrivals;
    std::vector<SetMove> departures;
    for (const TrainInfo& t : day.trains) {
        // 東北 and 上越 trains share the island, so both lines' trains feed one count.
        if (!t.readable || (t.line != Line::Tohoku && t.line != Line::Joetsu))
            continue;
        const int picture = t.entry.pictureCode / 1000;
        // Up trains ending at position 0 arrive at 東京, and down trains starting there depart. Both
        // carry the same picture key as journeyType.
        if (t.dir == Dir::Up && t.stops.back().seq == 0)
            arrivals.push_back({t.endAt(0), picture});
        if (t.dir == Dir::Down && t.stops.front().seq == 0)
            departures.push_back({t.startAt(0), picture});
    }
    const std::map<int, int> standing = setsStanding(std::move(arrivals), std::move(departures));
    Report& r = day.report;
    r.tokyoTracks = down->platforms + up->platforms;
    r.tokyoSets = standing;
    // The map is ordered by minute and the test is strict, so the earliest minute of the peak is
    // kept.
    for (const auto& [m, n] : standing)
        if (n > r.tokyoSetsAtOnce) {
            r.tokyoSetsAtOnce = n;
            r.tokyoSetsMinute = m;
        }
}

} // namespace

std::pair<int, int> longestGap(std::vector<int> minutes, int start, int end)
{
    // Minutes outside the window are dropped. The window's ends are then added as bounds, so the
    // stretch before the first departure and after the last one count too.
    std::erase_if(minutes, [&](int m) { return m < start || m > end; });
    minutes.push_back(start);
    minutes.push_back(end);
    std::sort(minutes.begin(), minutes.end());
    // For example, start 360, end 1320 and minutes {400, 1000} sort to 360, 400, 1000, 1320. The
    // gaps are 40, 600 and 320, so the result is (400, 1000). An empty list gives (start, end).
    // The strict test keeps the first of equal gaps.
    std::pair<int, int> best{start, start};
    for (std::size_t i = 1; i < minutes.size(); ++i)
        if (minutes[i] - minutes[i - 1] > best.second - best.first)
            best = {minutes[i - 1], minutes[i]};
    return best;
}

std::map<int, int> setsStanding(std::vector<SetMove> arrivals, std::vector<SetMove> departures)
{
    auto byMinute = [](const SetMove& a, const SetMove& b) { return a.minute < b.minute; };
    // A stable sort keeps the input order among moves in the same minute.
    std::stable_sort(arrivals.begin(), arrivals.end(), byMinute);
    std::stable_sort(departures.begin(), departures.end(), byMinute);
    std::map<int, int> standing;
    // Both ends are inclusive, so a set counts at its arrival minute and at its departure minute.
    // Minutes with no set standing get no entry.
    auto hold = [&](int from, int to) {
        for (int m = from; m <= to; ++m)
            ++standing[m];
    };
    // The shortest turn frees the track soonest: a departure takes the set that came last, and
    // one that came earlier goes to the depot instead of standing on.
    std::vector<bool> turned(arrivals.size(), false);
    // Departures are taken in time order, and each one scans every arrival.
    for (const SetMove& d : departures) {
        std::size_t set = arrivals.size();
        for (std::size_t i = 0; i < arrivals.size(); ++i) {
            const SetMove& a = arrivals[i];
            if (!turned[i] && a.picture == d.picture && d.minute >= a.minute + kTurnaround &&
                d.minute <= a.minute + kLongestTurnaround)
                set = i;
        }
        if (set < arrivals.size()) {
            turned[set] = true;
            hold(arrivals[set].minute, d.minute);
        } else {
            // With no matching set, a set is counted from kFromDepot minutes before the departure.
            hold(d.minute - kFromDepot, d.minute);
        }
    }
    // Arrivals that worked no departure stand kToDepot minutes before leaving.
    for (std::size_t i = 0; i < arrivals.size(); ++i)
        if (!turned[i])
            hold(arrivals[i].minute, arrivals[i].minute + kToDepot);
    return standing;
}

void summariseDay(CheckedDay& day)
{
    countTrainsAndJourneys(day);
    groupDepartures(day);
    findDepartureGaps(day);
    // Journeys are ordered by route text, then type, after every journey has been recorded.
    std::sort(day.report.journeys.begin(), day.report.journeys.end(),
              [](const JourneySpan& a, const JourneySpan& b) {
                  return std::tie(a.route, a.type) < std::tie(b.route, b.type);
              });
    countServiceStands(day);
    // The planned starts and the 東京 track data both come from the source tables.
    if (day.sources) {
        countOffPattern(day);
        countTokyoSets(day);
    }
}

QStringList Report::summary() const
{
    using timetable::minuteText;
    QStringList out;
    out << QStringLiteral("Trains per day:");
    // extraTrains is read with count first because at would throw on a line missing from it.
    for (const auto& [line, n] : regularTrains)
        out << QStringLiteral("  %1: %2 every day, %3 on some days only")
                   .arg(line)
                   .arg(n)
                   .arg(extraTrains.count(line) ? extraTrains.at(line) : 0);
    for (const auto& [line, services] : trainsByService) {
        QStringList parts;
        for (const auto& [service, n] : services)
            parts << (n.second
                          ? QStringLiteral("%1 %2 + %3").arg(service).arg(n.first).arg(n.second)
                          : QStringLiteral("%1 %2").arg(service).arg(n.first));
        out << QStringLiteral("  %1 by service (every day + some days): %2")
                   .arg(line, parts.join(QStringLiteral(", ")));
    }
    out << QStringLiteral("Journey times (fastest / slowest):");
    for (const JourneySpan& j : journeys)
        out << QStringLiteral("  %1 %2, %3 trains: %4 %5 / %6 %7")
                   .arg(j.route, j.type)
                   .arg(j.trains)
                   .arg(duration(j.fastest), j.fastestName, duration(j.slowest), j.slowestName);
    out << QStringLiteral("Fastest journeys beside summer 1997's:");
    for (const Timing& t : kTimings1997)
        if (const JourneySpan* j = journey(QString::fromUtf8(t.type), QString::fromUtf8(t.route)))
            out << QStringLiteral("  %1 %2: %3 %4 (1997: %5%6)")
                       .arg(QString::fromUtf8(t.route), QString::fromUtf8(t.type),
                            duration(j->fastest), j->fastestName,
                            t.about ? QStringLiteral("about ") : QString(), duration(t.minutes));
    out << QStringLiteral("First and last departures from 東京:");
    for (const auto& [line, times] : firstLastFromTokyo)
        out << QStringLiteral("  %1: %2 / %3")
                   .arg(line, minuteText(times.first), minuteText(times.second));
    out << QStringLiteral("Stands at intermediate stops (longest; share of 10 minutes or more):");
    for (const auto& [line, st] : stands)
        out << QStringLiteral("  %1: %2 stops, longest %3 min (%4), %5 of 10 min or more (%6 %)")
                   .arg(line)
                   .arg(st.stops)
                   .arg(st.longest)
                   .arg(st.longestAt)
                   .arg(st.longStops)
                   .arg(st.stops ? 100.0 * st.longStops / st.stops : 0.0, 0, 'f', 2);
    // Matches every こだま type, whatever series suffix journeyType added.
    for (const JourneySpan& j : journeys)
        if (j.route == QStringLiteral("東京–新大阪") && j.type.startsWith(QStringLiteral("こだま")))
            out << QStringLiteral("Slowest %1 東京–新大阪: %2 %3")
                       .arg(j.type, duration(j.slowest), j.slowestName);
    if (offPattern.trains)
        out << QStringLiteral("Departures off the planned minute at the origin: %1 trains, at most "
                              "%2 min (%3), %4 more than 5 min, %5 more than 10 min")
                   .arg(offPattern.trains)
                   .arg(offPattern.most)
                   .arg(offPattern.mostName.isEmpty() ? QStringLiteral("-") : offPattern.mostName)
                   .arg(offPattern.overFive)
                   .arg(offPattern.overTen);
    if (!offPattern.mostByType.empty()) {
        QStringList parts;
        for (const auto& [type, most] : offPattern.mostByType)
            parts << QStringLiteral("%1 %2").arg(type).arg(most);
        out << QStringLiteral("  at most by service (min): %1")
                   .arg(parts.join(QStringLiteral(", ")));
    }
    out << QStringLiteral(
        "Daily departures from their origin (東海道・山陽 こだま and ひかり, 東北, "
        "上越; minutes past the hour, most used first):");
    for (const GroupDepartures& g : departures) {
        QStringList times;
        // Counts each departure's minute past the hour; the map keeps the minutes in ascending
        // order.
        std::map<int, int> byMinute;
        for (int m : g.minutes) {
            times << minuteText(m);
            ++byMinute[m % 60];
        }
        std::vector<std::pair<int, int>> counts(byMinute.begin(), byMinute.end());
        // A stable sort by count, highest first, leaves equal counts in minute order. For example,
        // 6:00, 7:00 and 7:30 give ":00 ×2, :30 ×1".
        std::stable_sort(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        QStringList minutes;
        for (const auto& [minute, n] : counts)
            minutes << QStringLiteral(":%1 ×%2").arg(minute, 2, 10, QLatin1Char('0')).arg(n);
        out << QStringLiteral("  %1: %2 (%3)")
                   .arg(g.group, times.join(QLatin1Char(' ')), minutes.join(QStringLiteral(", ")));
    }
    out << QStringLiteral("Longest daytime gap (%1–%2) between daily departures, per main station "
                          "and direction:")
               .arg(minuteText(kDaytimeStart), minuteText(kDaytimeEnd));
    for (const DepartureGap& g : gaps)
        out << QStringLiteral("  %1 %2 %3: %4 (%5–%6)")
                   .arg(g.line, g.station, g.up ? QStringLiteral("up") : QStringLiteral("down"),
                        duration(g.to - g.from), minuteText(g.from), minuteText(g.to));
    // Built here but printed after the 新横浜 line.
    QStringList shares;
    for (const auto& [service, n] : serviceStands)
        shares << QStringLiteral("%1 %2 of %3 (%4 %)")
                      .arg(service)
                      .arg(n.second)
                      .arg(n.first)
                      .arg(n.first ? 100.0 * n.second / n.first : 0.0, 0, 'f', 2);
    QStringList passes;
    for (const auto& [service, n] : shinYokohama)
        passes << QStringLiteral("%1 %2 of %3").arg(service).arg(n.second).arg(n.first);
    out << QStringLiteral("Trains passing 新横浜, of those running through it: %1")
               .arg(passes.join(QStringLiteral(", ")));
    out << QStringLiteral("Stands of %1 minutes or more, 東京–博多 by service: %2")
               .arg(kShortStandMost)
               .arg(shares.join(QStringLiteral(", ")));
    // Printed only when countTokyoSets found the track data.
    if (tokyoTracks > 0)
        out << QStringLiteral("東京's 東北・上越 island: at most %1 sets at once (%2), %3 tracks")
                   .arg(tokyoSetsAtOnce)
                   .arg(minuteText(tokyoSetsMinute))
                   .arg(tokyoTracks);
    out << QStringLiteral("Busiest minute: %1 with %2 trains")
               .arg(minuteText(busiestMinute))
               .arg(busiestCount);
    out << QStringLiteral("Fullest station block: %1 rows").arg(fullestBlock);
    out << QStringLiteral("First departure %1, last arrival %2")
               .arg(minuteText(firstDeparture), minuteText(lastArrival));
    return out;
}

} // namespace datacheck
