// Which trains run on a day: looked up by train number for every drawn train of every minute,
// so it is made once when the date changes, from the train index and the calendar patterns.
#pragma once

#include "mapdata/mapgeometry.h"
#include "timetable/season.h"

#include <vector>

namespace timetable {

class DayTrains {
  public:
    // Every train runs: the undated view.
    DayTrains() = default;
    // A train number with several index entries (a through train's) runs when any of them does;
    // a number that no entry holds runs, as nothing says otherwise.
    DayTrains(const std::vector<mapdata::TrainIndexEntry>& index, const CalendarPatterns& patterns,
              int day);

    bool runs(qint16 trainNumber) const
    {
        const auto at = std::size_t(quint16(trainNumber));
        return at >= runs_.size() || runs_[at] != kStops;
    }
    // The day it was made for; 0 for the undated view.
    int day() const { return day_; }

  private:
    enum : quint8 { kUnknown, kRuns, kStops };
    std::vector<quint8> runs_;
    int day_ = 0;
};

} // namespace timetable
