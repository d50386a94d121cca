/*
 * Drives a QTimer whose timeout runs fire through platform_->dispatch when a platform is set, and
 * directly otherwise. interval_ and enabled_ hold the settings, so the timer can be restarted from
 * them.
 */
#include "ui/timer.h"

#include "ui/platform.h"

#include <QTimer>

namespace ui {

Timer::Timer(int intervalMs, bool enabled)
    : timer_(std::make_unique<QTimer>()), interval_(intervalMs)
{
    timer_->setInterval(intervalMs);
    timer_->setProperty(kHoldableProperty, true);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        if (platform_)
            platform_->dispatch([this] { fire(); });
        else
            fire();
    });
    setEnabled(enabled);
}

Timer::~Timer() = default;

void Timer::setEnabled(bool enabled)
{
    enabled_ = enabled;
    // Switching on starts a full interval; switching on a running timer leaves its phase.
    if (!enabled || interval_ <= 0)
        timer_->stop();
    else if (!timer_->isActive())
        timer_->start(interval_);
}

void Timer::setInterval(int ms)
{
    interval_ = ms;
    // Stopping first makes setEnabled restart with a full new interval; an interval of 0 or less
    // leaves the timer stopped.
    timer_->stop();
    timer_->setInterval(ms);
    setEnabled(enabled_);
}

void Timer::fire()
{
    if (onTimer)
        onTimer();
}

} // namespace ui
