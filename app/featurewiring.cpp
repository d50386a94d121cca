#include "app/featurewiring.h"

#include "app/programdate.h"
#include "mapdata/fixedtext.h"

namespace app {

namespace {

// Centres the main map on a point of it, as the airport locator centres it.
void centreMapOn(AppState& s, formats::MapPixels x, formats::MapPixels y)
{
    mapview::centreView(*s.viewport, formats::toOverview(x), formats::toOverview(y));
}

void openSearch(AppState& s)
{
    if (!s.searchBox) {
        s.searchBox = std::make_unique<search::SearchBox>(
            s.platform,
            search::buildCandidates(s.trainIndex, s.geometry.stationFrames,
                                    s.geometry.airportFrames),
            [&s](const search::Candidate& c) { chooseFound(s, c); });
        s.searchBox->onMoment = [&s](const timetable::TypedMoment& m) { goToMoment(s, m); };
        s.searchBox->dayNote = [&s](const search::Candidate& c) {
            if (c.kind != search::Kind::Train || s.dayTrains.runs(c.number))
                return QString();
            return QStringLiteral("　※この日は運転なし");
        };
    }
    s.searchBox->open();
}

} // namespace

void openTrainFromDiagram(AppState& s, qint16 trainNumber)
{
    s.platform.beep();
    trains::showTrainTimetable(*s.trainTimetable, trainNumber);
    // Beside the chart, so the station axis that places the train's times stays in view.
    if (s.diagram) {
        ui::Window& w = s.form4->window;
        const ui::Window& d = s.diagram->window;
        w.setPlace(diagram::besideDiagram(
                       d.left(), d.width(),
                       formats::Twips(diagram::kStationAxisWidth * s.platform.twipsPerPixelX()),
                       w.width(), s.platform.screenWidthTwips()),
                   w.top(), w.width(), w.height());
    }
    s.selectedTrain = trainNumber;
    s.drawTrainLayer();
}

void chooseFound(AppState& s, const search::Candidate& found)
{
    // A train or a station is the map's new place: the airport locator would pull it back.
    if (found.kind != search::Kind::Airport)
        flights::stopLocator(*s.flights);
    switch (found.kind) {
    case search::Kind::Train:
        s.platform.beep();
        trains::showTrainTimetable(*s.trainTimetable, found.number);
        // On the map at this minute: the view comes to it and the ring marks it.
        for (int i = 0; i < mapview::kHitBoxesTested; ++i) {
            const mapview::TrainHitBox& box = s.hitBoxes[std::size_t(i)];
            if (box.trainNumber == 0)
                break;
            if (box.trainNumber == found.number) {
                centreMapOn(s, (box.x1 + box.x2) / 2.0, (box.y1 + box.y2) / 2.0);
                s.selectedTrain = found.number;
                s.drawTrainLayer();
                break;
            }
        }
        break;
    case search::Kind::Station: {
        const mapdata::FrameRecord& f = s.geometry.stationFrames[std::size_t(found.number)];
        centreMapOn(
            s, formats::MapPixels((mapdata::textNumber(f.left) + mapdata::textNumber(f.right)) / 2),
            formats::MapPixels((mapdata::textNumber(f.top) + mapdata::textNumber(f.bottom)) / 2));
        s.platform.beep();
        s.form3->text1.setText(f.name + QStringLiteral("駅"));
        stations::showStationTimetable(*s.stationTimetable, found.number);
        break;
    }
    case search::Kind::Airport:
        if (!s.form1->list1.isVisible() || s.form1->list1.count() == 0)
            flights::showAirportList(*s.flights);
        s.form1->list1.click(found.number);
        break;
    }
}

void showMapLegend(AppState& s)
{
    flights::stopLocator(*s.flights);
    // The title above the legend: the view's top edge lands on the title where the map allows.
    const double top = mapdata::kMapTitleTop;
    const double bottom = mapdata::kMapLegendTop + mapdata::kMapLegendHeight;
    centreMapOn(s, formats::MapPixels(mapdata::kMapTitleLeft + mapdata::kMapTitleWidth / 2.0),
                formats::MapPixels((top + bottom) / 2.0));
}

void wireMenuFeatures(AppState& s)
{
    Form1& f = *s.form1;
    f.window.addMenuCommand(QStringLiteral("ダイヤ"), [&s] {
        if (!s.diagram) {
            s.diagram = std::make_unique<diagram::DiagramWindow>(
                s.platform, s.folder, s.form1->text2, s.trainIndex, s.calendarPatterns,
                [&s](qint16 t) { openTrainFromDiagram(s, t); });
            s.diagram->programDay = [&s] { return s.shownDay; };
            s.diagram->setProgramDay = [&s](int day) {
                if (day != s.shownDay)
                    goToMoment(s, {.date = timetable::dateOfSeasonDay(day), .minuteOfDay = {}});
            };
        }
        s.diagram->open();
    });
    f.window.addMenuCommand(QStringLiteral("検索"), [&s] { openSearch(s); });
    f.window.addShortcut(QStringLiteral("Ctrl+F"), [&s] { openSearch(s); });
    f.window.addMenuCommand(kEveryTrainCaption, [&s] { toggleEveryTrain(s); });
    applyEveryTrain(s);
    // The diagram's minute line moves whenever the clock display does.
    f.text2.onChange = [&s, shown = f.text2.onChange] {
        if (shown)
            shown();
        if (s.diagram)
            s.diagram->clockChanged();
    };
}

} // namespace app
