/*
 * Reads an application folder into a feed and can save it as one zip. buildFeed reads the places
 * first, because trains and flights are resolved against them, then plans the trips and writes the
 * tables. exportFeed zips that feed's files in their listed order and saves the zip atomically.
 */
#include "gtfs/gtfsfeed.h"

#include "gtfs/feedsources.h"
#include "gtfs/feedtables.h"
#include "gtfs/tripplan.h"
#include "gtfs/zipwriter.h"

namespace gtfs {

ExportError::ExportError(const QString& fileName_, const QString& problem)
    : std::runtime_error(QStringLiteral("%1: %2").arg(fileName_, problem).toStdString()),
      fileName(fileName_)
{
}

Feed buildFeed(const mapdata::DataFolder& folder)
{
    const Places places = readPlaces(folder);
    const std::vector<Train> trains = readTrains(folder, places);
    const std::vector<std::vector<int>> patterns = readPatterns(folder);
    const std::vector<Flight> flights = readFlights(folder, places);
    Feed feed;
    const std::vector<TripPlan> trips = planTrips(places, trains, feed.warnings);
    writeTables(places, trips, flights, patterns, feed);
    return feed;
}

Feed exportFeed(const mapdata::DataFolder& folder, const QString& zipPath,
                safesave::Temporaries* temporaries)
{
    Feed feed = buildFeed(folder);
    ZipWriter zip;
    for (const auto& [name, bytes] : feed.files)
        zip.add(name, bytes);
    saveAtomically(zipPath, zip.finish(), temporaries);
    return feed;
}

} // namespace gtfs
