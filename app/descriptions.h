// The names that screen readers read and the tooltips of the windows' controls, in Japanese.
#pragma once

#include "app/appstate.h"

namespace app {

void describeControls(AppState& state);
// The clock-mode and run/stop buttons are named after the picture they show.
void describeClockButtons(AppState& state);
// The map is named after the train, station or airport that has the keyboard's focus.
void describeMap(AppState& state, const QString& focusedName);

} // namespace app
