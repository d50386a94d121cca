/*
 * Builds the feed's trips from the day's trains. planTrips goes over the branch trains first. A
 * branch train is joined into one through trip with the main-line train that has its name and
 * direction and ends (down) or starts (up) at the junction, and that main-line train is then
 * marked as merged. Otherwise the branch train is coupled to the main-line train whose junction
 * call comes closest before it. The unmerged main-line trains are then added, the branch trips
 * appended, and all are stable-sorted by position. pathOf turns any call list into stretches, and
 * operatorOf reads the first of them.
 */
#include "gtfs/tripplan.h"

#include "gtfs/gtfsfeed.h"
#include "timetable/coupling.h"

#include <algorithm>
#include <set>

namespace gtfs {

namespace {

// Each pair of neighbouring calls becomes a stretch on the later call's line. A pair that starts
// where the last stretch ended, on the same line, lengthens it instead, so calls at 0, 10 and 25
// km of one line give the single stretch 0→25. Every call's station must be set.
std::vector<Stretch> pathOf(const Places& places, const std::vector<Call>& calls)
{
    std::vector<Stretch> out;
    for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
        const StationPlace* a = calls[i].station;
        const StationPlace* b = calls[i + 1].station;
        // From a junction the trip goes on along the other line, from the same place on it.
        if (a->line != b->line)
            a = places.station(b->line, a->name);
        // The junction must also be listed on the line the trip goes on along; if it is not, the
        // export stops.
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
    // The station is the incoming call's, so the joined call is named as on the line the train
    // arrived by.
    return {in.station, in.arrival, out.departure};
}

} // namespace

std::vector<TripPlan> planTrips(const Places& places, const std::vector<Train>& trains,
                                QStringList& warnings)
{
    std::vector<TripPlan> out;
    // Positions serve as each train's identity here, so that a main-line train already joined into
    // a through trip is not exported again on its own.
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
        // A down branch train starts at the junction and an up one ends there.
        const QString junction =
            b.down ? b.calls.front().station->name : b.calls.back().station->name;
        // A train that runs alone onto the branch has the same name on both of its entries.
        const Train* alone = nullptr;
        // If several main-line trains match, the last one in the list is taken.
        for (const Train& m : trains)
            if (!m.branch() && m.name == b.name && m.down == b.down)
                alone = &m;
        std::vector<Call> calls;
        if (alone) {
            const std::vector<Call>& m = alone->calls;
            const std::vector<Call>& r = b.calls;
            // Down: for a main part A, B, J and a branch part J, X, Y this gives A, B, J, X, Y,
            // with J taking the main part's arrival and the branch's departure.
            if (b.down && m.back().station->name == junction) {
                calls.assign(m.begin(), m.end() - 1);
                calls.push_back(joinAt(m.back(), r.front()));
                calls.insert(calls.end(), r.begin() + 1, r.end());
            } else if (!b.down && m.front().station->name == junction) {
                calls.assign(r.begin(), r.end() - 1);
                calls.push_back(joinAt(r.back(), m.front()));
                calls.insert(calls.end(), m.begin() + 1, m.end());
            } else {
                // A same-named train that does not meet the branch at the junction is not joined,
                // and the branch train goes on to the coupling search.
                alone = nullptr;
            }
        }
        if (alone) {
            merged.insert(alone->position);
            unwrapTimes(calls);
            // The through trip takes the main-line train's number and train, but the branch's line
            // for the route.
            out.push_back({QStringLiteral("T%1").arg(alone->number), alone, b.line, calls,
                           pathOf(places, calls)});
            continue;
        }
        // Otherwise it runs coupled to a main-line train: the one that brings it to the junction
        // just before it leaves (down), or takes it on just after it arrives (up).
        const Train* carrier = nullptr;
        // Starting best one above kCouplingMinutes lets through only gaps up to kCouplingMinutes.
        // The strict < in the test keeps the first train found when gaps tie.
        int carrierAt = -1, best = timetable::kCouplingMinutes + 1;
        for (const Train& m : trains) {
            if (m.branch() || m.down != b.down || m.name == b.name)
                continue;
            const int j = junctionIndex(m, junction);
            if (j < 0)
                continue;
            // Minutes are taken modulo 1440 as times of day. For a main-line arrival at 602 and a
            // branch departure at 605, the down gap is 3. A negative gap means the wrong order and
            // is skipped.
            const int gap =
                b.down ? b.calls.front().departure % 1440 - m.calls[std::size_t(j)].arrival % 1440
                       : m.calls[std::size_t(j)].departure % 1440 - b.calls.back().arrival % 1440;
            if (gap >= 0 && gap < best) {
                best = gap;
                carrier = &m;
                carrierAt = j;
            }
        }
        // With no carrier, the branch's own calls stand unchanged.
        calls = b.calls;
        if (!carrier) {
            warnings << QStringLiteral("%1: no main-line train to couple to at %2; exported "
                                       "as its branch part alone")
                            .arg(b.name, junction);
        } else if (b.down) {
            const std::vector<Call>& m = carrier->calls;
            // The carrier's calls before the junction, the joined junction call, and then the
            // branch's calls after its first. The trip keeps the branch train's number.
            calls.assign(m.begin(), m.begin() + carrierAt);
            calls.push_back(joinAt(m[std::size_t(carrierAt)], b.calls.front()));
            calls.insert(calls.end(), b.calls.begin() + 1, b.calls.end());
        } else {
            const std::vector<Call>& m = carrier->calls;
            // Up: the branch's calls before the junction, the joined call, and then the carrier's
            // calls after the junction.
            calls.assign(b.calls.begin(), b.calls.end() - 1);
            calls.push_back(joinAt(b.calls.back(), m[std::size_t(carrierAt)]));
            calls.insert(calls.end(), m.begin() + carrierAt + 1, m.end());
        }
        unwrapTimes(calls);
        branchTrips.push_back(
            {QStringLiteral("T%1").arg(b.number), &b, b.line, calls, pathOf(places, calls)});
    }
    // Carriers of coupled branch trains are not in merged, so they also get trips of their own.
    for (const Train& t : trains)
        if (!t.branch() && !merged.count(t.position))
            out.push_back({QStringLiteral("T%1").arg(t.number), &t, t.line, t.calls,
                           pathOf(places, t.calls)});
    out.insert(out.end(), branchTrips.begin(), branchTrips.end());
    // Being stable, the sort keeps main-line trips ahead of branch trips that share a position.
    std::stable_sort(out.begin(), out.end(), [](const TripPlan& a, const TripPlan& b) {
        return a.train->position < b.train->position;
    });
    return out;
}

// The first stretch's span lo..hi is tested against each operator's from..to km on that line. An
// operator holding the whole span is returned at once. Otherwise the last operator in the list
// whose range holds lo is used. The trip's path must not be empty.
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

// A name with no digit gives the whole name as the service and an empty number.
std::pair<QString, QString> splitName(const QString& name)
{
    qsizetype i = 0;
    while (i < name.size() && !name[i].isDigit())
        ++i;
    return {name.left(i).trimmed(), name.mid(i).trimmed()};
}

} // namespace gtfs
