/*
 * Loads the calendar patterns, each a row of day numbers, from a record file, and draws one
 * pattern as circles on the calendar picture. drawRunningDayCalendar clears the picture, frames
 * the program's date, decides whether circles mean running or non-running days, and calls
 * markCalendarDay for each day in the pattern's row until a zero slot. markCalendarDay reads the
 * calendarMarksRunningDays flag for its colour and caption, so it depends on
 * drawRunningDayCalendar having set that flag first.
 */
#include "trains/calendar.h"

#include "mapdata/mapgeometry.h"
#include "timetable/season.h"

#include <cmath>
#include <stdexcept>

namespace trains {

void loadCalendarPatterns(const mapdata::DataFolder& folder, CalendarPatterns& patterns)
{
    // Every slot starts at zero, so patterns the file is too short to fill have their day lists
    // end at once.
    patterns.assign(kCalendarPatterns, {});
    mapdata::RecordFile file =
        folder.open(mapdata::kCalendarPatternFile, mapdata::CalendarDayRecord::kLength);
    const QByteArray block = file.readBlock(1, kCalendarPatterns * kDaySlots);
    // Counts the whole 16-bit values actually read; for example, a 100-byte block holds 50, and
    // every slot from index 50 on stays zero.
    const int held = int(block.size() / 2);
    for (int q = 0; q < kCalendarPatterns; ++q)
        for (int j = 0; j < kDaySlots; ++j) {
            // Slots are stored pattern after pattern, so slot j of pattern q is the value at flat
            // index q * kDaySlots + j, in bytes 2k and 2k+1.
            const int k = q * kDaySlots + j;
            patterns[std::size_t(q)][std::size_t(j)] =
                k < held ? mapdata::int16At(block.constData() + 2 * k) : qint16(0);
        }
}

namespace {
formats::Twips twipsX(const ui::Platform& p, int pixels)
{
    // Rounds to the nearest whole twip; for example, 100 pixels at 15 twips per pixel gives 1500.
    return formats::Twips(std::round(double(pixels) * p.twipsPerPixelX()));
}
formats::Twips twipsY(const ui::Platform& p, int pixels)
{
    return formats::Twips(std::round(double(pixels) * p.twipsPerPixelY()));
}

void frameShownDay(RunningDayCalendar& c)
{
    // With no date, or a date below 1, no frame is drawn.
    if (!c.shownDay || *c.shownDay < 1)
        return;
    const QPoint centre = dayCellCentre(*c.shownDay);
    const ui::Platform& p = c.calendar.platform();
    const formats::Twips x = twipsX(p, centre.x()), y = twipsY(p, centre.y());
    c.calendar.lineBox(x - kShownDayHalfSide, y - kShownDayHalfSide, x + kShownDayHalfSide,
                       y + kShownDayHalfSide, kShownDayColour);
}
} // namespace

void drawRunningDayCalendar(RunningDayCalendar& c, qint16 p)
{
    // Reset before each draw, so only a pattern number above kLastRunningDayPattern switches the
    // circles to non-running days.
    c.calendarMarksRunningDays = true;
    // The picture is cleared before the range check, so a bad number leaves a blank calendar as
    // well as the exception.
    c.calendar.cls();
    // Pattern p uses row p - 1, so 1 through kCalendarPatterns name rows and 0 has its own case
    // below.
    if (p < 0 || p > kCalendarPatterns)
        throw std::out_of_range("no such calendar pattern");
    if (c.drawnPattern)
        *c.drawnPattern = p;
    // The frame is drawn before the circles.
    frameShownDay(c);
    if (p > timetable::kLastRunningDayPattern)
        c.calendarMarksRunningDays = false;
    // Pattern 0 has no row: it draws no circles and only sets the caption.
    if (p == 0) {
        c.caption.setText(QStringLiteral("全日運行"));
        return;
    }
    for (const qint16 day : c.patterns[std::size_t(p - 1)]) {
        // A zero slot ends the list, and later slots are ignored; a row with no zero circles all
        // kDaySlots days.
        if (day == 0)
            return;
        markCalendarDay(c, day);
    }
}

void markCalendarDay(RunningDayCalendar& c, int day)
{
    const QPoint centre = dayCellCentre(day);
    QColor colour = kNoServiceColour;
    // The caption is set at each marked day, so a pattern whose first slot is zero leaves the
    // caption unchanged.
    if (c.calendarMarksRunningDays) {
        c.caption.setText(QStringLiteral("丸印・・運転日"));
        colour = kRunningDayColour;
    } else {
        c.caption.setText(QStringLiteral("丸印・・運休日"));
    }
    const ui::Platform& p = c.calendar.platform();
    // The cell's centre in pixels of the calendar picture, at whole twips.
    c.calendar.circle(twipsX(p, centre.x()), twipsY(p, centre.y()), kDayCircleRadius, colour);
}

} // namespace trains
