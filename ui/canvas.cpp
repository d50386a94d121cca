/*
 * Provides a surface that the program paints itself. An inner Qt widget receives paint, mouse,
 * wheel and leave events and passes each one through the platform's dispatch to the Canvas's
 * public raise methods or callbacks. Each raise method calls its callback only when one is set.
 * render runs the same onPaint into an off-screen image.
 */
#include "ui/canvas.h"

#include "ui/picturebox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>

namespace ui {

namespace {
int buttonOf(Qt::MouseButtons b)
{
    // Each held Qt button maps to its ui constant and the results are ORed; left and right held
    // together give LeftButton | RightButton, and no button gives 0.
    return (b & Qt::LeftButton ? LeftButton : 0) | (b & Qt::RightButton ? RightButton : 0) |
           (b & Qt::MiddleButton ? MiddleButton : 0);
}
} // namespace

class Canvas::Surface : public QWidget {
  public:
    explicit Surface(Canvas* owner) : owner_(owner)
    {
        // Qt does not clear the background before painting, so onPaint has to cover the whole
        // area.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Move events arrive even with no button held, with button 0.
        setMouseTracking(true);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (owner_->onPaint)
            owner_->platform().dispatch([&] { owner_->onPaint(painter, size()); });
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        const QPointF p = e->position();
        // A press or release reports only the button that changed, while a move reports every
        // button held.
        const int b = buttonOf(e->button());
        owner_->platform().dispatch([&] { owner_->press(p, b); });
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        const QPointF p = e->position();
        const int b = buttonOf(e->buttons());
        owner_->platform().dispatch([&] { owner_->moveTo(p, b); });
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const QPointF p = e->position();
        const int b = buttonOf(e->button());
        owner_->platform().dispatch([&] { owner_->release(p, b); });
    }
    void wheelEvent(QWheelEvent* e) override
    {
        const QPointF p = e->position();
        // One notch is 120 angle units; for example, a delta of 240 gives 2.0, and a turn towards
        // the user gives a negative value.
        const double notches = e->angleDelta().y() / 120.0;
        const bool ctrl = e->modifiers() & Qt::ControlModifier;
        owner_->platform().dispatch([&] { owner_->wheel(p, notches, ctrl); });
        // Accepted so the wheel event does not go on to the parent widget.
        e->accept();
    }
    void leaveEvent(QEvent*) override
    {
        if (owner_->onLeave)
            owner_->platform().dispatch(owner_->onLeave);
    }

  private:
    Canvas* owner_;
};

Canvas::Canvas(Platform& platform, Window* parent) : Control(platform, new Surface(this), parent) {}

Canvas::~Canvas() = default;

QSize Canvas::pixelSize() const
{
    return {toPixelsX(width_), toPixelsY(height_)};
}

void Canvas::update()
{
    if (widget_)
        widget_->update();
}

QImage Canvas::render() const
{
    // The size is at least 1x1, so a zero-sized canvas still yields a valid image; the white fill
    // shows wherever onPaint draws nothing.
    QImage image(pixelSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (onPaint)
        onPaint(painter, image.size());
    return image;
}

void Canvas::press(QPointF point, int button)
{
    if (onPress)
        onPress(point, button);
}
void Canvas::moveTo(QPointF point, int button)
{
    if (onMove)
        onMove(point, button);
}
void Canvas::release(QPointF point, int button)
{
    if (onRelease)
        onRelease(point, button);
}
void Canvas::wheel(QPointF point, double notches, bool ctrl)
{
    if (onWheel)
        onWheel(point, notches, ctrl);
}

} // namespace ui
