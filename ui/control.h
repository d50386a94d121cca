// The common part of every control: its place in twips of its window and its visibility.
#pragma once

#include "ui/platform.h"

#include <QColor>
#include <QFont>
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

    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return width_; }
    double height() const { return height_; }
    void setLeft(double twips);
    void setTop(double twips);
    void move(double left, double top);
    void setPlace(double left, double top, double width, double height);
    void setSize(double width, double height);

    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

    // The name a screen reader reads for the control and the tooltip under the pointer (the
    // name again when no tooltip is given).
    void setDescription(const QString& name, const QString& toolTip = {});

    void setFont(const NamedFont& font);
    void setBackColor(QColor colour);

    Platform& platform() const { return platform_; }
    // For the window layer and for looking at the result only.
    QWidget* widget() const;

  protected:
    Control(Platform& platform, QWidget* widget, Window* parent);
    int toPixelsX(double twips) const;
    int toPixelsY(double twips) const;
    virtual void applyGeometry();
    // Return or Enter on the focused control runs the action, the keyboard's click.
    void clickOnEnter(std::function<void()> action);

    Platform& platform_;
    QPointer<QWidget> widget_;
    double left_ = 0;
    double top_ = 0;
    double width_ = 0;
    double height_ = 0;
    bool visible_ = false;
    bool syncPending_ = false;
};

} // namespace ui
