// The clock display's two clocks: the computer's and a simulated one, with its buttons; each
// gives the program's date, a day of the edition's season, with its minute.
#pragma once

#include "formats/units.h"
#include "mapdata/recordfile.h"
#include "ui/picturebox.h"
#include "ui/textbox.h"
#include "ui/timer.h"

#include <functional>
#include <optional>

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
    formats::Days& simTime;   // the time of day, 0 to just below 1
    int& simDay;              // the simulated clock's day of the season
    ClockMode& clockMode;
    bool& clockStopped; // while Timer2 is off
    bool& steppingBack;
    std::function<void()> loadPositionSlot;
    std::function<void()> drawTrainLayer;
    // The program's date may have changed: the day the clock in use gives (shownDay).
    std::function<void(int day)> showDay;
};

// The day the clock in use gives: the simulated clock's, or the computer's date in the season.
int shownDay(const Clock& c);

// Timer1: in real-time mode the display follows the computer's clock.
void realClockTick(Clock& c);
// Timer2 and the forward button: one simulated minute on; past midnight the next day. The last
// minute of the season's last day goes no further: the clock stops and says why.
void simulatedMinute(Clock& c);
void stepForward(Clock& c);
// The back button: one simulated minute back, reloading the earlier quarter hour if needed;
// before midnight the day before, but never before the season's first minute.
void stepBack(Clock& c);
// The clock's own step buttons call stepForward and stepBack, so that the button placed as
// `forward` is the one that steps forward. `c` must outlive the buttons' handlers.
void bindStepButtons(Clock& c);
// The clock-mode button: simulated <-> the computer's clock.
void toggleClockMode(Clock& c);
// The run/stop button of the simulated clock.
void toggleRunStop(Clock& c);
// The previous or next day of the simulated clock, at the same minute; a day outside the season
// is refused with a beep and a message. Nothing happens in real-time mode.
void stepDay(Clock& c, int days);
// The simulated clock moves to a day of the season and, when given, a minute of the day.
void setMoment(Clock& c, int day, std::optional<int> minuteOfDay);
// The message that a day outside the season gets.
QString outsideSeasonText();

} // namespace simclock
