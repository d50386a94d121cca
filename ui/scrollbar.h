// A horizontal scroll bar with a value from 0 to Max.
#pragma once

#include "ui/control.h"

#include <functional>

namespace ui {

class ScrollBar : public Control {
  public:
    ScrollBar(Platform& platform, Window* parent);

    int value() const { return value_; }
    // A new value raises Change.
    void setValue(int value);
    int max() const { return max_; }
    void setMax(int max);
    void setLargeChange(int step);
    void setSmallChange(int step);
    std::function<void()> onChange;

  private:
    int value_ = 0;
    int max_ = 32767;
};

} // namespace ui
