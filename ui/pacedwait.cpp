/*
 * Keeps a running deadline on its own clock, which the first wait starts.
 */
#include "ui/pacedwait.h"

#include <algorithm>

namespace ui {

void PacedWait::wait()
{
    if (!clock_.isValid()) {
        clock_.start();
        nextEndMs_ = 0;
    }
    nextEndMs_ += periodMs_;
    const qint64 left = nextEndMs_ - clock_.elapsed();
    // After an overrun, the deadline moves to now.
    if (left < 0)
        nextEndMs_ -= left;
    platform_.waitForEvents(int(std::max<qint64>(left, 0)));
}

} // namespace ui
