// A text box that shows what the program writes; the user cannot type into it.
#pragma once

#include "ui/control.h"

#include <functional>

namespace ui {

class TextBox : public Control {
  public:
    // A multi-line box breaks lines only where the text holds line breaks and scrolls sideways.
    TextBox(Platform& platform, Window* parent, bool multiLine = false);

    const QString& text() const { return text_; }
    // A different text raises Change at once; the same text raises nothing.
    void setText(const QString& text);
    std::function<void()> onChange;

    void setAlignment(Qt::Alignment alignment);
    void setColours(QColor foreground, QColor background);
    void setEnabled(bool enabled);
    void setBorder(bool on);

  private:
    QString text_;
    bool multiLine_;
};

} // namespace ui
