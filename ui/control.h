// The common part of every control: its place in twips of its window and its visibility.
#pragma once

#include "ui/platform.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QPointer>

#include <functional>

class QWidget;

namespace ui {

class Window;

// A font by the family name the windows ask for; resolveFont chooses a stand-in for a family
// this machine lacks.
struct NamedFont {
    QString family;
    double points = 9;
    bool bold = false;
};
QFont resolveFont(const NamedFont& wanted);

class Control {
  public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    formats::Twips left() const { return left_; }
    formats::Twips top() const { return top_; }
    formats::Twips width() const { return width_; }
    formats::Twips height() const { return height_; }
    void setLeft(formats::Twips left);
    void setTop(formats::Twips top);
    void move(formats::Twips left, formats::Twips top);
    void setPlace(formats::Twips left, formats::Twips top, formats::Twips width,
                  formats::Twips height);
    void setSize(formats::Twips width, formats::Twips height);

    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

    // The name a screen reader reads for the control and the tooltip under the pointer (the
    // name again when no tooltip is given).
    void setDescription(const QString& name, const QString& toolTip = {});
    // What a screen reader reads after the name: the details of what the pointer or the
    // keyboard points at.
    void setAccessibleDetails(const QString& details);
    QString accessibleDetails() const;
    // Shows a tooltip at once at a point of the control (in twips), instead of after the usual
    // wait; an empty text hides it. The last text shown stays readable for tests.
    void showToolTipAt(const QString& text, formats::Twips x, formats::Twips y);
    const QString& shownToolTip() const { return shownToolTip_; }

    void setFont(const NamedFont& font);
    void setBackColor(QColor colour);

    Platform& platform() const { return platform_; }
    // For the window layer and for looking at the result only.
    QWidget* widget() const;

  protected:
    Control(Platform& platform, QWidget* widget, Window* parent);
    int toPixelsX(formats::Twips twips) const;
    // Where a point of the control, in its twips, lies on its widget.
    virtual QPoint widgetPixelOf(formats::Twips x, formats::Twips y) const;
    int toPixelsY(formats::Twips twips) const;
    virtual void applyGeometry();
    // Return or Enter on the focused control runs the action, the keyboard's click.
    void clickOnEnter(std::function<void()> action);

    Platform& platform_;
    QPointer<QWidget> widget_;
    formats::Twips left_;
    formats::Twips top_;
    formats::Twips width_;
    formats::Twips height_;
    bool visible_ = false;
    bool syncPending_ = false;
    QString shownToolTip_;
    QString descriptionTip_;
};

} // namespace ui
