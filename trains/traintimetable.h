// The train timetable window: the train's name, stops and times, picture, guide and calendar.
#pragma once

#include "mapdata/mapgeometry.h"
#include "timetable/labelsets.h"
#include "trains/calendar.h"
#include "trains/trainpicture.h"
#include "ui/grid.h"
#include "ui/window.h"

#include <functional>
#include <optional>

namespace trains {

struct TrainTimetable {
    ui::Platform& platform;
    const mapdata::DataFolder& folder;
    ui::Window& window; // Form4
    ui::TextBox& name;  // Text1
    ui::Grid& grid;     // Grid1: 41 rows, labels and times
    TrainPicture picture;
    RunningDayCalendar calendar;
    const std::vector<mapdata::TrainIndexEntry>& trainIndex;
    std::function<std::optional<int>(qint16 trainNumber)> findTrainByNumber;
    // After a train's timetable is shown, whoever opened it.
    std::function<void(qint16 trainNumber)> onShown = {};
};

void showTrainTimetable(TrainTimetable& t, qint16 trainNumber);
// Marks the rows of a station's stop (its 着 and 発 rows) and scrolls the grid to them; false
// when no label names the station.
bool showStationStop(TrainTimetable& t, const QString& stationName);
const QColor kStationStopColour(255, 236, 150);
// A press on the map that found no train hides the name and the stop list.
void hideTrainTimetableContents(TrainTimetable& t);

} // namespace trains
