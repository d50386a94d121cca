// The feed's services: the days a calendar pattern runs on, as a weekly rule with exceptions or as
// a list of dates, whichever takes fewer rows.
#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <vector>

namespace gtfs {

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

// The same for a pattern of the calendar file (patterns[0] is pattern 1); a day outside the
// season is an ExportError naming that file.
ServiceDays patternServiceDays(int patternNumber, const std::vector<std::vector<int>>& patterns,
                               QDate first, QDate last);

// "daily" for pattern 0, else P and the pattern's number.
QString serviceIdOf(int pattern);

} // namespace gtfs
