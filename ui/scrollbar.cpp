/*
 * Wraps a horizontal QScrollBar and treats value_ as the real value. A move by the user comes back
 * through platform_.dispatch into setValue, which clamps it to 0..max_, copies it to the bar with
 * signals blocked, and raises onChange only when the value changes.
 */
#include "ui/scrollbar.h"

#include <QScrollBar>

namespace ui {

namespace {
QScrollBar* bar(QWidget* w)
{
    return static_cast<QScrollBar*>(w);
}
} // namespace

ScrollBar::ScrollBar(Platform& platform, Window* parent)
    : Control(platform, new QScrollBar(Qt::Horizontal), parent)
{
    bar(widget())->setRange(0, max_);
    QObject::connect(bar(widget()), &QScrollBar::valueChanged, widget(),
                     [this](int v) { platform_.dispatch([&] { setValue(v); }); });
}

void ScrollBar::setValue(int value)
{
    // For example, 40000 with max_ at 32767 becomes 32767.
    value = std::clamp(value, 0, max_);
    if (value == value_)
        return;
    value_ = value;
    {
        QSignalBlocker block(widget());
        bar(widget())->setValue(value);
    }
    if (onChange)
        onChange();
}

void ScrollBar::setMax(int max)
{
    max_ = max;
    QSignalBlocker block(widget());
    bar(widget())->setRange(0, max);
}

void ScrollBar::setLargeChange(int step)
{
    bar(widget())->setPageStep(step);
}
void ScrollBar::setSmallChange(int step)
{
    bar(widget())->setSingleStep(step);
}

} // namespace ui
