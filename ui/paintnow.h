// Putting a window's picture on the screen in the middle of work that does not return to the
// main loop, such as the start-up's loading.
#pragma once

#include <QObject>

namespace ui {

class Window;

// While one exists, the program's timers (ui::Timer) do not tick. A held tick is not lost for
// good: a repeating timer ticks again after its next interval. The toolkit's own timers run on,
// since a single-shot one held back here would never come again.
class TickHold : public QObject {
  public:
    TickHold();
    ~TickHold() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// How long paintNow waits at most for the window system to map a window just shown.
constexpr int kMapWaitMs = 1000;

// Waits until the window system has mapped the shown window (at most kMapWaitMs), then paints
// it and hands the pixels to the screen. Only the window system's own events run meanwhile:
// input stays queued for the main loop, and the program's timers do not tick. False when the
// window was not mapped in time (it is then painted by the main loop as usual).
bool paintNow(Window& window);

} // namespace ui
