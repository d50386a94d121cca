// The menu command GTFS書き出し: the day as a GTFS feed, saved where the user chooses.
#pragma once

#include "app/appstate.h"

namespace app {

inline const QString kGtfsMenuCaption = QStringLiteral("GTFS書き出し");

// Asks for a file name and writes the feed there; the program's only write. A failure is told
// in a message box and leaves any earlier file as it was.
void exportGtfsFromMenu(AppState& state);

} // namespace app
