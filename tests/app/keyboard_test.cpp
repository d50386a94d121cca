// The keyboard's paths on the running program: each key does what its button does, only while
// that button is shown; Escape closes the top window first.
#include "app/keyboard.h"
#include "app/startup.h"
#include "mapview/mapfocus.h"
#include "tests/support/fixture.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

using namespace app;

namespace {
// One run of the program on the generated data.
struct ProgramRun {
    ui::Platform platform;
    AppState state{platform};
    int endedWith = -1;

    ProgramRun()
    {
        platform.setScreen(1280, 800, 15);
        platform.captureMessages(true);
        state.appDir = testsupport::generatedAppDir();
        state.folder.setPath(state.appDir);
        state.endProgram = [this](int status) { endedWith = status; };
        createForms(state);
        EXPECT_TRUE(runStartup(state));
    }
    ~ProgramRun() { QDir::setCurrent(QDir::tempPath()); }

    Form1& f() { return *state.form1; }
    bool press(int key, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        const bool used = f().window.keyDown(key, m);
        f().window.keyUp(key);
        return used;
    }
    // Holds a key for a number of passes of the held scroll.
    void holdKey(int key, int passes)
    {
        int pass = 0;
        platform.setDoEventsHook([&] {
            if (pass++ == passes)
                f().window.keyUp(key);
        });
        f().window.keyDown(key);
        platform.setDoEventsHook({});
    }
};

struct Keyboard : testing::Test, ProgramRun {};
} // namespace

TEST_F(Keyboard, KeysPressTheButtonsOfTheClockHelpAndMenu)
{
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString clock;
        qint16 stopped, helpOpen, panelShown, overviewShown;
        bool airportList;
    } cases[] = {
        {Qt::Key_Plus, Qt::NoModifier, "06:01", 0, 0, 0, 1, false},
        {Qt::Key_PageUp, Qt::NoModifier, "06:01", 0, 0, 0, 1, false},
        {Qt::Key_Minus, Qt::NoModifier, "05:59", 0, 0, 0, 1, false},
        {Qt::Key_PageDown, Qt::NoModifier, "05:59", 0, 0, 0, 1, false},
        {Qt::Key_Space, Qt::NoModifier, "06:00", 1, 0, 0, 1, false},
        {Qt::Key_F1, Qt::NoModifier, "06:00", 0, 1, 0, 1, false},
        {Qt::Key_H, Qt::ControlModifier, "06:00", 0, 1, 0, 1, false},
        {Qt::Key_T, Qt::ControlModifier, "06:00", 0, 0, 1, 1, false},
        {Qt::Key_M, Qt::ControlModifier, "06:00", 0, 0, 0, 0, false},
        {Qt::Key_K, Qt::ControlModifier, "06:00", 0, 0, 0, 1, true},
    };
    for (const auto& c : cases) {
        ProgramRun fresh;
        const int beeps = fresh.platform.beepCount();
        EXPECT_TRUE(fresh.press(c.key, c.modifiers)) << c.key;
        EXPECT_EQ(fresh.f().text2.text(), c.clock) << c.key;
        EXPECT_EQ(fresh.state.clockStopped, c.stopped) << c.key;
        EXPECT_EQ(fresh.f().timer2.isEnabled(), c.stopped == 0) << c.key;
        EXPECT_EQ(fresh.state.helpOpen, c.helpOpen) << c.key;
        EXPECT_EQ(fresh.state.timePanelShown, c.panelShown) << c.key;
        EXPECT_EQ(fresh.state.overviewShown, c.overviewShown) << c.key;
        EXPECT_EQ(fresh.f().list1.isVisible(), c.airportList) << c.key;
        // Each button beeps once, as its click does; a key pressed once never repeats it.
        EXPECT_EQ(fresh.platform.beepCount(), beeps + (c.key == Qt::Key_K ? 0 : 1)) << c.key;
        EXPECT_EQ(fresh.endedWith, -1);
    }
}

TEST_F(Keyboard, KeysOfHiddenButtonsDoNothing)
{
    // The computer's clock hides the one-minute and run/stop buttons.
    f().picture9.click();
    const double simTime = state.simTime.value();
    const QString shown = f().text2.text();
    const int beeps = platform.beepCount();
    for (int key : {Qt::Key_Plus, Qt::Key_Minus, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Space}) {
        press(key);
        EXPECT_EQ(state.simTime.value(), simTime) << key;
        EXPECT_EQ(state.clockStopped, 0) << key;
        EXPECT_EQ(f().text2.text(), shown) << key;
    }
    EXPECT_EQ(platform.beepCount(), beeps);
    // Hidden arrows and help button: nothing moves, help stays closed.
    for (ui::PictureBox* b :
         {&f().picture2, &f().picture3, &f().picture4, &f().picture5, &f().picture20})
        b->hide();
    const formats::Twips left = f().picture1.left(), top = f().picture1.top();
    for (int key : {Qt::Key_Up, Qt::Key_Left, Qt::Key_Right, Qt::Key_Down, Qt::Key_F1})
        holdKey(key, 3);
    EXPECT_EQ(f().picture1.left(), left);
    EXPECT_EQ(f().picture1.top(), top);
    EXPECT_EQ(state.helpOpen, 0);
    EXPECT_EQ(platform.beepCount(), beeps);
}

TEST(KeyboardArrows, HeldArrowKeysScrollAsTheHeldButtonsDo)
{
    const int keys[] = {Qt::Key_Up, Qt::Key_Left, Qt::Key_Right, Qt::Key_Down};
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        ProgramRun keyboard, mouse;
        const formats::Twips left = keyboard.f().picture1.left(), top = keyboard.f().picture1.top();
        keyboard.holdKey(keys[i], 7);

        // The same hold of the button with the mouse, on a run of its own.
        ui::PictureBox& button = *std::array{&mouse.f().picture2, &mouse.f().picture3,
                                             &mouse.f().picture4, &mouse.f().picture5}[i];
        int pass = 0;
        mouse.platform.setDoEventsHook([&] {
            if (pass++ == 7)
                button.mouseUp(ui::LeftButton, 0, formats::Twips(0), formats::Twips(0));
        });
        button.mouseDown(ui::LeftButton, 0, formats::Twips(0), formats::Twips(0));
        mouse.platform.setDoEventsHook({});

        EXPECT_FALSE(keyboard.state.scrollHeld);
        EXPECT_NE(std::pair(keyboard.f().picture1.left(), keyboard.f().picture1.top()),
                  std::pair(left, top));
        EXPECT_EQ(keyboard.f().picture1.left(), mouse.f().picture1.left()) << keys[i];
        EXPECT_EQ(keyboard.f().picture1.top(), mouse.f().picture1.top()) << keys[i];
        EXPECT_EQ(keyboard.state.viewX.value(), mouse.state.viewX.value()) << keys[i];
        EXPECT_EQ(keyboard.state.viewY.value(), mouse.state.viewY.value()) << keys[i];
    }
}

TEST_F(Keyboard, HeldArrowStopsAtTheMapEdgeAndIgnoresASecondArrow)
{
    // Held long enough to reach the left edge: the map stops within 3 pixels past 0.
    holdKey(Qt::Key_Left, 600);
    EXPECT_GE(f().picture1.left().value(), 0);
    EXPECT_LT(f().picture1.left().value(), 4 * 15);
    // A second arrow pressed while one is held moves nothing of its own.
    const formats::Twips top = f().picture1.top();
    int pass = 0;
    platform.setDoEventsHook([&] {
        if (pass == 1) {
            EXPECT_TRUE(f().window.keyDown(Qt::Key_Down));
        }
        if (pass++ == 5)
            f().window.keyUp(Qt::Key_Left);
    });
    f().window.keyDown(Qt::Key_Left);
    platform.setDoEventsHook({});
    EXPECT_EQ(f().picture1.top(), top);
    EXPECT_FALSE(state.scrollHeld);
}

TEST_F(Keyboard, EscapeClosesTheTopWindowThenThePanelThenHelp)
{
    f().picture20.click(); // help
    f().picture15.click(); // setting panel
    state.form5->window.show();
    state.form3->window.show();
    state.form4->window.show();
    state.form3->window.show(); // shown again: now on top
    state.form1->timer3.setEnabled(true);

    press(Qt::Key_Escape);
    EXPECT_FALSE(state.form3->window.isVisible());
    EXPECT_TRUE(state.form4->window.isVisible());
    press(Qt::Key_Escape);
    EXPECT_FALSE(state.form4->window.isVisible());
    // The flight window closes as its menu command does: the locator stops too.
    press(Qt::Key_Escape);
    EXPECT_FALSE(state.form5->window.isVisible());
    EXPECT_FALSE(f().timer3.isEnabled());
    press(Qt::Key_Escape);
    EXPECT_EQ(state.timePanelShown, 0);
    EXPECT_FALSE(f().picture28.isVisible());
    EXPECT_EQ(state.helpOpen, 1);
    // Help from a page passes through its index, as the back button does.
    f().picture38.click();
    press(Qt::Key_Escape);
    EXPECT_EQ(state.helpPageShown, 0);
    EXPECT_EQ(state.helpOpen, 1);
    press(Qt::Key_Escape);
    EXPECT_EQ(state.helpOpen, 0);
    EXPECT_FALSE(f().picture37.isVisible());
    // Last, the mark of the chosen train goes.
    state.selectedTrain = 1;
    EXPECT_TRUE(press(Qt::Key_Escape));
    EXPECT_EQ(state.selectedTrain, 0);
    EXPECT_FALSE(press(Qt::Key_Escape));
}

TEST_F(Keyboard, EscapeInATimetableWindowClosesItAndCtrlQEnds)
{
    for (ui::Window* w : {&state.form3->window, &state.form4->window, &state.form5->window}) {
        w->show();
        EXPECT_TRUE(w->keyDown(Qt::Key_Escape));
        w->keyUp(Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible()) << w->caption().toStdString();
        EXPECT_FALSE(w->keyDown(Qt::Key_Space));
    }
    EXPECT_EQ(endedWith, -1);
    press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(endedWith, 0);
}

TEST_F(Keyboard, KeyEventsReachTheWindowOnceAndAutoRepeatsAreNotNewPresses)
{
    QWidget* frame = f().window.widget();
    frame->activateWindow();
    QApplication::processEvents();
    if (!frame->isActiveWindow())
        GTEST_SKIP() << "the platform gives no window the keyboard";
    const int beeps = platform.beepCount();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"), true);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : frame;
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &repeat);
    QApplication::sendEvent(target, &release);
    EXPECT_EQ(f().text2.text(), QStringLiteral("06:01"));
    EXPECT_EQ(platform.beepCount(), beeps + 1);
}

namespace {
// The map's items in the view of a started program, and where the first of each kind stands.
struct MapItems {
    std::vector<mapview::MapItem> items;
    int firstOf(mapview::MapItem::Kind kind) const
    {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].kind == kind)
                return int(i);
        return -1;
    }
};
} // namespace

// N and P move the keyboard's focus over the trains, stations and airports in the view and name
// it; Return opens what a click on it opens, and only that.
TEST(KeyboardMap, KeysFocusTheMapsItemsAndReturnOpensTheirTimetables)
{
    using Kind = mapview::MapItem::Kind;
    const MapItems view{mapview::itemsInView(*ProgramRun().state.mapFocus)};
    const int station = view.firstOf(Kind::Station);
    const int airport = view.firstOf(Kind::Airport);
    const int last = int(view.items.size()) - 1;
    ASSERT_EQ(view.firstOf(Kind::Train), 0);
    ASSERT_GT(station, 0);
    ASSERT_GT(airport, station);

    enum Opened { Nothing, TrainWindow, StationWindow, RouteList };
    const struct {
        int next, previous; // presses of N, then of P
        int focused;        // index in the view's items; -1: none
        Opened opened;
    } cases[] = {
        {0, 0, -1, Nothing},
        {1, 0, 0, TrainWindow},
        {2, 1, 0, TrainWindow},
        {0, 1, last,
         view.items[std::size_t(last)].kind == Kind::Airport ? RouteList : StationWindow},
        {station + 1, 0, station, StationWindow},
        {airport + 1, 0, airport, RouteList},
        {1, 1, last,
         view.items[std::size_t(last)].kind == Kind::Airport ? RouteList : StationWindow},
    };
    for (const auto& c : cases) {
        ProgramRun run;
        Form1& f = run.f();
        for (int i = 0; i < c.next; ++i)
            EXPECT_TRUE(run.press(Qt::Key_N));
        for (int i = 0; i < c.previous; ++i)
            EXPECT_TRUE(run.press(Qt::Key_P));
        const std::string label =
            std::to_string(c.next) + " N, " + std::to_string(c.previous) + " P";
        const std::optional<mapview::MapItem>& focused = run.state.mapFocus->focused;
        QString name;
        if (c.focused < 0) {
            EXPECT_FALSE(focused) << label;
            EXPECT_FALSE(f.picture1.focusMark()) << label;
        } else {
            ASSERT_TRUE(focused) << label;
            EXPECT_EQ(*focused, view.items[std::size_t(c.focused)]) << label;
            EXPECT_TRUE(f.picture1.focusMark()) << label;
            name = mapview::mapItemName(*run.state.mapFocus, *focused);
            EXPECT_FALSE(name.isEmpty()) << label;
        }
        EXPECT_EQ(f.picture1.widget()->accessibleName(),
                  name.isEmpty() ? QStringLiteral("地図") : QStringLiteral("地図：") + name)
            << label;

        const int beeps = run.platform.beepCount();
        EXPECT_TRUE(run.press(Qt::Key_Return)) << label;
        EXPECT_EQ(run.state.form4->window.isVisible(), c.opened == TrainWindow) << label;
        EXPECT_EQ(run.state.form3->window.isVisible(), c.opened == StationWindow) << label;
        EXPECT_EQ(f.list2.isVisible(), c.opened == RouteList) << label;
        // The click's beep for what it reached, once.
        EXPECT_EQ(run.platform.beepCount(), beeps + (c.opened == Nothing ? 0 : 1)) << label;
        if (c.opened == TrainWindow) {
            EXPECT_EQ(run.state.selectedTrain, focused->id) << label;
            EXPECT_EQ(run.state.form4->text1.text().trimmed(), name) << label;
        }
        if (c.opened == StationWindow) {
            // The title keeps the name's blanks before 駅, as the click gives it.
            EXPECT_EQ(QString(run.state.form3->text1.text()).remove(QLatin1Char(' ')), name)
                << label;
        }
        if (c.opened == RouteList) {
            EXPECT_EQ(run.state.selectedAirportName.trimmed(), name) << label;
        }
    }
}

// The mark stays on the focused train as the simulated clock moves it.
TEST_F(Keyboard, TheFocusMarkFollowsTheTrainFromMinuteToMinute)
{
    press(Qt::Key_N);
    ASSERT_TRUE(state.mapFocus->focused);
    const int train = state.mapFocus->focused->id;
    const auto markOfTrain = [&]() -> std::optional<QRect> {
        for (const mapview::TrainHitBox& b : state.hitBoxes)
            if (b.trainNumber == train)
                return QRect(QPoint(b.x1.value(), b.y1.value()),
                             QPoint(b.x2.value(), b.y2.value()));
        return std::nullopt;
    };
    const std::optional<QRect> first = f().picture1.focusMark();
    bool moved = false;
    for (int minute = 0; minute < 5; ++minute) {
        f().timer2.fire();
        EXPECT_EQ(f().picture1.focusMark(), markOfTrain()) << minute;
        moved = moved || f().picture1.focusMark() != first;
    }
    EXPECT_TRUE(moved);
}

TEST_F(Keyboard, EscapeClosesTheAirportAndRouteListsBeforeThePanel)
{
    f().picture15.click(); // setting panel
    press(Qt::Key_K, Qt::ControlModifier);
    f().list1.click(22);
    ASSERT_TRUE(f().list1.isVisible() && f().list2.isVisible() && f().timer3.isEnabled());
    EXPECT_TRUE(press(Qt::Key_Escape));
    EXPECT_FALSE(f().list1.isVisible() || f().list2.isVisible() || f().timer3.isEnabled());
    EXPECT_EQ(state.timePanelShown, 1);
    // A list put up by a click on the map closes the same way.
    f().list2.show();
    EXPECT_TRUE(press(Qt::Key_Escape));
    EXPECT_FALSE(f().list2.isVisible());
    EXPECT_TRUE(press(Qt::Key_Escape));
    EXPECT_EQ(state.timePanelShown, 0);
}
