// The running-day calendar picture: where each day of the season has its cell. The generator
// draws the days there and the train window rings them there.
#pragma once

#include <QPoint>

namespace formats {

// Day d (1 and above) counts down a column of 6 cells, the columns left to right.
constexpr int kCellsPerColumn = 6;
constexpr int kCellPitch = 15;        // pixels, both ways
constexpr int kFirstCellCentreX = 11; // centre of day 1 in the picture
constexpr int kFirstCellCentreY = 30;
constexpr int kCalendarWidth = 324;
constexpr int kCalendarHeight = 118;

constexpr int calendarColumnOf(int day)
{
    return (day - 1) / kCellsPerColumn;
}
constexpr int calendarRowOf(int day)
{
    return (day - 1) % kCellsPerColumn;
}
// The centre pixel of a day's cell in the calendar picture.
constexpr QPoint dayCellCentre(int day)
{
    return {kFirstCellCentreX + kCellPitch * calendarColumnOf(day),
            kFirstCellCentreY + kCellPitch * calendarRowOf(day)};
}

} // namespace formats
