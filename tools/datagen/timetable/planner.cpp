// Makes the trains of the services: their calls, runs and stop times, their numbers, and the
// branch trains that run with them.
#include "tools/datagen/timetable/planner.h"

#include "tools/datagen/common/failure.h"
#include "tools/datagen/timetable/labelrows.h"

#include "timetable/clocktext.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace datagen::tt {

namespace {

QString clock(double minute)
{
    return timetable::minuteText(int(std::lround(minute)));
}

} // namespace

// A train standing at a stop is at that stop's km. Between stops, the elapsed fraction of the
// rounded scheduled minutes is mapped onto the profile's exact seconds: a run leaving at 600 and
// arriving at 610, asked about 605, reads the profile at half its seconds. Outside the train's
// times, the answer is its first or last km.
double Train::kmAt(double minute) const
{
    for (const Call& c : calls)
        if (c.stops && minute >= c.arrival && minute <= c.departure)
            return c.km;
    for (const Run& r : runs) {
        const Call& a = calls[std::size_t(r.from)];
        const Call& b = calls[std::size_t(r.to)];
        if (minute > a.departure && minute < b.arrival) {
            const double f = (minute - a.departure) / (b.arrival - a.departure);
            return r.profile->kmAt(f * r.profile->seconds());
        }
    }
    return minute < firstTime() ? calls.front().km : calls.back().km;
}

// Each line's stations from the network must match the label-derived list in both names and order,
// because a call's seq indexes both.
Planner::Planner(const Network& net, const Sources& src, PlanOptions options)
    : src_(src), options_(options)
{
    for (int l = 0; l < kLineCount; ++l) {
        lines_[std::size_t(l)] = net.line(Line(l));
        QStringList names;
        for (const Station& s : lines_[std::size_t(l)])
            names.push_back(s.name);
        if (names != stationsOf(Line(l)))
            fail(QStringLiteral("the stations of %1 differ from the timetable's stop labels")
                     .arg(lineKey(Line(l))));
    }
    for (const LineStretch& s : src.stretches)
        stretches_[std::size_t(s.line)].push_back(s);
}

int Planner::seqOf(Line line, const QString& station, const QString& serviceId) const
{
    for (const Station& s : lines_[std::size_t(line)])
        if (s.name == station)
            return s.seq;
    fail(QStringLiteral("service %1: no station %2 on %3").arg(serviceId, station, lineKey(line)));
}

// Caches profiles by stock key, line, both seqs and allowance, so trains with the same run share
// one shared profile. The key uses the stock name, or stock+carried for coupled runs, rather than
// the Performance itself.
std::shared_ptr<const RunProfile> Planner::profile(Line line, const Performance& perf,
                                                   const QString& perfKey, int fromSeq, int toSeq,
                                                   double allowance) const
{
    const QString key = QStringLiteral("%1/%2/%3/%4/%5")
                            .arg(perfKey)
                            .arg(int(line))
                            .arg(fromSeq)
                            .arg(toSeq)
                            .arg(allowance);
    auto it = profiles_.find(key);
    if (it == profiles_.end()) {
        const auto& stations = lines_[std::size_t(line)];
        auto p = std::make_shared<const RunProfile>(
            stretches_[std::size_t(line)], perf, stations[std::size_t(fromSeq)].kmActual,
            stations[std::size_t(toSeq)].kmActual, allowance);
        it = profiles_.emplace(key, std::move(p)).first;
    }
    return it->second;
}

// Builds one call per station from the first stop to the last, stepping in the travel direction.
// Stations between stops become passing calls with no dwell, and stops take the service's dwell,
// or the type's when that is negative.
Train Planner::makeTrain(const Service& s, int departure, int nameNumber,
                         const QString& carried) const
{
    const TrainType& type = src_.type(s.type, s.line);
    Train t;
    t.type = s.type;
    t.service = s.id;
    t.nameNumber = nameNumber;
    t.name =
        QStringLiteral("%1%2%3号").arg(src_.stockById(s.stock).namePrefix, s.type).arg(nameNumber);
    t.number = type.numberBase + nameNumber;
    t.stock = s.stock;
    t.line = s.line;
    t.dir = s.dir;
    t.rank = s.rank > 0 ? s.rank : type.rank;
    t.calendar = s.calendar;
    t.start = departure;
    // Name numbers must be odd for down services and even for up ones, matching labelDirOf's
    // parity rule. For example, 3 on an up service fails.
    if ((nameNumber % 2 != 0) != (s.dir == Dir::Down))
        fail(QStringLiteral("service %1: %2 has the parity of the other direction")
                 .arg(s.id, t.name));

    std::vector<int> stopSeq;
    for (const ServiceStop& st : s.stops)
        stopSeq.push_back(seqOf(s.line, st.station, s.id));
    // Strictly increasing seqs for down and strictly decreasing for up. A repeated station also
    // fails, because its difference is 0.
    const int step = s.dir == Dir::Down ? 1 : -1;
    for (std::size_t i = 1; i < stopSeq.size(); ++i)
        if ((stopSeq[i] - stopSeq[i - 1]) * step <= 0)
            fail(QStringLiteral("service %1: the stops are not in travel order").arg(s.id));

    const auto& stations = lines_[std::size_t(s.line)];
    std::size_t next = 0;
    for (int seq = stopSeq.front();; seq += step) {
        Call c;
        c.seq = seq;
        c.km = stations[std::size_t(seq)].kmActual;
        c.stops = next < stopSeq.size() && stopSeq[next] == seq;
        int dwell = 0;
        if (c.stops) {
            const ServiceStop& st = s.stops[next];
            dwell = st.dwell >= 0 ? st.dwell : type.dwell;
            ++next;
        }
        t.calls.push_back(c);
        t.dwell.push_back(dwell);
        if (seq == stopSeq.back())
            break;
    }
    // The origin and terminus never stand, whatever dwell the service gives them.
    t.dwell.front() = 0;
    t.dwell.back() = 0;
    t.wait.assign(t.calls.size(), 0);

    // A carried つばさ or こまち runs coupled on the main line between Tokyo and the junction,
    // and the pair runs as fast as the weaker set.
    const Performance own = Performance::of(src_.stockById(s.stock));
    Performance pair = own;
    int junction = -1;
    // The junction is the first station of the branch line's own list, found by name on this
    // service's line.
    if (!carried.isEmpty()) {
        const Service& b = src_.service(s.branch);
        pair = Performance::coupled(own, Performance::of(src_.stockById(carried)));
        const QString junctionName = stationsOf(b.line).front();
        junction = seqOf(s.line, junctionName, s.id);
    }
    int from = 0;
    for (int i = 1; i < int(t.calls.size()); ++i) {
        if (!t.calls[std::size_t(i)].stops)
            continue;
        const int a = t.calls[std::size_t(from)].seq;
        const int b = t.calls[std::size_t(i)].seq;
        // Down runs ending at or before the junction, and up runs starting at or before it, run
        // coupled. With the junction at seq 10, the down run 8→10 is coupled but 10→12 is not.
        const bool coupled = junction >= 0 && (s.dir == Dir::Down ? b <= junction : a <= junction);
        const QString key = coupled ? s.stock + QLatin1Char('+') + carried : s.stock;
        // A profile that cannot be built throws runtime_error. The failure is reported with the
        // service id attached.
        try {
            t.runs.push_back(
                {from, i, profile(s.line, coupled ? pair : own, key, a, b, s.allowance)});
        } catch (const std::runtime_error& e) {
            fail(QStringLiteral("service %1: %2").arg(s.id, QString::fromStdString(e.what())));
        }
        from = i;
    }
    timeTrain(t);
    return t;
}

// Runs must be in travel order: each run reads the departure that the previous run set on its
// first call. The origin leaves at start plus its wait.
void Planner::timeTrain(Train& t)
{
    Call& origin = t.calls.front();
    origin.arrival = origin.departure = t.start + t.wait.front();
    for (const Run& r : t.runs) {
        const double dep = t.calls[std::size_t(r.from)].departure;
        const double total = r.profile->seconds();
        // The run is rounded to whole minutes and is at least 1: 443 s gives 7 and 29 s gives 1.
        // Passing calls share those minutes in proportion to the profile's time to their km.
        const int minutes = std::max(1, int(std::lround(total / 60.0)));
        for (int i = r.from + 1; i < r.to; ++i) {
            Call& pass = t.calls[std::size_t(i)];
            pass.arrival = pass.departure = dep + minutes * r.profile->secondsAt(pass.km) / total;
        }
        Call& stop = t.calls[std::size_t(r.to)];
        stop.arrival = dep + minutes;
        const bool last = std::size_t(r.to) + 1 == t.calls.size();
        // Intermediate stops leave after dwell plus any wait placed by path laying. The terminus
        // departure equals its arrival.
        stop.departure =
            last ? stop.arrival
                 : stop.arrival + t.dwell[std::size_t(r.to)] + t.wait[std::size_t(r.to)];
    }
}

const StationTrack* Planner::trackAt(const Train& t, int seq) const
{
    return src_.track(t.line, lines_[std::size_t(t.line)][std::size_t(seq)].name, t.dir);
}

// The type's own limit is capped by the global one, and a train with no matching type uses the
// global one.
int Planner::shiftLimit(const Train& t) const
{
    for (const TrainType& k : src_.types)
        if (k.name == t.type && k.line == t.line)
            return std::min(k.maxShift, options_.maxShift);
    return options_.maxShift;
}

// A train with no matching type gets 0, which the path search reads as no stand limit.
int Planner::standLimit(const Train& t) const
{
    for (const TrainType& k : src_.types)
        if (k.name == t.type && k.line == t.line)
            return k.standLimit;
    return 0;
}

// The branch's timing comes from its carrier's laid times, not its own planned minute.
Train Planner::makeBranch(const Service& b, const Train& carrier, int nameNumber) const
{
    const QString junctionName = stationsOf(b.line).front();
    const int junctionSeq = seqOf(carrier.line, junctionName, b.id);
    const Call* junction = nullptr;
    for (const Call& c : carrier.calls)
        if (c.seq == junctionSeq && c.stops)
            junction = &c;
    if (!junction)
        fail(QStringLiteral("%1 does not stop at %2 for %3").arg(carrier.name, junctionName, b.id));
    if (b.dir != carrier.dir)
        fail(QStringLiteral("service %1 runs the other way from %2").arg(b.id, carrier.name));
    if (b.stops.front().station != junctionName && b.stops.back().station != junctionName)
        fail(QStringLiteral("service %1 does not start or end at %2").arg(b.id, junctionName));

    // Built at start 0 only to get its duration. Its waits are all zero, so retiming later keeps
    // that duration.
    Train t = makeTrain(b, 0, nameNumber, QString());
    t.calendar = carrier.calendar;
    // A down branch starts couple minutes after the carrier reaches the junction. An up branch
    // must reach the junction couple minutes before the carrier leaves it: with departure 600,
    // couple 5 and duration 150, it starts at 445 and arrives at 595.
    if (b.dir == Dir::Down) {
        t.start = int(std::lround(junction->arrival)) + b.couple;
    } else {
        const double duration = t.lastTime() - t.firstTime();
        t.start = int(std::lround(junction->departure - b.couple - duration));
    }
    timeTrain(t);
    return t;
}

// Numbers departures per group of type, line, direction and firstNumber, by time, as firstNumber +
// 2k. Departures at 360, 300 and 420 with firstNumber 1 get 3, 1 and 5. Stable sorting keeps the
// source order on ties.
std::vector<PlannedDeparture> plannedDepartures(const Sources& src)
{
    struct Slot {
        int time;
        const Service* service;
        std::size_t departure;
        bool branchPart;
    };
    std::map<QString, std::vector<Slot>> groups;
    auto groupOf = [](const Service& s) {
        return QStringLiteral("%1|%2|%3|%4")
            .arg(s.type, lineKey(s.line))
            .arg(int(s.dir))
            .arg(s.firstNumber);
    };
    for (const Service& s : src.services) {
        const Service* branch = s.branch.isEmpty() ? nullptr : &src.service(s.branch);
        for (std::size_t i = 0; i < s.departures.size(); ++i) {
            groups[groupOf(s)].push_back({s.departures[i], &s, i, false});
            // A carried branch of another type takes a slot in its own type's group at its
            // carrier's minute, so it is numbered among that type's trains.
            if (branch && branch->type != s.type)
                groups[groupOf(*branch)].push_back({s.departures[i], &s, i, true});
        }
    }
    std::map<std::pair<QString, std::size_t>, int> own, carried;
    for (auto& [key, members] : groups) {
        std::stable_sort(members.begin(), members.end(),
                         [](const Slot& a, const Slot& b) { return a.time < b.time; });
        for (std::size_t k = 0; k < members.size(); ++k) {
            const Slot& slot = members[k];
            const Service& numbered =
                slot.branchPart ? src.service(slot.service->branch) : *slot.service;
            auto& target = slot.branchPart ? carried : own;
            target[{slot.service->id, slot.departure}] = numbered.firstNumber + 2 * int(k);
        }
    }
    std::vector<PlannedDeparture> out;
    for (const Service& s : src.services) {
        const Service* branch = s.branch.isEmpty() ? nullptr : &src.service(s.branch);
        // A branch of the carrier's own type reuses the carrier's number instead of one from a
        // separate group.
        const bool solo = branch && branch->type == s.type;
        for (std::size_t i = 0; i < s.departures.size(); ++i) {
            PlannedDeparture d;
            d.service = &s;
            d.index = i;
            d.minute = s.departures[i];
            d.nameNumber = own.at({s.id, i});
            if (branch)
                d.branchNumber = solo ? d.nameNumber : carried.at({s.id, i});
            d.trainNumber = src.type(s.type, s.line).numberBase + d.nameNumber;
            out.push_back(d);
        }
    }
    return out;
}

// Only main-line trains get laid paths. Branch trains are built afterwards from their carriers'
// final times, and every train is checked against the shown hours.
std::vector<Train> Planner::plan()
{
    std::vector<Train> main;
    std::vector<std::pair<std::size_t, int>> carriers; // train index, branch name number
    for (const PlannedDeparture& d : plannedDepartures(src_)) {
        const Service& s = *d.service;
        const Service* branch = s.branch.isEmpty() ? nullptr : &src_.service(s.branch);
        const bool solo = branch && branch->type == s.type;
        main.push_back(
            makeTrain(s, d.minute, d.nameNumber, branch && !solo ? branch->stock : QString()));
        if (branch)
            carriers.emplace_back(main.size() - 1, d.branchNumber);
    }

    // Paths are laid by rank, and within a rank in order of departure: a train never waits for
    // one of its rank that leaves after it.
    std::vector<std::size_t> order(main.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Within a rank, extra trains come last: a daily train never waits for an extra one of its
    // rank. Slower daily trains keep out of the fast extras' paths, which stay free every day.
    auto extra = [&](const Train& t) {
        // An extra train is one whose calendar is set and whose calendar entry is marked running.
        return !t.calendar.isEmpty() && src_.calendar(t.calendar).running;
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Train& x = main[a];
        const Train& y = main[b];
        if (x.rank != y.rank)
            return x.rank < y.rank;
        if (extra(x) != extra(y))
            return extra(y);
        return x.start < y.start;
    });
    std::vector<Train> laid;
    for (std::size_t i : order)
        laid.push_back(main[i]);
    layPaths(laid);
    // position maps each original index to its place in the laid order, so a carrier's shifted and
    // waited times are the ones its branch follows.
    std::vector<std::size_t> position(main.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        position[order[k]] = k;

    std::vector<Train> all = laid;
    for (const auto& [index, nameNumber] : carriers) {
        const Train& carrier = laid[position[index]];
        const Service* s = &src_.service(carrier.service);
        all.push_back(makeBranch(src_.service(s->branch), carrier, nameNumber));
    }

    for (const Train& t : all)
        if (t.firstTime() < options_.firstMinute || t.lastTime() > options_.lastMinute)
            fail(QStringLiteral("%1 runs %2–%3, outside the hours the map shows")
                     .arg(t.name, clock(t.firstTime()), clock(t.lastTime())));
    return all;
}

} // namespace datagen::tt
