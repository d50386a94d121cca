// What the map adds on top of its trains: the tooltip of what the pointer or the keyboard's
// focus rests on, the trains in their services' colours with the legend, the flights in the air,
// the chooser of a coupled pair and the chosen train's mark; the switches kept in windows.conf.
#pragma once

#include "app/appstate.h"

namespace app {

inline const QString kServiceColoursCaption = QStringLiteral("列車色分け");
inline const QString kFlightsCaption = QStringLiteral("飛行中の便");

// Reads the switches from the state's file (none when its name is empty); off when not kept.
void loadMapSwitches(AppState& state);

// Adds the menu commands and follows the pointer over the map; after wireEvents.
void wireMapExtras(AppState& state);

// The menu commands: each turns its drawing on or off, redraws and keeps the choice.
void setServiceColours(AppState& state, bool on);
void setFlightsShown(AppState& state, bool on);

// What the pointer at a map pixel rests on, as its tooltip says it; empty for bare map.
QString hoverTextAt(AppState& state, formats::MapPixels16 x, formats::MapPixels16 y);
// The pointer moved over the map to a point in its twips.
void mapPointerMoved(AppState& state, formats::Twips x, formats::Twips y);
// The keyboard's focus moved: its item's text goes to the tooltip and the screen reader.
void describeFocusedItem(AppState& state);

// The train the map marks goes: Escape's last step; false when none was marked.
bool clearChosenTrain(AppState& state);

} // namespace app
