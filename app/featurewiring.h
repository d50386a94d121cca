// The train diagram, reached from the main window's menu.
#pragma once

#include "app/appstate.h"

namespace app {

// Adds the menu command ダイヤ and lets the diagram follow the clock.
void wireMenuFeatures(AppState& state);

// Opens a train's timetable and rings the train on the map, as a click on its box does.
void openTrainFromDiagram(AppState& state, qint16 trainNumber);

} // namespace app
