// Connects the windows' events to the modules' operations.
#pragma once

#include "app/appstate.h"

namespace app {

// Builds each module's view of the state and sets every handler of the main window and the
// timetable windows. The windows must exist.
void wireEvents(AppState& state);

} // namespace app
