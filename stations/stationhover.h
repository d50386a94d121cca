// What the pointer resting on a station tells: its name and its next departures each way.
#pragma once

#include "mapdata/mapgeometry.h"
#include "mapdata/recordfile.h"

#include <QString>

#include <vector>

namespace stations {

// The departures of one direction in the station's order: the train's name and its minute.
struct Departure {
    QString train;
    int minute;
};
// Reads both directions of a station's rows from EKIJIKK.DAT: down first.
std::pair<std::vector<Departure>, std::vector<Departure>>
readDepartures(const mapdata::DataFolder& folder, int stationNumber);

// "東京駅", then each direction's caption with its next departures at or after the minute.
QString stationHoverText(const QString& frameName, int stationNumber,
                         const std::vector<Departure>& down, const std::vector<Departure>& up,
                         int minuteOfDay);

} // namespace stations
