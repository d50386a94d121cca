// The program's date: shown at the start of the menu bar, the day's trains made once for each
// new date, and every window that marks rows or days by it.
#pragma once

#include "app/appstate.h"

namespace app {

inline const QString kEveryTrainCaption = QStringLiteral("全列車表示");

// The program's date becomes a day of the season; nothing happens when it is the same day.
void showDay(AppState& s, int day);
// The description of the date beside the menus: its keys and what the colours say.
QString dayDescription(int day);
// The menu command 全列車表示: the map shows every train of the positions file, or the date's.
void toggleEveryTrain(AppState& s);
// Makes the map follow s.everyTrain and the menu show it.
void applyEveryTrain(AppState& s);
// Moves the simulated clock to a typed moment; a date outside the season is refused with a beep
// and a message. In real-time mode the clock becomes the simulated one first.
void goToMoment(AppState& s, const timetable::TypedMoment& moment);

} // namespace app
