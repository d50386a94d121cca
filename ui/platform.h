// What the program asks of the machine: screen metrics, the clock, beeps, messages, the pointer.
#pragma once

#include "formats/units.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>
#include <vector>

class QPagedPaintDevice;

class QScreen;

namespace ui {

// Twips: 1/1440 inch; every place and size of a control is given in twips.
constexpr int kTwipsPerInch = 1440;

// Whole twips to a pixel at a screen's logical dots per inch, at least 1; 15 when the screen
// does not tell.
int twipsPerPixel(double dotsPerInch);

enum class MousePointer { Default = 0, Hourglass = 11 };
constexpr int kWarningIcon = 48;
constexpr int kInformationIcon = 64;

struct Message {
    QString text;
    int icon;
};

// One instance per run; tests build their own and set what they need.
class Platform {
  public:
    Platform();

    int twipsPerPixelX() const { return twipsPerPixelX_; }
    int twipsPerPixelY() const { return twipsPerPixelY_; }
    // The same factors for the unit conversions of formats/units.h.
    formats::TwipsPerPixel pixelWidth() const { return {twipsPerPixelX_}; }
    formats::TwipsPerPixel pixelHeight() const { return {twipsPerPixelY_}; }
    // The screen the main window is on, in twips.
    formats::Twips screenWidthTwips() const
    {
        return formats::Twips(screenWidthPx_ * twipsPerPixelX_);
    }
    formats::Twips screenHeightTwips() const
    {
        return formats::Twips(screenHeightPx_ * twipsPerPixelY_);
    }
    int screenWidthPixels() const { return screenWidthPx_; }
    int screenHeightPixels() const { return screenHeightPx_; }
    void setScreen(int widthPixels, int heightPixels, int twipsPerPixel);
    void setScreen(const QScreen* screen);

    // Local date and time; a test can fix it.
    QDateTime now() const;
    void setNow(std::optional<QDateTime> fixed) { fixedNow_ = std::move(fixed); }

    void beep();
    int beepCount() const { return beeps_; }

    // A modal warning box. A test captures the messages: they are then recorded instead of
    // shown, and only then.
    void messageBox(const QString& text, int icon = kWarningIcon);
    void captureMessages(bool on) { captureMessages_ = on; }
    const std::vector<Message>& messages() const { return messages_; }

    // Asks where to save a file, offering a name, with our own chooser (ui/savechooser.h); no
    // answer when the user cancels or the program is ending. A test that captures the
    // questions answers in place of the user, and only then are they recorded.
    std::optional<QString> askSaveFileName(const QString& caption, const QString& suggested,
                                           const QString& filter);
    void answerSaveFileName(std::optional<QString> answer) { saveAnswer_ = std::move(answer); }
    void captureSaveQuestions(bool on) { captureSave_ = on; }
    const std::vector<QString>& saveQuestions() const { return saveQuestions_; }

    // Prints through the system's print dialog, or shows a preview first that prints from its
    // own button; paint draws every page on the printer given. False when nothing was printed.
    // A test that captures print requests has them recorded instead, and only then; paint then
    // draws on the device the test gives.
    enum class PrintMode { Dialog, Preview };
    using PagePainter = std::function<void(QPagedPaintDevice& printer)>;
    bool print(const QString& caption, PrintMode mode, const PagePainter& paint);
    void capturePrints(QPagedPaintDevice* device) { printDevice_ = device; }
    const std::vector<QString>& printRequests() const { return printRequests_; }
    // Offers a few items in a small menu at the pointer; the index chosen, none when the user
    // closes it. A test that captures the choices answers in place of the user, and only then
    // are the offered lists recorded.
    std::optional<int> chooseItem(const QStringList& items);
    void answerChoice(std::optional<int> answer) { choiceAnswer_ = answer; }
    void captureChoices(bool on) { captureChoices_ = on; }
    const std::vector<QStringList>& offeredChoices() const { return offeredChoices_; }

    void setMousePointer(MousePointer pointer);
    MousePointer mousePointer() const { return pointer_; }

    // Runs pending events; a test can put its own events there instead.
    void doEvents();
    void setDoEventsHook(std::function<void()> hook) { doEventsHook_ = std::move(hook); }
    // Waits at most the given time for an event, then runs what is pending. Once the program
    // is ending it returns at once, so no local loop of ours outlives the main one.
    void waitForEvents(int milliseconds);

    // The program is ending: local loops stop waiting and every held loop leaves.
    void beginQuit() { quitting_ = true; }
    bool quitting() const { return quitting_; }

    // Numbers the windows in the order they were shown, for the one on top.
    long long nextStackOrder() { return ++stackOrders_; }

    // Runs an event handler that the user or a timer raised. An error that no handler caught is
    // handed to onUnhandledError as the exception itself; the program decides what follows.
    void dispatch(const std::function<void()>& handler);
    std::function<void(const std::exception& error)> onUnhandledError;

  private:
    int twipsPerPixelX_ = 15;
    int twipsPerPixelY_ = 15;
    int screenWidthPx_ = 1024;
    int screenHeightPx_ = 768;
    std::optional<QDateTime> fixedNow_;
    int beeps_ = 0;
    bool captureMessages_ = false;
    std::vector<Message> messages_;
    MousePointer pointer_ = MousePointer::Default;
    std::function<void()> doEventsHook_;
    bool quitting_ = false;
    long long stackOrders_ = 0;
    bool captureSave_ = false;
    std::optional<QString> saveAnswer_;
    std::vector<QString> saveQuestions_;
    QPagedPaintDevice* printDevice_ = nullptr;
    std::vector<QString> printRequests_;
    bool captureChoices_ = false;
    std::optional<int> choiceAnswer_;
    std::vector<QStringList> offeredChoices_;
};

} // namespace ui
