// The day's trains and flights as a GTFS feed: read from an application folder's data files and
// its real-places table, written as one zip. No windows: the command and the viewer share it.
#pragma once

#include "mapdata/recordfile.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <stdexcept>
#include <vector>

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

// GTFS time of minutes after the service day's midnight: "hh:mm:ss", the hours going on past 24
// for a time after midnight (1445 gives 24:05:00).
QString gtfsTime(int minutes);

// The days a calendar pattern runs on, as GTFS says them: a weekly calendar between two dates
// with added and removed dates, or only a list of dates where a weekly rule would need more
// exceptions than the list has days.
struct ServiceDays {
    bool weekly = false;            // a row of calendar.txt
    std::array<bool, 7> weekdays{}; // Monday first
    QDate start, end;
    std::vector<QDate> added;   // calendar_dates.txt, exception type 1
    std::vector<QDate> removed; // exception type 2
};
// patternNumber 0 runs every day of the season; 1 to 300 list the running days, 301 to 400 the
// days without service; days count from 1 on the season's first date. Throws std::out_of_range
// for a day outside the season.
ServiceDays serviceDays(int patternNumber, const std::vector<int>& days, QDate first, QDate last);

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
// The feed as a zip, written atomically. Throws ExportError, mapdata::FileError or
// std::runtime_error for a zip that cannot be written.
Feed exportFeed(const mapdata::DataFolder& folder, const QString& zipPath);

} // namespace gtfs
