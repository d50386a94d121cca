// A picture box: a bitmap with boxes and circles drawn over it, and mouse events in twips.
#pragma once

#include "ui/control.h"

#include <QImage>
#include <QPixmap>

#include <functional>
#include <optional>
#include <vector>

namespace ui {

enum MouseButton { LeftButton = 1, RightButton = 2, MiddleButton = 4 };
enum ShiftState { NoShift = 0, Shift = 1, Ctrl = 2, Alt = 4 };

// What has been drawn, in twips of the box; painting draws the list over the picture, so a
// repaint after the window was covered shows the same drawing.
struct DrawnShape {
    enum Kind { Box, Circle } kind;
    double x1, y1, x2, y2; // Box: two corners. Circle: centre in x1, y1 and radius in x2.
    QColor colour;
    double startAngle = 0; // Circle: the arc runs from here (radians) to a full turn.
};

class PictureBox : public Control {
  public:
    PictureBox(Platform& platform, Window* parent);
    ~PictureBox() override;

    // Loads a bitmap; false if it cannot be read. An auto-sized box takes its size.
    bool loadPicture(const QString& path);
    void setPicture(const QImage& image);
    const QImage& picture() const { return picture_; }
    void setAutoSize(bool on) { autoSize_ = on; }

    // Erases every drawing; the picture stays.
    void cls();
    // The outline of the rectangle between two corners.
    void lineBox(formats::Twips x1, formats::Twips y1, formats::Twips x2, formats::Twips y2,
                 const QColor& colour);
    // A circle around (x, y). startAngle, in radians, opens the outline as an arc from that
    // angle counter-clockwise round to a full turn; 0 gives the whole circle.
    void circle(formats::Twips x, formats::Twips y, formats::Twips radius, const QColor& colour,
                double startAngle = 0);
    const std::vector<DrawnShape>& drawing() const { return drawing_; }
    // A redraw: from begin to end the box takes shapes as after cls, and at the end paints
    // again only where the new drawing differs from the one before, so that drawing the same
    // shapes again paints nothing. Past a few hundred differing shapes the whole box is painted
    // at once, which then costs less.
    void beginRedraw();
    void endRedraw();
    // The keyboard's focus mark: a black and white frame a few pixels around the rectangle
    // between two corners, above the drawing and kept apart from it, so cls leaves it.
    void setFocusMark(formats::Twips x1, formats::Twips y1, formats::Twips x2, formats::Twips y2);
    void clearFocusMark();
    // The marked rectangle in pixels of the box, its far row and column included; none when
    // no mark is shown.
    std::optional<QRect> focusMark() const;

    // Events, with the button, the shift state and the point in twips of the box.
    using MouseHandler =
        std::function<void(int button, int shift, formats::Twips x, formats::Twips y)>;
    MouseHandler onMouseDown;
    MouseHandler onMouseUp;
    // The pointer moved over the box, a button held or not (button 0 when none); only while
    // set is the pointer followed.
    MouseHandler onMouseMove;
    std::function<void()> onMouseLeave;
    std::function<void()> onClick;

    // Raise the events as the user's mouse would.
    void mouseDown(int button, int shift, formats::Twips x, formats::Twips y);
    void mouseUp(int button, int shift, formats::Twips x, formats::Twips y);
    void click();
    void mouseMove(int button, int shift, formats::Twips x, formats::Twips y);
    void mouseLeave();
    // Follows the pointer for onMouseMove, also while no button is held.
    void setPointerFollowed(bool on);

    // A button the keyboard reaches with Tab; Space or Return on it press and release it at its
    // middle as a click of the left button does.
    void setKeyboardClick(bool on);
    bool hasKeyboardClick() const { return keyboardClick_; }
    void keyboardClick();
    // Marks the widget of such a button, for the window's handling of keys.
    static constexpr const char* kKeyboardClickProperty = "keyboardClick";

    // For a box far larger than its window that moves in small steps (the map): its widget
    // covers only the part inside the window, and a move shifts the pixels already on screen
    // around the opaque controls that lie over the box, which keep theirs, and paints only the
    // strips it uncovers and the controls that show the box through them.
    void setScrollMoves(bool on);
    // Paints the whole box again: pixels moved by many small moves can come out a shade off
    // from those painted at their place.
    void repaintAll();

    // Paints the picture and the drawing of a region of the box, in pixels of the box.
    void paint(class QPainter& painter, const QRect& region) const;

  protected:
    void applyGeometry() override;
    QPoint widgetPixelOf(formats::Twips x, formats::Twips y) const override;

  private:
    class Surface;
    QImage picture_;
    QPixmap pixmap_;
    bool autoSize_ = true;
    bool keyboardClick_ = false;
    std::vector<DrawnShape> drawing_;
    std::optional<QRect> focusMark_;
    bool scrollMoves_ = false;
    // The box's pixel at the widget's top-left corner: not (0, 0) only with scroll moves.
    QPoint shownOffset_;
    // The drawing or picture changed since the box was last painted.
    bool repaintPending_ = true;
    // Within a redraw: how deep, the place in the drawing the next shape takes, and where the
    // pixels differ so far (past a few hundred rectangles, everywhere).
    int redrawDepth_ = 0;
    std::size_t redrawCursor_ = 0;
    std::vector<QRect> redrawParts_;
    bool redrawOverflow_ = false;
    void changed();
    void addShape(const DrawnShape& shape);
    void redrawPart(const QRect& pixels);
    // Where a shape paints, in pixels of the box, with a margin for antialiasing.
    QRect pixelsOf(const DrawnShape& s) const;
    bool samePixels(const DrawnShape& a, const DrawnShape& b) const;
    void repaintBoxPixels(const QRegion& region);
    void scrollShown(QPoint offset);
};

// A redraw of a picture box for a scope.
class Redraw {
  public:
    explicit Redraw(PictureBox& box) : box_(box) { box_.beginRedraw(); }
    ~Redraw() { box_.endRedraw(); }
    Redraw(const Redraw&) = delete;
    Redraw& operator=(const Redraw&) = delete;

  private:
    PictureBox& box_;
};

} // namespace ui
