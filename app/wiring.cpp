// The modules' views of the application state, and every event handler of the windows.
#include "app/wiring.h"

#include "app/descriptions.h"
#include "app/featurewiring.h"
#include "app/gtfsmenu.h"
#include "app/keyboard.h"
#include "app/layout.h"
#include "app/mapextras.h"
#include "app/printmenu.h"
#include "app/programdate.h"
#include "app/startup.h"
#include "app/windowsizes.h"
#include "mapview/placement.h"
#include "timetable/clocktext.h"

namespace app {

// Scrolls the station timetable to the minute in the clock display, as the station window's 現在
// button.
void stationGoToNow(AppState& s)
{
    // Zero or less means no station is shown, so there is no timetable to scroll.
    if (s.currentStation <= 0)
        return;
    // The minute the map shows, from either clock.
    if (const std::optional<int> now = timetable::parseMinuteText(s.form1->text2.text()))
        stations::goToNow(*s.stationTimetable, *now);
}

// Builds every module struct over references into s and binds each control's events to it. The
// handlers capture s by reference and reach the structs only when they are called, so s must
// outlive every window. The order matters only where a struct takes another one directly: mapClick
// takes *s.viewport, so the viewport is emplaced first.
void wireEvents(AppState& s)
{
    Form1& f = *s.form1;
    mapview::PlacementControls placement{.form1 = f.window,
                                         .overview = f.picture7,
                                         .up = f.picture2,
                                         .left = f.picture3,
                                         .right = f.picture4,
                                         .down = f.picture5};
    // runStartup also calls this handler right after showing the window. The lambda keeps its own
    // copy of placement, and mutable lets that copy change.
    f.window.onResize = [placement]() mutable { mapview::placeOverviewAndArrows(placement); };
    // The menu command, the exit picture and closing the window all end the same way, with status
    // 0.
    f.window.setMenuHandler(QStringLiteral("終了"), [&s] { exitProgram(s); });
    f.picture6.onClick = [&s] { exitProgram(s); };
    f.window.onClose = [&s] { exitProgram(s); };

    // These two lambdas are shared by the train layer, clock, time panel, viewport and map click,
    // so each of them loads and draws through AppState's own members.
    const auto loadSlot = [&s] { s.loadPositionSlot(); };
    const auto drawTrains = [&s] { s.drawTrainLayer(); };

    // The train layer draws the trains of the loaded quarter hour onto the map, fills hitBoxes for
    // map clicks and reads dayTrains for the program's date.
    s.trainLayer.emplace(mapview::TrainLayer{.clockDisplay = f.text2,
                                             .map = f.picture1,
                                             .geometry = s.geometry,
                                             .slot = s.positionSlot,
                                             .hitBoxes = s.hitBoxes,
                                             .hitBoxCount = s.hitBoxCount,
                                             .selectedTrain = s.selectedTrain,
                                             .steppingBack = s.steppingBack,
                                             .loadPositionSlot = loadSlot,
                                             .dayTrains = &s.dayTrains});
    // A new clock text means a new minute: the old hit boxes are dropped so that a click cannot
    // find a train drawn for the previous minute.
    f.text2.onChange = [&s] {
        mapview::clearTrainHitBoxes(s.hitBoxes);
        s.drawTrainLayer();
    };

    // The clock owns the display, the simulated-minute timer and the four clock buttons, and
    // writes simTime, simDay and the mode flags straight into AppState; a change of day goes
    // through showDay so that the day's trains are made again.
    s.clock.emplace(simclock::Clock{.platform = s.platform,
                                    .folder = s.folder,
                                    .display = f.text2,
                                    .simulatedTick = f.timer2,
                                    .forward = f.picture29,
                                    .back = f.picture30,
                                    .runStop = f.picture35,
                                    .mode = f.picture9,
                                    .simTime = s.simTime,
                                    .simDay = s.simDay,
                                    .clockMode = s.clockMode,
                                    .clockStopped = s.clockStopped,
                                    .steppingBack = s.steppingBack,
                                    .loadPositionSlot = loadSlot,
                                    .drawTrainLayer = drawTrains,
                                    .showDay = [&s](int day) { showDay(s, day); }});
    // timer1 drives the real-time clock and timer2 the simulated one; runStartup enables timer2
    // only once the map is shown.
    f.timer1.onTimer = [&s] { simclock::realClockTick(*s.clock); };
    f.timer2.onTimer = [&s] { simclock::simulatedMinute(*s.clock); };
    simclock::bindStepButtons(*s.clock);
    // The buttons are described again after each toggle, so that their descriptions follow the new
    // mode or run state.
    f.picture9.onClick = [&s] {
        simclock::toggleClockMode(*s.clock);
        describeClockButtons(s);
    };
    f.picture35.onClick = [&s] {
        simclock::toggleRunStop(*s.clock);
        describeClockButtons(s);
    };

    // The time panel shares the display, the airport and route lists and the locator timer with
    // other modules. A date typed into it reaches the clock's setMoment with no moment given.
    s.timePanel.emplace(simclock::TimePanel{
        .platform = s.platform,
        .background = f.picture28,
        .setButton = f.picture33,
        .timeText = f.text7,
        .slider = f.hScroll1,
        .airportList = f.list1,
        .routeList = f.list2,
        .locator = f.timer3,
        .display = f.text2,
        .dateBox = f.dateBox,
        .timePanelShown = s.timePanelShown,
        .airportBlink = s.airportBlink,
        .simTime = s.simTime,
        .clockMode = s.clockMode,
        .simDay = s.simDay,
        .setDay = [&s](int day) { simclock::setMoment(*s.clock, day, std::nullopt); },
        .loadPositionSlot = loadSlot,
        .drawTrainLayer = drawTrains});
    // The picture and the 疑似時刻設定 menu command both open or close the same panel, through separate
    // functions.
    f.picture15.onClick = [&s] { simclock::togglePanel(*s.timePanel); };
    f.window.setMenuHandler(QStringLiteral("疑似時刻設定"),
                            [&s] { simclock::togglePanelFromMenu(*s.timePanel); });
    // Moving the slider, pressing the set button and pressing Enter in the date box each act on
    // the panel's current contents.
    f.hScroll1.onChange = [&s] { simclock::sliderChanged(*s.timePanel); };
    f.picture33.onClick = [&s] { simclock::setSimulatedTime(*s.timePanel); };
    f.dateBox.onEnter = [&s] { simclock::setTypedDate(*s.timePanel); };

    // The viewport holds the view's corner in viewX and viewY. runStartup calls overviewMouseDown
    // on it with the pixel (180, 120) converted to twips.
    s.viewport.emplace(mapview::Viewport{.platform = s.platform,
                                         .map = f.picture1,
                                         .overview = f.picture7,
                                         .locator = f.timer3,
                                         .airportList = f.list1,
                                         .routeList = f.list2,
                                         .viewX = s.viewX,
                                         .viewY = s.viewY,
                                         .overviewShown = s.overviewShown,
                                         .scrollHeld = s.scrollHeld,
                                         .loadPositionSlot = loadSlot,
                                         .drawTrainLayer = drawTrains});
    // The press position arrives already in twips, the unit overviewMouseDown takes.
    f.picture7.onMouseDown = [&s](int, int, formats::Twips x, formats::Twips y) {
        mapview::overviewMouseDown(*s.viewport, x, y);
    };
    f.picture16.onClick = [&s] { mapview::toggleOverview(*s.viewport); };
    f.window.setMenuHandler(QStringLiteral("子地図表示OFF"),
                            [&s] { mapview::overviewMenuCommand(*s.viewport); });
    // Each arrow picture maps to its direction; the handlers capture the direction by value.
    const std::pair<ui::PictureBox*, mapview::Arrow> arrows[] = {
        {&f.picture2, mapview::Arrow::Up},
        {&f.picture3, mapview::Arrow::Left},
        {&f.picture4, mapview::Arrow::Right},
        {&f.picture5, mapview::Arrow::Down}};
    for (const auto& [box, arrow] : arrows) {
        // Pressing an arrow holds a scroll going and releasing it stops the scroll. endRun also
        // clears scrollHeld, which the viewport shares.
        box->onMouseDown = [&s, arrow](int, int, formats::Twips, formats::Twips) {
            mapview::holdArrow(*s.viewport, arrow);
        };
        box->onMouseUp = [&s](int, int, formats::Twips, formats::Twips) {
            mapview::releaseArrow(*s.viewport);
        };
    }

    // Flights uses the viewport only through these two lambdas, which centre the view on an
    // overview pixel and redraw the view frame.
    s.flights.emplace(flights::Flights{
        .platform = s.platform,
        .folder = s.folder,
        .geometry = s.geometry,
        .airportList = f.list1,
        .routeList = f.list2,
        .locator = f.timer3,
        .overview = f.picture7,
        .flightWindow = s.form5->window,
        .flightGrid = s.form5->grid1,
        .airportPositions = s.airportPositions,
        .airportBlink = s.airportBlink,
        .selectedAirportName = s.selectedAirportName,
        .routeNumbers = s.routeNumbers,
        .centreView = [&s](formats::OverviewPixels x,
                           formats::OverviewPixels y) { mapview::centreView(*s.viewport, x, y); },
        .drawViewFrame = [&s] { mapview::drawViewFrame(*s.viewport); }});
    // The airport list comes from the menu. A click in list1 picks an airport and a click in list2
    // picks a route, while timer3 runs the locator that the time panel and viewport also hold.
    f.window.setMenuHandler(QStringLiteral("空港時刻表"),
                            [&s] { flights::showAirportList(*s.flights); });
    f.list1.onClick = [&s] { flights::chooseAirport(*s.flights); };
    f.list2.onClick = [&s] { flights::chooseRoute(*s.flights); };
    f.timer3.onTimer = [&s] { flights::locatorTick(*s.flights); };
    // The flight window has its own 閉じる menu, which closes the flight timetable through Flights
    // rather than only hiding the window.
    s.form5->window.setMenuHandler(QStringLiteral("閉じる"),
                                   [&s] { flights::closeFlightTimetable(*s.flights); });

    Form3& f3 = *s.form3;
    Form4& f4 = *s.form4;
    // The train timetable draws the train's picture from pictureClip1's sheet and its running days
    // on the calendar. The calendar writes the day it shows and the pattern it drew back into
    // AppState through pointers.
    s.trainTimetable.emplace(
        trains::TrainTimetable{.platform = s.platform,
                               .folder = s.folder,
                               .window = f4.window,
                               .name = f4.text1,
                               .grid = f4.grid1,
                               .picture = {.folder = s.folder,
                                           .sheet = f.pictureClip1,
                                           .picture = f4.picture1,
                                           .guide = f4.text2},
                               .calendar = {.calendar = f4.picture4,
                                            .caption = f4.text3,
                                            .patterns = s.calendarPatterns,
                                            .calendarMarksRunningDays = s.calendarMarksRunningDays,
                                            .shownDay = &s.shownDay,
                                            .drawnPattern = &s.calendarPattern},
                               .trainIndex = s.trainIndex,
                               .findTrainByNumber = [&s](qint16 t) {
                                   return stations::findTrainByNumber(s.trainIndex, t);
                               }});
    // Used by the map click. Unlike the station-row lambda below, it does not move to a stop.
    const auto showTrain = [&s](qint16 t) { trains::showTrainTimetable(*s.trainTimetable, t); };

    // The station timetable keeps its down and up rows in AppState and reads the train index, the
    // patterns and shownDay through pointers.
    s.stationTimetable.emplace(stations::StationTimetable{.platform = s.platform,
                                                          .folder = s.folder,
                                                          .window = f3.window,
                                                          .grid = f3.grid1,
                                                          .title = f3.text1,
                                                          .downCaption = f3.text3,
                                                          .upCaption = f3.text4,
                                                          .geometry = s.geometry,
                                                          .currentStation = s.currentStation,
                                                          .downRows = s.downRows,
                                                          .upRows = s.upRows,
                                                          .trainIndex = &s.trainIndex,
                                                          .patterns = &s.calendarPatterns,
                                                          .shownDay = &s.shownDay});
    // RowLookup turns a clicked row of the station grid into a train number and opens that train.
    s.rowLookup.emplace(stations::RowLookup{
        .platform = s.platform,
        .grid = f3.grid1,
        .currentStation = s.currentStation,
        .trainIndex = s.trainIndex,
        .showTrainTimetable = [&s](qint16 t) {
            // The station's name comes from stationFrames, indexed by currentStation; at throws if
            // the index is outside the table.
            trains::showTrainTimetable(*s.trainTimetable, t);
            // The train opens at this station's stop.
            trains::showStationStop(
                *s.trainTimetable, s.geometry.stationFrames.at(std::size_t(s.currentStation)).name);
        }});
    f3.grid1.onClick = [&s] { stations::openTrainFromStationRow(*s.rowLookup); };
    f3.nowButton.onClick = [&s] { stationGoToNow(s); };

    // A window the user resizes lays out its grid again and keeps its size for the next run.
    const auto keepSize = [&s](ui::Window& w, const QString& key) {
        // With no settings file, sizes are never kept, just as runStartup restores none.
        if (!s.windowSizesFile.isEmpty())
            rememberWindowSize(w, key, s.windowSizesFile);
    };
    // The station window's columns are fitted again only when a station is shown, the same guard
    // as in stationGoToNow.
    f3.window.onResize = [&s, keepSize] {
        growStationWindow(*s.form3, s.layoutScale);
        if (s.currentStation > 0)
            stations::fitStationColumns(*s.stationTimetable);
        keepSize(s.form3->window, QStringLiteral("station"));
    };
    f4.window.onResize = [&s, keepSize] {
        growTrainWindow(*s.form4, s.layoutScale);
        keepSize(s.form4->window, QStringLiteral("train"));
    };
    // The flight window grows without the layout scale, unlike the other two.
    s.form5->window.onResize = [&s, keepSize] {
        growFlightWindow(*s.form5);
        keepSize(s.form5->window, QStringLiteral("flight"));
    };

    // A map click hit-tests in turn through these lambdas and the hit boxes, and opens or empties
    // the timetable windows it is given.
    s.mapClick.emplace(
        mapview::MapClick{.platform = s.platform,
                          .viewport = *s.viewport,
                          .stationWindow = f3.window,
                          .trainWindow = f4.window,
                          .flightWindow = s.form5->window,
                          .airportList = f.list1,
                          .hitBoxes = s.hitBoxes,
                          .selectedTrain = s.selectedTrain,
                          .clickX = s.clickX,
                          .clickY = s.clickY,
                          .showTrainTimetable = showTrain,
                          .hideTrainTimetableContents =
                              [&s] { trains::hideTrainTimetableContents(*s.trainTimetable); },
                          .hitTestStations =
                              [&s](formats::MapPixels16 x, formats::MapPixels16 y) {
                                  stations::hitTestStations(*s.stationTimetable, x, y);
                              },
                          .hitTestAirports =
                              [&s](formats::MapPixels16 x, formats::MapPixels16 y) {
                                  flights::hitTestAirports(*s.flights, x, y);
                              },
                          .drawTrainLayer = drawTrains});
    // The press on the main map arrives in twips.
    f.picture1.onMouseDown = [&s](int, int, formats::Twips x, formats::Twips y) {
        mapview::mapMouseDown(*s.mapClick, x, y);
    };

    // Help shows pages in picture37: the index entries and the five "more" entries each name a
    // page, and picture45 steps back. The three flags in AppState record what is open.
    s.help.emplace(helpscreens::Help{
        .platform = s.platform,
        .folder = s.folder,
        .display = f.picture37,
        .back = f.picture45,
        .entries = helpscreens::indexEntries({.overviewOnOff = &f.picture8,
                                              .trainsAndTimetables = &f.picture38,
                                              .realAndSimulatedClock = &f.picture40,
                                              .settingTheTime = &f.picture41,
                                              .startingAndStopping = &f.picture42,
                                              .airportTimetables = &f.picture43,
                                              .endingTheProgram = &f.picture44,
                                              .choosingTheMapPlace = &f.picture25,
                                              .stationTimetables = &f.picture27}),
        .more = f.helpMore,
        .moreEntries = helpscreens::moreEntries({.diagram = &f.helpDiagram,
                                                 .search = &f.helpSearch,
                                                 .gtfs = &f.helpGtfs,
                                                 .keys = &f.helpKeys,
                                                 .date = &f.helpDate}),
        .legend = f.helpLegend,
        .showMapLegend = [&s] { showMapLegend(s); },
        .helpOpen = s.helpOpen,
        .helpPageShown = s.helpPageShown,
        .moreIndexShown = s.moreHelpShown});
    // The picture and the 説明 menu command open help the same way.
    f.picture20.onClick = [&s] { helpscreens::openHelp(*s.help); };
    f.window.setMenuHandler(QStringLiteral("説明"), [&s] { helpscreens::openHelp(*s.help); });
    // This runs after Help is emplaced, because the boxes come from its own entry lists; each
    // click captures its entry's page by value.
    for (const auto* entries : {&s.help->entries, &s.help->moreEntries})
        for (const helpscreens::HelpEntry& e : *entries)
            e.box->onClick = [&s, page = e.page] { helpscreens::showHelpPage(*s.help, page); };
    f.helpMore.onClick = [&s] { helpscreens::showMoreIndex(*s.help); };
    f.helpLegend.onClick = [&s] { helpscreens::showLegend(*s.help); };
    f.picture45.onClick = [&s] { helpscreens::helpBack(*s.help); };

    // The keyboard, descriptions, menu features, GTFS export, print menus and map extras are wired
    // last, after every module struct above has been emplaced.
    wireKeyboard(s);
    describeControls(s);
    wireMenuFeatures(s);
    f.window.addMenuCommand(kGtfsMenuCaption, [&s] { exportGtfsFromMenu(s); });
    wirePrintMenus(s);
    wireMapExtras(s);

    // An error no handler caught ends the run: a program that goes on after it would show a
    // day built from data it could not read.
    s.platform.onUnhandledError = [&s](const std::exception& e) {
        // The timers stop first, so that no tick runs into the same error behind the message.
        for (ui::Timer* t : {&s.form1->timer1, &s.form1->timer2, &s.form1->timer3})
            t->setEnabled(false);
        // A FileError gives the same message as a file start-up cannot read; any other exception
        // shows its what() text.
        if (const auto* file = dynamic_cast<const mapdata::FileError*>(&e))
            reportMissingFile(s, *file);
        else
            reportFatal(s, QString::fromStdString(e.what()));
        // Status 1, where exitProgram ends with 0.
        endRun(s, 1);
    };
}

} // namespace app
