#include "ui/control.h"

#include "ui/window.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <cmath>

namespace ui {

namespace {
class EnterKeyFilter : public QObject {
  public:
    // Parented to the widget, so the filter is deleted along with it.
    EnterKeyFilter(QObject* parent, Platform& platform, std::function<void()> action)
        : QObject(parent), platform_(platform), action_(std::move(action))
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Every Return or Enter press is consumed, auto-repeats included, but the action runs only
        // for a fresh press.
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if (!key->isAutoRepeat())
            platform_.dispatch(action_);
        return true;
    }

  private:
    Platform& platform_;
    std::function<void()> action_;
};
} // namespace

void Control::setDescription(const QString& name, const QString& toolTip)
{
    // Each change tells assistive technology; the map says its name again at every click.
    const QString tip = toolTip.isEmpty() ? name : toolTip;
    // Set only when the name differs, so repeated calls do not notify assistive technology again.
    if (widget_->accessibleName() != name)
        widget_->setAccessibleName(name);
    // Kept so that clearing a shown tooltip restores this text.
    descriptionTip_ = tip;
    // While a tooltip of what the pointer rests on shows, the window system's own tooltip
    // must say the same.
    if (shownToolTip_.isEmpty() && widget_->toolTip() != tip)
        widget_->setToolTip(tip);
}

void Control::setAccessibleDetails(const QString& details)
{
    if (widget_->accessibleDescription() != details)
        widget_->setAccessibleDescription(details);
}

QString Control::accessibleDetails() const
{
    return widget_->accessibleDescription();
}

void Control::showToolTipAt(const QString& text, formats::Twips x, formats::Twips y)
{
    // A repeat of the text already shown does nothing, so pointer moves over one spot do not show
    // the tip again.
    if (text == shownToolTip_)
        return;
    shownToolTip_ = text;
    widget_->setToolTip(text.isEmpty() ? descriptionTip_ : text);
    // Without a widget application there is no tooltip to show or hide, so only the widget's
    // tooltip property changes.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    // The tip appears 12 pixels right of and 16 below the given point, converted from twips to
    // screen coordinates.
    QToolTip::showText(widget_->mapToGlobal(widgetPixelOf(x, y)) + QPoint(12, 16), text, widget_);
}

void Control::clickOnEnter(std::function<void()> action)
{
    widget_->installEventFilter(new EnterKeyFilter(widget_, platform_, std::move(action)));
}

QFont resolveFont(const NamedFont& wanted)
{
    // The font names the windows ask for and the free fonts installed with the program that
    // stand in for them.
    static const struct {
        const char16_t* name;
        const char16_t* standIn;
    } kStandIns[] = {
        {u"ＭＳ 明朝", u"IPAMincho"},
        {u"ＭＳ ゴシック", u"IPAGothic"},
        {u"Times New Roman", u"Liberation Serif"},
        {u"Modern", u"Liberation Sans"},
    };
    QString family = wanted.family;
    // There is no break, so the last matching entry wins, and a family with no entry passes
    // through unchanged.
    for (const auto& s : kStandIns)
        if (wanted.family == QString::fromUtf16(s.name))
            family = QString::fromUtf16(s.standIn);
    QFont font(family);
    font.setPointSizeF(wanted.points);
    font.setBold(wanted.bold);
    return font;
}

Control::Control(Platform& platform, QWidget* widget, Window* parent)
    : platform_(platform), widget_(widget)
{
    if (parent)
        widget_->setParent(parent->surface());
    widget_->hide();
}

Control::~Control()
{
    // When the pointer is already null, the delete does nothing.
    delete widget_.data();
}

QWidget* Control::widget() const
{
    return widget_.data();
}

QPoint Control::widgetPixelOf(formats::Twips x, formats::Twips y) const
{
    return {toPixelsX(x), toPixelsY(y)};
}

int Control::toPixelsX(formats::Twips twips) const
{
    // Rounds to the nearest pixel; for example, 1500 twips at 15 twips per pixel gives 100.
    return int(std::lround(twips.value() / platform_.twipsPerPixelX()));
}

int Control::toPixelsY(formats::Twips twips) const
{
    return int(std::lround(twips.value() / platform_.twipsPerPixelY()));
}

void Control::applyGeometry()
{
    // Each setter reapplies the whole rectangle from the four stored twip values.
    widget_->setGeometry(toPixelsX(left_), toPixelsY(top_), toPixelsX(width_), toPixelsY(height_));
}

void Control::setLeft(formats::Twips left)
{
    left_ = left;
    applyGeometry();
}

void Control::setTop(formats::Twips top)
{
    top_ = top;
    applyGeometry();
}

void Control::move(formats::Twips left, formats::Twips top)
{
    left_ = left;
    top_ = top;
    applyGeometry();
}

void Control::setSize(formats::Twips width, formats::Twips height)
{
    width_ = width;
    height_ = height;
    applyGeometry();
}

void Control::setPlace(formats::Twips left, formats::Twips top, formats::Twips width,
                       formats::Twips height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    applyGeometry();
}

void Control::setVisible(bool visible)
{
    // A repeat of the current state schedules nothing.
    if (visible == visible_)
        return;
    visible_ = visible;
    // A control hidden and shown again within one handler is never drawn hidden, so the widget
    // follows once the handler is done rather than at every change.
    if (syncPending_)
        return;
    syncPending_ = true;
    // The timer is tied to the widget, so it does not fire once the widget is destroyed. The
    // widget changes only if it still differs from visible_: a hide and then a show within one
    // handler leaves isHidden() false and visible_ true, so nothing is called.
    QTimer::singleShot(0, widget_.data(), [this] {
        syncPending_ = false;
        if (widget_ && widget_->isHidden() == visible_)
            widget_->setVisible(visible_);
    });
}

void Control::setFont(const NamedFont& font)
{
    widget_->setFont(resolveFont(font));
}

void Control::setBackColor(QColor colour)
{
    QPalette p = widget_->palette();
    p.setColor(QPalette::Window, colour);
    // Both roles are set so that plain widgets and text-entry areas take the colour, and auto-fill
    // makes the Window colour actually paint.
    p.setColor(QPalette::Base, colour);
    widget_->setPalette(p);
    widget_->setAutoFillBackground(true);
}

} // namespace ui
