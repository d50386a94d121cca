// The panel that sets the simulated clock to any minute of the day with a slider, and to a typed
// day of the season.
#pragma once

#include "clock/clock.h"
#include "ui/editbox.h"
#include "ui/listbox.h"
#include "ui/picturebox.h"
#include "ui/scrollbar.h"
#include "ui/textbox.h"
#include "ui/timer.h"

#include <functional>

namespace simclock {

struct TimePanel {
    ui::Platform& platform;
    ui::PictureBox& background; // Picture28
    ui::PictureBox& setButton;  // Picture33
    ui::TextBox& timeText;      // Text7
    ui::ScrollBar& slider;      // HScroll1
    ui::ListBox& airportList;   // List1
    ui::ListBox& routeList;     // List2
    ui::Timer& locator;         // Timer3
    ui::TextBox& display;       // Text2
    ui::EditBox& dateBox;       // the typed date, "8/15"
    bool& timePanelShown;
    bool& airportBlink;
    formats::Days& simTime;
    const ClockMode& clockMode;
    const int& simDay;
    // The simulated clock's new day, before the set button gives its minute.
    std::function<void(int day)> setDay;
    std::function<void()> loadPositionSlot;
    std::function<void()> drawTrainLayer;
};

// The slider's time as a fraction of a day, in single precision.
formats::Days sliderTime(const ui::ScrollBar& slider);
// The text of the date pattern "<-->hh:mm": "<" and ">" switch letter case and print nothing.
QString patternText(formats::Days time);

// Picture15: opens or closes the panel.
void togglePanel(TimePanel& p);
// The menu command: the locator's phase is set first.
void togglePanelFromMenu(TimePanel& p);
// HScroll1's Change.
void sliderChanged(TimePanel& p);
// Picture33: the simulated clock takes the typed date and the slider's time; a date that is not
// one of the season's is refused with a beep and a message, and nothing changes.
void setSimulatedTime(TimePanel& p);
// Enter in the date box: the simulated clock takes the typed date at its minute.
void setTypedDate(TimePanel& p);

} // namespace simclock
