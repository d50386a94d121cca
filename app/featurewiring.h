// The train diagram and the search box, reached from the main window's menu.
#pragma once

#include "app/appstate.h"

namespace app {

// Adds the menu commands ダイヤ and 検索 (also Ctrl+F) and lets the diagram follow the clock.
void wireMenuFeatures(AppState& state);

// Opens a train's timetable and rings the train on the map, as a click on its box does.
void openTrainFromDiagram(AppState& state, qint16 trainNumber);

// What choosing a match of the search box does.
void chooseFound(AppState& state, const search::Candidate& found);

// Brings the map's title and legend into view.
void showMapLegend(AppState& state);

} // namespace app
