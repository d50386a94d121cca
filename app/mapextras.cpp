/*
 * Adds the map's extras to the main window: two menu switches, service colours and flights in the
 * air, kept in the settings file; the colour legend at the map's foot; tooltips for what lies
 * under the pointer or the keyboard's focus; planes that can be clicked; and the choice between
 * coupled trains with a partner button in the train window. A pointer move goes from twips to map
 * pixels, then to keyAt, which finds the first hit and builds a key from the item and the clock
 * display. Only a key that differs from s.hoverKey leads to textOf and a new tooltip, and each
 * redraw of the train layer clears that key. The train book and the day's flights are read on
 * first use and kept in the state.
 */
#include "app/mapextras.h"

#include "app/descriptions.h"
#include "mapdata/fixedtext.h"
#include "mapview/hover.h"
#include "mapview/servicecolours.h"
#include "timetable/clocktext.h"

#include <QFileInfo>
#include <QSettings>

namespace app {

namespace {
// Both switches are kept in the window-sizes file, read and written as INI, under these keys.
const QString kServiceColoursKey = QStringLiteral("map/serviceColours");
const QString kFlightsKey = QStringLiteral("map/flights");
// The legend's place: at the map's left edge, clear of the buttons at the right.
constexpr int kLegendMarginPixels = 8;

int mapMinute(const AppState& s)
{
    // The minute comes from the clock display's text; text that does not parse counts as minute 0.
    return timetable::parseMinuteText(s.form1->text2.text()).value_or(0);
}

void keepSwitches(const AppState& s)
{
    // With no settings file name the switches last only for this run.
    if (s.windowSizesFile.isEmpty())
        return;
    QSettings settings(s.windowSizesFile, QSettings::IniFormat);
    settings.setValue(kServiceColoursKey, s.serviceColoursShown);
    settings.setValue(kFlightsKey, s.flightsShown);
}

// The extras read their files once, on first use. A file damaged since start-up leaves them
// without what it holds; the windows that read it report it.
const mapview::TrainBook& trainBook(AppState& s)
{
    static const mapview::TrainBook kNone;
    if (!s.trainBook.isLoaded()) {
        try {
            s.trainBook.load(s.folder, s.trainIndex);
        } catch (const mapdata::FileError&) {
            return kNone;
        }
    }
    return s.trainBook;
}

const std::vector<flights::Flight>& dayFlights(AppState& s)
{
    static const std::vector<flights::Flight> kNone;
    // A failed read leaves s.dayFlights empty because the assignment never happens, so the next
    // call reads the file again; until then callers get the empty list.
    if (!s.dayFlights) {
        try {
            s.dayFlights = flights::loadFlights(s.folder);
        } catch (const mapdata::FileError&) {
            return kNone;
        }
    }
    return *s.dayFlights;
}

void placeLegend(AppState& s)
{
    Form1& f = *s.form1;
    const QSize size = mapview::serviceLegendSize();
    const int tx = s.platform.twipsPerPixelX();
    const int ty = s.platform.twipsPerPixelY();
    // Its foot level with the arrows' foot, which the layout keeps on the screen.
    const formats::Twips foot = f.picture5.top() + f.picture5.height();
    f.serviceLegend.setPlace(formats::Twips(kLegendMarginPixels * tx),
                             foot - formats::Twips(size.height() * ty),
                             formats::Twips(size.width() * tx), formats::Twips(size.height() * ty));
    // It is placed even while hidden, so turning the switch on shows it where it belongs.
    f.serviceLegend.setVisible(s.serviceColoursShown);
}

QString trainText(AppState& s, qint16 number)
{
    const mapview::TrainBook& book = trainBook(s);
    const mapview::TrainFacts* t = book.find(number);
    if (!t)
        return {};
    return mapview::trainHoverText(*t, t->partner ? book.find(t->partner) : nullptr, mapMinute(s));
}

QString stationText(AppState& s, int station)
{
    // One station's departures are kept until the pointer reaches another station; a read failure
    // keeps an empty pair for that station, so the file is not read again while the pointer stays
    // there.
    if (s.hoverStation != station) {
        try {
            s.hoverDepartures = stations::readDepartures(s.folder, station);
        } catch (const mapdata::FileError&) {
            s.hoverDepartures = {};
        }
        s.hoverStation = station;
    }
    return stations::stationHoverText(s.geometry.stationFrames[std::size_t(station)].name, station,
                                      s.hoverDepartures.first, s.hoverDepartures.second,
                                      mapMinute(s));
}

QString itemText(AppState& s, const mapview::MapItem& item)
{
    switch (item.kind) {
    case mapview::MapItem::Kind::Train: return trainText(s, qint16(item.id));
    case mapview::MapItem::Kind::Station: return stationText(s, item.id);
    case mapview::MapItem::Kind::Airport:
        return flights::airportHoverText(dayFlights(s), item.id - 1, mapMinute(s));
    }
    return {};
}

// What lies at a map pixel, in the order a click asks: trains, planes, stations, airports.
// The key names it with the minute, so a move within it does nothing more.
QString keyAt(AppState& s, formats::MapPixels16 x, formats::MapPixels16 y,
              std::optional<mapview::MapItem>& item, std::optional<std::size_t>& plane)
{
    // The key changes with the clock display, so a move after the minute has changed shows fresh
    // text even over the same item. For train 42 it is "t42 " followed by the display's text.
    const QString minute = s.form1->text2.text();
    if (const std::optional<int> i = mapview::trainAt(s.hitBoxes, x, y)) {
        const qint16 n = s.hitBoxes[std::size_t(*i)].trainNumber;
        item = mapview::MapItem{mapview::MapItem::Kind::Train, n, {}};
        return QStringLiteral("t%1 %2").arg(n).arg(minute);
    }
    if (s.flightsShown) {
        // Planes count only while flights are shown; planeAt searches the spots the last drawing
        // recorded, and textOf uses its index into the day's flights.
        plane = flights::planeAt(s.planeSpots, x.value(), y.value());
        if (plane)
            return QStringLiteral("f%1 %2").arg(*plane).arg(minute);
    }
    // Station frames are indexed by station number from 1, and airport frames from
    // kFirstAirportFrame to kLastAirportFrame with both ends included.
    for (int n = 1; n <= stations::kStationNumbers; ++n)
        if (s.geometry.stationFrames[std::size_t(n)].contains(x.value(), y.value())) {
            item = mapview::MapItem{mapview::MapItem::Kind::Station, n, {}};
            return QStringLiteral("s%1 %2").arg(n).arg(minute);
        }
    for (int k = flights::kFirstAirportFrame; k <= flights::kLastAirportFrame; ++k)
        if (s.geometry.airportFrames[std::size_t(k)].contains(x.value(), y.value())) {
            item = mapview::MapItem{mapview::MapItem::Kind::Airport, k, {}};
            return QStringLiteral("a%1 %2").arg(k).arg(minute);
        }
    // Bare map gives an empty key and leaves both outputs unset.
    return {};
}

QString textOf(AppState& s, const std::optional<mapview::MapItem>& item,
               const std::optional<std::size_t>& plane)
{
    // keyAt returns at its first hit, so at most one of plane and item is set.
    if (plane)
        return flights::flightHoverText(dayFlights(s)[*plane]);
    return item ? itemText(s, *item) : QString();
}

qint16 chooseTrain(AppState& s, qint16 number)
{
    const mapview::TrainBook& book = trainBook(s);
    const mapview::TrainFacts* t = book.find(number);
    const mapview::TrainFacts* partner = t && t->partner ? book.find(t->partner) : nullptr;
    // A train with no partner found in the book is returned unchanged, without asking.
    if (!partner)
        return number;
    const std::optional<int> chosen =
        s.platform.chooseItem({mapview::readableName(t->name) + QStringLiteral("（併結）"),
                               mapview::readableName(partner->name) + QStringLiteral("（併結）")});
    // A cancelled choice returns 0, which clearChosenTrain treats as no train chosen.
    if (!chosen)
        return 0;
    // Choice 0 is the clicked train's own name and 1 its partner's.
    return *chosen == 0 ? t->number : partner->number;
}

void showPartner(AppState& s, qint16 number)
{
    Form4& f4 = *s.form4;
    const mapview::TrainBook& book = trainBook(s);
    const mapview::TrainFacts* t = book.find(number);
    const mapview::TrainFacts* partner = t && t->partner ? book.find(t->partner) : nullptr;
    // The button is hidden for a train without a partner.
    f4.partnerButton.setVisible(partner != nullptr);
    if (!partner)
        return;
    const QString name = mapview::readableName(partner->name);
    // Two lines, so that the longest name fits the corner below the picture.
    f4.partnerButton.setText(QStringLiteral("併結\n") + name);
    f4.partnerButton.setDescription(QStringLiteral("併結している") + name +
                                    QStringLiteral("の時刻表"));
    // The handler is replaced on each show and holds the partner's number by value.
    f4.partnerButton.onClick = [&s, other = partner->number] {
        s.platform.beep();
        trains::showTrainTimetable(*s.trainTimetable, other);
    };
}
} // namespace

void loadMapSwitches(AppState& s)
{
    if (s.windowSizesFile.isEmpty())
        return;
    QSettings settings(s.windowSizesFile, QSettings::IniFormat);
    // A switch never kept reads as off.
    s.serviceColoursShown = settings.value(kServiceColoursKey, false).toBool();
    s.flightsShown = settings.value(kFlightsKey, false).toBool();
}

void setServiceColours(AppState& s, bool on)
{
    s.serviceColoursShown = on;
    s.form1->window.setMenuChecked(kServiceColoursCaption, on);
    placeLegend(s);
    keepSwitches(s);
    s.drawTrainLayer();
}

void setFlightsShown(AppState& s, bool on)
{
    s.flightsShown = on;
    // The recorded plane spots go with the planes; drawOverlays passes them to drawPlanes only
    // while the switch is on.
    if (!on)
        s.planeSpots.clear();
    s.form1->window.setMenuChecked(kFlightsCaption, on);
    keepSwitches(s);
    s.drawTrainLayer();
}

QString hoverTextAt(AppState& s, formats::MapPixels16 x, formats::MapPixels16 y)
{
    std::optional<mapview::MapItem> item;
    std::optional<std::size_t> plane;
    keyAt(s, x, y, item, plane);
    return textOf(s, item, plane);
}

void mapPointerMoved(AppState& s, formats::Twips x, formats::Twips y)
{
    // Twips become map pixels through the platform's pixel size and are rounded to 16-bit values.
    const auto px =
        formats::roundToInt16(formats::toPixels<formats::MapPixelUnit>(x, s.platform.pixelWidth()));
    const auto py = formats::roundToInt16(
        formats::toPixels<formats::MapPixelUnit>(y, s.platform.pixelHeight()));
    std::optional<mapview::MapItem> item;
    std::optional<std::size_t> plane;
    const QString key = keyAt(s, px, py, item, plane);
    // The same key as last time means the tooltip and the screen reader's details already say
    // this, so nothing is looked up again.
    if (key == s.hoverKey)
        return;
    s.hoverKey = key;
    const QString text = textOf(s, item, plane);
    s.form1->picture1.showToolTipAt(text, x, y);
    s.form1->picture1.setAccessibleDetails(text);
}

void describeFocusedItem(AppState& s)
{
    if (!s.mapFocus || !s.mapFocus->focused)
        return;
    const mapview::MapItem& item = *s.mapFocus->focused;
    const QString text = itemText(s, item);
    const int tx = s.platform.twipsPerPixelX();
    const int ty = s.platform.twipsPerPixelY();
    // Clearing the key makes the next pointer move show its tooltip again, even over this same
    // item. The tooltip goes to the item box's bottom-right corner, its pixels multiplied by twips
    // per pixel.
    s.hoverKey.clear();
    s.form1->picture1.setAccessibleDetails(text);
    s.form1->picture1.showToolTipAt(text, formats::Twips(double(item.box.right() * tx)),
                                    formats::Twips(double(item.box.bottom() * ty)));
}

bool clearChosenTrain(AppState& s)
{
    // 0 means no train is chosen; only a real change redraws.
    if (s.selectedTrain == 0)
        return false;
    s.selectedTrain = 0;
    s.drawTrainLayer();
    return true;
}

void wireMapExtras(AppState& s)
{
    Form1& f = *s.form1;
    // The switches are read before the menu checks are set, so the checks show the kept state.
    loadMapSwitches(s);
    f.window.addMenuCommand(kServiceColoursCaption,
                            [&s] { setServiceColours(s, !s.serviceColoursShown); });
    f.window.addMenuCommand(kFlightsCaption, [&s] { setFlightsShown(s, !s.flightsShown); });
    f.window.setMenuChecked(kServiceColoursCaption, s.serviceColoursShown);
    f.window.setMenuChecked(kFlightsCaption, s.flightsShown);

    s.trainLayer->serviceColour = [&s](qint16 number) -> std::optional<QColor> {
        // No colour while the switch is off.
        if (!s.serviceColoursShown)
            return std::nullopt;
        return mapview::serviceColourOf(trainBook(s), number);
    };
    s.trainLayer->drawOverlays = [&s] {
        if (s.flightsShown)
            flights::drawPlanes(s.form1->picture1, dayFlights(s), mapMinute(s), s.planeSpots);
        mapview::drawChosenMark(s.form1->picture1, s.hitBoxes, s.hitBoxCount, s.selectedTrain);
        // Every redraw clears the key, so the next pointer move reads again what lies under it,
        // which may have moved.
        s.hoverKey.clear();
    };

    f.serviceLegend.onPaint = [](QPainter& p, QSize size) { mapview::paintServiceLegend(p, size); };
    f.serviceLegend.setDescription(QStringLiteral("列車の色の凡例"));
    placeLegend(s);
    const std::function<void()> placed = f.window.onResize;
    // Any resize handler set before this one runs first, then the legend is placed again against
    // picture5's new foot.
    f.window.onResize = [&s, placed] {
        if (placed)
            placed();
        placeLegend(s);
    };

    f.picture1.setPointerFollowed(true);
    f.picture1.onMouseMove = [&s](int button, int, formats::Twips x, formats::Twips y) {
        // Only moves reporting button 0 update the tooltip.
        if (button == 0)
            mapPointerMoved(s, x, y);
    };
    f.picture1.onMouseLeave = [&s] {
        // Leaving the map clears the key, so coming back over the same item shows its tooltip
        // again.
        s.hoverKey.clear();
        s.form1->picture1.showToolTipAt(QString(), formats::Twips(0), formats::Twips(0));
    };

    s.mapClick->chooseTrain = [&s](qint16 number) { return chooseTrain(s, number); };
    // A click on a plane opens its flight, after the airports have been asked.
    const auto airports = s.mapClick->hitTestAirports;
    // The earlier handler runs first; planes are not hit while flights are hidden or while the
    // flight window (form5) is already visible.
    s.mapClick->hitTestAirports = [&s, airports](formats::MapPixels16 x, formats::MapPixels16 y) {
        if (airports)
            airports(x, y);
        if (!s.flightsShown || s.form5->window.isVisible())
            return;
        if (const std::optional<std::size_t> plane =
                flights::planeAt(s.planeSpots, x.value(), y.value())) {
            s.platform.beep();
            flights::openFlight(*s.flights, dayFlights(s)[*plane]);
        }
    };
    s.trainTimetable->onShown = [&s](qint16 number) { showPartner(s, number); };
    s.form4->partnerButton.setFont({QStringLiteral("ＭＳ ゴシック"), 8, false});
}

} // namespace app
