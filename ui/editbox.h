// A one-line box the user types into, for queries; every change of its text raises onChange.
#pragma once

#include "ui/control.h"

#include <functional>

namespace ui {

class EditBox : public Control {
  public:
    EditBox(Platform& platform, Window* parent);

    QString text() const;
    // Sets the text as typing would, raising onChange when it differs.
    void type(const QString& text);
    void takeFocus();

    std::function<void()> onChange;
    // Enter, and the up and down keys, which a list beside the box can follow.
    std::function<void()> onEnter;
    std::function<void(int step)> onArrow;
};

} // namespace ui
