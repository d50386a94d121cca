// CALENDER.BMP: the days of the timetable season on the grid where the program rings them.
#include "tools/datagen/common/editioncalendar.h"
#include "tools/datagen/pictures/parts.h"

#include <algorithm>
#include <map>

namespace datagen::pictures {

namespace {

const QColor kWeekdayInk(40, 40, 40);
const QColor kSaturdayInk(0, 60, 190);
const QColor kHolidayInk(200, 0, 0);
const QColor kSaturdayTint(226, 236, 255);
const QColor kHolidayTint(255, 226, 226);
const QColor kCellLine(205, 205, 205);
const QColor kMonthBar(222, 230, 244);

// The cell of a day: 15 pixels square, its centre pixel on the grid's centre.
QRect cellOf(int day)
{
    const QPoint centre = formats::dayCellCentre(day);
    // With a pitch of 15, a centre at x 100 gives a cell from x 93 to 107, seven pixels on each
    // side of the centre pixel.
    return QRect(centre.x() - 7, centre.y() - 7, kCellPitch, kCellPitch);
}

// The month a column is counted to: the month of most of its days.
int monthOfColumn(const Edition& e, int column)
{
    // Days count from 1 and columns from 0, and each column holds kCellsPerColumn consecutive
    // days. With 7 per column, column 2 covers days 15 to 21. The last column is cut off at
    // seasonDays.
    const int last = std::min(e.seasonDays(), (column + 1) * kCellsPerColumn);
    const int first = column * kCellsPerColumn + 1;
    std::map<int, int> count;
    for (int d = first; d <= last; ++d)
        ++count[e.dateOfDay(d).month()];
    // The map walks months in ascending order, and only a strictly larger count replaces best. A
    // tie therefore goes to the lower month number, so in a column split evenly between December
    // and January, January wins. An empty column returns 0.
    int best = 0;
    for (const auto& [month, n] : count)
        if (best == 0 || n > count[best])
            best = month;
    return best;
}

void drawMonthBars(Canvas& c, const Edition& e)
{
    const int columns = formats::calendarColumnOf(e.seasonDays()) + 1;
    int start = 0;
    // Adjacent columns counted to the same month share one bar, and start is the first column of
    // the current run. The loop runs one step past the last column (col == columns) so that the
    // final run is drawn too.
    for (int col = 1; col <= columns; ++col) {
        if (col < columns && monthOfColumn(e, col) == monthOfColumn(e, start))
            continue;
        // The bar runs from the left edge of the run's first column to the right edge of its last
        // column, inset one pixel on the left. For left 93 and right 137, the bar is at x 94 and
        // is 43 wide.
        const int left = cellOf(start * kCellsPerColumn + 1).left();
        const int right = cellOf((col - 1) * kCellsPerColumn + 1).right();
        const QRectF bar(left + 1, 4, right - left - 1, 15);
        c.painter().fillRect(bar, kMonthBar);
        c.text(bar, QStringLiteral("%1月").arg(monthOfColumn(e, start)), uiFont(12, true),
               look::kHeading);
        start = col;
    }
}

void drawDays(Canvas& c, const Edition& e)
{
    QPainter& p = c.painter();
    p.save();
    // Antialiasing is off so the fills and the one-pixel cell lines fall on whole pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    const int days = e.seasonDays();
    for (int d = 1; d <= days; ++d) {
        const QDate date = e.dateOfDay(d);
        const QRect cell = cellOf(d);
        // Days off are tested before Saturday, so a Saturday holiday gets the holiday tint.
        if (e.isDayOff(date))
            p.fillRect(cell, kHolidayTint);
        else if (date.dayOfWeek() == Qt::Saturday)
            p.fillRect(cell, kSaturdayTint);
    }
    // Cell lines run on the cells' right and bottom edges; a month's edge is drawn heavy.
    for (int d = 1; d <= days; ++d) {
        const QRect cell = cellOf(d);
        const int month = e.dateOfDay(d).month();
        // Neighbour 0 stands for "no neighbour", because valid days start at 1. A missing
        // neighbour, or one in another month, gives the heavy line.
        auto edge = [&](int neighbour, const QLine& line) {
            const bool exists = neighbour >= 1 && neighbour <= days;
            const bool boundary = !exists || e.dateOfDay(neighbour).month() != month;
            p.setPen(QPen(boundary ? look::kHeading : kCellLine, 1));
            p.drawLine(line);
        };
        // The right neighbour is the same row in the next column. The bottom neighbour is the next
        // day, except in the last row, where passing 0 forces a boundary line.
        edge(d + kCellsPerColumn, QLine(cell.right(), cell.top() - 1, cell.right(), cell.bottom()));
        edge(formats::calendarRowOf(d) + 1 < kCellsPerColumn ? d + 1 : 0,
             QLine(cell.left() - 1, cell.bottom(), cell.right(), cell.bottom()));
        // The left and top edges are drawn one pixel outside the cell, on the neighbour's right
        // and bottom lines. Because the month test gives the same answer from either side, both
        // cells draw that shared line in the same colour.
        edge(d - kCellsPerColumn,
             QLine(cell.left() - 1, cell.top() - 1, cell.left() - 1, cell.bottom()));
        edge(formats::calendarRowOf(d) > 0 ? d - 1 : 0,
             QLine(cell.left() - 1, cell.top() - 1, cell.right(), cell.top() - 1));
    }
    // The painter is restored before the numbers are drawn, so the text is drawn with the canvas's
    // usual hints.
    p.restore();
    for (int d = 1; d <= days; ++d) {
        const QDate date = e.dateOfDay(d);
        // The ink follows the same priority as the tints: a day off is red even on a Saturday.
        const QColor ink = e.isDayOff(date)                   ? kHolidayInk
                           : date.dayOfWeek() == Qt::Saturday ? kSaturdayInk
                                                              : kWeekdayInk;
        const QRect cell = cellOf(d);
        // The first of each month is set in bold.
        c.text(QRectF(cell), QString::number(date.day()), uiFont(10, date.day() == 1), ink);
    }
}

void drawLegend(Canvas& c, const Edition& e)
{
    QPainter& p = c.painter();
    // The legend starts 10 pixels right of the last column and runs to 2 pixels short of the
    // picture's right edge.
    const qreal x = cellOf(e.seasonDays()).right() + 10;
    const qreal w = kCalendarWidth - 2 - x;
    c.text(QRectF(x, 4, w, 15), QStringLiteral("%1年").arg(e.first.year()), uiFont(12, true),
           look::kHeading, Qt::AlignLeft | Qt::AlignVCenter);
    // The outline sits on half-pixel coordinates and is 10 wide, so the one-pixel pen covers the
    // border pixels of the 11-pixel fill.
    auto swatch = [&](qreal y, const QColor& tint, const QColor& ink, const QString& label) {
        p.fillRect(QRectF(x, y + 1, 11, 11), tint);
        p.setPen(QPen(kCellLine, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(x + 0.5, y + 1.5, 10, 10));
        c.text(QRectF(x + 14, y, w - 14, 13), label, uiFont(10), ink,
               Qt::AlignLeft | Qt::AlignVCenter);
    };
    swatch(24, kSaturdayTint, kSaturdayInk, QStringLiteral("土曜日"));
    swatch(39, kHolidayTint, kHolidayInk, QStringLiteral("日曜・祝日"));
    // The season's holidays are listed from y 58, one every 13 pixels, with no limit on their
    // number.
    qreal y = 58;
    for (const Holiday& h : e.holidays) {
        c.text(QRectF(x, y, w, 12),
               QStringLiteral("%1/%2 %3").arg(h.date.month()).arg(h.date.day()).arg(h.name),
               uiFont(10), kHolidayInk, Qt::AlignLeft | Qt::AlignVCenter);
        y += 13;
    }
}

} // namespace

Picture drawCalendar(const Edition& edition)
{
    // The month bars go first; the day cells and legend are then painted over the white canvas.
    Canvas c(QStringLiteral("CALENDER.BMP"), kCalendarWidth, kCalendarHeight, Qt::white);
    drawMonthBars(c, edition);
    drawDays(c, edition);
    drawLegend(c, edition);
    return c.finish();
}

} // namespace datagen::pictures
