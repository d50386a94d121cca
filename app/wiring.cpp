// The modules' views of the application state, and every event handler of the windows.
#include "app/wiring.h"

#include "app/descriptions.h"
#include "app/featurewiring.h"
#include "app/gtfsmenu.h"
#include "app/keyboard.h"
#include "app/startup.h"
#include "mapview/placement.h"

namespace app {

void wireEvents(AppState& s)
{
    Form1& f = *s.form1;
    mapview::PlacementControls placement{f.window,   f.picture7, f.picture2,
                                         f.picture3, f.picture4, f.picture5};
    f.window.onResize = [placement]() mutable { mapview::placeOverviewAndArrows(placement); };
    f.window.setMenuHandler(QStringLiteral("終了"), [&s] { exitProgram(s); });
    f.picture6.onClick = [&s] { exitProgram(s); };
    f.window.onClose = [&s] { exitProgram(s); };

    const auto loadSlot = [&s] { s.loadPositionSlot(); };
    const auto drawTrains = [&s] { s.drawTrainLayer(); };

    s.trainLayer.emplace(mapview::TrainLayer{f.text2, f.picture1, s.geometry, s.positionSlot,
                                             s.hitBoxes, s.hitBoxCount, s.selectedTrain,
                                             s.steppingBack, loadSlot});
    f.text2.onChange = [&s] {
        mapview::clearTrainHitBoxes(s.hitBoxes);
        s.drawTrainLayer();
    };

    s.clock.emplace(simclock::Clock{s.platform, s.folder, f.text2, f.timer2, f.picture29,
                                    f.picture30, f.picture35, f.picture9, s.simTime, s.clockMode,
                                    s.clockStopped, s.steppingBack, loadSlot, drawTrains});
    f.timer1.onTimer = [&s] { simclock::realClockTick(*s.clock); };
    f.timer2.onTimer = [&s] { simclock::simulatedMinute(*s.clock); };
    f.picture29.onMouseUp = [&s](int, int, double, double) { simclock::stepForward(*s.clock); };
    f.picture30.onMouseUp = [&s](int, int, double, double) { simclock::stepBack(*s.clock); };
    f.picture9.onClick = [&s] {
        simclock::toggleClockMode(*s.clock);
        describeClockButtons(s);
    };
    f.picture35.onClick = [&s] {
        simclock::toggleRunStop(*s.clock);
        describeClockButtons(s);
    };

    s.timePanel.emplace(simclock::TimePanel{
        s.platform, f.picture28, f.picture33, f.text7, f.hScroll1, f.list1, f.list2, f.timer3,
        f.text2, s.timePanelShown, s.airportBlink, s.simTime, s.clockMode, loadSlot, drawTrains});
    f.picture15.onClick = [&s] { simclock::togglePanel(*s.timePanel); };
    f.window.setMenuHandler(QStringLiteral("疑似時刻設定"),
                            [&s] { simclock::togglePanelFromMenu(*s.timePanel); });
    f.hScroll1.onChange = [&s] { simclock::sliderChanged(*s.timePanel); };
    f.picture33.onClick = [&s] { simclock::setSimulatedTime(*s.timePanel); };

    s.viewport.emplace(mapview::Viewport{s.platform, f.picture1, f.picture7, f.timer3, f.list1,
                                         f.list2, s.viewX, s.viewY, s.overviewShown, s.scrollHeld,
                                         loadSlot, drawTrains});
    f.picture7.onMouseDown = [&s](int, int, double x, double y) {
        mapview::overviewMouseDown(*s.viewport, x, y);
    };
    f.picture16.onClick = [&s] { mapview::toggleOverview(*s.viewport); };
    f.window.setMenuHandler(QStringLiteral("子地図表示OFF"),
                            [&s] { mapview::overviewMenuCommand(*s.viewport); });
    const std::pair<ui::PictureBox*, mapview::Arrow> arrows[] = {
        {&f.picture2, mapview::Arrow::Up},
        {&f.picture3, mapview::Arrow::Left},
        {&f.picture4, mapview::Arrow::Right},
        {&f.picture5, mapview::Arrow::Down}};
    for (const auto& [box, arrow] : arrows) {
        box->onMouseDown = [&s, arrow](int, int, double, double) {
            mapview::holdArrow(*s.viewport, arrow);
        };
        box->onMouseUp = [&s](int, int, double, double) { mapview::releaseArrow(*s.viewport); };
    }

    s.flights.emplace(flights::Flights{
        s.platform, s.folder, s.geometry, f.list1, f.list2, f.timer3, f.picture7, s.form5->window,
        s.form5->grid1, s.airportPositions, s.airportBlink, s.selectedAirportName, s.routeNumbers,
        [&s](double ox, double oy) { mapview::centreView(*s.viewport, ox, oy); },
        [&s] { mapview::drawViewFrame(*s.viewport); }});
    f.window.setMenuHandler(QStringLiteral("空港時刻表"),
                            [&s] { flights::showAirportList(*s.flights); });
    f.list1.onClick = [&s] { flights::chooseAirport(*s.flights); };
    f.list2.onClick = [&s] { flights::chooseRoute(*s.flights); };
    f.timer3.onTimer = [&s] { flights::locatorTick(*s.flights); };
    s.form5->window.setMenuHandler(QStringLiteral("閉じる"),
                                   [&s] { flights::closeFlightTimetable(*s.flights); });

    Form3& f3 = *s.form3;
    Form4& f4 = *s.form4;
    s.trainTimetable.emplace(trains::TrainTimetable{
        s.platform, s.folder, f4.window, f4.text1, f4.grid1,
        trains::TrainPicture{s.folder, f.pictureClip1, f4.picture1, f4.text2},
        trains::RunningDayCalendar{f4.picture4, f4.text3, s.calendarPatterns,
                                   s.calendarMarksRunningDays},
        s.trainIndex, [&s](qint16 t) { return stations::findTrainByNumber(s.trainIndex, t); }});
    const auto showTrain = [&s](qint16 t) { trains::showTrainTimetable(*s.trainTimetable, t); };

    s.stationTimetable.emplace(stations::StationTimetable{s.platform, s.folder, f3.window, f3.grid1,
                                                          f3.text1, f3.text3, f3.text4, s.geometry,
                                                          s.currentStation, s.downRows, s.upRows});
    s.rowLookup.emplace(
        stations::RowLookup{s.platform, f3.grid1, s.currentStation, s.trainIndex, showTrain});
    f3.grid1.onClick = [&s] { stations::openTrainFromStationRow(*s.rowLookup); };

    s.mapClick.emplace(mapview::MapClick{
        s.platform, *s.viewport, f3.window, f4.window, s.form5->window, f.list1, s.hitBoxes,
        s.selectedTrain, s.clickX, s.clickY, showTrain,
        [&s] { trains::hideTrainTimetableContents(*s.trainTimetable); },
        [&s](qint16 x, qint16 y) { stations::hitTestStations(*s.stationTimetable, x, y); },
        [&s](qint16 x, qint16 y) { flights::hitTestAirports(*s.flights, x, y); }, drawTrains});
    f.picture1.onMouseDown = [&s](int, int, double x, double y) {
        mapview::mapMouseDown(*s.mapClick, x, y);
    };

    s.help.emplace(help::Help{s.platform,
                              s.folder,
                              f.picture37,
                              f.picture45,
                              {{&f.picture8, QStringLiteral("help9.bmp")},
                               {&f.picture38, QStringLiteral("help1.bmp")},
                               {&f.picture40, QStringLiteral("help3.bmp")},
                               {&f.picture41, QStringLiteral("help4.bmp")},
                               {&f.picture42, QStringLiteral("help5.bmp")},
                               {&f.picture43, QStringLiteral("help6.bmp")},
                               {&f.picture44, QStringLiteral("help7.bmp")},
                               {&f.picture25, QStringLiteral("help10.bmp")},
                               {&f.picture27, QStringLiteral("help8.bmp")}},
                              s.helpOpen,
                              s.helpPageShown});
    f.picture20.onClick = [&s] { help::openHelp(*s.help); };
    f.window.setMenuHandler(QStringLiteral("説明"), [&s] { help::openHelp(*s.help); });
    for (const help::HelpEntry& e : s.help->entries)
        e.box->onClick = [&s, page = e.page] { help::showHelpPage(*s.help, page); };
    f.picture45.onClick = [&s] { help::helpBack(*s.help); };

    wireKeyboard(s);
    describeControls(s);
    wireMenuFeatures(s);
    f.window.addMenuCommand(kGtfsMenuCaption, [&s] { exportGtfsFromMenu(s); });

    // An error no handler caught ends the run: a program that goes on after it would show a
    // day built from data it could not read.
    s.platform.onUnhandledError = [&s](const std::exception& e) {
        // The timers stop first, so that no tick runs into the same error behind the message.
        for (ui::Timer* t : {&s.form1->timer1, &s.form1->timer2, &s.form1->timer3})
            t->setEnabled(false);
        if (const auto* file = dynamic_cast<const mapdata::FileError*>(&e))
            reportMissingFile(s, *file);
        else
            reportFatal(s, QString::fromStdString(e.what()));
        endRun(s, 1);
    };
}

} // namespace app
