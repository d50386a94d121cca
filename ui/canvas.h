// A surface the program paints itself, with pointer and wheel events in pixels of the surface.
#pragma once

#include "ui/control.h"
#include "ui/picturebox.h" // the mouse buttons

#include <QImage>
#include <QPointF>
#include <QSize>

#include <functional>

class QPainter;

namespace ui {

class Canvas : public Control {
  public:
    Canvas(Platform& platform, Window* parent);
    ~Canvas() override;

    // The size that painting fills, in pixels.
    QSize pixelSize() const;
    // Asks for a repaint; painting runs onPaint later, once per pending request.
    void update();
    // Paints into an image of the surface's size, as the screen would show it.
    QImage render() const;

    std::function<void(QPainter& painter, QSize size)> onPaint;
    // The point in pixels; button as in picture boxes (LeftButton, ...), 0 while none is held.
    std::function<void(QPointF point, int button)> onPress;
    std::function<void(QPointF point, int button)> onMove;
    std::function<void(QPointF point, int button)> onRelease;
    // Wheel turns in notches (positive away from the user), with the Ctrl key's state.
    std::function<void(QPointF point, double notches, bool ctrl)> onWheel;
    std::function<void()> onLeave;

    // Raise the events as the user's pointer would.
    void press(QPointF point, int button);
    void moveTo(QPointF point, int button);
    void release(QPointF point, int button);
    void wheel(QPointF point, double notches, bool ctrl);

  private:
    class Surface;
};

} // namespace ui
