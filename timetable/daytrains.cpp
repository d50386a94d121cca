/*
 * Builds a table indexed by train number: an entry whose pattern runs on the day marks its number
 * kRuns, and kStops is written only over kUnknown, so one running entry wins in any order.
 */
#include "timetable/daytrains.h"

namespace timetable {

DayTrains::DayTrains(const std::vector<mapdata::TrainIndexEntry>& index,
                     const CalendarPatterns& patterns, int day)
    : day_(day)
{
    // Position 0 of the index is never loaded.
    for (std::size_t k = 1; k < index.size(); ++k) {
        const mapdata::TrainIndexEntry& e = index[k];
        if (e.trainNumber == 0)
            continue;
        const auto at = std::size_t(quint16(e.trainNumber));
        if (at >= runs_.size())
            runs_.resize(at + 1, kUnknown);
        if (runsOnDay(patterns, e.patternNumber, day))
            runs_[at] = kRuns;
        else if (runs_[at] == kUnknown)
            runs_[at] = kStops;
    }
}

} // namespace timetable
