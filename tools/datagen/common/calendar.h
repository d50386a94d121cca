// The timetable season that the calendar picture shows and the patterns count in.
#pragma once

#include <QDate>

namespace datagen {

// Day number d (1 and above) is the date kSeasonFirst + (d - 1). The picture lays the days
// out in columns of 6 cells, counted down each column, columns left to right.
inline const QDate kSeasonFirst = QDate(1997, 7, 1);
inline const QDate kSeasonLast = QDate(1997, 9, 30);
constexpr int kCellsPerColumn = 6;
constexpr int kCellPitch = 15;        // pixels, both ways
constexpr int kFirstCellCentreX = 11; // centre of day 1 in the picture
constexpr int kFirstCellCentreY = 30;
constexpr int kCalendarWidth = 324;
constexpr int kCalendarHeight = 118;

inline int seasonDays()
{
    return int(kSeasonFirst.daysTo(kSeasonLast)) + 1;
}
inline QDate dateOfDay(int day)
{
    return kSeasonFirst.addDays(day - 1);
}
inline int dayOfDate(const QDate& date)
{
    return int(kSeasonFirst.daysTo(date)) + 1;
}

} // namespace datagen
