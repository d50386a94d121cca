/*
 * Builds each train's stop calls from its timetable rows and pairs branch-line trains with the
 * main-line trains they run coupled to. callsOf merges a station's arrival and departure rows into
 * one Call and keeps times rising past midnight. coupledPairs takes, for each branch train without
 * a same-named main-line entry, its call at the junction end and picks the main-line train of the
 * same direction whose call there is nearest, at most kCouplingMinutes away.
 */
#include "timetable/coupling.h"

#include "timetable/labelsets.h"

namespace timetable {

namespace {
constexpr int kDay = 1440;

bool onBranch(qint16 number)
{
    const LabelSet s = labelSetOf(number);
    // A train is on a branch when its number maps to one of the two branch-line label sets.
    return s == LabelSet::FukushimaYamagata || s == LabelSet::MoriokaAkita;
}

// A main-line train whose name a branch entry shares runs on alone: it carries no other.
bool runsOntoBranch(const std::vector<TrainRun>& runs, const TrainRun& m)
{
    // Finds a branch entry with m's name, so m is itself a through train and cannot be a carrier.
    for (const TrainRun& b : runs)
        if (onBranch(b.number) && b.name == m.name)
            return true;
    return false;
}

const Call* callAt(const TrainRun& t, const QString& station)
{
    for (const Call& c : t.calls)
        if (c.station == station)
            return &c;
    return nullptr;
}
} // namespace

std::vector<Call> callsOf(const std::vector<StopRow>& rows)
{
    std::vector<Call> calls;
    int previous = -1;
    for (const StopRow& r : rows) {
        // Rows without a time or station are skipped and leave previous unchanged.
        if (!r.minute || r.label.station.isEmpty())
            continue;
        int minute = *r.minute;
        // Lifts a time by whole days until it is not before the previous one: 23:50 (1430) then
        // 00:10 (10) becomes 1450.
        while (previous >= 0 && minute < previous)
            minute += kDay;
        previous = minute;
        // Only adjacent rows of one station merge; a later return to it starts a new call.
        if (calls.empty() || calls.back().station != r.label.station)
            calls.push_back({r.label.station, {}, {}});
        Call& c = calls.back();
        // A row without 着 is the departure; a lone first or last row is both.
        if (r.label.arrival)
            c.arrival = minute;
        else
            c.departure = minute;
    }
    // The last call of a multi-stop train becomes an arrival; a single call keeps its departure.
    if (!calls.empty() && !calls.back().arrival && calls.size() > 1) {
        calls.back().arrival = calls.back().departure;
        calls.back().departure.reset();
    }
    return calls;
}

std::vector<CoupledPair> coupledPairs(const std::vector<TrainRun>& runs)
{
    std::vector<CoupledPair> pairs;
    for (const TrainRun& b : runs) {
        if (!onBranch(b.number) || b.calls.empty())
            continue;
        // A main-line entry sharing the branch train's name means it runs through on its own, so
        // it gets no pair.
        bool alone = false;
        for (const TrainRun& m : runs)
            alone = alone || (!onBranch(m.number) && m.name == b.name);
        if (alone)
            continue;
        const bool down = isDown(b.number);
        // Down branch trains start at the junction, up ones end there.
        const Call& end = down ? b.calls.front() : b.calls.back();
        const TrainRun* carrier = nullptr;
        int best = kCouplingMinutes + 1;
        for (const TrainRun& m : runs) {
            if (onBranch(m.number) || isDown(m.number) != down || m.calls.empty() ||
                runsOntoBranch(runs, m))
                continue;
            const Call* at = callAt(m, end.station);
            if (!at)
                continue;
            const int gap =
                down ? (end.last() - at->first()) % kDay : (at->last() - end.first()) % kDay;
            // Folds the gap into 0..1439 so a main-line train on the wrong side scores high:
            // branch leaves at 610, main arrives 600 gives 10; arriving 615 gives -5, then 1435.
            const int wrapped = (gap + kDay) % kDay;
            // Strict < keeps the earliest train in runs order on a tie; best starting at
            // kCouplingMinutes + 1 caps the gap.
            if (wrapped < best) {
                best = wrapped;
                carrier = &m;
            }
        }
        if (carrier)
            pairs.push_back({carrier->number, b.number});
    }
    return pairs;
}

} // namespace timetable
