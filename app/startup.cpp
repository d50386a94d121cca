#include "app/startup.h"

#include "app/layout.h"
#include "mapdata/timetext.h"
#include "mapview/placement.h"

#include <QDir>

namespace app {

namespace {
void loadPicture(const AppState& s, ui::PictureBox& box, const QString& fileName)
{
    if (!box.loadPicture(s.folder.filePath(fileName)))
        s.folder.fail(fileName);
}
} // namespace

AppState::AppState(ui::Platform& p) : platform(p) {}
AppState::~AppState() = default;

void AppState::loadPositionSlot()
{
    mapdata::loadPositionSlot(folder, form1->text2.text(), positionSlot, loadedSlot);
}

void AppState::drawTrainLayer()
{
    mapview::drawTrainLayer(*trainLayer);
}

namespace {
// Every handler of the main window, over the modules.
void wireEvents(AppState& s)
{
    Form1& f = *s.form1;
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
    f.picture9.onClick = [&s] { simclock::toggleClockMode(*s.clock); };
    f.picture35.onClick = [&s] { simclock::toggleRunStop(*s.clock); };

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

    // An error no handler caught ends the run, as the toolkit would end it.
    s.platform.onUnhandledError = [&s](const std::exception& e) {
        // The timers stop first, so that no tick runs into the same error behind the message.
        for (ui::Timer* t : {&s.form1->timer1, &s.form1->timer2, &s.form1->timer3})
            t->setEnabled(false);
        if (const auto* file = dynamic_cast<const mapdata::FileError*>(&e))
            reportMissingFile(s, *file);
        else
            s.platform.messageBox(QString::fromStdString(e.what()));
        if (s.endProgram)
            s.endProgram(1);
    };
}
} // namespace

void createForms(AppState& s)
{
    s.form1 = std::make_unique<Form1>(s.platform);
    s.form3 = std::make_unique<Form3>(s.platform);
    s.form4 = std::make_unique<Form4>(s.platform);
    s.form5 = std::make_unique<Form5>(s.platform);
    Form1& f = *s.form1;

    const std::pair<ui::PictureBox*, const char*> designPictures[] = {
        {&f.picture7, "f1_picture7.bmp"},    {&f.picture2, "f1_picture2.bmp"},
        {&f.picture3, "f1_picture3.bmp"},    {&f.picture4, "f1_picture4.bmp"},
        {&f.picture5, "f1_picture5.bmp"},    {&f.picture6, "f1_picture6.bmp"},
        {&f.picture9, "f1_picture9.bmp"},    {&f.picture13, "f1_picture13.bmp"},
        {&f.picture15, "f1_picture15.bmp"},  {&f.picture16, "f1_picture16.bmp"},
        {&f.picture20, "f1_picture20.bmp"},  {&f.picture29, "f1_picture29.bmp"},
        {&f.picture30, "f1_picture30.bmp"},  {&f.picture35, "f1_picture35.bmp"},
        {&f.picture28, "f1_picture28.bmp"},  {&f.picture33, "f1_picture33.bmp"},
        {&f.picture36, "f1_picture36.bmp"},  {&f.picture37, "f1_picture37.bmp"},
        {&f.picture38, "f1_picture38.bmp"},  {&f.picture40, "f1_picture40.bmp"},
        {&f.picture41, "f1_picture41.bmp"},  {&f.picture42, "f1_picture42.bmp"},
        {&f.picture43, "f1_picture43.bmp"},  {&f.picture44, "f1_picture44.bmp"},
        {&f.picture8, "f1_picture8.bmp"},    {&f.picture25, "f1_picture25.bmp"},
        {&f.picture27, "f1_picture27.bmp"},  {&f.picture45, "f1_picture45.bmp"},
        {&s.form4->image1, "f4_image1.bmp"},
    };
    for (const auto& [box, file] : designPictures)
        loadPicture(s, *box, QString::fromLatin1(file));
    const QString sheet = QStringLiteral("trainsheet.bmp");
    if (!f.pictureClip1.loadPicture(s.folder.filePath(sheet)))
        s.folder.fail(sheet);

    mapview::PlacementControls placement{f.window,   f.picture7, f.picture2,
                                         f.picture3, f.picture4, f.picture5};
    f.window.onResize = [&f, placement]() mutable { mapview::placeOverviewAndArrows(placement); };
    wireEvents(s);
    f.window.setMenuHandler(QStringLiteral("終了"), [&s] { exitProgram(s); });
    f.picture6.onClick = [&s] { exitProgram(s); };
    f.window.onClose = [&s] { exitProgram(s); };
}

void reportMissingFile(AppState& s, const mapdata::FileError& e)
{
    s.platform.setMousePointer(ui::MousePointer::Default);
    s.platform.messageBox(
        QStringLiteral("ファイル「%1」を読み込めません。\nフォルダ: %2").arg(e.fileName, e.folder));
}

bool runStartup(AppState& s)
{
    Form1& f = *s.form1;
    try {
        // 1. Layout.
        s.layoutScale = computeLayoutScale(s.platform);
        layOutForm1(f, s.layoutScale);
        // 2. The program's own folder becomes the current directory; files go by bare name.
        QDir::setCurrent(s.appDir);
        s.folder.setPath(QStringLiteral("."));
        // 3. The window fills the screen; its Resize places the overview and the arrows.
        f.window.fillScreen();
        f.window.show();
        // The window system may report the new size later; the places are needed now.
        f.window.onResize();
        // 4. The timetable windows, placed but hidden.
        layOutTimetableWindows(*s.form3, *s.form4, s.layoutScale);
        // 5. State.
        s.clockMode = 0;
        f.picture1.move(0, 0);
        s.timePanelShown = 0;
        s.clockStopped = 1;
        s.overviewShown = 1;
        s.helpOpen = 0;
        s.helpPageShown = 0;
        s.steppingBack = 0;
        s.loadedSlot = 99;
        // 6.-7.
        f.picture36.show();
        f.picture7.show();
        s.platform.setMousePointer(ui::MousePointer::Hourglass);
        // 8. The map and the calendar.
        loadPicture(s, f.picture1, QStringLiteral("TRMBASE.BMP"));
        loadPicture(s, s.form4->picture4, QStringLiteral("CALENDER.BMP"));
        // 9.-10.
        s.viewX = 0;
        s.viewY = 0;
        mapdata::loadMapPoints(s.folder, s.geometry);
        mapdata::loadStationFrames(s.folder, s.geometry);
        mapdata::loadAirportFrames(s.folder, s.geometry);
        // 11.-12. The clock display at 06:00.
        s.simTime = 0.25;
        f.text2.setText(mapdata::clockText(s.simTime));
        f.text2.show();
        // 13.
        s.loadPositionSlot();
        // 14.-15. The train index and the running-day patterns.
        stations::loadTrainIndex(s.folder, s.trainIndex);
        trains::loadCalendarPatterns(s.folder, s.calendarPatterns);
        // 16.-17.
        f.picture36.hide();
        f.timer2.setEnabled(false);
        for (ui::Control* c : std::initializer_list<ui::Control*>{
                 &f.picture13, &f.picture29, &f.picture30, &f.picture35, &f.picture2, &f.picture3,
                 &f.picture4, &f.picture5, &f.picture6, &f.picture9, &f.picture15, &f.picture16,
                 &f.picture20})
            c->show();
        // 18.
        s.drawTrainLayer();
        // 19. The view, placed as by a press on the overview map at pixel (180, 120).
        mapview::overviewMouseDown(*s.viewport, 180.0 * s.platform.twipsPerPixelX(),
                                   120.0 * s.platform.twipsPerPixelY());
        // 20.-21. The map, and the simulated clock running from 06:00.
        f.picture1.show();
        s.clockStopped = 0;
        loadPicture(s, f.picture35, QStringLiteral("stop.bmp"));
        f.timer2.setEnabled(true);
        // 22. The airports' places on the map, for the locator.
        flights::fillAirportPositions(s.airportPositions);
        // 23.
        s.platform.setMousePointer(ui::MousePointer::Default);
    } catch (const mapdata::FileError& e) {
        reportMissingFile(s, e);
        return false;
    }
    return true;
}

void exitProgram(AppState& s)
{
    s.platform.beep();
    s.form3->window.hide();
    s.form4->window.hide();
    s.form5->window.hide();
    if (s.endProgram)
        s.endProgram(0);
}

} // namespace app
