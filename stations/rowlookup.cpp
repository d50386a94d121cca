/*
 * Opens a clicked station row's train: the cell moves to that side's name column (3 for columns
 * 3–5, else 0), the name is looked up, and the station-adjusted number goes to showTrainTimetable.
 */
#include "stations/rowlookup.h"

#include "formats/throughtrains.h"

namespace stations {

qint16 branchLineNumber(qint16 t, qint16 station)
{
    return qint16(formats::stationRowNumber(t, station));
}

void openTrainFromStationRow(RowLookup& r)
{
    r.grid.setCol(r.grid.col() > 2 ? 3 : 0);
    const std::optional<int> k = findTrainByNamePrefix(r.trainIndex, r.grid.text());
    if (!k)
        return;
    r.platform.beep();
    const qint16 t = r.trainIndex[std::size_t(*k)].trainNumber;
    if (r.showTrainTimetable)
        r.showTrainTimetable(branchLineNumber(t, r.currentStation));
}

} // namespace stations
