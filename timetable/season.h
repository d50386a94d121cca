// The program's date: a day of the edition's season, its text, the computer's date mapped into
// the season, the running-day rule of the calendar patterns, and dates and times typed by a user.
#pragma once

#include "formats/records.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

namespace timetable {

// Day 1 is the season's first date; every running-day calendar counts its days so.
int firstSeasonDay();
int lastSeasonDay();
bool isSeasonDay(int day);
QDate dateOfSeasonDay(int day);
// The season day of a date; none for a date outside the season.
std::optional<int> seasonDayOf(QDate date);

// The season day that the computer's date stands for. A date in the season's months is the same
// month and day of the season's year. Any other date takes the place in the season that it has
// in its own quarter of the year (14 December, day 75 of its quarter, gives day 75, 13 September),
// moved to the nearest day of the season with the same weekday, so that the trains of a weekday,
// a Saturday or a Sunday run as they do on the computer's day.
int seasonDayForComputerDate(QDate today);

// How a day's text is coloured: Sundays and holidays are days off.
enum class DayKind { Weekday, Saturday, DayOff };
DayKind dayKind(int day);
// "8/15(金)"; a holiday "9/15(月・祝)".
QString dayText(int day);
// The holiday's name, empty on other days.
QString holidayName(int day);

// The calendar patterns of calpatrn.dat: pattern p (1 and above) is row p - 1.
using CalendarPatterns = std::vector<std::array<qint16, formats::kDaySlots>>;
// Pattern 0 runs every day; patterns up to 300 list the days a train runs, later ones the days
// it does not; each list ends at its first 0. A pattern that names no row never runs.
constexpr int kLastRunningDayPattern = 300;
bool runsOnDay(const CalendarPatterns& patterns, qint16 patternNumber, int day);
// A pattern that leaves out some day of the season: the train is an extra (臨時) one.
bool runsOnSomeDaysOnly(const CalendarPatterns& patterns, qint16 patternNumber);

// A moment typed by a user: "8/15", "17:30", "8/15 17:30" (also "8月15日", full-width digits
// and a blank or none between). A part not typed is empty; none when the text is no such moment,
// or names no real date (a date outside the season is a date: the caller says it is not in it).
struct TypedMoment {
    std::optional<QDate> date;
    std::optional<int> minuteOfDay;
};
std::optional<TypedMoment> parseTypedMoment(QStringView text);

} // namespace timetable
