// Every event the wiring connects, fired on the started program: each changes what it should and
// nothing else, so a handler wired to the wrong control or a view given the wrong variable shows.
#include "app/startup.h"
#include "mapdata/fixedtext.h"
#include "stations/stationtimetable.h"
#include "tests/support/startedapp.h"

#include <QCoreApplication>
#include <QImage>

#include <functional>
#include <map>
#include <vector>

using namespace app;

namespace {

// Every observable value of the running program, by name.
using Snapshot = std::map<QString, QString>;
// The values an event sets: a name and what it becomes.
using Changes = std::vector<std::pair<QString, QString>>;

// A value that must differ from the one before the event, whatever it becomes.
const QString kChanged = QStringLiteral("(changed)");

struct Case {
    const char* name;
    std::function<void(AppState&)> setUp; // brings the program where the event means something
    std::function<void(AppState&)> fire;
    Changes changes; // every observable value that changes

    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

// Takes the first list by value and appends the second; if a key appears in both, the later entry
// wins, because the test writes expected values in list order.
Changes withChanges(Changes changes, const Changes& more)
{
    changes.insert(changes.end(), more.begin(), more.end());
    return changes;
}

// The help index's entries: the case's name, the picture that opens the page, and the page.
struct HelpEntry {
    // Snapshot key under which observe records this entry picture's visibility.
    const char* name;
    const char* key;
    // Member pointer, so one table can both click the picture and read its visibility on any
    // Form1.
    ui::PictureBox Form1::*box;
    // Bitmap file expected in picture37 once this entry is clicked.
    const char* page;
};
// Used three ways: observe reads each entry's visibility, its page joins the list of recognised
// help bitmaps, and everyCase turns each entry into its own Case.
const HelpEntry kHelpEntries[] = {
    {"HelpOverviewOnOff", "picture8", &Form1::picture8, "help9.bmp"},
    {"HelpTrainsAndTimetables", "picture38", &Form1::picture38, "help1.bmp"},
    {"HelpRealAndSimulatedClock", "picture40", &Form1::picture40, "help3.bmp"},
    {"HelpSettingTheTime", "picture41", &Form1::picture41, "help4.bmp"},
    {"HelpStartingAndStopping", "picture42", &Form1::picture42, "help5.bmp"},
    {"HelpAirportTimetables", "picture43", &Form1::picture43, "help6.bmp"},
    {"HelpEndingTheProgram", "picture44", &Form1::picture44, "help7.bmp"},
    {"HelpChoosingTheMapPlace", "picture25", &Form1::picture25, "help10.bmp"},
    {"HelpStationTimetables", "picture27", &Form1::picture27, "help8.bmp"},
};

// Every help entry's picture as the help's index shows or hides them.
Changes helpEntriesAre(const char* visibility)
{
    // Builds one change per entry, all with the same visibility, for cases that show or hide the
    // whole index at once.
    Changes c;
    for (const HelpEntry& e : kHelpEntries)
        c.emplace_back(QString::fromLatin1(e.key), QString::fromLatin1(visibility));
    return c;
}

// The bitmap of the application folder that a picture box shows, or "" for none of them.
QString shownBitmap(const AppState& s, const ui::PictureBox& box, const QStringList& files)
{
    // Returns the first listed file whose pixels equal the box's picture. The null check makes an
    // empty box report "" rather than possibly matching a file that cannot be loaded.
    for (const QString& file : files)
        if (!box.picture().isNull() && box.picture() == QImage(s.folder.filePath(file)))
            return file;
    // An empty result means the box shows no picture or none of the listed files.
    return {};
}

// Visibility is stored as a word so failure output reads "shown"/"hidden" rather than 0/1.
QString shown(bool visible)
{
    return visible ? QStringLiteral("shown") : QStringLiteral("hidden");
}

// Flattens everything a handler might touch into strings, so that comparing two snapshots key by
// key catches any stray change. Booleans pass through number and become "0" or "1".
Snapshot observe(const AppState& s)
{
    const Form1& f = *s.form1;
    Snapshot o;
    const auto number = [&](const char* key, double v) { o[key] = QString::number(v); };
    o["clock"] = f.text2.text();
    // 1 for the computer clock and 0 for the simulated one, matching the "clockMode" "1" that
    // ClockModeButton expects.
    number("clockMode", s.clockMode == simclock::ClockMode::Computer ? 1 : 0);
    number("clockStopped", s.clockStopped);
    number("steppingBack", s.steppingBack);
    number("timePanelShown", s.timePanelShown);
    number("overviewShown", s.overviewShown);
    number("viewX", s.viewX.value());
    number("viewY", s.viewY.value());
    number("helpOpen", s.helpOpen);
    number("helpPageShown", s.helpPageShown);
    number("selectedTrain", s.selectedTrain);
    number("clickX", s.clickX.value());
    number("clickY", s.clickY.value());
    number("currentStation", s.currentStation);
    number("airportBlink", s.airportBlink);
    // Trimmed so that padding around the name never counts as a change.
    o["airport"] = s.selectedAirportName.trimmed();
    number("mapLeft", f.picture1.left().value());
    number("mapTop", f.picture1.top().value());
    for (const auto& [key, timer] :
         {std::pair{"timer1", &f.timer1}, {"timer2", &f.timer2}, {"timer3", &f.timer3}})
        o[key] = timer->isEnabled() ? QStringLiteral("on") : QStringLiteral("off");
    // Controls whose visibility alone is checked; picture35 and picture9 also have their shown
    // bitmap checked below.
    const std::pair<const char*, const ui::Control*> controls[] = {
        {"picture7", &f.picture7},   {"picture29", &f.picture29}, {"picture30", &f.picture30},
        {"picture35", &f.picture35}, {"picture9", &f.picture9},   {"picture28", &f.picture28},
        {"hScroll1", &f.hScroll1},   {"text7", &f.text7},         {"picture33", &f.picture33},
        {"list1", &f.list1},         {"list2", &f.list2},         {"picture37", &f.picture37},
        {"picture45", &f.picture45}};
    for (const auto& [key, control] : controls)
        o[key] = shown(control->isVisible());
    for (const HelpEntry& e : kHelpEntries)
        o[e.key] = shown((f.*e.box).isVisible());
    // Each place is recorded as "left,top" in twips; WindowResize expects all five to move.
    for (const auto& [key, box] : {std::pair{"overview", &f.picture7},
                                   {"up", &f.picture2},
                                   {"left", &f.picture3},
                                   {"right", &f.picture4},
                                   {"down", &f.picture5}})
        o[QString::fromLatin1(key) + "Place"] =
            QStringLiteral("%1,%2").arg(box->left().value()).arg(box->top().value());
    o["panelTime"] = f.text7.text();
    number("airports", f.list1.count());
    number("routes", f.list2.count());
    o["stationWindow"] = shown(s.form3->window.isVisible());
    o["trainWindow"] = shown(s.form4->window.isVisible());
    o["flightWindow"] = shown(s.form5->window.isVisible());
    // The diagram and search windows may not exist yet, and a missing window reads as hidden.
    o["diagram"] = shown(s.diagram && s.diagram->window.isVisible());
    o["search"] = shown(s.searchBox && s.searchBox->window.isVisible());
    // The index bitmap plus every entry's page, so helpPicture names whichever help page is up.
    QStringList helpPages = {QStringLiteral("helpm.bmp")};
    for (const HelpEntry& e : kHelpEntries)
        helpPages.append(QString::fromLatin1(e.page));
    o["helpPicture"] = shownBitmap(s, f.picture37, helpPages);
    o["runStopPicture"] = shownBitmap(s, f.picture35, {"stop.bmp", "go.bmp"});
    o["modePicture"] = shownBitmap(s, f.picture9, {"seuclk.bmp", "ralclk.bmp"});
    // Counting beeps and messages means a handler that beeps must list "beeps", and one that shows
    // a message fails the final check.
    number("beeps", s.platform.beepCount());
    number("messages", double(s.platform.messages().size()));
    number("saveQuestions", double(s.platform.saveQuestions().size()));
    return o;
}

// Each parameterised run starts from a freshly started program supplied by StartedApp.
struct Wiring : testsupport::StartedApp, testing::WithParamInterface<Case> {
    // Stays -1 until the program asks to end. The test stores it as the "ended" key, which kEnded
    // expects to become "0".
    int endedWith = -1;
    Wiring()
    {
        // Replaces ending the program with recording its status, so the test process keeps running
        // after an exit event.
        state.endProgram = [this](int status) { endedWith = status; };
        // Save dialogs are recorded rather than shown, and are answered with no file name, so the
        // GTFS export only adds one recorded question.
        platform.captureSaveQuestions(true);
        platform.answerSaveFileName(std::nullopt);
        // A fixed computer time; ClockModeButton expects it shown as 13:47, and RealClockTimer
        // moves it on to 13:48.
        platform.setNow(QDateTime(QDate(1997, 3, 22), QTime(13, 47)));
    }
};

// Presses a picture box and lets it go after a few passes of whatever loop it runs meanwhile.
void holdAndRelease(AppState& s, ui::PictureBox& box)
{
    // mouseDown keeps running an event loop while the button is held. The hook counts its passes
    // and releases the button on the third, which lets mouseDown return.
    int passes = 0;
    s.platform.setDoEventsHook([&] {
        if (++passes == 3)
            box.mouseUp(ui::LeftButton, 0, formats::Twips(0), formats::Twips(0));
    });
    box.mouseDown(ui::LeftButton, 0, formats::Twips(0), formats::Twips(0));
    // The hook captures passes by reference, so it must be cleared before this function returns.
    s.platform.setDoEventsHook({});
}

void openAirportList(AppState& s)
{
    s.form1->window.clickMenu(QStringLiteral("空港時刻表"));
}

void chooseFirstAirport(AppState& s)
{
    openAirportList(s);
    // Picks the first airport, which fills list2 with routes.
    s.form1->list1.click(0);
}

void openHelpIndex(AppState& s)
{
    // picture20 opens the help index; HelpButton expects the same changes as the help menu.
    s.form1->picture20.click();
}

Form1& f1(AppState& s)
{
    return *s.form1;
}

// One case per help entry: its click shows its page and hides the index.
Case helpEntry(const HelpEntry& e)
{
    // The setup opens the index; firing clicks the entry's picture through its member pointer, and
    // then every index picture must be hidden.
    return {e.name, openHelpIndex, [box = e.box](AppState& s) { (f1(s).*box).click(); },
            withChanges({{"helpPicture", e.page}, {"helpPageShown", "1"}, {"beeps", kChanged}},
                        helpEntriesAre("hidden"))};
}

// Shared by MenuHelp and HelpButton, so both ways of opening help must change exactly the same
// values.
const Changes kHelpIndexShown = withChanges({{"helpOpen", "1"},
                                             {"picture37", "shown"},
                                             {"helpPicture", "helpm.bmp"},
                                             {"picture45", "shown"},
                                             {"beeps", kChanged}},
                                            helpEntriesAre("shown"));

// Before the slider moves, the panel's time reads "--00:00". MenuSetTime adds airportBlink to this
// set, while TimeSettingButton uses it unchanged.
const Changes kPanelShown = {
    {"timePanelShown", "1"}, {"picture28", "shown"},   {"hScroll1", "shown"}, {"text7", "shown"},
    {"picture33", "shown"},  {"panelTime", "--00:00"}, {"beeps", kChanged}};

// "ended" "0" means the end hook ran with status 0; the two clock timers must also stop.
const Changes kEnded = {{"timer1", "off"}, {"timer2", "off"}, {"beeps", kChanged}, {"ended", "0"}};

const Changes kOverviewHidden = {
    {"overviewShown", "0"}, {"picture7", "hidden"}, {"beeps", kChanged}};

// Each row: name, optional setup, the event, and every value it changes. Values changed by the
// setup are already in the before snapshot, so they need no listing.
const Case kEventCases[] = {
    // The menu commands of the main window, then the flight window's.
    {"MenuSetTime",
     {},
     [](AppState& s) { f1(s).window.clickMenu("疑似時刻設定"); },
     withChanges(kPanelShown, {{"airportBlink", "1"}})},
    {"MenuOverviewOff",
     {},
     [](AppState& s) { f1(s).window.clickMenu("子地図表示OFF"); },
     kOverviewHidden},
    {"MenuAirports", {}, openAirportList, {{"list1", "shown"}, {"airports", kChanged}}},
    {"MenuHelp", {}, [](AppState& s) { f1(s).window.clickMenu("説明"); }, kHelpIndexShown},
    {"MenuExit", {}, [](AppState& s) { f1(s).window.clickMenu("終了"); }, kEnded},
    {"FlightWindowClose",
     [](AppState& s) {
         // Opens the flight window through the airport and route lists so that closing it has
         // something to hide.
         chooseFirstAirport(s);
         f1(s).list2.click(0);
     },
     [](AppState& s) { s.form5->window.clickMenu("閉じる"); },
     {{"flightWindow", "hidden"},
      {"list1", "hidden"},
      {"list2", "hidden"},
      {"timer3", "off"},
      {"airportBlink", "0"}}},
    {"MenuDiagram",
     {},
     [](AppState& s) { f1(s).window.clickMenu("ダイヤ"); },
     {{"diagram", "shown"}}},
    {"MenuSearch", {}, [](AppState& s) { f1(s).window.clickMenu("検索"); }, {{"search", "shown"}}},
    {"MenuGtfsExport",
     {},
     [](AppState& s) { f1(s).window.clickMenu("GTFS書き出し"); },
     {{"saveQuestions", "1"}, {"beeps", kChanged}}},

    // The picture buttons of the main window.
    {"ForwardButton",
     {},
     [](AppState& s) {
         // The forward button acts on mouseUp, not click; from the started clock's 06:00 one step
         // reads 06:01.
         f1(s).picture29.mouseUp(ui::LeftButton, 0, formats::Twips(0), formats::Twips(0));
     },
     {{"clock", "06:01"}, {"beeps", kChanged}}},
    {"BackButton",
     {},
     [](AppState& s) {
         // Stepping back shows 05:59; steppingBack differs afterwards, whatever value it ends on.
         f1(s).picture30.mouseUp(ui::LeftButton, 0, formats::Twips(0), formats::Twips(0));
     },
     {{"clock", "05:59"}, {"steppingBack", kChanged}, {"beeps", kChanged}}},
    {"RunStopButton",
     {},
     [](AppState& s) { f1(s).picture35.click(); },
     {{"clockStopped", "1"}, {"timer2", "off"}, {"runStopPicture", "go.bmp"}, {"beeps", kChanged}}},
    {"ClockModeButton",
     {},
     [](AppState& s) { f1(s).picture9.click(); },
     {{"clockMode", "1"},
      {"clock", "13:47"},
      {"picture29", "hidden"},
      {"picture30", "hidden"},
      {"picture35", "hidden"},
      {"modePicture", "ralclk.bmp"},
      {"beeps", kChanged}}},
    {"ExitButton", {}, [](AppState& s) { f1(s).picture6.click(); }, kEnded},
    {"TimeSettingButton", {}, [](AppState& s) { f1(s).picture15.click(); }, kPanelShown},
    {"OverviewButton", {}, [](AppState& s) { f1(s).picture16.click(); }, kOverviewHidden},
    {"HelpButton", {}, openHelpIndex, kHelpIndexShown},
    {"SetButton",
     [](AppState& s) {
         // Opens the panel and moves the slider to 90 minutes, so pressing the set button shows
         // 01:30.
         f1(s).picture15.click();
         f1(s).hScroll1.setValue(90);
     },
     [](AppState& s) { f1(s).picture33.click(); },
     {{"clock", "01:30"}, {"beeps", kChanged}}},
    {"HelpBackButton", openHelpIndex, [](AppState& s) { f1(s).picture45.click(); },
     withChanges(
         {{"helpOpen", "0"}, {"picture37", "hidden"}, {"picture45", "hidden"}, {"beeps", kChanged}},
         helpEntriesAre("hidden"))},
    {"UpArrow",
     {},
     [](AppState& s) { holdAndRelease(s, f1(s).picture2); },
     {{"viewY", kChanged}, {"mapTop", kChanged}}},
    {"LeftArrow",
     {},
     [](AppState& s) { holdAndRelease(s, f1(s).picture3); },
     {{"viewX", kChanged}, {"mapLeft", kChanged}}},
    {"RightArrow",
     {},
     [](AppState& s) { holdAndRelease(s, f1(s).picture4); },
     {{"viewX", kChanged}, {"mapLeft", kChanged}}},
    {"DownArrow",
     {},
     [](AppState& s) { holdAndRelease(s, f1(s).picture5); },
     {{"viewY", kChanged}, {"mapTop", kChanged}}},
    {"OverviewPress",
     {},
     [](AppState& s) {
         // The press is at pixel 30,20, multiplied by 15 twips per pixel; the expected result is
         // the view and the map box back at the origin.
         f1(s).picture7.mouseDown(ui::LeftButton, 0, formats::Twips(30 * 15),
                                  formats::Twips(20 * 15));
     },
     {{"viewX", "0"}, {"viewY", "0"}, {"mapLeft", "0"}, {"mapTop", "0"}}},
    {"MapPressOnAStation",
     {},
     [](AppState& s) {
         // 東京's frame, in twips of the map.
         const mapdata::FrameRecord& f = s.geometry.stationFrames[1];
         // The centre of the station's frame, in map pixels, is multiplied by 15 to get the twips
         // that mouseDown takes.
         const int x = (mapdata::textNumber(f.left) + mapdata::textNumber(f.right)) / 2;
         const int y = (mapdata::textNumber(f.top) + mapdata::textNumber(f.bottom)) / 2;
         f1(s).picture1.mouseDown(ui::LeftButton, 0, formats::Twips(x * 15.0),
                                  formats::Twips(y * 15.0));
     },
     {{"clickX", kChanged},
      {"clickY", kChanged},
      {"currentStation", "1"},
      {"stationWindow", "shown"},
      {"beeps", kChanged}}},
    {"MapPressOnATrain",
     {},
     [](AppState& s) {
         // The press lands two pixels inside the first train hit box's top-left corner, converted
         // with the platform's twips per pixel.
         const mapview::TrainHitBox& box = s.hitBoxes[0];
         const formats::MapPixels16 two(2);
         f1(s).picture1.mouseDown(ui::LeftButton, 0,
                                  formats::toTwips(box.x1 + two, s.platform.pixelWidth()),
                                  formats::toTwips(box.y1 + two, s.platform.pixelHeight()));
     },
     {{"clickX", kChanged},
      {"clickY", kChanged},
      {"selectedTrain", kChanged},
      {"trainWindow", "shown"},
      {"beeps", kChanged}}},
    {"StationRow",
     [](AppState& s) { stations::showStationTimetable(*s.stationTimetable, 1); },
     [](AppState& s) { s.form3->grid1.clickCell(1, 2); },
     {{"trainWindow", "shown"}, {"beeps", kChanged}}},

    // The lists and the slider.
    {"AirportList",
     openAirportList,
     [](AppState& s) { f1(s).list1.click(0); },
     {{"list2", "shown"},
      {"routes", kChanged},
      {"timer3", "on"},
      {"airportBlink", "1"},
      {"airport", kChanged}}},
    {"RouteList",
     chooseFirstAirport,
     [](AppState& s) { f1(s).list2.click(0); },
     {{"flightWindow", "shown"}}},
    {"Slider",
     [](AppState& s) { f1(s).picture15.click(); },
     [](AppState& s) { f1(s).hScroll1.setValue(15); },
     {{"panelTime", "00:15"}}},

    // The three timers.
    {"RealClockTimer",
     [](AppState& s) {
         // Switches to the computer clock and then moves the computer's time one minute on, so
         // only the clock text may change when timer1 fires.
         f1(s).picture9.click();
         s.platform.setNow(QDateTime(QDate(1997, 3, 22), QTime(13, 48)));
     },
     [](AppState& s) { f1(s).timer1.fire(); },
     {{"clock", "13:48"}}},
    {"SimulatedClockTimer", {}, [](AppState& s) { f1(s).timer2.fire(); }, {{"clock", "06:01"}}},
    {"LocatorTimer",
     chooseFirstAirport,
     [](AppState& s) { f1(s).timer3.fire(); },
     {{"airportBlink", "0"},
      {"viewX", kChanged},
      {"viewY", kChanged},
      {"mapLeft", kChanged},
      {"mapTop", kChanged}}},

    // The main window itself: a new size places the overview and the arrows again.
    {"WindowResize",
     {},
     [](AppState& s) {
         // A 1024 by 768 pixel place given in twips. processEvents delivers the resize before the
         // after snapshot is taken.
         f1(s).window.setPlace(formats::Twips(0), formats::Twips(0), formats::Twips(1024 * 15),
                               formats::Twips(768 * 15));
         QCoreApplication::processEvents();
     },
     {{"overviewPlace", kChanged},
      {"upPlace", kChanged},
      {"leftPlace", kChanged},
      {"rightPlace", kChanged},
      {"downPlace", kChanged}}},
    {"WindowClose", {}, [](AppState& s) { f1(s).window.onClose(); }, kEnded},
};

} // namespace

// Compares the whole snapshot after the event with the one before, changed only by the case's
// list.
TEST_P(Wiring, AnEventChangesWhatItShouldAndNothingElse)
{
    const Case& c = GetParam();
    // Cases without setup have an empty function, which must not be called.
    if (c.setUp)
        c.setUp(state);
    Snapshot before = observe(state);
    // "ended" is added to both snapshots so the end hook's status is checked like any other value.
    before["ended"] = QString::number(endedWith);
    c.fire(state);
    Snapshot after = observe(state);
    after["ended"] = QString::number(endedWith);

    Snapshot expected = before;
    for (const auto& [key, value] : c.changes) {
        // Stops at a misspelt key in a case, which would otherwise create a new entry and pass
        // unnoticed.
        ASSERT_TRUE(before.count(key)) << "no such value: " << key.toStdString();
        if (value == kChanged) {
            // For kChanged only a difference is required, and the after value is then accepted as
            // expected.
            EXPECT_NE(after[key].toStdString(), before[key].toStdString())
                << key.toStdString() << " did not change";
            expected[key] = after[key];
        } else {
            expected[key] = value;
        }
    }
    // Every other key must be unchanged, and failures print the value it had before.
    for (const auto& [key, value] : expected)
        EXPECT_EQ(after[key].toStdString(), value.toStdString())
            << key.toStdString() << " was " << before[key].toStdString();
    // No case may show a message box.
    EXPECT_TRUE(platform.messages().empty());
}

// Every event of the table, and each help entry showing its own page.
std::vector<Case> everyCase()
{
    std::vector<Case> cases(std::begin(kEventCases), std::end(kEventCases));
    for (const HelpEntry& e : kHelpEntries)
        cases.push_back(helpEntry(e));
    return cases;
}

// Each test is named after its case, so case names must be unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(EveryEvent, Wiring, testing::ValuesIn(everyCase()),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

namespace app {
namespace {

// Starts the program afresh and checks help bitmaps by comparing pixels with the files in the
// application folder.
struct HelpSecondIndex : testsupport::StartedApp {
    bool shows(const char* file) const
    {
        return state.form1->picture37.picture() ==
               QImage(state.folder.filePath(QString::fromLatin1(file)));
    }
};

// The further features' pages hang below the second index, and its legend entry leaves help with
// the map's title and legend in view.
TEST_F(HelpSecondIndex, OpensItsPagesAndBringsTheLegendIntoView)
{
    Form1& f = *state.form1;
    // picture20 opens the help index, whose helpMore picture leads to the second index.
    f.picture20.click();
    ASSERT_TRUE(f.helpMore.isVisible());
    f.helpMore.click();
    EXPECT_TRUE(shows("helpm2.bmp"));
    const std::pair<ui::PictureBox Form1::*, const char*> pages[] = {
        {&Form1::helpDiagram, "help11.bmp"}, {&Form1::helpSearch, "help12.bmp"},
        {&Form1::helpGtfs, "help13.bmp"},    {&Form1::helpKeys, "help14.bmp"},
        {&Form1::helpDate, "help15.bmp"},
    };
    // After each page, picture45 must return to the second index rather than to the first.
    for (const auto& [box, page] : pages) {
        SCOPED_TRACE(page);
        ASSERT_TRUE((f.*box).isVisible());
        (f.*box).click();
        EXPECT_TRUE(shows(page));
        f.picture45.click();
        EXPECT_TRUE(shows("helpm2.bmp"));
    }
    f.helpLegend.click();
    // The legend entry closes help completely.
    EXPECT_FALSE(f.picture37.isVisible() || f.helpLegend.isVisible() || state.helpOpen);
    // The map box sits at minus the view's place, in twips.
    const int viewLeft = -f.picture1.left().value() / 15, viewTop = -f.picture1.top().value() / 15;
    const QSize view = f.window.clientSize();
    // The window's client area must span the legend horizontally, and vertically from the title's
    // top to the legend's bottom.
    EXPECT_LE(viewLeft, mapdata::kMapLegendLeft);
    EXPECT_GE(viewLeft + view.width(), mapdata::kMapLegendLeft + mapdata::kMapLegendWidth);
    EXPECT_LE(viewTop, mapdata::kMapTitleTop);
    EXPECT_GE(viewTop + view.height(), mapdata::kMapLegendTop + mapdata::kMapLegendHeight);
}

} // namespace
} // namespace app
