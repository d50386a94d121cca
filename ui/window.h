// A top-level window with a fixed border, an optional menu bar of commands, and its controls.
#pragma once

#include "ui/platform.h"

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace ui {

// The client area of a window placed at `outer` (its whole frame, in pixels): what the window
// system's decorations leave inside it. frame and inner are where the shown window's frame and
// client area lie now; their difference is the decorations' size, unknown (none) while either
// is invalid.
QRect clientArea(const QRect& outer, const QRect& frame, const QRect& inner);

class Window {
  public:
    Window(Platform& platform, const QString& caption);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Outer place and size in twips.
    formats::Twips left() const { return left_; }
    formats::Twips top() const { return top_; }
    formats::Twips width() const { return width_; }
    formats::Twips height() const { return height_; }
    void setPlace(formats::Twips left, formats::Twips top, formats::Twips width,
                  formats::Twips height);
    // The pixels inside the frame and below the menu bar that the controls lie on.
    QSize surfaceSize() const;
    // Fills the available area of the screen the window is on; the user cannot resize it.
    void fillScreen();

    // Shows the window; a place left of or above the screen's available area moves to its edge,
    // so that the frame and the controls along it are on the screen.
    void show();
    void hide();
    bool isVisible() const { return visible_; }
    QString caption() const;

    // A command of the menu bar; its handler, set now or later, runs on click.
    void addMenuCommand(const QString& caption, std::function<void()> onClick = {});
    void setMenuHandler(const QString& caption, std::function<void()> onClick);
    // Runs the menu command with this caption as a click would; false if there is none.
    bool clickMenu(const QString& caption);
    QStringList menuCaptions() const;
    // A command that is on or off shows a check mark while on.
    void setMenuChecked(const QString& caption, bool checked);
    bool isMenuChecked(const QString& caption) const;
    // A short text at the start of the menu bar, which covers nothing of the window's surface.
    void setMenuNote(const QString& text, const QColor& colour, const QString& description);
    QString menuNote() const;
    QColor menuNoteColour() const;
    // A key combination such as "Ctrl+F" that runs the handler while any window of the program
    // is active.
    void addShortcut(const QString& keys, std::function<void()> onPress);
    // Runs the shortcut's handler as its keys would; false if there is none.
    bool pressShortcut(const QString& keys);
    // No close box, for windows that only the program closes.
    void setCloseBox(bool on);
    // The user may make the window larger than its place, up to the whole screen, but not
    // smaller; setPlace still sets the size it opens at.
    void setResizable(bool on);
    bool isResizable() const { return resizable_; }
    // The size the user gave the window, in pixels of its client area, or the placed size.
    QSize clientSize() const;
    // Resizes the client area as the user would, within what setResizable allows.
    void resizeClient(QSize size);
    bool isMaximised() const;

    std::function<void()> onResize;
    // Keys pressed in the window, with Qt's key code; a true return means the key was used.
    // A list, grid or slider with the focus keeps the keys it moves with. Auto-repeats of a
    // held key are not raised: a held key is one press and one release.
    std::function<bool(int key, Qt::KeyboardModifiers modifiers)> onKeyDown;
    std::function<void(int key)> onKeyUp;
    // Raise the key events as the keyboard would.
    bool keyDown(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void keyUp(int key);
    // Windows shown later lie above those shown earlier; a larger number is higher.
    long long stackOrder() const { return stackOrder_; }
    // The close box; when set, it decides and the window stays until the handler acts.
    std::function<void()> onClose;
    // For a window the user puts away and the program shows again as it was: Escape and the
    // close box hide it; every other key is left to its controls.
    void hideOnEscapeOrClose();

    Platform& platformRef() const { return platform_; }
    QWidget* surface() const;
    QWidget* widget() const;

  private:
    class Frame;
    Platform& platform_;
    std::unique_ptr<Frame> frame_;
    formats::Twips left_;
    formats::Twips top_;
    formats::Twips width_;
    formats::Twips height_;
    bool visible_ = false;
    bool resizable_ = false;
    long long stackOrder_ = 0;
    std::vector<int> keysDown_;
    void applyGeometry();
    void keepOnScreen();
};

} // namespace ui
