#include "tools/datagen/timetable/planner.h"

#include "tools/datagen/common/failure.h"
#include "tools/datagen/timetable/labelrows.h"

#include "formats/clocktext.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <unordered_map>

namespace datagen::tt {

namespace {

// 東京–大宮 is one pair of tracks for 東北 and 上越 trains, whichever map line draws them.
int segmentKey(Line line, Dir dir, int fromSeq, int toSeq)
{
    if (line == Line::Joetsu && fromSeq <= 2 && toSeq <= 2)
        line = Line::Tohoku;
    return (int(line) * 2 + (dir == Dir::Up ? 1 : 0)) * 1000 + std::min(fromSeq, toSeq);
}

// A station in one direction; the joetsu line's first three stations are the tohoku line's.
int stationKey(Line line, Dir dir, int seq)
{
    if (line == Line::Joetsu && seq <= 2)
        line = Line::Tohoku;
    return (int(line) * 2 + (dir == Dir::Up ? 1 : 0)) * 1000 + seq;
}

// Two trains of one service: the same type, and the one that would pass stops wherever the
// other does on the stretch both run. A train passes another of its type only where it skips a
// stop of the other, as a fast やまびこ passes one that stops everywhere; こだま never pass こだま.
bool sameService(const Train& passing, const Train& passed)
{
    if (passing.type != passed.type)
        return false;
    auto range = [](const Train& t) {
        return std::minmax(t.calls.front().seq, t.calls.back().seq);
    };
    const auto [a0, a1] = range(passing);
    const auto [b0, b1] = range(passed);
    const int from = std::max(a0, b0);
    const int to = std::min(a1, b1);
    for (const Call& c : passed.calls) {
        if (!c.stops || c.seq <= from || c.seq >= to)
            continue;
        const bool skips = std::any_of(passing.calls.begin(), passing.calls.end(),
                                       [&](const Call& d) { return d.seq == c.seq && !d.stops; });
        if (skips)
            return false;
    }
    return true;
}

QString clock(double minute)
{
    return formats::minuteText(int(std::lround(minute)));
}

} // namespace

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
    if ((nameNumber % 2 != 0) != (s.dir == Dir::Down))
        fail(QStringLiteral("service %1: %2 has the parity of the other direction")
                 .arg(s.id, t.name));

    std::vector<int> stopSeq;
    for (const ServiceStop& st : s.stops)
        stopSeq.push_back(seqOf(s.line, st.station, s.id));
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
    t.dwell.front() = 0;
    t.dwell.back() = 0;
    t.wait.assign(t.calls.size(), 0);

    // A carried つばさ or こまち runs coupled on the main line between Tokyo and the junction,
    // and the pair runs as fast as the weaker set.
    const Performance own = Performance::of(src_.stockById(s.stock));
    Performance pair = own;
    int junction = -1;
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
        const bool coupled = junction >= 0 && (s.dir == Dir::Down ? b <= junction : a <= junction);
        const QString key = coupled ? s.stock + QLatin1Char('+') + carried : s.stock;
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

void Planner::timeTrain(Train& t)
{
    Call& origin = t.calls.front();
    origin.arrival = origin.departure = t.start + t.wait.front();
    for (const Run& r : t.runs) {
        const double dep = t.calls[std::size_t(r.from)].departure;
        const double total = r.profile->seconds();
        const int minutes = std::max(1, int(std::lround(total / 60.0)));
        for (int i = r.from + 1; i < r.to; ++i) {
            Call& pass = t.calls[std::size_t(i)];
            pass.arrival = pass.departure = dep + minutes * r.profile->secondsAt(pass.km) / total;
        }
        Call& stop = t.calls[std::size_t(r.to)];
        stop.arrival = dep + minutes;
        const bool last = std::size_t(r.to) + 1 == t.calls.size();
        stop.departure =
            last ? stop.arrival
                 : stop.arrival + t.dwell[std::size_t(r.to)] + t.wait[std::size_t(r.to)];
    }
}

const StationTrack* Planner::trackAt(const Train& t, int seq) const
{
    return src_.track(t.line, lines_[std::size_t(t.line)][std::size_t(seq)].name, t.dir);
}

int Planner::shiftLimit(const Train& t) const
{
    for (const TrainType& k : src_.types)
        if (k.name == t.type && k.line == t.line)
            return std::min(k.maxShift, options_.maxShift);
    return options_.maxShift;
}

void Planner::layPaths(std::vector<Train>& trains) const
{
    struct Occupation {
        double leave;
        double reach;
        bool leaveStops; // the train leaves the segment's first station from a stop there
        bool reachStops; // and stops at its last
        int train;       // index into trains
    };
    // Per segment, in order of leaving; per station and direction, trains standing per minute.
    std::unordered_map<int, std::vector<Occupation>> laid;
    std::unordered_map<int, std::vector<int>> standing;
    constexpr int kDayMinutes = 2 * 24 * 60;
    constexpr double kWindow = 90; // no run between two stations takes longer
    const double h = options_.headway;
    const double hs = options_.headwayAtStop;
    const bool anyTracks = !src_.tracks.empty();

    auto passingAt = [&](const Train& t, int seq) {
        if (!anyTracks)
            return true;
        const StationTrack* k = trackAt(t, seq);
        return k && k->passing();
    };
    auto platformsAt = [&](const Train& t, int seq) {
        if (!anyTracks)
            return 99;
        const StationTrack* k = trackAt(t, seq);
        if (!k)
            fail(QStringLiteral("stationtracks.tsv has no row for %1 %2")
                     .arg(lineKey(t.line), lines_[std::size_t(t.line)][std::size_t(seq)].name));
        return k->platforms;
    };
    auto nearby = [&](int key, double departure) {
        const auto found = laid.find(key);
        if (found == laid.end())
            return std::pair<const Occupation*, const Occupation*>{nullptr, nullptr};
        const auto& v = found->second;
        auto from = std::lower_bound(v.begin(), v.end(), departure - kWindow,
                                     [](const Occupation& o, double x) { return o.leave < x; });
        auto to = std::upper_bound(v.begin(), v.end(), departure + kWindow,
                                   [](double x, const Occupation& o) { return x < o.leave; });
        return std::pair<const Occupation*, const Occupation*>{v.data() + (from - v.begin()),
                                                               v.data() + (to - v.begin())};
    };
    // The minutes a stop holds a platform: the departure at the origin, the arrival at the end.
    auto held = [](const Train& t, std::size_t i) {
        const Call& c = t.calls[i];
        const int from = int(std::lround(i == 0 ? c.departure : c.arrival));
        const int to = int(std::lround(i + 1 == t.calls.size() ? c.arrival : c.departure));
        return std::pair<int, int>{from, to};
    };

    // Waits for the departure the train has: false when it finds no path that keeps the rules.
    // No stand grows beyond cap minutes while an earlier stop can take the rest of the wait.
    auto lay = [&](Train& t, int cap) {
        std::fill(t.wait.begin(), t.wait.end(), 0);
        for (int attempt = 0; attempt < 200; ++attempt) {
            timeTrain(t);
            int conflictAt = -1;
            double delay = 0;
            bool overtaken = false;
            int other = -1;
            struct Order {
                int firstSegment;
                double firstLeave; // the other train's, on the first segment both run
                int lastSegment;
                bool ahead; // this train, on the last segment both ran
            };
            std::map<int, Order> order;
            for (int i = 0; i + 1 < int(t.calls.size()) && conflictAt < 0; ++i) {
                const Call& a = t.calls[std::size_t(i)];
                const Call& b = t.calls[std::size_t(i) + 1];
                const auto [first, last] =
                    nearby(segmentKey(t.line, t.dir, a.seq, b.seq), a.departure);
                for (const Occupation* o = first; o != last; ++o) {
                    const double hl = (a.stops || o->leaveStops) ? hs : h;
                    const double hr = (b.stops || o->reachStops) ? hs : h;
                    const bool behind = a.departure >= o->leave + hl && b.arrival >= o->reach + hr;
                    const bool ahead = o->leave >= a.departure + hl && o->reach >= b.arrival + hr;
                    auto seen = order.find(o->train);
                    const bool before = seen != order.end() && seen->second.lastSegment == i - 1;
                    if (seen == order.end())
                        seen = order.emplace(o->train, Order{i, o->leave, i, ahead}).first;
                    const bool wasAhead = seen->second.ahead;
                    seen->second.lastSegment = i;
                    seen->second.ahead = ahead;
                    const Train& them = trains[std::size_t(o->train)];
                    // Passing a standing train of its own service, or where the station leaves
                    // no room to pass: it stays behind instead.
                    if (ahead && before && !wasAhead &&
                        (!passingAt(t, a.seq) || sameService(t, them))) {
                        conflictAt = i;
                        delay = o->leave + hl - a.departure;
                        break;
                    }
                    // Passed while it stands by a train of its own service, or where there is
                    // no room: it runs behind that train from where they meet.
                    if (behind && before && wasAhead &&
                        (!passingAt(t, a.seq) || sameService(them, t))) {
                        conflictAt = seen->second.firstSegment;
                        delay = seen->second.firstLeave + hs -
                                t.calls[std::size_t(conflictAt)].departure;
                        break;
                    }
                    if (behind || ahead)
                        continue;
                    conflictAt = i;
                    delay = std::max(o->leave + hl - a.departure, o->reach + hr - b.arrival);
                    overtaken = o->leave >= a.departure;
                    other = o->train;
                    break;
                }
            }
            // A platform full at a minute the train would stand there: it comes in later.
            for (std::size_t i = 0; i < t.calls.size() && conflictAt < 0; ++i) {
                if (!t.calls[i].stops)
                    continue;
                const auto it = standing.find(stationKey(t.line, t.dir, t.calls[i].seq));
                if (it == standing.end())
                    continue;
                const int room = platformsAt(t, t.calls[i].seq);
                const auto [from, to] = held(t, i);
                for (int m = std::max(0, from); m <= to && m < kDayMinutes; ++m)
                    if (it->second[std::size_t(m)] >= room) {
                        int free = m;
                        while (free < kDayMinutes && it->second[std::size_t(free)] >= room)
                            ++free;
                        conflictAt = i == 0 ? 0 : int(i) - 1;
                        delay = free - from;
                        break;
                    }
            }
            if (conflictAt < 0)
                break;
            // A train that lets another pass waits where there is room for it to go by; where
            // the wait would grow too long, it waits at an earlier stop instead, or leaves later.
            const int minutes = std::max(1, int(std::ceil(delay - 1e-6)));
            // Where the other train stops too, it needs a platform of its own to pass.
            auto eligible = [&](int i) {
                const Call& c = t.calls[std::size_t(i)];
                if (i == 0 || !c.stops || !overtaken)
                    return i == 0 || c.stops;
                const Train& o = trains[std::size_t(other)];
                const bool stopsToo =
                    std::any_of(o.calls.begin(), o.calls.end(),
                                [&](const Call& d) { return d.seq == c.seq && d.stops; });
                return stopsToo ? platformsAt(t, c.seq) >= 2 : passingAt(t, c.seq);
            };
            int waitAt = conflictAt;
            while (!eligible(waitAt))
                --waitAt;
            int left = minutes;
            while (waitAt > 0 &&
                   t.dwell[std::size_t(waitAt)] + t.wait[std::size_t(waitAt)] + left > cap) {
                const int room = cap - t.dwell[std::size_t(waitAt)] - t.wait[std::size_t(waitAt)];
                if (room > 0) {
                    t.wait[std::size_t(waitAt)] += room;
                    left -= room;
                }
                --waitAt;
                while (!eligible(waitAt))
                    --waitAt;
            }
            t.wait[std::size_t(waitAt)] += left;
            if (waitAt == 0 && t.wait.front() > 2 * shiftLimit(t))
                return false;
            if (attempt == 199)
                return false;
        }
        if (t.firstTime() < options_.firstMinute || t.lastTime() > options_.lastMinute)
            return false;
        if (std::accumulate(t.wait.begin() + 1, t.wait.end(), 0) > options_.maxTotalWait)
            return false;

        // Overtakes: where the order of two trains changes, the station must let one pass the
        // standing other, and the two must not be of one service.
        std::map<int, std::pair<int, bool>> order; // train -> last segment shared, ahead of it
        for (int i = 0; i + 1 < int(t.calls.size()); ++i) {
            const Call& a = t.calls[std::size_t(i)];
            const Call& b = t.calls[std::size_t(i) + 1];
            const auto [first, last] = nearby(segmentKey(t.line, t.dir, a.seq, b.seq), a.departure);
            for (const Occupation* o = first; o != last; ++o) {
                const bool ahead = o->leave > a.departure;
                const auto seen = order.find(o->train);
                if (seen != order.end() && seen->second.first == i - 1 &&
                    seen->second.second != ahead &&
                    (!passingAt(t, a.seq) ||
                     sameService(ahead ? t : trains[std::size_t(o->train)],
                                 ahead ? trains[std::size_t(o->train)] : t))) {
                    return false;
                }
                order[o->train] = {i, ahead};
            }
        }
        for (std::size_t i = 0; i < t.calls.size(); ++i) {
            if (!t.calls[i].stops)
                continue;
            const auto it = standing.find(stationKey(t.line, t.dir, t.calls[i].seq));
            if (it == standing.end())
                continue;
            const int room = platformsAt(t, t.calls[i].seq);
            const auto [from, to] = held(t, i);
            for (int m = std::max(0, from); m <= to && m < kDayMinutes; ++m)
                if (it->second[std::size_t(m)] >= room) {
                    return false;
                }
        }
        return true;
    };
    auto costOf = [&](const Train& t, int shift) {
        double cost = options_.shiftCost * std::abs(shift + t.wait.front());
        for (std::size_t i = 1; i + 1 < t.calls.size(); ++i) {
            cost += t.wait[i];
            if (t.calls[i].stops && t.dwell[i] + t.wait[i] >= options_.longStand)
                cost += 30;
        }
        return cost;
    };

    // The trains laid last stand aside for all the others and are passed by several in a row; they
    // rather split such a wait over two stops than stand 10 minutes or more at one.
    int lastRank = 0;
    for (const Train& t : trains)
        lastRank = std::max(lastRank, t.rank);

    for (std::size_t n = 0; n < trains.size(); ++n) {
        Train& t = trains[n];
        const int planned = t.start;
        std::optional<Train> best;
        double bestCost = 0;
        const int reach = shiftLimit(t);
        for (int k = 0; k <= 2 * reach; ++k) {
            const int shift = (k + 1) / 2 * (k % 2 ? 1 : -1);
            if (best && options_.shiftCost * std::abs(shift) >= bestCost)
                break;
            for (const int cap : {options_.longStand - 1, options_.maxStand}) {
                if (cap < options_.maxStand && t.rank < lastRank)
                    continue;
                Train candidate = t;
                candidate.start = planned + shift;
                if (!lay(candidate, cap) || std::abs(shift + candidate.wait.front()) > reach)
                    continue;
                const double cost = costOf(candidate, shift);
                if (!best || cost < bestCost) {
                    best = candidate;
                    bestCost = cost;
                }
            }
        }
        if (!best)
            fail(QStringLiteral("%1 (planned %2) finds no path that keeps the rules")
                     .arg(t.name, clock(planned)));
        t = *best;
        for (int i = 0; i + 1 < int(t.calls.size()); ++i) {
            const Call& a = t.calls[std::size_t(i)];
            const Call& b = t.calls[std::size_t(i) + 1];
            auto& v = laid[segmentKey(t.line, t.dir, a.seq, b.seq)];
            const Occupation o{a.departure, b.arrival, a.stops, b.stops, int(n)};
            v.insert(std::upper_bound(v.begin(), v.end(), o,
                                      [](const Occupation& x, const Occupation& y) {
                                          return x.leave < y.leave;
                                      }),
                     o);
        }
        for (std::size_t i = 0; i < t.calls.size(); ++i) {
            if (!t.calls[i].stops)
                continue;
            auto& minutes = standing[stationKey(t.line, t.dir, t.calls[i].seq)];
            minutes.resize(kDayMinutes, 0);
            const auto [from, to] = held(t, i);
            for (int m = std::max(0, from); m <= to && m < kDayMinutes; ++m)
                ++minutes[std::size_t(m)];
        }
    }
}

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

    Train t = makeTrain(b, 0, nameNumber, QString());
    t.calendar = carrier.calendar;
    if (b.dir == Dir::Down) {
        t.start = int(std::lround(junction->arrival)) + b.couple;
    } else {
        const double duration = t.lastTime() - t.firstTime();
        t.start = int(std::lround(junction->departure - b.couple - duration));
    }
    timeTrain(t);
    return t;
}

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
