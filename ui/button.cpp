#include "ui/button.h"

#include <QPushButton>

namespace ui {

namespace {
QPushButton* button(QWidget* w)
{
    return static_cast<QPushButton*>(w);
}
} // namespace

Button::Button(Platform& platform, Window* parent, const QString& text)
    : Control(platform, new QPushButton(text), parent)
{
    // A click leaves the keyboard where it was, with the list the button acts on.
    widget()->setFocusPolicy(Qt::TabFocus);
    QObject::connect(button(widget()), &QPushButton::clicked, widget(),
                     [this] { platform_.dispatch([this] { click(); }); });
}

QString Button::text() const
{
    return button(widget())->text();
}

void Button::setText(const QString& text)
{
    button(widget())->setText(text);
}

void Button::click()
{
    if (onClick)
        onClick();
}

} // namespace ui
