/*
 * Wraps a drop-down list. Every change of the current index, whether the user makes it or choose
 * does, raises onChange through the platform's dispatch. setItems replaces the entries without
 * raising onChange.
 */
#include "ui/combobox.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace ui {

ComboBox::ComboBox(Platform& platform, Window* parent) : Control(platform, new QComboBox, parent)
{
    auto* box = static_cast<QComboBox*>(widget());
    // Qt signals only a real change of index, so choosing the current entry again raises nothing.
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [this] {
        if (onChange)
            platform_.dispatch(onChange);
    });
}

void ComboBox::setItems(const QStringList& items)
{
    auto* box = static_cast<QComboBox*>(widget());
    // clear and addItems change the index, but while the blocker lives those changes raise no
    // onChange.
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(items);
}

int ComboBox::count() const
{
    return static_cast<QComboBox*>(widget())->count();
}

QString ComboBox::item(int index) const
{
    return static_cast<QComboBox*>(widget())->itemText(index);
}

int ComboBox::currentIndex() const
{
    return static_cast<QComboBox*>(widget())->currentIndex();
}

void ComboBox::choose(int index)
{
    static_cast<QComboBox*>(widget())->setCurrentIndex(index);
}

} // namespace ui
