// The day's trains and flights as a GTFS feed: read from an application folder's data files and
// its real-places table, written as one zip. No windows: the command and the viewer share it.
#pragma once

#include "mapdata/recordfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <utility>
#include <vector>

namespace safesave {
class Temporaries;
}

namespace gtfs {

// The table of real positions, dates, companies and carriers that the generator writes beside
// the data files; the viewer never opens it.
inline const QString kRealPlacesFile = QStringLiteral("realplaces.tsv");

// A data file that is missing or does not hold what the feed needs; the message names it.
class ExportError : public std::runtime_error {
  public:
    ExportError(const QString& fileName, const QString& problem);
    QString fileName;
};

struct FeedCounts {
    int agencies = 0;
    int routes = 0;
    int trips = 0;
    int trainTrips = 0;
    int flightTrips = 0;
    int stopTimes = 0;
    int calendars = 0; // services, whether by calendar.txt or only by calendar_dates.txt
    int calendarRows = 0;
    int calendarDates = 0;
    int stops = 0;
    int shapes = 0;
    int shapePoints = 0;
};

struct Feed {
    std::vector<std::pair<QString, QByteArray>> files; // name in the zip, CSV text
    FeedCounts counts;
    QStringList warnings; // what was exported in a simpler form than the data holds
};

// Throws ExportError (or mapdata::FileError for a file that cannot be opened).
Feed buildFeed(const mapdata::DataFolder& folder);
// The feed as a zip, written atomically, its temporary file held in temporaries when given (for
// a way out that removes it). Throws ExportError, mapdata::FileError or std::runtime_error for a
// zip that cannot be written.
Feed exportFeed(const mapdata::DataFolder& folder, const QString& zipPath,
                safesave::Temporaries* temporaries = nullptr);

} // namespace gtfs
