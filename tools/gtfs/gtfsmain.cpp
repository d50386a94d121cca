// tabikagami-gtfs APP_DIR OUT.zip: the day of an application folder as a GTFS feed.
#include "gtfs/gtfsfeed.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // arguments() includes the program name, so 3 means exactly two arguments. Exit status 2 marks
    // a usage error.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: tabikagami-gtfs APP_DIR OUT.zip\n");
        return 2;
    }
    try {
        QElapsedTimer clock;
        clock.start();
        // The feed is read from the application folder and written to the zip named by the second
        // argument; its counts are then printed as one summary line.
        const gtfs::Feed feed = gtfs::exportFeed(mapdata::DataFolder(args[1]), args[2]);
        const gtfs::FeedCounts& c = feed.counts;
        std::printf("%s: %d agencies, %d routes, %d trips (%d trains, %d flights), %d stop times, "
                    "%d stops, %d services (%d calendar rows, %d calendar dates), %d shapes "
                    "(%d points), in %lld ms\n",
                    qPrintable(args[2]), c.agencies, c.routes, c.trips, c.trainTrips, c.flightTrips,
                    c.stopTimes, c.stops, c.calendars, c.calendarRows, c.calendarDates, c.shapes,
                    c.shapePoints, qint64(clock.elapsed()));
        // Warnings go to stderr after the summary and leave the exit status at 0.
        for (const QString& w : feed.warnings)
            std::fprintf(stderr, "warning: %s\n", qPrintable(w));
    } catch (const std::exception& e) {
        // Any std::exception from the export gives a message and exit status 1.
        std::fprintf(stderr, "tabikagami-gtfs: %s\n", e.what());
        return 1;
    }
    return 0;
}
