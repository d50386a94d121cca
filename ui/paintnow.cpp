#include "ui/paintnow.h"

#include "ui/timer.h"
#include "ui/window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace ui {

TickHold::TickHold()
{
    QCoreApplication::instance()->installEventFilter(this);
}

TickHold::~TickHold()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool TickHold::eventFilter(QObject* watched, QEvent* event)
{
    return event->type() == QEvent::Timer && watched->property(Timer::kHoldableProperty).toBool();
}

bool paintNow(Window& window)
{
    QWidget* widget = window.widget();
    QWindow* handle = widget->windowHandle();
    if (!window.isVisible() || !handle)
        return false;
    // Controls shown or hidden so far take that state now, as they would once the work ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    if (!handle->isExposed()) {
        QTimer deadline;
        deadline.setSingleShot(true);
        deadline.start(kMapWaitMs);
        const TickHold hold;
        while (!handle->isExposed() && deadline.isActive() && !window.platformRef().quitting())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                            QEventLoop::WaitForMoreEvents);
        if (!handle->isExposed())
            return false;
    }
    // The window system's first Expose does not always paint the whole window (it may name
    // no region); painting it here puts the frame on the screen every time.
    widget->repaint();
    return true;
}

} // namespace ui
