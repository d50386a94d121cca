/*
 * Turns keys into the same presses, clicks and menu commands that the mouse gives, so one code
 * path handles both. wireKeyboard has to run after the forms, hit boxes and geometry exist. It
 * creates mapFocus and installs the key handlers of the main window and the three timetable
 * windows. The main window tries, in order: Ctrl chords; rejection of other modifiers; Escape,
 * which closes the topmost item; the map's N, P and Return; the arrow buttons; and then single
 * picture buttons.
 */
#include "app/keyboard.h"

#include "app/mapextras.h"

#include "app/descriptions.h"
#include "app/wiring.h"

namespace app {

namespace {
// Both key-down and key-up use this function, so a key's release reaches the same arrow button
// that its press reached.
ui::PictureBox* arrowButton(Form1& f, int key)
{
    switch (key) {
    case Qt::Key_Up: return &f.picture2;
    case Qt::Key_Left: return &f.picture3;
    case Qt::Key_Right: return &f.picture4;
    case Qt::Key_Down: return &f.picture5;
    default: return nullptr;
    }
}

// The picture button a key presses and releases, and the menu command a Ctrl key runs.
ui::PictureBox* clickedButton(Form1& f, int key)
{
    switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_PageUp: return &f.picture29;
    case Qt::Key_Minus:
    case Qt::Key_PageDown: return &f.picture30;
    case Qt::Key_Space: return &f.picture35;
    case Qt::Key_F1: return &f.picture20;
    default: return nullptr;
    }
}

// With Ctrl, each key here clicks the Form1 menu command of the same caption. For example, Ctrl+Q
// clicks 終了.
const struct {
    int key;
    const char* command;
} kMenuKeys[] = {
    {Qt::Key_T, "疑似時刻設定"}, {Qt::Key_M, "子地図表示OFF"}, {Qt::Key_K, "空港時刻表"},
    {Qt::Key_H, "説明"},         {Qt::Key_Q, "終了"},
};

// N and P move the focus through the trains, stations and airports in the view; Return presses
// the map where the focused one lies, as a click on it does.
bool mapKey(AppState& s, int key)
{
    Form1& f = *s.form1;
    // While the map is hidden, these keys are not handled here. Return then finds no button in
    // clickedButton and stays unhandled.
    if (!f.picture1.isVisible())
        return false;
    switch (key) {
    case Qt::Key_N: mapview::moveMapFocus(*s.mapFocus, 1); return true;
    case Qt::Key_P: mapview::moveMapFocus(*s.mapFocus, -1); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With nothing focused, the point is empty and Return is still consumed. Otherwise a press
        // and a release at one point make a single click.
        if (const std::optional<QPointF> at = mapview::mapFocusPressPoint(*s.mapFocus)) {
            const formats::Twips x(at->x());
            const formats::Twips y(at->y());
            f.picture1.mouseDown(ui::LeftButton, ui::NoShift, x, y);
            f.picture1.mouseUp(ui::LeftButton, ui::NoShift, x, y);
        }
        return true;
    default: return false;
    }
}

bool mainWindowKey(AppState& s, int key, Qt::KeyboardModifiers modifiers)
{
    Form1& f = *s.form1;
    // Only Ctrl by itself counts here. Ctrl+Shift falls through to the next test and is refused.
    if (modifiers == Qt::ControlModifier) {
        // The day before or after, while the simulated clock's step buttons show.
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            // While the step buttons are hidden, the key is left unhandled.
            if (!f.picture29.isVisible())
                return false;
            // Ctrl+PageUp moves one day forward and Ctrl+PageDown one day back.
            simclock::stepDay(*s.clock, key == Qt::Key_PageUp ? 1 : -1);
            return true;
        }
        for (const auto& m : kMenuKeys)
            if (m.key == key)
                return f.window.clickMenu(QString::fromUtf8(m.command));
        return false;
    }
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (key == Qt::Key_Escape)
        return closeTopmost(s);
    if (mapKey(s, key))
        return true;
    if (ui::PictureBox* arrow = arrowButton(f, key)) {
        // One arrow at a time, as with the mouse; the held loop runs until its key is released.
        if (!arrow->isVisible() || s.scrollHeld)
            return true;
        arrow->mouseDown(ui::LeftButton, ui::NoShift, formats::Twips(0), formats::Twips(0));
        return true;
    }
    ui::PictureBox* button = clickedButton(f, key);
    if (!button)
        return false;
    // A hidden button still consumes its key, but nothing happens.
    if (button->isVisible())
        button->keyboardClick();
    return true;
}

void mainWindowKeyUp(AppState& s, int key)
{
    // The release is sent even if the press was skipped because the arrow was hidden or another
    // one was held.
    if (ui::PictureBox* arrow = arrowButton(*s.form1, key))
        arrow->mouseUp(ui::LeftButton, ui::NoShift, formats::Twips(0), formats::Twips(0));
}

void closeTimetableWindow(AppState& s, ui::Window& w)
{
    // Form5 closes through its own menu command so that the command's handler runs; the other two
    // windows are only hidden.
    if (&w == &s.form5->window)
        w.clickMenu(QStringLiteral("閉じる"));
    else
        w.hide();
}
} // namespace

bool closeTopmost(AppState& s)
{
    ui::Window* top = nullptr;
    // The visible window with the highest stackOrder wins. On a tie, the strict comparison keeps
    // the one earlier in this list.
    for (ui::Window* w : {&s.form3->window, &s.form4->window, &s.form5->window})
        if (w->isVisible() && (!top || w->stackOrder() > top->stackOrder()))
            top = w;
    if (top) {
        closeTimetableWindow(s, *top);
        return true;
    }
    Form1& f = *s.form1;
    // The airport and route lists close as the flight window's 閉じる closes them.
    if (f.list1.isVisible() || f.list2.isVisible()) {
        flights::closeFlightTimetable(*s.flights);
        return true;
    }
    // A second click on the time-setting button closes its panel.
    if (s.timePanelShown && f.picture15.isVisible()) {
        f.picture15.keyboardClick();
        return true;
    }
    if (s.helpOpen && f.picture45.isVisible()) {
        f.picture45.keyboardClick();
        return true;
    }
    // When nothing else is open, Escape clears the chosen train, and the result tells whether it
    // did anything.
    return clearChosenTrain(s);
}

void wireKeyboard(AppState& s)
{
    Form1& f = *s.form1;
    // mapFocus holds references to the map, the hit-box ring and the geometry, all of which live
    // in this same state.
    s.mapFocus.emplace(mapview::MapFocus{
        .map = f.picture1,
        .hitBoxes = s.hitBoxes,
        .geometry = s.geometry,
        .lastStation = stations::kStationNumbers,
        .firstAirport = flights::kFirstAirportFrame,
        .lastAirport = flights::kLastAirportFrame,
        .trainName =
            [&s](qint16 number) {
                // A known train gives its trimmed name, and an unknown number such as 123 gives 列車
                // 123.
                const std::optional<int> at = stations::findTrainByNumber(s.trainIndex, number);
                return at ? s.trainIndex[std::size_t(*at)].name.trimmed()
                          : QStringLiteral("列車 %1").arg(number);
            },
        .describe =
            [&s](const QString& name) {
                // Each change of focus renames the map and then describes the focused item.
                describeMap(s, name);
                describeFocusedItem(s);
            },
        .focused = std::nullopt});
    f.window.onKeyDown = [&s](int key, Qt::KeyboardModifiers m) {
        return mainWindowKey(s, key, m);
    };
    f.window.onKeyUp = [&s](int key) { mainWindowKeyUp(s, key); };
    for (ui::Window* w : {&s.form3->window, &s.form4->window, &s.form5->window})
        w->onKeyDown = [&s, w](int key, Qt::KeyboardModifiers m) {
            // In a timetable window, any modifier leaves the key unhandled. N in the station
            // window goes to now, Escape closes the window, and every other key passes on.
            if (m != Qt::NoModifier)
                return false;
            if (key == Qt::Key_N && w == &s.form3->window) {
                stationGoToNow(s);
                return true;
            }
            if (key != Qt::Key_Escape)
                return false;
            closeTimetableWindow(s, *w);
            return true;
        };
    // Tab reaches every picture button that a click presses.
    for (ui::PictureBox* b :
         {&f.picture15, &f.picture16, &f.picture20,   &f.picture6,   &f.picture9,  &f.picture29,
          &f.picture30, &f.picture35, &f.picture33,   &f.picture38,  &f.picture40, &f.picture41,
          &f.picture42, &f.picture43, &f.picture44,   &f.picture8,   &f.picture25, &f.picture27,
          &f.picture45, &f.helpMore,  &f.helpDiagram, &f.helpSearch, &f.helpGtfs,  &f.helpKeys,
          &f.helpDate,  &f.helpLegend})
        b->setKeyboardClick(true);
}

} // namespace app
