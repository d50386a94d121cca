// Reading the application folder's files, and the order in which the families of checks run.
#include "tools/checker/datacheck.h"

#include "tools/checker/checkedday.h"
#include "tools/checker/daysummary.h"
#include "tools/checker/railwayrules.h"
#include "tools/checker/structurecheck.h"

#include "mapdata/mapgeometry.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace datacheck {

AppFiles AppFiles::load(const QString& dir)
{
    AppFiles files;
    // Each file is read whole from dir; one that cannot be opened leaves its array empty and, when
    // required, adds its name to missing, so an absent flights file is not reported.
    auto read = [&](const QString& name, QByteArray& into, bool required) {
        QFile f(QDir(dir).filePath(name));
        if (f.open(QIODevice::ReadOnly))
            into = f.readAll();
        else if (required)
            files.missing.push_back(name);
    };
    read(mapdata::kPositionFile, files.positions, true);
    read(mapdata::kStationTimetableFile, files.stationRows, true);
    read(mapdata::kTrainIndexFile, files.index, true);
    read(mapdata::kStopTimesFile, files.stopTimes, true);
    read(mapdata::kGuideTextFile, files.guides, true);
    read(mapdata::kCalendarPatternFile, files.patterns, true);
    read(mapdata::kPointFile, files.points, true);
    read(mapdata::kStationFrameFile, files.stationFrames, true);
    read(mapdata::kFlightTimetableFile, files.flights, false);
    // Returns what could be read even when files are missing; the checks see the list in missing.
    return files;
}

int Report::count(const QString& rule) const
{
    // Counts the violations whose rule name matches exactly.
    return int(std::count_if(violations.begin(), violations.end(),
                             [&](const Violation& v) { return v.rule == rule; }));
}

const JourneySpan* Report::journey(const QString& type, const QString& route) const
{
    // The first span with both this type and this route; null when none matches.
    for (const JourneySpan& j : journeys)
        if (j.type == type && j.route == route)
            return &j;
    return nullptr;
}

Report check(const AppFiles& files, const datagen::tt::Sources* sources)
{
    Report report;
    // day holds a reference to report, and every fail pushes onto it, so report must outlive day,
    // as it does here.
    CheckedDay day(files, sources, report);
    // All three families share the one day, so each sees whatever the families before it left
    // there.
    checkStructure(day);
    // Before the rules: the slowest こだま's journey is one of them.
    summariseDay(day);
    checkRailwayRules(day);
    return report;
}

} // namespace datacheck
