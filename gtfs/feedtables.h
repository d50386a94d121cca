// The feed's CSV tables: agencies, stops, routes, trips, stop times, services, shapes and the
// feed's own row, from the planned trips, the flights and the calendar patterns.
#pragma once

#include "gtfs/feedsources.h"
#include "gtfs/gtfsfeed.h"
#include "gtfs/tripplan.h"

#include <QString>

#include <vector>

namespace gtfs {

// GTFS time of minutes after the service day's midnight: "hh:mm:ss", the hours going on past 24
// for a time after midnight (1445 gives 24:05:00).
QString gtfsTime(int minutes);

// Fills the feed's files, in the order the zip holds them, and their counts; the warnings of
// planning stay as they are.
void writeTables(const Places& places, const std::vector<TripPlan>& trips,
                 const std::vector<Flight>& flights, const std::vector<std::vector<int>>& patterns,
                 Feed& feed);

} // namespace gtfs
