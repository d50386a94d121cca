// The fixed airport tables built into the program: list texts, map positions and routes.
#pragma once

#include "formats/records.h"

#include <QString>

#include <array>
#include <vector>

namespace mapdata {

using formats::kAirportCount;

struct AirportRoute {
    const char16_t* destination; // the destination's short name
    int routeNumber;
};

struct AirportRow {
    const char16_t* listText;  // entry 42 keeps its trailing blank
    const char16_t* shortName; // one to four characters
    qint16 x;                  // map pixels
    qint16 y;
    std::vector<AirportRoute> routes; // in route-list order
};

// Rows 0..80 by airport index.
const std::array<AirportRow, kAirportCount>& airportTable();

} // namespace mapdata
