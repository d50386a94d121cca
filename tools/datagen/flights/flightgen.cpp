// Placeholder flight timetable: every block present, no flights.
#include "tools/datagen/common/generators.h"

#include "mapdata/mapgeometry.h"

namespace datagen {

void generateFlights(const Network&, const QString&, const QString& outDir)
{
    using namespace mapdata;
    RecordBuffer flights(TimeRow::kLength, 56099);
    for (int r = 1; r <= flights.recordCount(); ++r)
        TimeRow{}.write(flights, r);
    flights.save(outDir + QStringLiteral("/") + kFlightTimetableFile);
}

} // namespace datagen
