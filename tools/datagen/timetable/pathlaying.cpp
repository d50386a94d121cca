// Laying the trains' paths one after another: where each waits, or how far it leaves off its
// minute, so that it keeps clear of the trains laid before it on the tracks and at the platforms.
#include "tools/datagen/common/failure.h"
#include "tools/datagen/timetable/planner.h"

#include "timetable/clocktext.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <utility>

namespace datagen::tt {

namespace {

constexpr int kDayMinutes = 2 * 24 * 60;
constexpr double kWindow = 90; // no run between two stations takes longer
constexpr int kAttempts = 200; // waits placed for one departure before the path counts as lost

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

// The minutes a stop holds a platform: the departure at the origin, the arrival at the end.
std::pair<int, int> heldMinutes(const Train& t, std::size_t i)
{
    const Call& c = t.calls[i];
    const int from = int(std::lround(i == 0 ? c.departure : c.arrival));
    const int to = int(std::lround(i + 1 == t.calls.size() ? c.arrival : c.departure));
    return {from, to};
}

} // namespace

// The tracks and platforms the trains laid so far hold, and the search for the next train's path.
class Planner::PathLayer {
  public:
    // trains: all trains in the order they are laid; a path keeps clear of those occupied so far.
    PathLayer(const Planner& planner, const std::vector<Train>& trains);

    // Of the departures the train may move to and the waits it may take, the cheapest path that
    // keeps every rule; nullopt when none does.
    std::optional<Train> cheapestPath(const Train& t) const;
    // From now on the train, laid as trains[index], holds its segments and platforms.
    void occupy(const Train& t, int index);

  private:
    struct Occupation {
        double leave;
        double reach;
        bool leaveStops; // the train leaves the segment's first station from a stop there
        bool reachStops; // and stops at its last
        int train;       // index into trains
    };
    using Span = std::pair<const Occupation*, const Occupation*>;

    // Where the train, as timed, comes too close to a laid train, and how long it must wait.
    struct Conflict {
        int at = 0;             // the call at or before which the train waits
        double delay = 0;       // minutes
        bool overtaken = false; // the other train comes from behind and passes it
        int other = -1;         // that train, when overtaken
    };

    bool passingAt(const Train& t, int seq) const;
    int platformsAt(const Train& t, int seq) const;
    // The laid trains that enter a segment within kWindow minutes of the departure.
    Span nearby(int segment, double departure) const;
    // The minute a platform comes free again after it is first full while the train would stand
    // at its call i; nullopt when the train passes there or finds a platform free throughout.
    std::optional<int> platformFullUntil(const Train& t, std::size_t i) const;

    // Waits for the departure the train has: false when it finds no path that keeps the rules.
    // No stand grows beyond cap minutes while an earlier stop can take the rest of the wait.
    bool lay(Train& t, int cap) const;
    std::optional<Conflict> trackConflict(const Train& t) const;
    std::optional<Conflict> platformConflict(const Train& t) const;
    bool canWaitAt(const Train& t, int i, const Conflict& c) const;
    int placeWait(Train& t, const Conflict& c, int cap) const;
    bool keepsTheRules(const Train& t) const;
    bool overtakesWhereAllowed(const Train& t) const;
    double costOf(const Train& t, int shift) const;

    const Planner& planner_;
    const PlanOptions& options_;
    const std::vector<Train>& trains_;
    const bool anyTracks_;
    // The trains laid last stand aside for all the others and are passed by several in a row;
    // they rather split such a wait over two stops than stand 10 minutes or more at one.
    int lastRank_ = 0;
    // Per segment, in order of leaving; per station and direction, trains standing per minute.
    std::unordered_map<int, std::vector<Occupation>> laid_;
    std::unordered_map<int, std::vector<int>> standing_;
};

Planner::PathLayer::PathLayer(const Planner& planner, const std::vector<Train>& trains)
    : planner_(planner), options_(planner.options_), trains_(trains),
      anyTracks_(!planner.src_.tracks.empty())
{
    for (const Train& t : trains)
        lastRank_ = std::max(lastRank_, t.rank);
}

bool Planner::PathLayer::passingAt(const Train& t, int seq) const
{
    if (!anyTracks_)
        return true;
    const StationTrack* k = planner_.trackAt(t, seq);
    return k && k->passing();
}

int Planner::PathLayer::platformsAt(const Train& t, int seq) const
{
    if (!anyTracks_)
        return 99;
    const StationTrack* k = planner_.trackAt(t, seq);
    if (!k)
        fail(
            QStringLiteral("stationtracks.tsv has no row for %1 %2")
                .arg(lineKey(t.line), planner_.lines_[std::size_t(t.line)][std::size_t(seq)].name));
    return k->platforms;
}

Planner::PathLayer::Span Planner::PathLayer::nearby(int segment, double departure) const
{
    const auto found = laid_.find(segment);
    if (found == laid_.end())
        return {nullptr, nullptr};
    const auto& v = found->second;
    auto from = std::lower_bound(v.begin(), v.end(), departure - kWindow,
                                 [](const Occupation& o, double x) { return o.leave < x; });
    auto to = std::upper_bound(v.begin(), v.end(), departure + kWindow,
                               [](double x, const Occupation& o) { return x < o.leave; });
    return {v.data() + (from - v.begin()), v.data() + (to - v.begin())};
}

std::optional<int> Planner::PathLayer::platformFullUntil(const Train& t, std::size_t i) const
{
    if (!t.calls[i].stops)
        return std::nullopt;
    const auto it = standing_.find(stationKey(t.line, t.dir, t.calls[i].seq));
    if (it == standing_.end())
        return std::nullopt;
    const std::vector<int>& standingAt = it->second;
    const int room = platformsAt(t, t.calls[i].seq);
    const auto [from, to] = heldMinutes(t, i);
    for (int m = std::max(0, from); m <= to && m < kDayMinutes; ++m)
        if (standingAt[std::size_t(m)] >= room) {
            int free = m;
            while (free < kDayMinutes && standingAt[std::size_t(free)] >= room)
                ++free;
            return free;
        }
    return std::nullopt;
}

bool Planner::PathLayer::lay(Train& t, int cap) const
{
    std::fill(t.wait.begin(), t.wait.end(), 0);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        timeTrain(t);
        std::optional<Conflict> conflict = trackConflict(t);
        if (!conflict)
            conflict = platformConflict(t);
        if (!conflict)
            return keepsTheRules(t);
        const int waitAt = placeWait(t, *conflict, cap);
        if (waitAt == 0 && t.wait.front() > 2 * planner_.shiftLimit(t))
            return false;
    }
    return false;
}

// On each segment the train keeps a headway to every laid train, ahead of it or behind it. It
// overtakes, or is overtaken, only where the order of the two may change.
std::optional<Planner::PathLayer::Conflict> Planner::PathLayer::trackConflict(const Train& t) const
{
    const double h = options_.headway;
    const double hs = options_.headwayAtStop;
    struct Order {
        int firstSegment;
        double firstLeave; // the other train's, on the first segment both run
        int lastSegment;
        bool ahead; // this train, on the last segment both ran
    };
    std::map<int, Order> order;
    for (int i = 0; i + 1 < int(t.calls.size()); ++i) {
        const Call& a = t.calls[std::size_t(i)];
        const Call& b = t.calls[std::size_t(i) + 1];
        const auto [first, last] = nearby(segmentKey(t.line, t.dir, a.seq, b.seq), a.departure);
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
            const Train& them = trains_[std::size_t(o->train)];
            // Passing a standing train of its own service, or where the station leaves no room
            // to pass: it stays behind instead.
            if (ahead && before && !wasAhead && (!passingAt(t, a.seq) || sameService(t, them)))
                return Conflict{i, o->leave + hl - a.departure};
            // Passed while it stands by a train of its own service, or where there is no room:
            // it runs behind that train from where they meet.
            if (behind && before && wasAhead && (!passingAt(t, a.seq) || sameService(them, t))) {
                const int at = seen->second.firstSegment;
                return Conflict{at,
                                seen->second.firstLeave + hs - t.calls[std::size_t(at)].departure};
            }
            if (behind || ahead)
                continue;
            return Conflict{i, std::max(o->leave + hl - a.departure, o->reach + hr - b.arrival),
                            o->leave >= a.departure, o->train};
        }
    }
    return std::nullopt;
}

// A platform full at a minute the train would stand there: it comes in later.
std::optional<Planner::PathLayer::Conflict>
Planner::PathLayer::platformConflict(const Train& t) const
{
    for (std::size_t i = 0; i < t.calls.size(); ++i)
        if (const std::optional<int> free = platformFullUntil(t, i))
            return Conflict{i == 0 ? 0 : int(i) - 1, double(*free - heldMinutes(t, i).first)};
    return std::nullopt;
}

// A train that lets another pass waits where there is room for it to go by: where the other train
// stops too, it needs a platform of its own to pass.
bool Planner::PathLayer::canWaitAt(const Train& t, int i, const Conflict& c) const
{
    const Call& call = t.calls[std::size_t(i)];
    if (i == 0 || !call.stops || !c.overtaken)
        return i == 0 || call.stops;
    const Train& o = trains_[std::size_t(c.other)];
    const bool stopsToo = std::any_of(o.calls.begin(), o.calls.end(),
                                      [&](const Call& d) { return d.seq == call.seq && d.stops; });
    return stopsToo ? platformsAt(t, call.seq) >= 2 : passingAt(t, call.seq);
}

// The train waits at its last stop before the conflict where it can; where the wait would grow
// beyond cap, the rest goes to earlier stops, down to the origin: it leaves later. Returns the
// call that takes the last of the wait.
int Planner::PathLayer::placeWait(Train& t, const Conflict& c, int cap) const
{
    auto standBefore = [&](int i) {
        while (!canWaitAt(t, i, c))
            --i;
        return i;
    };
    int waitAt = standBefore(c.at);
    int left = std::max(1, int(std::ceil(c.delay - 1e-6)));
    while (waitAt > 0 && t.dwell[std::size_t(waitAt)] + t.wait[std::size_t(waitAt)] + left > cap) {
        const int room = cap - t.dwell[std::size_t(waitAt)] - t.wait[std::size_t(waitAt)];
        if (room > 0) {
            t.wait[std::size_t(waitAt)] += room;
            left -= room;
        }
        waitAt = standBefore(waitAt - 1);
    }
    t.wait[std::size_t(waitAt)] += left;
    return waitAt;
}

// A path clear of every laid train still has to run within the day, wait no more than a train
// may in all, overtake only where it may and find a platform at every stop.
bool Planner::PathLayer::keepsTheRules(const Train& t) const
{
    if (t.firstTime() < options_.firstMinute || t.lastTime() > options_.lastMinute)
        return false;
    if (std::accumulate(t.wait.begin() + 1, t.wait.end(), 0) > options_.maxTotalWait)
        return false;
    if (!overtakesWhereAllowed(t))
        return false;
    for (std::size_t i = 0; i < t.calls.size(); ++i)
        if (platformFullUntil(t, i))
            return false;
    return true;
}

// Where the order of two trains changes, the station must let one pass the standing other, and
// the two must not be of one service.
bool Planner::PathLayer::overtakesWhereAllowed(const Train& t) const
{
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
                (!passingAt(t, a.seq) || sameService(ahead ? t : trains_[std::size_t(o->train)],
                                                     ahead ? trains_[std::size_t(o->train)] : t)))
                return false;
            order[o->train] = {i, ahead};
        }
    }
    return true;
}

double Planner::PathLayer::costOf(const Train& t, int shift) const
{
    const int limit = planner_.standLimit(t);
    double cost = options_.shiftCost * std::abs(shift + t.wait.front());
    for (std::size_t i = 1; i + 1 < t.calls.size(); ++i) {
        cost += t.wait[i];
        const int stand = t.dwell[i] + t.wait[i];
        if (t.calls[i].stops && stand >= options_.longStand)
            cost += 30;
        if (t.calls[i].stops && limit > 0 && stand >= limit)
            cost += 30;
    }
    return cost;
}

std::optional<Train> Planner::PathLayer::cheapestPath(const Train& t) const
{
    const int planned = t.start;
    std::optional<Train> best;
    double bestCost = 0;
    const int reach = planner_.shiftLimit(t);
    for (int k = 0; k <= 2 * reach; ++k) {
        const int shift = (k + 1) / 2 * (k % 2 ? 1 : -1);
        if (best && options_.shiftCost * std::abs(shift) >= bestCost)
            break;
        // A type that keeps long stands rare also tries splitting its waits below its limit.
        const int limit = planner_.standLimit(t);
        for (const int cap : {limit - 1, options_.longStand - 1, options_.maxStand}) {
            if (cap == limit - 1 ? limit <= 0 : cap < options_.maxStand && t.rank < lastRank_)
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
    return best;
}

void Planner::PathLayer::occupy(const Train& t, int index)
{
    for (int i = 0; i + 1 < int(t.calls.size()); ++i) {
        const Call& a = t.calls[std::size_t(i)];
        const Call& b = t.calls[std::size_t(i) + 1];
        auto& v = laid_[segmentKey(t.line, t.dir, a.seq, b.seq)];
        const Occupation o{a.departure, b.arrival, a.stops, b.stops, index};
        v.insert(std::upper_bound(
                     v.begin(), v.end(), o,
                     [](const Occupation& x, const Occupation& y) { return x.leave < y.leave; }),
                 o);
    }
    for (std::size_t i = 0; i < t.calls.size(); ++i) {
        if (!t.calls[i].stops)
            continue;
        auto& minutes = standing_[stationKey(t.line, t.dir, t.calls[i].seq)];
        minutes.resize(kDayMinutes, 0);
        const auto [from, to] = heldMinutes(t, i);
        for (int m = std::max(0, from); m <= to && m < kDayMinutes; ++m)
            ++minutes[std::size_t(m)];
    }
}

void Planner::layPaths(std::vector<Train>& trains) const
{
    PathLayer layer(*this, trains);
    for (std::size_t n = 0; n < trains.size(); ++n) {
        std::optional<Train> best = layer.cheapestPath(trains[n]);
        if (!best)
            fail(QStringLiteral("%1 (planned %2) finds no path that keeps the rules")
                     .arg(trains[n].name, timetable::minuteText(trains[n].start)));
        trains[n] = std::move(*best);
        layer.occupy(trains[n], int(n));
    }
}

} // namespace datagen::tt
