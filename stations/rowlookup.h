// A click on a row of the station timetable opens that row's train.
#pragma once

#include "stations/trainindex.h"
#include "ui/grid.h"

#include <functional>

namespace stations {

struct RowLookup {
    ui::Platform& platform;
    ui::Grid& grid; // Form3's Grid1, its current cell set by the click
    const qint16& currentStation;
    const TrainIndex& trainIndex;
    std::function<void(qint16 trainNumber)> showTrainTimetable;
};

// The train number to open for an index entry's number at a station: through trains of the
// 東北 line open as their branch-line entries when clicked at a branch-line station.
qint16 branchLineNumber(qint16 trainNumber, qint16 station);
void openTrainFromStationRow(RowLookup& r);

} // namespace stations
