// The trains' stops, the names the checks report by, and the departures the service tables plan.
#include "tools/checker/checkedday.h"

#include "tools/datagen/timetable/labelrows.h"
#include "tools/datagen/timetable/planner.h"
#include "tools/datagen/timetable/sources.h"

#include <algorithm>
#include <cstdlib>

namespace datacheck {

using namespace datagen::tt;

const StopTime* TrainInfo::stopAt(int seq) const
{
    // The first stop with that seq; null when the train has no time at that station.
    for (const StopTime& s : stops)
        if (s.seq == seq)
            return &s;
    return nullptr;
}

int TrainInfo::startAt(int seq) const
{
    const StopTime* s = stopAt(seq);
    // Departure first, arrival as fallback: a stop with only an arrival (a terminus) still gives a
    // time.
    return !s ? -1 : s->departure >= 0 ? s->departure : s->arrival;
}

int TrainInfo::endAt(int seq) const
{
    const StopTime* s = stopAt(seq);
    return !s ? -1 : s->arrival >= 0 ? s->arrival : s->departure;
}

// Only a missing arrival is filled, and only from a nonzero row arrival, since 0 in rowTimes means
// none; the departure is left as the record has it.
StopTime CheckedDay::withRow(const TrainInfo& t, StopTime s) const
{
    const auto row = rowTimes.find({t.position, t.station(s)});
    if (s.arrival < 0 && row != rowTimes.end() && row->second.first)
        s.arrival = row->second.first;
    return s;
}

QString trainName(const TrainInfo& t)
{
    return QStringLiteral("%1 (%2, entry %3)")
        .arg(t.entry.name.trimmed())
        .arg(t.entry.trainNumber)
        .arg(t.position);
}

QString typeName(const TrainInfo& t)
{
    QString name = t.entry.name.trimmed();
    // find_if yields end when the name has no digit, so the name stays whole.
    name.truncate(std::find_if(name.begin(), name.end(), [](QChar c) { return c.isDigit(); }) -
                  name.begin());
    return name;
}

QString lineLabel(datagen::Line line)
{
    const QStringList& s = stationsOf(line);
    // Joins the line's first and last station names.
    return s.front() + QStringLiteral("–") + s.back();
}

QString duration(int minutes)
{
    // 235 gives "3:55"; the minutes are zero-padded to two digits.
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

std::vector<PlannedStart> plannedStarts(const CheckedDay& day)
{
    // Train number -> minute at the origin and how far the train's type may leave off it.
    std::map<int, std::pair<int, int>> planned;
    // A train number planned twice keeps its later departure, which overwrites the earlier.
    for (const PlannedDeparture& d : plannedDepartures(*day.sources))
        planned[d.trainNumber] = {d.minute,
                                  day.sources->type(d.service->type, d.service->line).maxShift};
    std::vector<PlannedStart> starts;
    for (const TrainInfo& t : day.trains) {
        const auto it = planned.find(t.entry.trainNumber);
        // Trains whose record does not read as a run, or that no service row plans, are left out.
        if (!t.readable || it == planned.end())
            continue;
        const auto [minute, most] = it->second;
        // off is the absolute distance: first 605 against a planned 600 gives 5, whether early or
        // late.
        starts.push_back({&t, minute, std::abs(t.first - minute), most});
    }
    return starts;
}

} // namespace datacheck
