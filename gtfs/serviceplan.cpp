/*
 * Decides how each calendar pattern's days are written as GTFS services. serviceDays marks every
 * season day as running or idle, and for each weekday takes the majority as the rule. It then
 * keeps a weekly calendar with exceptions only if that takes no more rows than a plain list of
 * dates. patternServiceDays feeds it a pattern from the calendar file and turns a day outside the
 * season into an ExportError.
 */
#include "gtfs/serviceplan.h"

#include "gtfs/gtfsfeed.h"

#include "mapdata/mapgeometry.h"

#include <algorithm>
#include <stdexcept>

namespace gtfs {

ServiceDays serviceDays(int patternNumber, const std::vector<int>& days, QDate first, QDate last)
{
    const int seasonDays = int(first.daysTo(last)) + 1;
    // Pattern 0 and patterns above 300 start with every day running. A listed day is then set
    // running for patterns up to 300 and idle for those above.
    std::vector<bool> runs(std::size_t(seasonDays), patternNumber == 0 || patternNumber > 300);
    for (int d : days) {
        if (d < 1 || d > seasonDays)
            throw std::out_of_range("a day outside the season");
        runs[std::size_t(d - 1)] = patternNumber <= 300;
    }
    ServiceDays out;
    const auto firstRun = std::find(runs.begin(), runs.end(), true);
    if (firstRun == runs.end()) {
        // No day at all: a weekly calendar without a weekday still defines the service.
        out.weekly = true;
        out.start = first;
        out.end = last;
        return out;
    }
    const int lo = int(firstRun - runs.begin());
    // lo and hi are the indexes of the first and last running days. Only the days between them are
    // counted and given exceptions.
    const int hi = int(runs.rend() - std::find(runs.rbegin(), runs.rend(), true)) - 1;
    // For each weekday, the rule that needs fewer exceptions: run and remove the odd days off,
    // or not run and add the odd running days.
    std::array<int, 7> running{}, idle{};
    for (int d = lo; d <= hi; ++d)
        (runs[std::size_t(d)] ? running : idle)[std::size_t(first.addDays(d).dayOfWeek() - 1)]++;
    int exceptions = 0, runningDays = 0;
    for (int w = 0; w < 7; ++w) {
        out.weekdays[std::size_t(w)] = running[std::size_t(w)] > idle[std::size_t(w)];
        exceptions += std::min(running[std::size_t(w)], idle[std::size_t(w)]);
        runningDays += running[std::size_t(w)];
    }
    // A weekly rule costs one calendar row plus its exceptions, while a list costs one row per
    // running day. Take a season starting on a Monday with days 1 and 9 running: Monday and
    // Tuesday each have one running and one idle day, so both are off with two exceptions. Since 1
    // + 2 > 2, both dates are listed instead.
    out.weekly = 1 + exceptions <= runningDays;
    out.start = first.addDays(lo);
    out.end = first.addDays(hi);
    for (int d = lo; d <= hi; ++d) {
        const QDate date = first.addDays(d);
        // When not weekly the rule is always false, so every running day becomes an added date.
        const bool rule = out.weekly && out.weekdays[std::size_t(date.dayOfWeek() - 1)];
        if (runs[std::size_t(d)] && !rule)
            out.added.push_back(date);
        else if (!runs[std::size_t(d)] && rule)
            out.removed.push_back(date);
    }
    if (!out.weekly)
        out.weekdays = {};
    return out;
}

ServiceDays patternServiceDays(int patternNumber, const std::vector<std::vector<int>>& patterns,
                               QDate first, QDate last)
{
    try {
        return serviceDays(patternNumber,
                           patternNumber == 0 ? std::vector<int>{}
                                              : patterns[std::size_t(patternNumber - 1)],
                           first, last);
    } catch (const std::out_of_range&) {
        throw ExportError(mapdata::kCalendarPatternFile,
                          QStringLiteral("pattern %1 names a day outside the season %2 to %3")
                              .arg(patternNumber)
                              .arg(first.toString(Qt::ISODate), last.toString(Qt::ISODate)));
    }
}

QString serviceIdOf(int pattern)
{
    return pattern == 0 ? QStringLiteral("daily") : QStringLiteral("P%1").arg(pattern);
}

} // namespace gtfs
