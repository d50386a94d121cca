// The station timetable window: the trains of both directions at one station.
#pragma once

#include "formats/records.h"
#include "formats/units.h"
#include "mapdata/mapgeometry.h"
#include "timetable/labelsets.h"
#include "timetable/season.h"
#include "ui/grid.h"
#include "ui/textbox.h"
#include "ui/window.h"

#include <array>

namespace stations {

constexpr int kStationRows = formats::kStationBlockRows;
constexpr int kStationNumbers = formats::kStationCount;

struct StationTimetable {
    ui::Platform& platform;
    const mapdata::DataFolder& folder;
    ui::Window& window;       // Form3
    ui::Grid& grid;           // Grid1: 300 rows, 6 columns, row 0 the header
    ui::TextBox& title;       // Text1
    ui::TextBox& downCaption; // Text3
    ui::TextBox& upCaption;   // Text4
    const mapdata::MapGeometry& geometry;
    qint16& currentStation;
    std::array<mapdata::TimeRow, kStationRows>& downRows;
    std::array<mapdata::TimeRow, kStationRows>& upRows;
    // The program's date, whose running days the rows show; none leaves the rows unmarked.
    const std::vector<mapdata::TrainIndexEntry>* trainIndex = nullptr;
    const timetable::CalendarPatterns* patterns = nullptr;
    const int* shownDay = nullptr;
};

using timetable::directionCaptions;

// The grid rows of the next departure each way at or after a minute of the day; -1 where none.
struct NextDepartures {
    int down = -1;
    int up = -1;
};
NextDepartures nextDepartures(const StationTimetable& s, int minuteOfDay);
// Marks the next departure each way and scrolls the grid to the earlier of the two rows.
void goToNow(StationTimetable& s, int minuteOfDay);
// The colour of the next departures' rows.
const QColor kNextDepartureColour(255, 236, 150);
// The rows of trains that do not run on a day of the season show grey, the rows of extra trains
// (臨時: they run on some days only) that do run show in kExtraTrainColour; text and order stay.
void markRunningDays(ui::Grid& grid, const std::vector<mapdata::TrainIndexEntry>& index,
                     const timetable::CalendarPatterns& patterns, int day);
const QColor kNotRunningColour(150, 150, 150);
const QColor kExtraTrainColour(0, 90, 200);
// The name columns take the grid's width the time columns leave, and never cut a name.
void fitStationColumns(StationTimetable& s);

// A press on the map at a map pixel; the first station frame that holds it opens.
void hitTestStations(StationTimetable& s, formats::MapPixels16 x, formats::MapPixels16 y);
void showStationTimetable(StationTimetable& s, qint16 stationNumber);

} // namespace stations
