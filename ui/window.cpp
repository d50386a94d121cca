/*
 * Builds a top-level window on Frame, a QMainWindow that watches every key event in the
 * application and keeps the menu commands and shortcuts as handlers looked up by caption or by key
 * sequence. Window keeps its place in twips and converts it to pixels in applyGeometry. Key
 * presses become onKeyDown calls, and keysDown_ records which keys are held so that repeats and
 * releases can be told apart. Menu, shortcut, close and key callbacks from the toolkit reach the
 * program through platform_.dispatch, and clickMenu and pressShortcut run the same handlers.
 */
#include "ui/window.h"

#include "ui/picturebox.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace ui {

class Window::Frame : public QMainWindow {
  public:
    explicit Frame(Window& owner) : owner_(owner)
    {
        setCentralWidget(new QWidget(this));
        // The window itself has the keyboard at first; Tab moves it to the picture buttons.
        centralWidget()->setFocusPolicy(Qt::ClickFocus);
        centralWidget()->setFocus();
        // CustomizeWindowHint keeps only the buttons listed, so there is no maximise button until
        // setResizable turns it on.
        setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint |
                       Qt::WindowMinimizeButtonHint);
        // Keys reach the focused control first; the window looks at them on the way.
        qApp->installEventFilter(this);
    }
    std::vector<std::pair<QString, std::function<void()>>> commands;
    QLabel* cornerNote = nullptr;
    std::vector<std::pair<QKeySequence, std::function<void()>>> shortcuts;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == this && type == QEvent::WindowDeactivate) {
            // A key released while another window has the keyboard never reaches us.
            releaseHeldKeys();
            return false;
        }
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        QWidget* first = QApplication::focusWidget();
        // An application filter sees a key once for each widget it passes through. Acting only on
        // this active window's focus widget, or on the frame when nothing here has focus, handles
        // each key once.
        if (!first || first->window() != this)
            first = this;
        if (watched != first || !isActiveWindow())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool held = std::find(owner_.keysDown_.begin(), owner_.keysDown_.end(), key->key()) !=
                          owner_.keysDown_.end();
        // Repeats of a held key are swallowed; repeats of a key the program did not take pass on.
        if (key->isAutoRepeat())
            return held;
        if (type == QEvent::KeyRelease) {
            if (held)
                releaseSoon(key->key());
            return held;
        }
        // For example, while Right is held, a release puts it in pendingReleases_. A press within
        // kReleaseGraceMs removes it and is swallowed, and no onKeyUp is raised.
        if (held && std::erase(pendingReleases_, key->key()))
            return true; // the next press of an auto-repeat the window system did not mark
        if (movesFocusedControl(first, key->key()))
            return false;
        // A box being typed into keeps its keys; Escape and Ctrl keys still reach the window.
        if (qobject_cast<QLineEdit*>(first) && key->key() != Qt::Key_Escape &&
            !(key->modifiers() & Qt::ControlModifier))
            return false;
        // Keypad is stripped so that a keypad key reports the same modifiers as one in the main
        // block. Returning true keeps the event from the control.
        return owner_.keyDown(key->key(), key->modifiers() & ~Qt::KeypadModifier);
    }

    // A held key auto-repeats as release and press pairs, which Qt does not always mark when
    // the press is still on its way; a release counts once no press follows it shortly.
    void releaseSoon(int key)
    {
        pendingReleases_.push_back(key);
        // If the grace period passes with the key still pending, the release is real and keyUp
        // raises onKeyUp.
        QTimer::singleShot(kReleaseGraceMs, this, [this, key] {
            if (std::erase(pendingReleases_, key))
                owner_.keyUp(key);
        });
    }

    void releaseHeldKeys()
    {
        pendingReleases_.clear();
        // A copy is needed, since keyUp erases from keysDown_ while this loops.
        const std::vector<int> keys = owner_.keysDown_;
        for (int k : keys)
            owner_.keyUp(k);
    }

  protected:
    void closeEvent(QCloseEvent* event) override
    {
        // With a handler, the close is refused and the handler decides what happens, as the one
        // from hideOnEscapeOrClose does by hiding the window.
        if (owner_.onClose) {
            event->ignore();
            owner_.platform_.dispatch(owner_.onClose);
        } else {
            event->accept();
        }
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QMainWindow::resizeEvent(event);
        if (owner_.onResize)
            owner_.onResize();
    }

  private:
    static constexpr int kReleaseGraceMs = 50;
    Window& owner_;
    std::vector<int> pendingReleases_;

    // Lists, grids and sliders move their selection with these keys themselves.
    static bool movesFocusedControl(QWidget* focus, int key)
    {
        // A picture button with the focus is pressed by Space and Return.
        if (focus->property(PictureBox::kKeyboardClickProperty).toBool())
            return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
        // Any other widget, such as a button without the picture property, leaves these keys to
        // the window.
        if (!qobject_cast<QAbstractItemView*>(focus) && !qobject_cast<QAbstractSlider*>(focus))
            return false;
        switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter: return true;
        default: return false;
        }
    }
};

Window::Window(Platform& platform, const QString& caption)
    : platform_(platform), frame_(std::make_unique<Frame>(*this))
{
    frame_->setWindowTitle(caption);
}

Window::~Window() = default;

QWidget* Window::surface() const
{
    return frame_->centralWidget();
}
QWidget* Window::widget() const
{
    return frame_.get();
}
QSize Window::surfaceSize() const
{
    return frame_->centralWidget()->size();
}
QString Window::caption() const
{
    return frame_->windowTitle();
}

QRect clientArea(const QRect& outer, const QRect& frame, const QRect& inner)
{
    if (!frame.isValid() || !inner.isValid())
        return outer;
    // For example, a frame from (10,10) to (829,639) and an inner rectangle from (14,40) to
    // (825,635) give margins of 4, 30, 4 and 4, so an outer 800 by 600 leaves 792 by 566.
    return outer.marginsRemoved(QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                                         frame.right() - inner.right(),
                                         frame.bottom() - inner.bottom()));
}

void Window::applyGeometry()
{
    const int tx = platform_.twipsPerPixelX();
    const int ty = platform_.twipsPerPixelY();
    // Twips become pixels by dividing by twips per pixel and rounding: a width of 9000 twips at 15
    // per pixel is 600 pixels.
    const QRect outer(int(std::lround(left_.value() / tx)), int(std::lround(top_.value() / ty)),
                      int(std::lround(width_.value() / tx)),
                      int(std::lround(height_.value() / ty)));
    // The place is the outer frame; the client area is what is left inside the decorations.
    const QRect client = frame_->isVisible()
                             ? clientArea(outer, frame_->frameGeometry(), frame_->geometry())
                             : outer;
    frame_->move(outer.topLeft());
    // A place of zero or negative size still gives a window of 1 by 1 pixel.
    const QSize size(std::max(1, client.width()), std::max(1, client.height()));
    // A resizable window may grow but not shrink below its place; otherwise it is held at exactly
    // that size.
    if (resizable_) {
        frame_->setMinimumSize(size);
        frame_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        frame_->resize(size);
    } else {
        frame_->setFixedSize(size);
    }
}

void Window::setResizable(bool on)
{
    resizable_ = on;
    Qt::WindowFlags flags = frame_->windowFlags();
    flags.setFlag(Qt::MSWindowsFixedSizeDialogHint, !on);
    flags.setFlag(Qt::WindowMaximizeButtonHint, on);
    frame_->setWindowFlags(flags);
    applyGeometry();
}

QSize Window::clientSize() const
{
    return frame_->size();
}

void Window::resizeClient(QSize size)
{
    // Clamped to the limits that applyGeometry set, so a fixed-size window keeps its size.
    frame_->resize(size.expandedTo(frame_->minimumSize()).boundedTo(frame_->maximumSize()));
}

bool Window::isMaximised() const
{
    return frame_->isMaximized();
}

void Window::setPlace(formats::Twips left, formats::Twips top, formats::Twips width,
                      formats::Twips height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    applyGeometry();
}

void Window::fillScreen()
{
    const QScreen* screen = frame_->screen() ? frame_->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int tx = platform_.twipsPerPixelX();
    const int ty = platform_.twipsPerPixelY();
    // With no screen, a 1024 by 768 area at the origin is used. Pixels become twips by
    // multiplying: 1920 pixels at 15 twips per pixel is 28800 twips.
    setPlace(formats::Twips(area.left() * tx), formats::Twips(area.top() * ty),
             formats::Twips(area.width() * tx), formats::Twips(area.height() * ty));
}

bool Window::keyDown(int key, Qt::KeyboardModifiers modifiers)
{
    bool used = false;
    platform_.dispatch([&] {
        // Pressed first, so that a release arriving inside the handler finds the key held.
        keysDown_.push_back(key);
        // used is false when no handler is set or the handler declines the key. The key is then
        // dropped from keysDown_, so its release is not swallowed.
        used = onKeyDown && onKeyDown(key, modifiers);
    });
    if (!used)
        std::erase(keysDown_, key);
    return used;
}

void Window::keyUp(int key)
{
    // A release of a key that is not held, or was already released, raises nothing.
    if (std::erase(keysDown_, key) && onKeyUp)
        platform_.dispatch([&] { onKeyUp(key); });
}

void Window::keepOnScreen()
{
    const QScreen* screen = frame_->screen() ? frame_->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const formats::Twips areaLeft(double(area.left()) * platform_.twipsPerPixelX());
    const formats::Twips areaTop(double(area.top()) * platform_.twipsPerPixelY());
    // Only a window above or to the left of the available area is moved, and its size is kept: a
    // left of -300 twips, with the area starting at 0, becomes 0.
    if (left_ >= areaLeft && top_ >= areaTop)
        return;
    setPlace(std::max(left_, areaLeft), std::max(top_, areaTop), width_, height_);
}

void Window::show()
{
    keepOnScreen();
    visible_ = true;
    // Each show takes the next number from the platform, so stackOrder_ records which window was
    // shown last.
    stackOrder_ = platform_.nextStackOrder();
    frame_->show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        frame_->raise();
}

void Window::hide()
{
    visible_ = false;
    frame_->hide();
}

void Window::hideOnEscapeOrClose()
{
    onClose = [this] { hide(); };
    onKeyDown = [this](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Escape)
            return false;
        hide();
        return true;
    };
}

void Window::addMenuCommand(const QString& caption, std::function<void()> onClick)
{
    // The handler is kept by caption, and the action looks it up through clickMenu when triggered,
    // so setMenuHandler can replace it later.
    frame_->commands.emplace_back(caption, onClick);
    QAction* action = frame_->menuBar()->addAction(caption);
    QObject::connect(action, &QAction::triggered, frame_.get(),
                     [this, caption] { platform_.dispatch([&] { clickMenu(caption); }); });
}

void Window::setMenuHandler(const QString& caption, std::function<void()> onClick)
{
    // Every command with this caption gets the new handler, but clickMenu runs only the first.
    for (auto& [c, handler] : frame_->commands)
        if (c == caption)
            handler = onClick;
}

void Window::setMenuChecked(const QString& caption, bool checked)
{
    // Every action with the caption is made checkable. isMenuChecked reads the first one, and
    // gives false when there is none.
    for (QAction* action : frame_->menuBar()->actions())
        if (action->text() == caption) {
            action->setCheckable(true);
            action->setChecked(checked);
        }
}

bool Window::isMenuChecked(const QString& caption) const
{
    for (const QAction* action : frame_->menuBar()->actions())
        if (action->text() == caption)
            return action->isChecked();
    return false;
}

void Window::setMenuNote(const QString& text, const QColor& colour, const QString& description)
{
    // The label is made on the first call and placed in the menu bar's top-left corner; later
    // calls only restyle it and change its text.
    if (!frame_->cornerNote) {
        frame_->cornerNote = new QLabel(frame_.get());
        QFont font = frame_->cornerNote->font();
        font.setBold(true);
        frame_->cornerNote->setFont(font);
        frame_->cornerNote->setContentsMargins(8, 0, 8, 0);
        frame_->menuBar()->setCornerWidget(frame_->cornerNote, Qt::TopLeftCorner);
    }
    QPalette palette = frame_->cornerNote->palette();
    palette.setColor(QPalette::WindowText, colour);
    frame_->cornerNote->setPalette(palette);
    frame_->cornerNote->setText(text);
    frame_->cornerNote->setToolTip(description);
    frame_->cornerNote->setAccessibleName(text);
    frame_->cornerNote->setAccessibleDescription(description);
    frame_->cornerNote->show();
}

QString Window::menuNote() const
{
    return frame_->cornerNote ? frame_->cornerNote->text() : QString();
}

QColor Window::menuNoteColour() const
{
    return frame_->cornerNote ? frame_->cornerNote->palette().color(QPalette::WindowText)
                              : QColor();
}

bool Window::clickMenu(const QString& caption)
{
    for (const auto& [c, handler] : frame_->commands)
        if (c == caption) {
            if (handler)
                handler();
            return true;
        }
    return false;
}

QStringList Window::menuCaptions() const
{
    QStringList out;
    for (const auto& c : frame_->commands)
        out << c.first;
    return out;
}

void Window::addShortcut(const QString& keys, std::function<void()> onPress)
{
    const QKeySequence sequence(keys);
    frame_->shortcuts.emplace_back(sequence, std::move(onPress));
    auto* shortcut = new QShortcut(sequence, frame_.get());
    // The keys work from any of the program's windows, the timetables included.
    shortcut->setContext(Qt::ApplicationShortcut);
    QObject::connect(shortcut, &QShortcut::activated, frame_.get(),
                     [this, keys] { platform_.dispatch([&] { pressShortcut(keys); }); });
}

bool Window::pressShortcut(const QString& keys)
{
    const QKeySequence sequence(keys);
    // Sequences are compared after parsing, and the first match runs; the result is false when no
    // shortcut with this sequence was added.
    for (const auto& [k, handler] : frame_->shortcuts)
        if (k == sequence) {
            if (handler)
                handler();
            return true;
        }
    return false;
}

void Window::setCloseBox(bool on)
{
    Qt::WindowFlags flags = frame_->windowFlags();
    flags.setFlag(Qt::WindowCloseButtonHint, on);
    // The close and minimise buttons appear and disappear together.
    flags.setFlag(Qt::WindowMinimizeButtonHint, on);
    frame_->setWindowFlags(flags);
}

} // namespace ui
