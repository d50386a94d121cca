// A drop-down list of texts with one chosen entry.
#pragma once

#include "ui/control.h"

#include <QStringList>

#include <functional>

namespace ui {

class ComboBox : public Control {
  public:
    ComboBox(Platform& platform, Window* parent);

    void setItems(const QStringList& items);
    int count() const;
    QString item(int index) const;
    int currentIndex() const;
    // Chooses an entry as the user would, raising onChange when it differs.
    void choose(int index);

    std::function<void()> onChange;
};

} // namespace ui
