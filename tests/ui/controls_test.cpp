// What the logic relies on from the toolkit layer.
#include "ui/editbox.h"
#include "ui/grid.h"
#include "ui/listbox.h"
#include "ui/paintnow.h"
#include "ui/picturebox.h"
#include "ui/textbox.h"
#include "ui/timer.h"
#include "ui/window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <type_traits>

// Places are in twips: a plain number or a length of another unit does not pass for one.
using PlaceOf = void (ui::Control::*)(formats::Twips, formats::Twips, formats::Twips,
                                      formats::Twips);
// These checks hold at compile time. setPlace takes exactly four Twips, and move and
// Window::setPlace refuse plain doubles and map pixels. left(), setColWidth and colWidth neither
// take nor give a bare double, so code must go through Twips and value().
static_assert(std::is_same_v<decltype(&ui::Control::setPlace), PlaceOf>);
static_assert(!std::is_invocable_v<decltype(&ui::Control::move), ui::Control&, double, double>);
static_assert(!std::is_invocable_v<decltype(&ui::Control::move), ui::Control&, formats::MapPixels,
                                   formats::MapPixels>);
static_assert(!std::is_invocable_v<decltype(&ui::Window::setPlace), ui::Window&, double, double,
                                   double, double>);
static_assert(!std::is_convertible_v<decltype(std::declval<ui::Control&>().left()), double>);
static_assert(!std::is_invocable_v<decltype(&ui::Grid::setColWidth), ui::Grid&, int, double>);
static_assert(!std::is_convertible_v<decltype(std::declval<ui::Grid&>().colWidth(0)), double>);

namespace {
// Every Ui test starts on a 640 x 480 screen at 15 twips per pixel, which is why pixel places
// below are multiplied by 15.
struct Ui : testing::Test {
    ui::Platform platform;
    ui::Window window{platform, QStringLiteral("test")};
    Ui() { platform.setScreen(640, 480, 15); }

    // Paints a picture box into an image the size of its picture.
    QImage render(const ui::PictureBox& box)
    {
        // The image has the picture's size, so pixel (x, y) of the result is pixel (x, y) of the
        // box.
        QImage image(box.picture().size(), QImage::Format_RGB32);
        QPainter painter(&image);
        box.paint(painter, image.rect());
        return image;
    }
};

// The smallest rectangle that holds every pixel where two images differ.
QRect differingPixels(const QImage& a, const QImage& b)
{
    // Images of different sizes count as differing everywhere either reaches, so a size change can
    // never pass as a match.
    if (a.size() != b.size())
        return a.rect() | b.rect();
    // Starts as a null rectangle and grows by each differing pixel. Identical images leave it
    // null, which the tests compare with QRect().
    QRect differ;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                differ |= QRect(x, y, 1, 1);
    return differ;
}
} // namespace

TEST_F(Ui, TextBoxRaisesChangeOnlyForADifferentText)
{
    ui::TextBox box(platform, &window);
    int changes = 0;
    box.onChange = [&] { ++changes; };
    box.setText(QStringLiteral("06:00"));
    // Setting the same text again raises no change event.
    box.setText(QStringLiteral("06:00"));
    EXPECT_EQ(changes, 1);
    // The handler sees the new text already in place.
    box.onChange = [&] {
        EXPECT_EQ(box.text(), QStringLiteral("06:01"));
        ++changes;
    };
    box.setText(QStringLiteral("06:01"));
    EXPECT_EQ(changes, 2);
}

TEST_F(Ui, TimerFiresByHandAndKeepsItsState)
{
    // A 2000 ms timer built disabled. fire() calls onTimer by hand even while the timer is
    // disabled, and firing leaves the enabled state and interval untouched.
    ui::Timer timer(2000, false);
    int ticks = 0;
    timer.onTimer = [&] { ++ticks; };
    timer.fire();
    timer.fire();
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(timer.isEnabled());
    timer.setEnabled(true);
    EXPECT_TRUE(timer.isEnabled());
    EXPECT_EQ(timer.interval(), 2000);
}

TEST_F(Ui, PictureBoxDrawsOutlinesAndArcsOverItsPicture)
{
    ui::PictureBox box(platform, &window);
    QImage picture(60, 60, QImage::Format_RGB32);
    picture.fill(Qt::white);
    box.setPicture(picture);
    // With no size set, the box takes its picture's size: 60 pixels × 15 = 900 twips each way.
    EXPECT_EQ(box.width().value(), 900); // auto-sized, in twips
    EXPECT_EQ(box.height().value(), 900);

    // A 6 x 4 pixel box around pixel (10, 10): the outline only.
    using formats::Twips;
    // The corners are 105, 120 and 195, 180 twips, that is pixels (7, 8) and (13, 12). Outline
    // pixels such as (7, 8) and (12, 11) take the colour, while (10, 10) inside and (13, 10) stay
    // white.
    box.lineBox(Twips(10 * 15 - 45), Twips(10 * 15 - 30), Twips(10 * 15 + 45), Twips(10 * 15 + 30),
                QColor(0, 252, 248));
    QImage image = render(box);
    EXPECT_EQ(image.pixelColor(7, 8), QColor(0, 252, 248));
    EXPECT_EQ(image.pixelColor(12, 11), QColor(0, 252, 248));
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(13, 10), QColor(Qt::white));

    // The arc from 0.3 radians leaves a gap just above the positive x axis.
    box.circle(Twips(30 * 15), Twips(30 * 15), Twips(300), Qt::black, 0.3);
    image = render(box);
    // Looks at the point 20 pixels out along the angle, with y flipped because image rows grow
    // downward. Any pixel of its 3 x 3 neighbourhood with a grey level under 128 counts as drawn.
    const auto darkAt = [&](double angle) {
        const int x = int(std::lround(30 + 20 * std::cos(angle)));
        const int y = int(std::lround(30 - 20 * std::sin(angle)));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (qGray(image.pixel(x + dx, y + dy)) < 128)
                    return true;
        return false;
    };
    // 0.15 radians lies in the gap between 0 and 0.3.
    EXPECT_FALSE(darkAt(0.15));
    EXPECT_TRUE(darkAt(1.5));
    EXPECT_TRUE(darkAt(3.5));
    EXPECT_EQ(box.drawing().size(), 2u);

    // cls empties the list of shapes, and the next paint shows the bare picture again.
    box.cls();
    EXPECT_TRUE(box.drawing().empty());
    EXPECT_EQ(render(box).pixelColor(7, 8), QColor(Qt::white));
}

TEST_F(Ui, PictureBoxMouseEventsCarryTwips)
{
    ui::PictureBox box(platform, &window);
    double seenX = -1, seenY = -1;
    int seenButton = 0, seenShift = -1;
    box.onMouseDown = [&](int button, int shift, formats::Twips x, formats::Twips y) {
        seenButton = button;
        seenShift = shift;
        seenX = x.value();
        seenY = y.value();
    };
    // A direct mouseDown passes its twips to the handler unchanged.
    box.mouseDown(ui::LeftButton, ui::Shift, formats::Twips(22.5), formats::Twips(37.5));
    EXPECT_EQ(seenButton, ui::LeftButton);
    EXPECT_EQ(seenShift, ui::Shift);
    EXPECT_EQ(seenX, 22.5);
    EXPECT_EQ(seenY, 37.5);
}

TEST_F(Ui, AClickCountsOnlyWhenPressedAndReleasedInsideTheBox)
{
    // 12 twips per pixel here, so pixel places become twips times 12.
    platform.setScreen(640, 480, 12);
    ui::PictureBox box(platform, &window);
    box.setPicture(QImage(20, 10, QImage::Format_RGB32)); // 20 x 10 pixels
    std::vector<QString> seen;
    const auto record = [&](const char* what) {
        return [&seen, what](int button, int shift, formats::Twips x, formats::Twips y) {
            seen.push_back(QStringLiteral("%1 %2 %3 %4,%5")
                               .arg(what)
                               .arg(button)
                               .arg(shift)
                               .arg(x.value())
                               .arg(y.value()));
        };
    };
    box.onMouseDown = record("down");
    box.onMouseUp = record("up");
    box.onClick = [&] { seen.push_back(QStringLiteral("click")); };
    // Builds a mouse event at a point of the box's widget and sends it at once. The button counts
    // as held only for a press.
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button,
                          Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent e(type, at, box.widget()->mapToGlobal(at), button,
                      type == QEvent::MouseButtonPress ? button : Qt::NoButton, modifiers);
        QCoreApplication::sendEvent(box.widget(), &e);
    };

    // Pressed and released inside: the twips of the point, then the click.
    send(QEvent::MouseButtonPress, {5, 4}, Qt::LeftButton, Qt::ShiftModifier);
    send(QEvent::MouseButtonRelease, {19, 9}, Qt::LeftButton);
    // The press at (5, 4) with Shift gives 60, 48 and shift 1. The release at (19, 9), the last
    // pixel of the 20 x 10 box, gives 228, 108 and then the click.
    EXPECT_EQ(seen, (std::vector<QString>{"down 1 1 60,48", "up 1 0 228,108", "click"}));
    // Released outside, right of or below the box: no click.
    for (QPointF outside : {QPointF(20, 5), QPointF(5, 10), QPointF(-1, 5)}) {
        seen.clear();
        send(QEvent::MouseButtonPress, {5, 5}, Qt::RightButton);
        send(QEvent::MouseButtonRelease, outside, Qt::RightButton);
        EXPECT_EQ(seen.size(), 2u) << outside.x() << "," << outside.y();
        // Down and up are still reported, with the right button as 2, but no click follows.
        EXPECT_EQ(seen.back().left(4), QStringLiteral("up 2"));
    }
    // A release without a press of its own, as after a press outside: no click.
    seen.clear();
    send(QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton);
    // Only the up comes, at 5 × 12 = 60 twips each way.
    EXPECT_EQ(seen, (std::vector<QString>{"up 1 0 60,60"}));
}

// The cases fit 1440 twips per inch divided by the dots per inch, rounded to nearest, halves up.
// 100 gives 14.4 → 14 and 192 gives 7.5 → 8. Zero or negative dots give 15, and very dense screens
// never go below 1.
TEST(TwipsPerPixel, FollowTheScreensDotsPerInch)
{
    const struct {
        double dotsPerInch;
        int twips;
    } cases[] = {{96, 15},  {120, 12}, {144, 10}, {192, 8},  {72, 20}, {100, 14},
                 {110, 13}, {0, 15},   {-1, 15},  {2000, 1}, {5000, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(ui::twipsPerPixel(c.dotsPerInch), c.twips) << c.dotsPerInch;

    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    ui::Platform platform;
    // A screen of 1 x 1 at 1 twip is set first, so the values checked below can only come from the
    // real screen.
    platform.setScreen(1, 1, 1);
    platform.setScreen(screen);
    EXPECT_EQ(platform.twipsPerPixelX(), ui::twipsPerPixel(screen->logicalDotsPerInchX()));
    EXPECT_EQ(platform.twipsPerPixelY(), ui::twipsPerPixel(screen->logicalDotsPerInchY()));
    EXPECT_EQ(platform.screenWidthPixels(), screen->geometry().width());
    EXPECT_EQ(platform.screenHeightPixels(), screen->geometry().height());
}

// In "title bar and borders" the inner rectangle sits 4 pixels in on the left, 30 from the top, 4
// on the right and 4 at the bottom of the frame. The outer rectangle loses the same: 100 + 4, 50 +
// 30, 800 − 8, 600 − 34. A null frame leaves the outer rectangle as the client area.
TEST(WindowPlace, TheClientAreaIsWhatTheDecorationsLeave)
{
    const QRect outer(100, 50, 800, 600);
    const struct {
        const char* what;
        QRect frame, inner, client;
    } cases[] = {
        {"none", QRect(0, 0, 640, 480), QRect(0, 0, 640, 480), outer},
        {"title bar and borders", QRect(10, 20, 300, 200), QRect(14, 50, 292, 166),
         QRect(104, 80, 792, 566)},
        {"title bar only", QRect(0, 0, 300, 200), QRect(0, 24, 300, 176), QRect(100, 74, 800, 576)},
        {"frame not known yet", QRect(), QRect(0, 24, 300, 176), outer},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::clientArea(outer, c.frame, c.inner), c.client) << c.what;
}

TEST_F(Ui, AWindowPutAwayByEscapeOrItsCloseBoxHidesAndKeepsOtherKeysForItsControls)
{
    window.hideOnEscapeOrClose();
    window.show();
    // keyDown tells whether the window took the key. Space is left for its controls; Escape is
    // taken, and the window hides.
    EXPECT_FALSE(window.keyDown(Qt::Key_Space));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.keyDown(Qt::Key_Escape));
    window.keyUp(Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    window.show();
    // Closing through the widget hides the window just as Escape does.
    window.widget()->close();
    EXPECT_FALSE(window.isVisible());
    window.show(); // hidden, not ended: it shows again
    EXPECT_TRUE(window.isVisible());
}

// A line told to take the keyboard gets what is typed next, also when it was shown in the
// same handler that opens its window, before the toolkit has put it on the screen.
TEST(LineFocus, TheTypedKeysReachALineThatTookTheFocus)
{
    // Runs once with the line already on screen and once with it shown only along with its window.
    for (const bool shownEarlier : {true, false}) {
        SCOPED_TRACE(shownEarlier ? "line on screen before" : "line shown with its window");
        ui::Platform platform;
        ui::Window window{platform, QStringLiteral("line")};
        ui::EditBox line{platform, &window};
        line.show();
        if (shownEarlier)
            QApplication::processEvents();
        window.show();
        line.takeFocus();
        QApplication::processEvents();
        // Skipped where no window gets the keyboard, since no key could arrive.
        if (!window.widget()->isActiveWindow())
            GTEST_SKIP() << "the platform gives no window the keyboard";
        // The keyboard's keys go to the focused widget of the active window.
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QKeyEvent eight(QEvent::KeyPress, Qt::Key_8, Qt::NoModifier, QStringLiteral("8"));
        QApplication::sendEvent(target, &eight);
        EXPECT_EQ(line.text(), QStringLiteral("8"));
    }
}

TEST(Messages, AreKeptOnlyWhileCaptured)
{
    ui::Platform platform;
    // While the program ends and messages are not captured, a message box shows nothing and keeps
    // nothing.
    platform.beginQuit(); // no message box opens while the program ends
    platform.messageBox(QStringLiteral("エラー"));
    EXPECT_TRUE(platform.messages().empty());
    // Once captured, each message is kept with its text and icon, in order.
    platform.captureMessages(true);
    platform.messageBox(QStringLiteral("エラー"));
    platform.messageBox(QStringLiteral("GTFS"), ui::kInformationIcon);
    ASSERT_EQ(platform.messages().size(), 2u);
    EXPECT_EQ(platform.messages()[1].text, QStringLiteral("GTFS"));
    EXPECT_EQ(platform.messages()[1].icon, ui::kInformationIcon);
    // With save questions captured, the answer given beforehand is what askSaveFileName returns,
    // and each question's title is kept.
    platform.captureSaveQuestions(true);
    platform.answerSaveFileName(QStringLiteral("/tmp/a.zip"));
    EXPECT_EQ(platform.askSaveFileName(QStringLiteral("保存"), {}, {}),
              QStringLiteral("/tmp/a.zip"));
    EXPECT_EQ(platform.saveQuestions(), std::vector<QString>{QStringLiteral("保存")});
}

TEST_F(Ui, ListAndGridMakeTheClickedEntryCurrentBeforeTheirHandlers)
{
    ui::ListBox list(platform, &window);
    list.addItem(QStringLiteral("利尻空港"));
    list.addItem(QStringLiteral("礼文空港"));
    QString chosen;
    list.onClick = [&] { chosen = list.text(); };
    // click(1) makes entry 1 current before onClick runs, so text() already gives the second
    // entry.
    list.click(1);
    EXPECT_EQ(chosen, QStringLiteral("礼文空港"));
    // An emptied list has no current entry: index -1 and empty text.
    list.clear();
    EXPECT_EQ(list.listIndex(), -1);
    EXPECT_EQ(list.text(), QString());

    // 300 rows and 6 columns; setRow and setCol choose the cell that setText fills.
    ui::Grid grid(platform, &window, 300, 6, 1);
    grid.setRow(0);
    grid.setCol(3);
    grid.setText(QStringLiteral("上り列車名"));
    grid.setRow(299);
    grid.setCol(5);
    grid.setText(QStringLiteral("23:59"));
    EXPECT_EQ(grid.cellText(0, 3), QStringLiteral("上り列車名"));
    EXPECT_EQ(grid.cellText(299, 5), QStringLiteral("23:59"));
    int row = -1, col = -1;
    grid.onClick = [&] {
        row = grid.row();
        col = grid.col();
    };
    // clickCell sets row and column before the handler runs.
    grid.clickCell(12, 4);
    EXPECT_EQ(row, 12);
    EXPECT_EQ(col, 4);
    // Rows run from 0 to 299, so 300 throws.
    EXPECT_THROW(grid.setRow(300), std::out_of_range);
}

// Widths are remembered per text, for the font they were measured in.
TEST_F(Ui, AGridMeasuresItsTextsAgainInANewFont)
{
    // Checks the header's font and then the table's. At 24 pixels the width must be more than 1.5
    // times the width at 12, which a width kept from the first measurement would not reach.
    ui::Grid grid(platform, &window, 3, 2, 1);
    const QString name = QStringLiteral("のぞみ 1号");
    for (const bool header : {false, true}) {
        QWidget* w =
            header ? static_cast<QTableWidget*>(grid.widget())->horizontalHeader() : grid.widget();
        QFont font = w->font();
        font.setPixelSize(12);
        w->setFont(font);
        const formats::Twips small = grid.textWidth(name, header);
        font.setPixelSize(24);
        w->setFont(font);
        EXPECT_GT(grid.textWidth(name, header).value(), 1.5 * small.value()) << header;
    }
}

TEST_F(Ui, TheWidgetFollowsTheControlsVisibilityOnceTheHandlerIsDone)
{
    ui::TextBox box(platform, &window);
    window.show();
    box.show();
    // The control reports visible at once; the widget catches up when events are processed.
    EXPECT_TRUE(box.isVisible());
    QCoreApplication::processEvents();
    EXPECT_FALSE(box.widget()->isHidden());
    // Hidden and shown again within one handler: the widget is never hidden.
    box.hide();
    box.show();
    EXPECT_FALSE(box.widget()->isHidden());
    // Hidden at the end of the handler: the control says so at once and the widget after
    // processEvents.
    box.hide();
    EXPECT_FALSE(box.isVisible());
    QCoreApplication::processEvents();
    EXPECT_TRUE(box.widget()->isHidden());
}

// A box far larger than its window that moves in small steps, with opaque controls and a text
// that shows it through lying over it and boxes drawn on it: after every move the window shows what
// a full repaint of it shows.
TEST_F(Ui, ScrollMovesShowWhatAFullRepaintShows)
{
    using formats::Twips;
    // A 240 x 160 pixel window looking at a 600 x 400 picture.
    window.setPlace(Twips(0), Twips(0), Twips(240 * 15), Twips(160 * 15));
    ui::PictureBox map(platform, &window);
    QImage picture(600, 400, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 251, y % 241, (x * 7 + y * 3) % 256));
    map.setPicture(picture);
    map.setScrollMoves(true);
    // The map starts 100 pixels up and left, so the window shows its inside.
    map.move(Twips(-100 * 15), Twips(-100 * 15));
    map.lineBox(Twips(150 * 15), Twips(150 * 15), Twips(190 * 15), Twips(170 * 15), Qt::red);
    map.circle(Twips(200 * 15), Twips(180 * 15), Twips(10 * 15), Qt::black, 0.3);
    ui::PictureBox button(platform, &window);
    QImage face(31, 31, QImage::Format_RGB32);
    face.fill(QColor(128, 128, 0));
    button.setPicture(face);
    button.move(Twips(150 * 15), Twips(90 * 15));
    // A second button beside and below the first, and a text that shows the map through it.
    ui::PictureBox lower(platform, &window);
    lower.setPicture(face);
    lower.move(Twips(170 * 15), Twips(110 * 15));
    // A plain toolkit label on the map's parent, raised above the map and checked to paint no
    // background, so the map must show through it.
    QLabel caption(QStringLiteral("東京 06:00"), map.widget()->parentWidget());
    caption.setGeometry(20, 40, 80, 20);
    window.show();
    map.show();
    button.show();
    lower.show();
    caption.show();
    caption.raise();
    ASSERT_FALSE(caption.autoFillBackground() || caption.testAttribute(Qt::WA_OpaquePaintEvent));
    // Waits up to 100 rounds for the window to be exposed, since only then can the screen be
    // grabbed.
    for (int i = 0; i < 100 && !window.widget()->windowHandle()->isExposed(); ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(window.widget()->windowHandle()->isExposed());

    // Steps in pixels: the held arrows' 4 pixels each way, a jump, and past the box's edge.
    const struct {
        // Each step is moved the given number of times, dx and dy pixels each time.
        int dx, dy, times;
    } steps[] = {{-4, 0, 6},   {0, -4, 5}, {4, 0, 3}, {0, 4, 2},
                 {-30, 12, 1}, {4, 0, 40}, {0, 4, 40}};
    QScreen* screen = window.widget()->screen();
    int pass = 0;
    for (const auto& step : steps)
        for (int i = 0; i < step.times; ++i, ++pass) {
            map.move(map.left() + Twips(step.dx * 15), map.top() + Twips(step.dy * 15));
            QCoreApplication::processEvents();
            // shown is what the screen holds for the window; full is the window painted afresh.
            // They must agree to the pixel after every move.
            const QImage shown = screen->grabWindow(window.widget()->winId())
                                     .toImage()
                                     .convertToFormat(QImage::Format_RGB32);
            const QImage full =
                window.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(differingPixels(shown, full), QRect())
                << "pass " << pass << " at " << map.left().value() / 15 << ", "
                << map.top().value() / 15;
        }
    // The moves across total −24 + 12 − 30 + 160, so the map ends at 18 pixels, 270 twips.
    EXPECT_EQ(map.left().value(), (-100 - 24 + 12 - 30 + 160) * 15);
}

namespace {
// Counts the paint events a widget receives.
struct PaintCount : QObject {
    int paints = 0;
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only paint events are counted, and false lets each event go on to the widget.
        paints += event->type() == QEvent::Paint;
        return false;
    }
};
} // namespace

// A window shown in the middle of a handler is painted, with the controls shown so far, before
// the handler goes on; a timer's tick that falls due meanwhile waits for the main loop.
TEST_F(Ui, ATickHoldHoldsBackTheProgramsTimersButNotTheToolkits)
{
    int ticks = 0;
    // An enabled timer with a 1 ms interval, which falls due at once.
    ui::Timer timer(1, true);
    timer.onTimer = [&ticks] { ++ticks; };
    bool toolkitTimerRan = false;
    // The loop below waits on this 40 ms timer.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(40);
    {
        // While the hold lives, the program's timers do not tick, but the toolkit's own timers
        // still run.
        const ui::TickHold hold;
        // A single-shot timer held back would never come again.
        QTimer::singleShot(1, [&toolkitTimerRan] { toolkitTimerRan = true; });
        // Blocks until events come, the deadline's timeout among them, so the 1 ms timer has
        // fallen due many times by the end.
        while (deadline.isActive())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        EXPECT_EQ(ticks, 0);
        EXPECT_TRUE(toolkitTimerRan);
    }
    // Once the hold is gone, a tick must come within about 200 rounds of 1 ms.
    for (int i = 0; i < 200 && ticks == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        QCoreApplication::processEvents();
    }
    EXPECT_GT(ticks, 0);
}

TEST_F(Ui, PaintNowPaintsTheShownWindowBeforeTheHandlerGoesOnWithoutATick)
{
    ui::PictureBox box(platform, &window);
    QImage face(31, 31, QImage::Format_RGB32);
    face.fill(Qt::blue);
    box.setPicture(face);
    const PaintCount counted(box.widget());
    int ticks = 0;
    ui::Timer timer(1, true);
    timer.onTimer = [&ticks] { ++ticks; };
    // The timer is already due before paintNow runs, so no tick during it shows that paintNow runs
    // no program timer.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));

    // paintNow returns false for a hidden window and true once it has painted the shown one.
    EXPECT_FALSE(ui::paintNow(window)); // a hidden window has nothing to show
    window.show();
    box.show();
    EXPECT_TRUE(ui::paintNow(window));
    EXPECT_TRUE(box.widget()->isVisible());
    EXPECT_GT(counted.paints, 0);
    EXPECT_EQ(ticks, 0);

    for (int i = 0; i < 200 && ticks == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        QCoreApplication::processEvents();
    }
    EXPECT_GT(ticks, 0);
}

namespace {
// A redraw of a picture box: the drawing before it and the one it puts in its place.
struct Shape {
    bool circle;
    double x1, y1, x2, y2; // pixels: box corners, or a circle's centre and radius in x2
    QRgb colour;
};
struct RedrawCase {
    const char* name;
    std::vector<Shape> before, after;
    bool paints; // whether anything is painted again
    // Drawn first within the redraw and erased with cls before the shapes after it.
    std::vector<Shape> erased = {};
};
} // namespace

TEST_F(Ui, ARedrawPaintsOnlyWhereItsDrawingDiffersAndShowsWhatAFullRepaintShows)
{
    using formats::Twips;
    // a covers pixels 20 to 26 by 20 to 24 and b covers 23 to 29 by 22 to 26, so they overlap and
    // their order matters.
    const Shape a{false, 20, 20, 26, 24, qRgb(255, 0, 0)};
    const Shape b{false, 23, 22, 29, 26, qRgb(0, 0, 255)};
    const Shape far{false, 150, 100, 156, 104, qRgb(0, 255, 0)};
    const Shape ring{true, 60, 60, 5, 0, qRgb(0, 0, 0)};
    const RedrawCase cases[] = {
        {"the same shapes", {a, far, ring}, {a, far, ring}, false},
        {"a box moved by a third of a pixel", {a}, {{false, 20.3, 20, 26.3, 24, a.colour}}, false},
        {"a box moved", {a, far}, {a, {false, 150, 104, 156, 108, far.colour}}, true},
        {"a box gone", {a, far, ring}, {a, ring}, true},
        {"a box added", {a}, {a, far}, true},
        {"overlapping boxes in the other order", {a, b}, {b, a}, true},
        {"a ring moved", {ring}, {{true, 64, 60, 5, 0, ring.colour}}, true},
        {"everything gone", {a, b, far, ring}, {}, true},
        {"the shapes after an erase", {a, far}, {far}, true, {a}},
        {"a shape erased in the redraw and drawn again", {a}, {far}, true, {far}},
        {"another drawing erased in the redraw", {a, far}, {a, far}, true, {b, ring}},
    };
    window.setPlace(Twips(0), Twips(0), Twips(240 * 15), Twips(160 * 15));
    ui::PictureBox map(platform, &window);
    QImage picture(200, 140, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 251, y % 241, (x * 7 + y * 3) % 256));
    map.setPicture(picture);
    window.show();
    map.show();
    for (int i = 0; i < 100 && !window.widget()->windowHandle()->isExposed(); ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(window.widget()->windowHandle()->isExposed());
    // Converts a shape's pixels to twips at 15 per pixel; circles are drawn from 0.3 radians like
    // the others.
    const auto draw = [&map](const std::vector<Shape>& shapes) {
        for (const Shape& s : shapes)
            if (s.circle)
                map.circle(Twips(s.x1 * 15), Twips(s.y1 * 15), Twips(s.x2 * 15), QColor(s.colour),
                           0.3);
            else
                map.lineBox(Twips(s.x1 * 15), Twips(s.y1 * 15), Twips(s.x2 * 15), Twips(s.y2 * 15),
                            QColor(s.colour));
    };
    QScreen* screen = window.widget()->screen();
    PaintCount count(map.widget());
    for (const RedrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The first Redraw draws the before shapes and processEvents paints them. Only the
            // paints caused by the second Redraw are counted.
            ui::Redraw redraw(map);
            draw(c.before);
        }
        QCoreApplication::processEvents();
        count.paints = 0;
        {
            ui::Redraw redraw(map);
            // Shapes drawn and erased with cls inside the same redraw. In "a shape erased in the
            // redraw and drawn again" far is drawn, erased and drawn again, and a paint is still
            // expected.
            if (!c.erased.empty()) {
                draw(c.erased);
                map.cls();
            }
            draw(c.after);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(count.paints > 0, c.paints);
        // After cls only the after shapes remain in the drawing.
        EXPECT_EQ(map.drawing().size(), c.after.size());
        const QImage shown = screen->grabWindow(window.widget()->winId())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        const QImage full = window.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Whatever was or was not repainted, the screen must match a full repaint of the window.
        EXPECT_EQ(differingPixels(shown, full), QRect());
    }
}
