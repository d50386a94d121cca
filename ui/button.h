// A push button with a short text, for commands of a window that has no menu bar.
#pragma once

#include "ui/control.h"

#include <functional>

namespace ui {

class Button : public Control {
  public:
    Button(Platform& platform, Window* parent, const QString& text);

    QString text() const;
    void setText(const QString& text);

    std::function<void()> onClick;
    // Raises Click as the user's press does.
    void click();
};

} // namespace ui
