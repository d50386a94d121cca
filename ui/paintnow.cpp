#include "ui/paintnow.h"

#include "ui/window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {
// Holds back every timer's tick but the wait's own deadline while the wait runs. A held tick
// is not lost for good: a repeating timer ticks again after its next interval.
class TickHold : public QObject {
  public:
    explicit TickHold(const QTimer& deadline) : deadline_(deadline)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TickHold() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return event->type() == QEvent::Timer && watched != &deadline_;
    }

  private:
    const QTimer& deadline_;
};
} // namespace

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
        const TickHold hold(deadline);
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
