// The panel that sets the simulated clock to any minute of the day with a slider.
#pragma once

#include "clock/clock.h"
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
    bool& timePanelShown;
    bool& airportBlink;
    formats::Days& simTime;
    const ClockMode& clockMode;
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
// Picture33: the simulated clock takes the slider's time.
void setSimulatedTime(TimePanel& p);

} // namespace simclock
