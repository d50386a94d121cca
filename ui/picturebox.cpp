#include "ui/picturebox.h"

#include <QAccessibleWidget>
#include <QBackingStore>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace ui {

class PictureBox::Surface : public QWidget {
  public:
    explicit Surface(PictureBox* owner) : owner_(owner) { setAttribute(Qt::WA_OpaquePaintEvent); }
    PictureBox* owner_;

  protected:
    void paintEvent(QPaintEvent* event) override
    {
        owner_->repaintPending_ = false;
        QPainter painter(this);
        const QPoint offset = owner_->shownOffset_;
        painter.translate(-offset);
        // Rectangle by rectangle: a strip and a few controls far apart would otherwise paint
        // everything between them.
        for (const QRect& part : event->region()) {
            painter.setClipRect(part.translated(offset));
            owner_->paint(painter, part.translated(offset));
        }
        painter.setClipping(false);
        painter.resetTransform();
        if (hasFocus()) {
            // The keyboard's place: a dotted outline just inside the button.
            painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
            painter.drawRect(rect().adjusted(1, 1, -2, -2));
        }
    }
    void focusInEvent(QFocusEvent*) override { update(); }
    void focusOutEvent(QFocusEvent*) override { update(); }
    void keyPressEvent(QKeyEvent* e) override
    {
        const int k = e->key();
        if (!owner_->keyboardClick_ ||
            (k != Qt::Key_Space && k != Qt::Key_Return && k != Qt::Key_Enter)) {
            QWidget::keyPressEvent(e);
            return;
        }
        if (!e->isAutoRepeat())
            owner_->platform().dispatch([&] { owner_->keyboardClick(); });
    }
    static int buttonOf(Qt::MouseButton b)
    {
        return b == Qt::RightButton    ? RightButton
               : b == Qt::MiddleButton ? MiddleButton
                                       : LeftButton;
    }
    static int shiftOf(Qt::KeyboardModifiers m)
    {
        return (m & Qt::ShiftModifier ? Shift : 0) | (m & Qt::ControlModifier ? Ctrl : 0) |
               (m & Qt::AltModifier ? Alt : 0);
    }
    // What the box's handlers are given of a mouse event: the button, the shift state and the
    // point in twips of the box.
    struct MouseAt {
        int button;
        int shift;
        formats::Twips x;
        formats::Twips y;
    };
    MouseAt mouseAt(const QMouseEvent* e) const
    {
        const Platform& p = owner_->platform();
        // The box's own point: the widget shows the box from its shown offset on.
        const QPointF at = e->position() + owner_->shownOffset_;
        return {buttonOf(e->button()), shiftOf(e->modifiers()),
                formats::Twips(at.x() * p.twipsPerPixelX()),
                formats::Twips(at.y() * p.twipsPerPixelY())};
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        const MouseAt m = mouseAt(e);
        QPointer<Surface> alive(this);
        owner_->platform().dispatch([&] { owner_->mouseDown(m.button, m.shift, m.x, m.y); });
        if (alive)
            pressed_ = true;
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const MouseAt m = mouseAt(e);
        const bool clicked = pressed_ && rect().contains(e->position().toPoint());
        pressed_ = false;
        Platform& p = owner_->platform();
        p.dispatch([&] { owner_->mouseUp(m.button, m.shift, m.x, m.y); });
        if (clicked)
            p.dispatch([&] { owner_->click(); });
    }

    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!owner_->onMouseMove)
            return;
        MouseAt m = mouseAt(e);
        m.button = e->buttons() == Qt::NoButton ? 0 : buttonOf(e->button());
        owner_->platform().dispatch([&] { owner_->mouseMove(m.button, m.shift, m.x, m.y); });
    }
    void leaveEvent(QEvent*) override
    {
        owner_->platform().dispatch([&] { owner_->mouseLeave(); });
    }

  private:
    bool pressed_ = false;
};

namespace {
// A picture button as assistive technology sees it: a push button whose press clicks it.
class PictureButtonAccessible : public QAccessibleWidget {
  public:
    PictureButtonAccessible(QWidget* w, PictureBox* box)
        : QAccessibleWidget(w, QAccessible::Button), box_(box)
    {
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            box_->platform().dispatch([this] { box_->keyboardClick(); });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    PictureBox* box_;
};

// Runs an action whenever the watched widget changes size.
class ResizeWatch : public QObject {
  public:
    ResizeWatch(QObject* owner, std::function<void()> onResize)
        : QObject(owner), onResize_(std::move(onResize))
    {
    }

  protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize)
            onResize_();
        return false;
    }

  private:
    std::function<void()> onResize_;
};
} // namespace

PictureBox::PictureBox(Platform& platform, Window* parent)
    : Control(platform, new Surface(this), parent)
{
    // Qt asks its factories for each widget's interface; ours answers for picture buttons.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory([](const QString&, QObject* o) -> QAccessibleInterface* {
            auto* surface = dynamic_cast<Surface*>(o);
            if (!surface || !surface->owner_->hasKeyboardClick())
                return nullptr;
            return new PictureButtonAccessible(surface, surface->owner_);
        });
        return true;
    }();
    (void)factoryInstalled;
}

PictureBox::~PictureBox() = default;

void PictureBox::setKeyboardClick(bool on)
{
    keyboardClick_ = on;
    widget()->setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
    widget()->setProperty(kKeyboardClickProperty, on);
}

void PictureBox::keyboardClick()
{
    // Pressed and released at the middle of the button, as a click of the left button.
    const formats::Twips x = width() / 2;
    const formats::Twips y = height() / 2;
    mouseDown(LeftButton, NoShift, x, y);
    mouseUp(LeftButton, NoShift, x, y);
    click();
}

bool PictureBox::loadPicture(const QString& path)
{
    QImage image;
    if (!image.load(path))
        return false;
    setPicture(image);
    return true;
}

void PictureBox::setPicture(const QImage& image)
{
    picture_ = image;
    pixmap_ = QPixmap::fromImage(image);
    if (autoSize_)
        setSize(formats::Twips(double(image.width()) * platform_.twipsPerPixelX()),
                formats::Twips(double(image.height()) * platform_.twipsPerPixelY()));
    changed();
}

void PictureBox::cls()
{
    if (redrawDepth_ > 0) {
        // The old shapes stay in place until the new ones take it.
        redrawCursor_ = 0;
        return;
    }
    drawing_.clear();
    changed();
}

namespace {
// std::lround for the places of a box: the same halves away from zero, without a library call
// per corner (the train layer's redraw rounds some thousand of them).
int roundedPixel(double v)
{
    const int whole = int(v);
    const double rest = v - whole; // exact: whole and v lie within a factor of two, or whole is 0
    return whole + (rest >= 0.5 ? 1 : rest <= -0.5 ? -1 : 0);
}

// Past this many rectangles one repaint of the whole box costs less than the rectangles.
constexpr std::size_t kMostRepaintedRects = 200;

// A box's pixels: the far corner's row and column are not drawn, so a box spans exactly its
// size in twips divided by the twips per pixel.
QRect boxPixels(const DrawnShape& s, double tx, double ty)
{
    const int x1 = roundedPixel(std::min(s.x1, s.x2) / tx);
    const int y1 = roundedPixel(std::min(s.y1, s.y2) / ty);
    const int x2 = roundedPixel(std::max(s.x1, s.x2) / tx);
    const int y2 = roundedPixel(std::max(s.y1, s.y2) / ty);
    return QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
}

QRectF circleBounds(const DrawnShape& s, double tx, double ty)
{
    return QRectF(s.x1 / tx - s.x2 / tx, s.y1 / ty - s.x2 / ty, 2 * s.x2 / tx, 2 * s.x2 / ty);
}
} // namespace

QRect PictureBox::pixelsOf(const DrawnShape& s) const
{
    const double tx = platform_.twipsPerPixelX();
    const double ty = platform_.twipsPerPixelY();
    if (s.kind == DrawnShape::Box)
        return boxPixels(s, tx, ty).adjusted(-1, -1, 1, 1);
    return circleBounds(s, tx, ty).toAlignedRect().adjusted(-2, -2, 2, 2);
}

namespace {
// Shapes mostly take their colour from the same few constants, whose bytes are the same; the
// colour's own comparison, a library call, settles only the others.
bool sameColour(const QColor& a, const QColor& b)
{
    return std::memcmp(&a, &b, sizeof(QColor)) == 0 || a == b;
}
} // namespace

bool PictureBox::samePixels(const DrawnShape& a, const DrawnShape& b) const
{
    if (a.kind != b.kind)
        return false;
    // Most redraws draw most shapes at the very same place.
    if (a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 &&
        a.startAngle == b.startAngle)
        return sameColour(a.colour, b.colour);
    if (!sameColour(a.colour, b.colour))
        return false;
    // A box lands on whole pixels; an antialiased circle shows any shift.
    if (a.kind == DrawnShape::Box)
        return boxPixels(a, platform_.twipsPerPixelX(), platform_.twipsPerPixelY()) ==
               boxPixels(b, platform_.twipsPerPixelX(), platform_.twipsPerPixelY());
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.startAngle == b.startAngle;
}

void PictureBox::beginRedraw()
{
    if (redrawDepth_++ > 0)
        return;
    redrawCursor_ = 0;
    redrawParts_.clear();
    redrawOverflow_ = false;
}

void PictureBox::redrawPart(const QRect& pixels)
{
    if (redrawOverflow_)
        return;
    redrawParts_.push_back(pixels);
    redrawOverflow_ = redrawParts_.size() > kMostRepaintedRects;
}

void PictureBox::addShape(const DrawnShape& shape)
{
    if (redrawDepth_ == 0) {
        drawing_.push_back(shape);
        changed();
        return;
    }
    // Within a redraw the new drawing takes the places of the old one, shape by shape in
    // drawing order: where every shape covering a pixel is the same and comes in the same order,
    // the pixel is the same. A place written twice in one redraw gave its first shape's pixels
    // when it was first written, so every pixel the screen showed is still counted.
    const std::size_t at = redrawCursor_++;
    if (at == drawing_.size()) {
        drawing_.push_back(shape);
        redrawPart(pixelsOf(shape));
        return;
    }
    DrawnShape& was = drawing_[at];
    if (!samePixels(was, shape)) {
        redrawPart(pixelsOf(was));
        redrawPart(pixelsOf(shape));
    }
    was = shape;
}

void PictureBox::endRedraw()
{
    if (--redrawDepth_ > 0)
        return;
    for (std::size_t i = redrawCursor_; i < drawing_.size(); ++i)
        redrawPart(pixelsOf(drawing_[i]));
    drawing_.resize(redrawCursor_);
    if (redrawOverflow_) {
        changed();
        return;
    }
    if (redrawParts_.empty())
        return;
    QRegion region;
    for (const QRect& r : redrawParts_)
        region += r;
    repaintBoxPixels(region);
}

void PictureBox::repaintBoxPixels(const QRegion& region)
{
    repaintPending_ = true;
    if (widget_)
        widget_->update(region.translated(-shownOffset_));
}

void PictureBox::lineBox(formats::Twips x1, formats::Twips y1, formats::Twips x2, formats::Twips y2,
                         const QColor& colour)
{
    addShape({DrawnShape::Box, x1.value(), y1.value(), x2.value(), y2.value(), colour});
}

void PictureBox::circle(formats::Twips x, formats::Twips y, formats::Twips radius,
                        const QColor& colour, double startAngle)
{
    addShape({DrawnShape::Circle, x.value(), y.value(), radius.value(), 0, colour, startAngle});
}

void PictureBox::mouseDown(int button, int shift, formats::Twips x, formats::Twips y)
{
    if (onMouseDown)
        onMouseDown(button, shift, x, y);
}

void PictureBox::mouseUp(int button, int shift, formats::Twips x, formats::Twips y)
{
    if (onMouseUp)
        onMouseUp(button, shift, x, y);
}

void PictureBox::mouseMove(int button, int shift, formats::Twips x, formats::Twips y)
{
    if (onMouseMove)
        onMouseMove(button, shift, x, y);
}

void PictureBox::mouseLeave()
{
    if (onMouseLeave)
        onMouseLeave();
}

QPoint PictureBox::widgetPixelOf(formats::Twips x, formats::Twips y) const
{
    return Control::widgetPixelOf(x, y) - shownOffset_;
}

void PictureBox::setPointerFollowed(bool on)
{
    widget_->setMouseTracking(on);
}

void PictureBox::click()
{
    if (onClick)
        onClick();
}

void PictureBox::setScrollMoves(bool on)
{
    if (on == scrollMoves_)
        return;
    scrollMoves_ = on;
    if (on && widget_->parentWidget())
        widget_->parentWidget()->installEventFilter(
            new ResizeWatch(widget_, [this] { applyGeometry(); }));
    applyGeometry();
}

void PictureBox::applyGeometry()
{
    QWidget* parent = widget_->parentWidget();
    if (!scrollMoves_ || !parent) {
        shownOffset_ = {};
        Control::applyGeometry();
        return;
    }
    const QRect box(toPixelsX(left_), toPixelsY(top_), toPixelsX(width_), toPixelsY(height_));
    QRect shown = box & parent->rect();
    if (shown.isEmpty())
        shown = box; // wholly outside the window: nothing of it shows either way
    const QPoint offset = shown.topLeft() - box.topLeft();
    if (widget_->geometry() == shown) {
        if (offset != shownOffset_)
            scrollShown(offset);
        return;
    }
    shownOffset_ = offset;
    widget_->setGeometry(shown);
    widget_->update();
}

void PictureBox::scrollShown(QPoint offset)
{
    // Where the pixels already shown go: a box pixel moves from its old offset to the new one.
    const QPoint delta = shownOffset_ - offset;
    QWidget* w = widget_;
    QWidget* top = w->window();
    QBackingStore* store = top->backingStore();
    QWindow* handle = top->windowHandle();
    const QRect all = w->rect();
    // What shows before and after the move, where it is before.
    const QRect kept = all & all.translated(-delta);
    shownOffset_ = offset;
    // A drawing not yet on screen would move stale pixels: the whole box is painted instead.
    if (repaintPending_ || !w->isVisible() || !store || !handle || !handle->isExposed() ||
        kept.isEmpty()) {
        w->update();
        return;
    }
    // The controls over the box: an opaque one keeps its pixels where they are, so the move
    // leaves out what lies under it before and after; one that shows the box through it is
    // painted again at its place, and the box where its pixels went.
    QRegion opaque;
    QRegion seeThrough;
    const auto addControl = [&](QWidget* control, const QRect& place) {
        if (control->testAttribute(Qt::WA_OpaquePaintEvent) || control->autoFillBackground()) {
            opaque += place;
        } else {
            seeThrough += place;
            control->update();
        }
    };
    bool above = false;
    for (QObject* child : w->parentWidget()->children()) {
        auto* sibling = qobject_cast<QWidget*>(child);
        if (sibling == w)
            above = true;
        if (!above || !sibling || sibling == w || !sibling->isVisible() || sibling->isWindow())
            continue;
        const QRect place = sibling->geometry().translated(-w->pos()) & all;
        if (!place.isEmpty())
            addControl(sibling, place);
    }
    for (QObject* child : w->children())
        if (auto* inner = qobject_cast<QWidget*>(child); inner && inner->isVisible())
            addControl(inner, inner->geometry() & all);
    const QRegion scrolled = QRegion(kept) - opaque - opaque.translated(-delta);
    const QPoint toTop = w->mapTo(top, QPoint());
    // Rectangle by rectangle (a backing store may move a region's bounding rectangle whole),
    // the ones ahead in the direction of the move first, so that none writes over pixels another
    // has still to move.
    std::vector<QRect> parts(scrolled.begin(), scrolled.end());
    const int ahead = delta.y() > 0 ? -1 : 1;
    const int aside = delta.x() > 0 ? -1 : 1;
    std::sort(parts.begin(), parts.end(), [&](const QRect& a, const QRect& b) {
        return a.top() != b.top() ? a.top() * ahead < b.top() * ahead
                                  : a.left() * aside < b.left() * aside;
    });
    for (const QRect& part : parts)
        if (!store->scroll(QRegion(part.translated(toTop)), delta.x(), delta.y())) {
            w->update();
            return;
        }
    const QRegion moved = scrolled.translated(delta);
    QRegion stale = (QRegion(all) - moved - opaque) + (seeThrough.translated(delta) & all);
    // Antialiased outlines come out a shade different at another place within the window:
    // they are painted afresh rather than moved.
    const double tx = platform_.twipsPerPixelX();
    const double ty = platform_.twipsPerPixelY();
    for (const DrawnShape& s : drawing_)
        if (s.kind == DrawnShape::Circle)
            stale +=
                QRectF(s.x1 / tx - s.x2 / tx, s.y1 / ty - s.x2 / ty, 2 * s.x2 / tx, 2 * s.x2 / ty)
                    .toAlignedRect()
                    .adjusted(-2, -2, 2, 2)
                    .translated(-shownOffset_) &
                all;
    w->update(stale);
    // Painted now, so that the moved pixels go to the screen together with what they uncovered.
    QCoreApplication::sendPostedEvents(top, QEvent::UpdateRequest);
    store->flush(moved.translated(toTop), handle);
}

namespace {
// Pixels between the marked rectangle and the mark's black frame.
constexpr int kFocusMarkGap = 3;

// Every pixel the mark paints, the white frame's pen included.
QRect focusMarkPixels(const QRect& mark)
{
    const int m = kFocusMarkGap + 4;
    return mark.adjusted(-m, -m, m, m);
}
} // namespace

void PictureBox::setFocusMark(formats::Twips x1, formats::Twips y1, formats::Twips x2,
                              formats::Twips y2)
{
    const double tx = platform_.twipsPerPixelX();
    const double ty = platform_.twipsPerPixelY();
    const QRect mark(QPoint(int(std::lround(std::min(x1, x2).value() / tx)),
                            int(std::lround(std::min(y1, y2).value() / ty))),
                     QPoint(int(std::lround(std::max(x1, x2).value() / tx)),
                            int(std::lround(std::max(y1, y2).value() / ty))));
    if (focusMark_ == mark)
        return;
    QRegion region = focusMarkPixels(mark);
    if (focusMark_)
        region += focusMarkPixels(*focusMark_);
    focusMark_ = mark;
    repaintBoxPixels(region);
}

void PictureBox::clearFocusMark()
{
    if (!focusMark_)
        return;
    const QRect was = focusMarkPixels(*focusMark_);
    focusMark_.reset();
    repaintBoxPixels(was);
}

std::optional<QRect> PictureBox::focusMark() const
{
    return focusMark_;
}

void PictureBox::repaintAll()
{
    changed();
}

void PictureBox::changed()
{
    repaintPending_ = true;
    if (widget_)
        widget_->update();
}

void PictureBox::paint(QPainter& painter, const QRect& region) const
{
    const QColor background = widget_ ? widget_->palette().color(QPalette::Window) : Qt::white;
    if (!pixmap_.rect().contains(region))
        painter.fillRect(region, background);
    if (!pixmap_.isNull())
        painter.drawPixmap(region, pixmap_, region);
    const double tx = platform_.twipsPerPixelX();
    const double ty = platform_.twipsPerPixelY();
    painter.setBrush(Qt::NoBrush);
    // Only the shapes within the region take a pen: a strip holds few of the many trains.
    const auto penFor = [&painter](const DrawnShape& s) { painter.setPen(QPen(s.colour, 1)); };
    for (const DrawnShape& s : drawing_) {
        if (s.kind == DrawnShape::Box) {
            const QRect box = boxPixels(s, tx, ty);
            if (box.intersects(region)) {
                penFor(s);
                painter.drawRect(box.adjusted(0, 0, -1, -1));
            }
        } else {
            const QPointF centre(s.x1 / tx, s.y1 / ty);
            const QRectF bounds(centre.x() - s.x2 / tx, centre.y() - s.x2 / ty, 2 * s.x2 / tx,
                                2 * s.x2 / ty);
            if (!bounds.toAlignedRect().adjusted(-1, -1, 1, 1).intersects(region))
                continue;
            penFor(s);
            painter.setRenderHint(QPainter::Antialiasing, true);
            if (s.startAngle == 0) {
                painter.drawEllipse(bounds);
            } else {
                // Qt counts arcs in 1/16 degree, counter-clockwise like the angle given here.
                const double start = s.startAngle * 180.0 / std::numbers::pi;
                painter.drawArc(bounds, int(std::lround(start * 16)),
                                int(std::lround((360.0 - start) * 16)));
            }
            painter.setRenderHint(QPainter::Antialiasing, false);
        }
    }
    if (focusMark_) {
        // Black inside white, so that the mark shows on the sea, the land and the lines alike.
        const QRect inner =
            focusMark_->adjusted(-kFocusMarkGap, -kFocusMarkGap, kFocusMarkGap, kFocusMarkGap);
        if (focusMarkPixels(*focusMark_).intersects(region)) {
            painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.drawRect(inner);
            painter.setPen(QPen(Qt::white, 1));
            painter.drawRect(inner.adjusted(-2, -2, 2, 2));
        }
    }
}

} // namespace ui
