// Through trains that run on from the 東京–盛岡 line onto a branch: the train index holds them
// under their main-line number, and a click on one of their rows at a branch station opens the
// timetable of their branch-line number.
#pragma once

#include <array>

namespace formats {

struct ThroughTrain {
    int mainNumber;
    int branchNumber;
    int firstBranchStation; // station numbers first..last lie on the branch
    int lastBranchStation;
};

// 3111 and 3154 run on to 山形 (stations 30..35); the 3300s run on to 秋田, and every station
// number above 60 counts as theirs.
constexpr int kLastStationNumber = 0x7fff;
inline constexpr std::array<ThroughTrain, 9> kThroughTrains = {{
    {3111, 7111, 30, 35},
    {3154, 7154, 30, 35},
    {3345, 9045, 61, kLastStationNumber},
    {3346, 9046, 61, kLastStationNumber},
    {3349, 9049, 61, kLastStationNumber},
    {3351, 9051, 61, kLastStationNumber},
    {3358, 9058, 61, kLastStationNumber},
    {3360, 9060, 61, kLastStationNumber},
    {3362, 9062, 61, kLastStationNumber},
}};

// The number a click on a train's row at a station opens: the branch-line number where the
// station is on the train's branch, the train's own number otherwise.
constexpr int stationRowNumber(int trainNumber, int station)
{
    for (const ThroughTrain& t : kThroughTrains)
        if (t.mainNumber == trainNumber)
            return station >= t.firstBranchStation && station <= t.lastBranchStation
                       ? t.branchNumber
                       : trainNumber;
    return trainNumber;
}

} // namespace formats
