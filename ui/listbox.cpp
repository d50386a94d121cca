/*
 * Keeps the entries and the chosen index itself and mirrors them into a list widget. Clicks, from
 * the mouse or Enter, go through the platform's dispatch to click, which chooses the entry through
 * setListIndex and then raises onClick. The title is a label inside the list widget that lies over
 * a top margin of the viewport.
 */
#include "ui/listbox.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QResizeEvent>

namespace ui {

// The title, when there is one, lies in a strip above the entries' viewport.
class ListBox::List : public QListWidget {
  public:
    List() : title_(new QLabel(this))
    {
        title_->setAutoFillBackground(true);
        title_->setBackgroundRole(QPalette::Button);
        title_->setIndent(4);
        title_->hide();
    }
    void setTitle(const QString& text)
    {
        title_->setText(text);
        title_->setFont(font());
        title_->setVisible(!text.isEmpty());
        // The entries' viewport moves down by the title's height, so no entry lies under the
        // label.
        setViewportMargins(0, text.isEmpty() ? 0 : titleHeight(), 0, 0);
        placeTitle();
    }

  protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QListWidget::resizeEvent(event);
        // The title follows the list's new width.
        placeTitle();
    }
    void changeEvent(QEvent* event) override
    {
        QListWidget::changeEvent(event);
        // A new font changes the title's height, so the title is set again to take it.
        if (event->type() == QEvent::FontChange && title_->isVisibleTo(this))
            setTitle(title_->text());
    }

  private:
    QLabel* title_;
    int titleHeight() const { return fontMetrics().height() + 4; }
    void placeTitle()
    {
        // contentsRect leaves out the frame, so the title sits just inside it.
        const QRect inner = contentsRect();
        title_->setGeometry(inner.left(), inner.top(), inner.width(), titleHeight());
    }
};

namespace {
QListWidget* list(QWidget* w)
{
    return static_cast<QListWidget*>(w);
}
} // namespace

ListBox::ListBox(Platform& platform, Window* parent) : Control(platform, new List, parent)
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
    // Out of range becomes -1: with 3 entries, index 3 chooses none.
    index_ = (index >= 0 && index < count()) ? index : -1;
    // The list's signals stay silent during the change.
    QSignalBlocker block(widget());
    list(widget())->setCurrentRow(index_);
}

void ListBox::setTitle(const QString& title)
{
    title_ = title;
    static_cast<List*>(widget())->setTitle(title);
}

void ListBox::click(int index)
{
    setListIndex(index);
    // A click that chooses no entry, such as Enter with no current row, raises nothing.
    if (index_ >= 0 && onClick)
        onClick();
}

} // namespace ui
