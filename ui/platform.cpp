/*
 * Implements the platform layer: screen metrics in twips, the clock, beeps, message boxes, save
 * and item choices, the mouse pointer, event pumping and printing. The calls that ask the user
 * first check whether a test captures them, then record the request or hand back a preset answer.
 * Otherwise they do nothing once quitting or without a widget application. Around the message box,
 * the save chooser and the print dialogs the pointer is set to the default and the saved one is
 * restored afterwards, through setMousePointer, which keeps Qt's override cursor in step with the
 * stored pointer.
 */
#include "ui/platform.h"

#include "ui/savechooser.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace ui {

Platform::Platform()
{
    // A core-only application has no screen, so the default metrics of 15 twips per pixel at 1024
    // by 768 stay.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        setScreen(QGuiApplication::primaryScreen());
}

int twipsPerPixel(double dotsPerInch)
{
    // Rounds to whole twips: 1440/96 dpi gives 15 and 1440/120 gives 12, while 3000 dpi would
    // round to 0 and is held at 1.
    return dotsPerInch > 0 ? std::max(1, int(std::lround(kTwipsPerInch / dotsPerInch))) : 15;
}

void Platform::setScreen(int widthPixels, int heightPixels, int twipsPerPixel)
{
    screenWidthPx_ = widthPixels;
    screenHeightPx_ = heightPixels;
    twipsPerPixelX_ = twipsPerPixelY_ = twipsPerPixel;
}

void Platform::setScreen(const QScreen* screen)
{
    if (!screen)
        return;
    // Each axis takes its own factor from its logical dpi; the size is the screen geometry in
    // pixels.
    twipsPerPixelX_ = twipsPerPixel(screen->logicalDotsPerInchX());
    twipsPerPixelY_ = twipsPerPixel(screen->logicalDotsPerInchY());
    screenWidthPx_ = screen->geometry().width();
    screenHeightPx_ = screen->geometry().height();
}

QDateTime Platform::now() const
{
    return fixedNow_ ? *fixedNow_ : QDateTime::currentDateTime();
}

void Platform::beep()
{
    ++beeps_;
    // The count rises even when no sound is made, so a run that captures messages still sees how
    // many beeps there were.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) && !captureMessages_)
        QApplication::beep();
}

void Platform::messageBox(const QString& text, int icon)
{
    // Only a test that asks keeps the messages: a long run would otherwise hold every one.
    if (captureMessages_) {
        messages_.push_back({text, icon});
        return;
    }
    // Once the program is ending no modal loop opens: it would return at once anyway.
    if (quitting_ || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Without this the hourglass would stay over the modal box; the saved pointer comes back once
    // it closes.
    const MousePointer saved = pointer_;
    setMousePointer(MousePointer::Default);
    QMessageBox box(icon == kWarningIcon ? QMessageBox::Warning : QMessageBox::Information,
                    QStringLiteral("時刻表　”旅鏡”"), text, QMessageBox::Ok);
    box.exec();
    setMousePointer(saved);
}

void Platform::setMousePointer(MousePointer pointer)
{
    if (pointer == pointer_)
        return;
    pointer_ = pointer;
    // The pointer is recorded even without a GUI, so mousePointer() still reports it.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // Only a change to the hourglass pushes an override cursor; any other pointer pops every
    // override on Qt's stack, including ones pushed elsewhere.
    if (pointer == MousePointer::Hourglass)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
}

void Platform::dispatch(const std::function<void()>& handler)
{
    try {
        // Only std::exception and its subclasses are caught here; anything else reaches the
        // caller.
        handler();
    } catch (const std::exception& error) {
        if (onUnhandledError)
            onUnhandledError(error);
        else
            messageBox(QString::fromStdString(error.what()));
    }
}

std::optional<QString> Platform::askSaveFileName(const QString& caption, const QString& suggested,
                                                 const QString& filter)
{
    // Nothing is shown: the caption is recorded and the preset answer, possibly none, is returned.
    if (captureSave_) {
        saveQuestions_.push_back(caption);
        return saveAnswer_;
    }
    if (quitting_ || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    const MousePointer saved = pointer_;
    setMousePointer(MousePointer::Default);
    SaveChooser chooser(caption, suggested, filter);
    const bool chosen = chooser.exec() == QDialog::Accepted;
    setMousePointer(saved);
    if (!chosen)
        return std::nullopt;
    return chooser.chosenPath();
}

std::optional<int> Platform::chooseItem(const QStringList& items)
{
    if (captureChoices_) {
        offeredChoices_.push_back(items);
        return choiceAnswer_;
    }
    if (quitting_ || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    QMenu menu;
    for (const QString& item : items)
        menu.addAction(item);
    // Highlights the first item so the keyboard can take it at once; with no items value(0) gives
    // a null action.
    menu.setActiveAction(menu.actions().value(0));
    const QAction* chosen = menu.exec(QCursor::pos());
    if (!chosen)
        return std::nullopt;
    // The index matches the list given, as the actions were added in its order.
    return int(menu.actions().indexOf(chosen));
}

void Platform::doEvents()
{
    if (quitting_)
        return;
    if (doEventsHook_)
        doEventsHook_();
    else
        QCoreApplication::processEvents();
}

void Platform::waitForEvents(int milliseconds)
{
    if (quitting_)
        return;
    // With a hook the wait is skipped and the hook runs once in its place.
    if (doEventsHook_) {
        doEventsHook_();
        return;
    }
    // A local loop sleeps until an event or the deadline instead of spinning. Its timer lives
    // and dies with this call: nothing is left queued when the loop returns early.
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(milliseconds);
    loop.exec();
}

} // namespace ui

namespace ui {

bool Platform::print(const QString& caption, PrintMode mode, const PagePainter& paint)
{
    // No dialog opens: the caption is recorded, paint draws straight on the test's device and the
    // result is always true.
    if (printDevice_) {
        printRequests_.push_back(caption);
        paint(*printDevice_);
        return true;
    }
    if (quitting_ || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const MousePointer saved = pointer_;
    setMousePointer(MousePointer::Default);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(caption);
    bool printed = false;
    if (mode == PrintMode::Preview) {
        QPrintPreviewDialog preview(&printer);
        preview.setWindowTitle(caption);
        // The preview may call this several times to render its pages, so setting printed here
        // alone would not mean the pages were printed.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&](QPrinter* p) {
            paint(*p);
            printed = true;
        });
        preview.resize(900, 700);
        // The dialog's result overwrites printed: pages drawn only for the preview do not count
        // unless it is accepted.
        printed = preview.exec() == QDialog::Accepted;
    } else {
        QPrintDialog dialog(&printer);
        dialog.setWindowTitle(caption);
        if (dialog.exec() == QDialog::Accepted) {
            paint(printer);
            printed = true;
        }
    }
    setMousePointer(saved);
    return printed;
}

} // namespace ui
