#include "ui/editbox.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

namespace {
class Line : public QLineEdit {
  public:
    explicit Line(EditBox* owner) : owner_(owner) {}

  protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        Platform& p = owner_->platform();
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && owner_->onEnter) {
            p.dispatch(owner_->onEnter);
            return;
        }
        if ((e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) && owner_->onArrow) {
            const int step = e->key() == Qt::Key_Up ? -1 : 1;
            p.dispatch([&] { owner_->onArrow(step); });
            return;
        }
        QLineEdit::keyPressEvent(e);
    }

  private:
    EditBox* owner_;
};
} // namespace

EditBox::EditBox(Platform& platform, Window* parent) : Control(platform, new Line(this), parent)
{
    auto* line = static_cast<QLineEdit*>(widget());
    QObject::connect(line, &QLineEdit::textChanged, line, [this] {
        if (onChange)
            platform_.dispatch(onChange);
    });
}

QString EditBox::text() const
{
    return static_cast<QLineEdit*>(widget())->text();
}

void EditBox::type(const QString& text)
{
    static_cast<QLineEdit*>(widget())->setText(text);
}

void EditBox::takeFocus()
{
    // A hidden widget cannot take the keyboard, so a line shown in this same handler is put on
    // the screen now rather than once the handler is done.
    if (isVisible())
        widget()->show();
    widget()->activateWindow();
    widget()->setFocus();
    static_cast<QLineEdit*>(widget())->selectAll();
}

} // namespace ui
