// A local wait that repeats at a steady pace, for loops that run while a button is held.
#pragma once

#include "ui/platform.h"

#include <QElapsedTimer>

namespace ui {

// Each wait ends one period after the previous one ended, so the work a pass does between
// waits does not slow the pace. A pass that overran its period waits for nothing but the
// pending events, and the pace starts afresh from there rather than hurrying to catch up.
class PacedWait {
  public:
    PacedWait(Platform& platform, int periodMs) : platform_(platform), periodMs_(periodMs) {}
    void wait();

  private:
    Platform& platform_;
    int periodMs_;
    QElapsedTimer clock_;
    qint64 nextEndMs_ = 0;
};

} // namespace ui
