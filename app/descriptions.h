// The names that screen readers read and the tooltips of the windows' controls, in Japanese.
#pragma once

#include "app/appstate.h"

namespace app {

void describeControls(AppState& state);
// The clock-mode and run/stop buttons are named after the picture they show.
void describeClockButtons(AppState& state);

} // namespace app
