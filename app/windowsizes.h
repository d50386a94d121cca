// The timetable windows' sizes as the user left them, and whether the map shows every train,
// kept between runs.
#pragma once

#include "app/appstate.h"
#include "ui/window.h"

#include <QString>

#include <array>
#include <utility>

namespace app {

// The settings file: windows.conf in the program's configuration folder of the user
// (~/.config/tabikagami/ for the installed program).
QString windowSizesFile();
// Gives a placed window the size it had when the user last resized it; nothing when none is kept.
void restoreWindowSize(ui::Window& window, const QString& key, const QString& file);
// The station, train and flight windows with the names their sizes are kept under.
std::array<std::pair<ui::Window*, QString>, 3> timetableWindows(AppState& state);
// Keeps a shown window's size; a window at its placed size or maximised keeps nothing new.
void rememberWindowSize(const ui::Window& window, const QString& key, const QString& file);

// 全列車表示, as the user last left it; off when the file keeps nothing.
bool readEveryTrain(const QString& file);
void keepEveryTrain(bool on, const QString& file);

} // namespace app
