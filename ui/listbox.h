// A list box of texts with a chosen entry.
#pragma once

#include "ui/control.h"

#include <QStringList>

#include <functional>

namespace ui {

class ListBox : public Control {
  public:
    ListBox(Platform& platform, Window* parent);

    void addItem(const QString& text);
    void clear();
    int count() const { return int(items_.size()); }
    QString item(int index) const { return items_.value(index); }
    // -1 while no entry is chosen.
    int listIndex() const { return index_; }
    void setListIndex(int index);
    // The chosen entry's text, empty while none is chosen.
    QString text() const { return item(index_); }

    // A line above the entries that says what the list holds; an empty text removes it.
    void setTitle(const QString& title);
    QString title() const { return title_; }

    std::function<void()> onClick;
    // Chooses an entry and raises Click, as the user's click does.
    void click(int index);

  private:
    class List;
    QStringList items_;
    int index_ = -1;
    QString title_;
};

} // namespace ui
