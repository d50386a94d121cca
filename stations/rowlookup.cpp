#include "stations/rowlookup.h"

namespace stations {

qint16 branchLineNumber(qint16 t, qint16 station)
{
    if ((t == 3111 || t == 3154) && station >= 30 && station <= 35)
        return qint16(t + 4000);
    switch (t) {
    case 3345:
    case 3346:
    case 3349:
    case 3351:
    case 3358:
    case 3360:
    case 3362:
        if (station > 60)
            return qint16(t + 5700);
        break;
    default: break;
    }
    return t;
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
