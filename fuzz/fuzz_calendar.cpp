// Fuzzes the calendar pattern loader on a calpatrn.dat of any content, and what reads the
// patterns without a window: the diagram's running days and the calendar cell of every day
// that a pattern holds.
#include "diagram/diagrammodel.h"
#include "formats/calendargrid.h"
#include "mapdata/mapgeometry.h"
#include "trains/calendar.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {
const QTemporaryDir& folder()
{
    static const QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tabifuzz-XXXXXX"));
    return dir;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const mapdata::DataFolder files(folder().path());
    QFile out(files.filePath(mapdata::kCalendarPatternFile));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        return 0;
    out.close();

    trains::CalendarPatterns patterns;
    try {
        trains::loadCalendarPatterns(files, patterns);
    } catch (const mapdata::FileError&) {
        return 0;
    }
    if (patterns.size() != std::size_t(trains::kCalendarPatterns))
        __builtin_trap();
    const diagram::CalendarPatterns days(patterns.begin(), patterns.end());
    // The patterns around the table's ends, and numbers outside it.
    for (qint16 p : {0, 1, 2, 150, 300, 301, 399, 400, 401, -1, 32767})
        for (int day = -1; day <= diagram::seasonDays() + 1; day += 3)
            (void)diagram::runsOnDay(days, p, day);
    for (const auto& pattern : patterns)
        for (qint16 day : pattern)
            (void)formats::dayCellCentre(day);
    return 0;
}
