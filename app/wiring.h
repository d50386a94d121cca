// Connects the windows' events to the modules' operations.
#pragma once

#include "app/appstate.h"

namespace app {

// Builds each module's view of the state and sets every handler of the main window and the
// timetable windows. The windows must exist.
void wireEvents(AppState& state);
// The station window's 現在時刻へ (its button and N): the rows at the map's minute, the next
// departure each way marked.
void stationGoToNow(AppState& state);

} // namespace app
