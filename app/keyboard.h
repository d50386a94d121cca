// The keyboard's paths to what the mouse does: keys of the main window and the timetable windows.
#pragma once

#include "app/appstate.h"

namespace app {

// Arrow keys hold the arrow buttons, + and - (Page Up, Page Down) press the one-minute buttons,
// Space the run/stop button, F1 the help button, Escape closes the top window, panel or help,
// and Ctrl with a letter runs a menu command. A key whose button is hidden does nothing.
void wireKeyboard(AppState& state);

// Closes the timetable window on top, else the time-setting panel, else steps help back;
// false when none of them is shown.
bool closeTopmost(AppState& state);

} // namespace app
