#include "app/startup.h"

#include "app/layout.h"
#include "app/programdate.h"
#include "app/windowsizes.h"
#include "app/wiring.h"
#include "mapdata/fieldcheck.h"
#include "mapdata/filecheck.h"
#include "timetable/clocktext.h"
#include "ui/paintnow.h"

#include <QDir>

#include <cstdio>
#include <future>

namespace app {

namespace {
// The header is checked before anything is decoded, so that a bitmap declaring an absurd size
// is refused without the memory to hold it.
void loadPicture(const AppState& s, ui::PictureBox& box, const QString& fileName)
{
    const QSize expected = mapdata::expectedBitmapSize(fileName);
    if (expected.isValid())
        box.setPicture(mapdata::decodeBitmap(s.folder, fileName, expected));
    else if (!box.loadPicture(s.folder.filePath(fileName)))
        s.folder.fail(fileName);
}

const QString kMapBitmap = QStringLiteral("TRMBASE.BMP");

// The bitmaps that start-up decodes as it gives them to their controls: the windows' pictures
// and the train sheet when the forms are made, then the calendar and the stop button. The check
// decodes every other one, those that a click shows later included, before the map shows.
bool decodedAsItIsLoaded(const QString& name)
{
    return name.startsWith(QLatin1String("f1_picture")) || name == QLatin1String("f4_image1.bmp") ||
           name == QLatin1String("trainsheet.bmp") || name == QLatin1String("CALENDER.BMP") ||
           name == QLatin1String("stop.bmp");
}

// Every data file against its record layout and every bitmap's header, before anything is
// decoded; then, on a second thread, every field against its rules and the decoding of the
// bitmaps a click shows later. The second thread runs while the window opens with its start-up
// picture and the map decodes, so that the checks add little to the time before either shows.
// Its result holds the first damaged field, if any.
std::future<mapdata::FieldFaults> startDataCheck(const AppState& s)
{
    for (const mapdata::RecordFileRule& rule : mapdata::recordFileRules())
        mapdata::checkRecordFile(s.folder, rule);
    for (const mapdata::BitmapRule& rule : mapdata::bitmapRules())
        mapdata::checkBitmap(s.folder, rule.name, rule.size);
    const mapdata::DataFolder& folder = s.folder;
    return std::async(std::launch::async, [&folder] {
        for (const mapdata::BitmapRule& rule : mapdata::bitmapRules())
            if (rule.name != kMapBitmap && !decodedAsItIsLoaded(rule.name))
                mapdata::decodeBitmap(folder, rule.name, rule.size);
        // The first damaged field refuses the start; the rest need not be read.
        mapdata::FieldFaults faults(1);
        mapdata::checkDataFields(folder, faults);
        return faults;
    });
}

// The decoded map, once the second thread's checks have passed; throws FileError for the first
// fault of either.
QImage mapOnceChecked(const AppState& s, std::future<mapdata::FieldFaults>& check)
{
    QImage map;
    try {
        map = mapdata::decodeBitmap(s.folder, kMapBitmap, mapdata::expectedBitmapSize(kMapBitmap));
    } catch (const mapdata::FileError&) {
        check.wait();
        throw;
    }
    const mapdata::FieldFaults faults = check.get();
    if (!faults.empty()) {
        const mapdata::FieldFault& fault = faults.list().front();
        s.folder.fail(fault.file, fault.text());
    }
    return map;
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
        {&f.picture7, "f1_picture7.bmp"},     {&f.picture2, "f1_picture2.bmp"},
        {&f.picture3, "f1_picture3.bmp"},     {&f.picture4, "f1_picture4.bmp"},
        {&f.picture5, "f1_picture5.bmp"},     {&f.picture6, "f1_picture6.bmp"},
        {&f.picture9, "f1_picture9.bmp"},     {&f.picture13, "f1_picture13.bmp"},
        {&f.picture15, "f1_picture15.bmp"},   {&f.picture16, "f1_picture16.bmp"},
        {&f.picture20, "f1_picture20.bmp"},   {&f.picture29, "f1_picture29.bmp"},
        {&f.picture30, "f1_picture30.bmp"},   {&f.picture35, "f1_picture35.bmp"},
        {&f.picture28, "f1_picture28.bmp"},   {&f.picture33, "f1_picture33.bmp"},
        {&f.picture36, "f1_picture36.bmp"},   {&f.picture37, "f1_picture37.bmp"},
        {&f.picture38, "f1_picture38.bmp"},   {&f.picture40, "f1_picture40.bmp"},
        {&f.picture41, "f1_picture41.bmp"},   {&f.picture42, "f1_picture42.bmp"},
        {&f.picture43, "f1_picture43.bmp"},   {&f.picture44, "f1_picture44.bmp"},
        {&f.picture8, "f1_picture8.bmp"},     {&f.picture25, "f1_picture25.bmp"},
        {&f.picture27, "f1_picture27.bmp"},   {&f.picture45, "f1_picture45.bmp"},
        {&f.helpMore, "f1_helpmore.bmp"},     {&f.helpDiagram, "f1_helpdiagram.bmp"},
        {&f.helpSearch, "f1_helpsearch.bmp"}, {&f.helpGtfs, "f1_helpgtfs.bmp"},
        {&f.helpKeys, "f1_helpkeys.bmp"},     {&f.helpDate, "f1_helpdate.bmp"},
        {&f.helpLegend, "f1_helplegend.bmp"}, {&s.form4->image1, "f4_image1.bmp"},
    };
    for (const auto& [box, file] : designPictures)
        loadPicture(s, *box, QString::fromLatin1(file));
    const QString sheet = QStringLiteral("trainsheet.bmp");
    f.pictureClip1.setPicture(
        mapdata::decodeBitmap(s.folder, sheet, mapdata::expectedBitmapSize(sheet)));

    wireEvents(s);
}

void reportFatal(AppState& s, const QString& text)
{
    s.platform.setMousePointer(ui::MousePointer::Default);
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    s.platform.messageBox(text);
}

void reportMissingFile(AppState& s, const mapdata::FileError& e)
{
    reportFatal(s, e.message());
}

void endRun(AppState& s, int status)
{
    s.platform.beginQuit();
    s.scrollHeld = false;
    if (s.form1)
        for (ui::Timer* t : {&s.form1->timer1, &s.form1->timer2, &s.form1->timer3})
            t->setEnabled(false);
    if (s.endProgram)
        s.endProgram(status);
}

bool runStartup(AppState& s)
{
    Form1& f = *s.form1;
    try {
        // Lay out the main window for this screen's twips per pixel.
        s.layoutScale = computeLayoutScale(s.platform);
        layOutForm1(f, s.layoutScale);
        // The program's own folder becomes the current directory; files go by bare name.
        QDir::setCurrent(s.appDir);
        s.folder.setPath(QStringLiteral("."));
        // Damaged data is refused before the program runs, never shown as an empty day: a file
        // of the wrong size or a bitmap's header before the window opens, a damaged field or a
        // bitmap that does not decode before the map shows.
        std::future<mapdata::FieldFaults> check = startDataCheck(s);
        // The window fills the screen; its Resize places the overview and the arrows.
        f.window.fillScreen();
        f.window.show();
        // The window system may report the new size later; the places are needed now.
        f.window.onResize();
        // The timetable windows, placed but hidden.
        layOutTimetableWindows(*s.form3, *s.form4, s.layoutScale);
        // At the sizes the user gave them in an earlier run.
        if (!s.windowSizesFile.isEmpty())
            for (const auto& [window, key] : timetableWindows(s))
                restoreWindowSize(*window, key, s.windowSizesFile);
        // The state a run starts from: the simulated clock, stopped; panels closed; overview shown;
        // no quarter hour loaded yet.
        s.clockMode = simclock::ClockMode::Simulated;
        f.picture1.move(formats::Twips(0), formats::Twips(0));
        s.timePanelShown = false;
        s.clockStopped = true;
        s.overviewShown = true;
        s.helpOpen = false;
        s.helpPageShown = false;
        s.moreHelpShown = false;
        s.steppingBack = false;
        s.loadedSlot = 99;
        // The start-up picture and the overview stay up while the files load.
        f.picture36.show();
        f.picture7.show();
        s.platform.setMousePointer(ui::MousePointer::Hourglass);
        // The start-up picture is on the screen while the files load, not a blank window.
        ui::paintNow(f.window);
        // The map and the calendar.
        f.picture1.setPicture(mapOnceChecked(s, check));
        loadPicture(s, s.form4->picture4, QStringLiteral("CALENDER.BMP"));
        // The view at the map's corner, and the map's point and frame tables.
        s.viewX = formats::Twips16(0);
        s.viewY = formats::Twips16(0);
        mapdata::loadMapPoints(s.folder, s.geometry);
        mapdata::loadStationFrames(s.folder, s.geometry);
        mapdata::loadAirportFrames(s.folder, s.geometry);
        // The clock display at 06:00.
        s.simTime = formats::Days(0.25);
        f.text2.setText(simclock::clockText(s.simTime));
        f.text2.show();
        // The quarter hour of positions for 06:00.
        s.loadPositionSlot();
        // The train index and the running-day patterns.
        stations::loadTrainIndex(s.folder, s.trainIndex);
        trains::loadCalendarPatterns(s.folder, s.calendarPatterns);
        // The date the computer's clock gives, in the season, with its trains.
        s.simDay = timetable::seasonDayForComputerDate(s.platform.now().date());
        s.shownDay = 0;
        showDay(s, s.simDay);
        s.everyTrain = !s.windowSizesFile.isEmpty() && readEveryTrain(s.windowSizesFile);
        applyEveryTrain(s);
        // Loading is done: the start-up picture goes, the clock and map buttons appear.
        f.picture36.hide();
        f.timer2.setEnabled(false);
        for (ui::Control* c : std::initializer_list<ui::Control*>{
                 &f.picture13, &f.picture29, &f.picture30, &f.picture35, &f.picture2, &f.picture3,
                 &f.picture4, &f.picture5, &f.picture6, &f.picture9, &f.picture15, &f.picture16,
                 &f.picture20})
            c->show();
        // The trains of 06:00.
        s.drawTrainLayer();
        // The view, placed as by a press on the overview map at pixel (180, 120).
        mapview::overviewMouseDown(
            *s.viewport, formats::toTwips(formats::OverviewPixels(180), s.platform.pixelWidth()),
            formats::toTwips(formats::OverviewPixels(120), s.platform.pixelHeight()));
        // The map, and the simulated clock running from 06:00.
        f.picture1.show();
        s.clockStopped = false;
        loadPicture(s, f.picture35, QStringLiteral("stop.bmp"));
        f.timer2.setEnabled(true);
        // The airports' places on the map, for the locator.
        flights::fillAirportPositions(s.airportPositions);
        // Ready: the pointer is the arrow again.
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
    endRun(s, 0);
}

} // namespace app
