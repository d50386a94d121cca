// Placeholder timetable: every timetable file at its full size, holding no trains.
#include "tools/datagen/common/generators.h"

#include "mapdata/mapgeometry.h"

namespace datagen {

void generateTimetable(const Network&, const TrackMap&, const QString&, const QString& outDir)
{
    using namespace mapdata;
    const QString dir = outDir + QStringLiteral("/");
    RecordBuffer(PositionRecord::kLength, 248400).save(dir + kPositionFile);

    RecordBuffer index(TrainIndexEntry::kLength, 1600);
    RecordBuffer stops(StopTimesRecord::kLength, 1600);
    for (int r = 1; r <= 1600; ++r) {
        TrainIndexEntry e;
        e.name = QStringLiteral("（空き%1）").arg(r);
        e.write(index, r);
        StopTimesRecord{}.write(stops, r);
    }
    index.save(dir + kTrainIndexFile);
    stops.save(dir + kStopTimesFile);

    RecordBuffer station(TimeRow::kLength, 600 * 75 - 1);
    for (int r = 1; r <= station.recordCount(); ++r)
        TimeRow{}.write(station, r);
    station.save(dir + kStationTimetableFile);

    RecordBuffer guide(GuideTextRecord::kLength, 1);
    guide.setText(1, 0, GuideTextRecord::kLength, QString());
    guide.save(dir + kGuideTextFile);
    RecordBuffer(CalendarDayRecord::kLength, 400 * 50).save(dir + kCalendarPatternFile);
}

} // namespace datagen
