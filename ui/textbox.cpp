/*
 * Wraps a read-only editor chosen once at construction: a QPlainTextEdit for several lines, or a
 * QLineEdit that takes no focus for one. setText keeps its own copy in text_ and compares against
 * it. The other setters branch on multiLine_ to reach the right widget type.
 */
#include "ui/textbox.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace ui {

namespace {
QWidget* makeEditor(bool multiLine)
{
    if (multiLine) {
        auto* edit = new QPlainTextEdit;
        edit->setReadOnly(true);
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        // Lines break only where the text does; a bar shows when a line is wider than the box.
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        return edit;
    }
    auto* edit = new QLineEdit;
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}
} // namespace

TextBox::TextBox(Platform& platform, Window* parent, bool multiLine)
    : Control(platform, makeEditor(multiLine), parent), multiLine_(multiLine)
{
}

void TextBox::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    if (multiLine_)
        static_cast<QPlainTextEdit*>(widget())->setPlainText(text);
    else
        static_cast<QLineEdit*>(widget())->setText(text);
    // onChange runs after the widget already shows the new text.
    if (onChange)
        onChange();
}

void TextBox::setAlignment(Qt::Alignment alignment)
{
    // A multi-line box ignores alignment; a single line is also centred vertically.
    if (!multiLine_)
        static_cast<QLineEdit*>(widget())->setAlignment(alignment | Qt::AlignVCenter);
}

void TextBox::setColours(QColor foreground, QColor background)
{
    QPalette p = widget()->palette();
    p.setColor(QPalette::Text, foreground);
    p.setColor(QPalette::Base, background);
    // The disabled group gets the same colours, so setEnabled(false) leaves the look unchanged.
    p.setColor(QPalette::Disabled, QPalette::Text, foreground);
    p.setColor(QPalette::Disabled, QPalette::Base, background);
    widget()->setPalette(p);
}

void TextBox::setEnabled(bool enabled)
{
    widget()->setEnabled(enabled);
}

void TextBox::setBorder(bool on)
{
    if (!multiLine_)
        static_cast<QLineEdit*>(widget())->setFrame(on);
    else
        static_cast<QPlainTextEdit*>(widget())->setFrameShape(on ? QFrame::StyledPanel
                                                                 : QFrame::NoFrame);
}

} // namespace ui
