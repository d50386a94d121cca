// The clock display's two clocks: the computer's and a simulated one, with its buttons.
#pragma once

#include "formats/units.h"
#include "mapdata/recordfile.h"
#include "ui/picturebox.h"
#include "ui/textbox.h"
#include "ui/timer.h"

#include <functional>

namespace simclock {

// One minute as a fraction of a day.
constexpr formats::Days kMinuteStep = formats::kOneMinute;

// Which clock the display follows.
enum class ClockMode { Simulated, Computer };

// The "hh:mm" of the time of day of a simulated time.
QString clockText(formats::Days time);

struct Clock {
    ui::Platform& platform;
    const mapdata::DataFolder& folder;
    ui::TextBox& display;     // Text2
    ui::Timer& simulatedTick; // Timer2
    ui::PictureBox& forward;  // Picture29
    ui::PictureBox& back;     // Picture30
    ui::PictureBox& runStop;  // Picture35
    ui::PictureBox& mode;     // Picture9
    formats::Days& simTime;
    ClockMode& clockMode;
    bool& clockStopped; // while Timer2 is off
    bool& steppingBack;
    std::function<void()> loadPositionSlot;
    std::function<void()> drawTrainLayer;
};

// Timer1: in real-time mode the display follows the computer's clock.
void realClockTick(Clock& c);
// Timer2 and the forward button: one simulated minute on.
void simulatedMinute(Clock& c);
void stepForward(Clock& c);
// The back button: one simulated minute back, reloading the earlier quarter hour if needed.
void stepBack(Clock& c);
// The clock's own step buttons call stepForward and stepBack, so that the button placed as
// `forward` is the one that steps forward. `c` must outlive the buttons' handlers.
void bindStepButtons(Clock& c);
// The clock-mode button: simulated <-> the computer's clock.
void toggleClockMode(Clock& c);
// The run/stop button of the simulated clock.
void toggleRunStop(Clock& c);

} // namespace simclock
