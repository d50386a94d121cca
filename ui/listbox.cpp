#include "ui/listbox.h"

#include <QListWidget>

namespace ui {

namespace {
QListWidget* list(QWidget* w)
{
    return static_cast<QListWidget*>(w);
}
} // namespace

ListBox::ListBox(Platform& platform, Window* parent) : Control(platform, new QListWidget, parent)
{
    QObject::connect(list(widget()), &QListWidget::itemClicked, widget(),
                     [this](QListWidgetItem* item) {
                         const int row = list(widget())->row(item);
                         platform_.dispatch([&] { click(row); });
                     });
    clickOnEnter([this] { click(list(widget())->currentRow()); });
}

void ListBox::addItem(const QString& text)
{
    items_ << text;
    list(widget())->addItem(text);
}

void ListBox::clear()
{
    items_.clear();
    index_ = -1;
    list(widget())->clear();
}

void ListBox::setListIndex(int index)
{
    index_ = (index >= 0 && index < count()) ? index : -1;
    QSignalBlocker block(widget());
    list(widget())->setCurrentRow(index_);
}

void ListBox::click(int index)
{
    setListIndex(index);
    if (index_ >= 0 && onClick)
        onClick();
}

} // namespace ui
