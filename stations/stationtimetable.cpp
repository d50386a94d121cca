/*
 * Fills and marks the station timetable grid. A map click picks a station frame.
 * showStationTimetable reads that station's down and up rows into downRows and upRows and writes
 * them out, with grid row r showing element r − 1 and row 0 the headers. It then sizes the columns
 * and colours trains that do not run, or run only on some days, on the shown day. nextDepartures
 * and goToNow later mark and scroll to the next departures from the kept rows.
 */
#include "stations/stationtimetable.h"

#include "timetable/clocktext.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace stations {

void hitTestStations(StationTimetable& s, formats::MapPixels16 x, formats::MapPixels16 y)
{
    // Frames are tested from 1 upward and the first that holds the point opens; a point in none
    // does nothing.
    for (int n = 1; n <= kStationNumbers; ++n) {
        const mapdata::FrameRecord& frame = s.geometry.stationFrames[std::size_t(n)];
        if (frame.contains(x.value(), y.value())) {
            s.platform.beep();
            s.title.setText(frame.name + QStringLiteral("駅"));
            showStationTimetable(s, qint16(n));
            return;
        }
    }
}

namespace {
void writeCell(ui::Grid& grid, int row, int col, const QString& text)
{
    grid.setRow(row);
    grid.setCol(col);
    grid.setText(text);
}

void writeTime(ui::Grid& grid, int row, int col, formats::MinuteOfDay minute)
{
    writeCell(grid, row, col,
              minute.isTime() ? timetable::minuteText(minute) : QStringLiteral(" "));
}
} // namespace

void markRunningDays(ui::Grid& grid, const std::vector<mapdata::TrainIndexEntry>& index,
                     const timetable::CalendarPatterns& patterns, int day)
{
    // A row names its train as the row lookup finds it: the first index entry whose name
    // begins with the row's first 7 characters.
    QHash<QString, qint16> patternOf;
    // Walking from the index's end down to entry 1 lets an earlier entry overwrite a later one
    // with the same 7-character prefix, so the first entry wins, as in the row lookup.
    for (std::size_t k = index.size(); k-- > 1;)
        patternOf.insert(index[k].name.left(7), index[k].patternNumber);
    QHash<qint16, bool> extra; // by pattern, worked out once
    const QString dayName = timetable::dayText(day);
    for (int r = 1; r < grid.rows(); ++r)
        for (int nameCol : {0, 3}) {
            QColor colour;
            QString note;
            const auto found = patternOf.constFind(grid.cellText(r, nameCol).left(7));
            // A blank name cell gets no mark even when its prefix matches.
            if (found != patternOf.constEnd() && !grid.cellText(r, nameCol).trimmed().isEmpty()) {
                // A train that does not run on the day is marked so. Otherwise runsOnSomeDaysOnly
                // is asked once per pattern and its answer cached in extra.
                if (!timetable::runsOnDay(patterns, *found, day)) {
                    colour = kNotRunningColour;
                    note = QStringLiteral("%1は運転しません").arg(dayName);
                } else if (auto e = extra.constFind(*found);
                           e != extra.constEnd()
                               ? *e
                               : *extra.insert(*found,
                                               timetable::runsOnSomeDaysOnly(patterns, *found))) {
                    colour = kExtraTrainColour;
                    note = QStringLiteral("臨時: 運転日のみ運転します");
                }
            }
            // All three cells of the side are written, so an unmarked row gets an empty colour and
            // note, replacing a mark left from an earlier day.
            for (int c = nameCol; c < nameCol + 3; ++c)
                grid.setCellNote(r, c, colour, note);
        }
}

namespace {
const int kColWidthPixels[] = {110, 50, 50, 110, 50, 50};
constexpr int kCols = 6;
// The grid's frame and its vertical scroll bar, which the columns leave room for.
constexpr int kGridChromePixels = 22;

formats::Twips pixelsX(const StationTimetable& s, double pixels)
{
    return formats::Twips(std::round(pixels * double(s.platform.twipsPerPixelX())));
}
} // namespace

void fitStationColumns(StationTimetable& s)
{
    formats::Twips need[kCols];
    formats::Twips used(0);
    for (int c = 0; c < kCols; ++c) {
        // Times are "hh:mm" and fit their columns; only names vary.
        need[c] = pixelsX(s, kColWidthPixels[c]);
        if (c == 0 || c == 3)
            need[c] = std::max(need[c], s.grid.contentWidth(c));
        used = used + need[c];
    }
    // What the grid holds beyond the columns goes to the two name columns alike.
    const formats::Twips room = s.grid.width() - pixelsX(s, kGridChromePixels) - used;
    if (room > formats::Twips(0)) {
        const formats::Twips half(std::floor(room.value() / 2));
        need[0] = need[0] + half;
        need[3] = need[3] + half;
    }
    for (int c = 0; c < kCols; ++c)
        s.grid.setColWidth(c, need[c]);
}

NextDepartures nextDepartures(const StationTimetable& s, int minuteOfDay)
{
    const auto next = [minuteOfDay](const std::array<mapdata::TimeRow, kStationRows>& rows) {
        int best = -1;
        // Grid rows 1 to kStationRows − 1 are searched, each reading element r − 1. The strict <
        // keeps the earlier row among equal times. -1 means no departure at or after the minute.
        for (int r = 1; r < kStationRows; ++r) {
            const formats::MinuteOfDay d = rows[std::size_t(r - 1)].departure;
            if (d.isTime() && d.value() >= minuteOfDay &&
                (best < 0 || d < rows[std::size_t(best - 1)].departure))
                best = r;
        }
        return best;
    };
    return {next(s.downRows), next(s.upRows)};
}

void goToNow(StationTimetable& s, int minuteOfDay)
{
    s.grid.clearRowMarks();
    const NextDepartures next = nextDepartures(s, minuteOfDay);
    for (int r : {next.down, next.up})
        if (r > 0)
            s.grid.markRow(r, kNextDepartureColour);
    // Scrolls to whichever mark is higher in the grid: down row 12 and up row 9 scroll to row 8.
    const int first = next.down < 0 ? next.up
                      : next.up < 0 ? next.down
                                    : std::min(next.down, next.up);
    // One row before the mark stays in view: the train that has just left.
    if (first > 0)
        s.grid.scrollToRow(std::max(1, first - 1));
}

void showStationTimetable(StationTimetable& s, qint16 n)
{
    // currentStation changes even if the read below fails.
    s.currentStation = n;
    s.window.show();
    s.grid.show();
    const char16_t* headers[] = {u"下り列車名", u"着", u"発", u"上り列車名", u"着", u"発"};
    for (int c = 0; c < kCols; ++c) {
        s.grid.setColWidth(c, pixelsX(s, kColWidthPixels[c]));
        writeCell(s.grid, 0, c, QString::fromUtf16(headers[c]));
    }
    // A station opens at its first trains, with nothing chosen or marked from an earlier one.
    s.grid.clearSelection();
    s.grid.clearRowMarks();
    s.grid.scrollToRow(1);
    s.platform.setMousePointer(ui::MousePointer::Hourglass);
    try {
        const auto [down, up] = directionCaptions(n);
        s.downCaption.setText(down);
        s.upCaption.setText(up);
        {
            // The file's lifetime ends with this block, once the records are decoded and before
            // the grid is filled.
            mapdata::RecordFile file =
                s.folder.open(mapdata::kStationTimetableFile, mapdata::TimeRow::kLength);
            const qint64 first = formats::firstStationRow(n);
            const std::vector<mapdata::Record> records = file.readRange(first, 2 * kStationRows);
            mapdata::ShiftJisDecoder decoder;
            for (int i = 0; i < kStationRows; ++i) {
                s.downRows[std::size_t(i)] =
                    mapdata::TimeRow::read(records[std::size_t(i)], decoder);
                s.upRows[std::size_t(i)] =
                    mapdata::TimeRow::read(records[std::size_t(kStationRows + i)], decoder);
            }
        }
        for (int r = 1; r < kStationRows; ++r) {
            const mapdata::TimeRow& d = s.downRows[std::size_t(r - 1)];
            const mapdata::TimeRow& u = s.upRows[std::size_t(r - 1)];
            writeCell(s.grid, r, 0, d.name);
            writeTime(s.grid, r, 1, d.arrival);
            writeTime(s.grid, r, 2, d.departure);
            writeCell(s.grid, r, 3, u.name);
            writeTime(s.grid, r, 4, u.arrival);
            writeTime(s.grid, r, 5, u.departure);
        }
    } catch (const std::exception& e) {
        // After a failed read, the grid keeps whatever was written; the columns are still fitted
        // and the pointer still returns to Default.
        s.platform.messageBox(mapdata::reportRunningError(e), ui::kWarningIcon);
    }
    fitStationColumns(s);
    // Days are marked only when the index, the patterns and a day above 0 are all present.
    if (s.trainIndex && s.patterns && s.shownDay && *s.shownDay > 0)
        markRunningDays(s.grid, *s.trainIndex, *s.patterns, *s.shownDay);
    s.platform.setMousePointer(ui::MousePointer::Default);
}

} // namespace stations
