// The start-up of the program and its end.
#pragma once

#include "app/appstate.h"

namespace app {

// Creates the windows and gives every control its picture from the start.
// Throws mapdata::FileError when a picture file cannot be read.
void createForms(AppState& state);

// The Load event of the main window. A file that cannot be read ends it: the message names the
// file and the folder, and false comes back.
bool runStartup(AppState& state);

// The exit button and the menu command: beep, hide the timetable windows, end at once.
void exitProgram(AppState& state);

// Reports a file that cannot be read, as start-up does.
void reportMissingFile(AppState& state, const mapdata::FileError& error);

// A message that ends the program: on standard error too, for a run from a terminal.
void reportFatal(AppState& state, const QString& text);

// Every way out ends here: local loops stop, the timers stop, the main loop ends with status.
void endRun(AppState& state, int status);

} // namespace app
