#include "ui/window.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

#include <cmath>

namespace ui {

class Window::Frame : public QMainWindow {
  public:
    explicit Frame(Window& owner) : owner_(owner)
    {
        setCentralWidget(new QWidget(this));
        setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint |
                       Qt::WindowMinimizeButtonHint);
    }
    std::vector<std::pair<QString, std::function<void()>>> commands;

  protected:
    void closeEvent(QCloseEvent* event) override
    {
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
    Window& owner_;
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
QString Window::caption() const
{
    return frame_->windowTitle();
}

void Window::applyGeometry()
{
    const int tx = platform_.twipsPerPixelX();
    const int ty = platform_.twipsPerPixelY();
    const QRect outer(int(std::lround(left_ / tx)), int(std::lround(top_ / ty)),
                      int(std::lround(width_ / tx)), int(std::lround(height_ / ty)));
    // The place is the outer frame; the client area is what is left inside the decorations.
    const QMargins deco =
        frame_->frameGeometry().isValid() && frame_->isVisible()
            ? QMargins(frame_->geometry().left() - frame_->frameGeometry().left(),
                       frame_->geometry().top() - frame_->frameGeometry().top(),
                       frame_->frameGeometry().right() - frame_->geometry().right(),
                       frame_->frameGeometry().bottom() - frame_->geometry().bottom())
            : QMargins();
    const QRect client = outer.marginsRemoved(deco);
    frame_->move(outer.topLeft());
    frame_->setFixedSize(std::max(1, client.width()), std::max(1, client.height()));
}

void Window::setPlace(double left, double top, double width, double height)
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
    setPlace(area.left() * platform_.twipsPerPixelX(), area.top() * platform_.twipsPerPixelY(),
             area.width() * platform_.twipsPerPixelX(), area.height() * platform_.twipsPerPixelY());
}

void Window::show()
{
    visible_ = true;
    frame_->show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        frame_->raise();
}

void Window::hide()
{
    visible_ = false;
    frame_->hide();
}

void Window::addMenuCommand(const QString& caption, std::function<void()> onClick)
{
    frame_->commands.emplace_back(caption, onClick);
    QAction* action = frame_->menuBar()->addAction(caption);
    QObject::connect(action, &QAction::triggered, frame_.get(),
                     [this, caption] { platform_.dispatch([&] { clickMenu(caption); }); });
}

void Window::setMenuHandler(const QString& caption, std::function<void()> onClick)
{
    for (auto& [c, handler] : frame_->commands)
        if (c == caption)
            handler = onClick;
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

void Window::setCloseBox(bool on)
{
    Qt::WindowFlags flags = frame_->windowFlags();
    flags.setFlag(Qt::WindowCloseButtonHint, on);
    flags.setFlag(Qt::WindowMinimizeButtonHint, on);
    frame_->setWindowFlags(flags);
}

} // namespace ui
