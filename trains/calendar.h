// The running-day calendar: circles on the calendar picture for the days a train runs or not.
#pragma once

#include "formats/calendargrid.h"
#include "formats/records.h"
#include "formats/units.h"
#include "mapdata/recordfile.h"
#include "ui/picturebox.h"
#include "ui/textbox.h"

#include <array>
#include <vector>

namespace trains {

using formats::kCalendarPatterns;
using formats::kDaySlots;
using CalendarPatterns = std::vector<std::array<qint16, kDaySlots>>;
inline CalendarPatterns emptyCalendarPatterns()
{
    return CalendarPatterns(kCalendarPatterns);
}

const QColor kRunningDayColour(255, 0, 0);
const QColor kNoServiceColour(0, 0, 255);
constexpr formats::Twips kDayCircleRadius(105); // whatever the display

void loadCalendarPatterns(const mapdata::DataFolder& folder, CalendarPatterns& patterns);

struct RunningDayCalendar {
    ui::PictureBox& calendar; // Form4's Picture4
    ui::TextBox& caption;     // Form4's Text3
    const CalendarPatterns& patterns;
    bool& calendarMarksRunningDays;
    // The program's date, framed on the calendar; none frames no day.
    const int* shownDay = nullptr;
    // Set to the pattern drawn, so that a new date can draw it again; -1 when none is drawn.
    qint16* drawnPattern = nullptr;
};

using formats::dayCellCentre;
// Throws std::out_of_range for a pattern number that names no pattern.
void drawRunningDayCalendar(RunningDayCalendar& c, qint16 patternNumber);
void markCalendarDay(RunningDayCalendar& c, int day);
// The square round the program's date.
const QColor kShownDayColour(0, 0, 0);
constexpr formats::Twips kShownDayHalfSide(120);

} // namespace trains
