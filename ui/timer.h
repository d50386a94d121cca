// A timer that raises its Timer event every interval while enabled; a test fires it by hand.
#pragma once

#include <functional>
#include <memory>

class QTimer;

namespace ui {

class Platform;

class Timer {
  public:
    // Marks the toolkit timer behind a Timer, so that a TickHold can tell it from the toolkit's
    // own.
    static constexpr const char* kHoldableProperty = "tabikagamiTimer";

    explicit Timer(int intervalMs = 0, bool enabled = false);
    // Where the ticks' errors are reported.
    void setPlatform(Platform* platform) { platform_ = platform; }
    ~Timer();

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    int interval() const { return interval_; }
    void setInterval(int ms);

    std::function<void()> onTimer;
    // Raises the Timer event now, as the elapsed interval would.
    void fire();

  private:
    std::unique_ptr<QTimer> timer_;
    Platform* platform_ = nullptr;
    int interval_;
    bool enabled_ = false;
};

} // namespace ui
