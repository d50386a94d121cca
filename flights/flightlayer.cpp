/*
 * Builds the day's flights from the timetable file once, then works out for any minute where each
 * airborne flight is between its two airports' map places. drawPlanes redraws those planes and
 * refills the caller's spot list, and planeAt searches that same list for the pointer. A spot
 * holds an index into the flights vector it was drawn from, so that vector must stay unchanged
 * between the two calls. The hover texts and openFlight read a Flight back, and openFlight drives
 * the route list and the flight window the way a click would.
 */
#include "flights/flightlayer.h"

#include "mapdata/airporttable.h"
#include "timetable/clocktext.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace flights {

namespace {
constexpr int kDay = 1440;
constexpr int kNextDeparturesShown = 3;

// Linear search that returns the first row whose short name matches exactly, or -1 when none does;
// loadFlights skips a route whose destination gives -1.
int airportOfShortName(const QString& shortName)
{
    const auto& table = mapdata::airportTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (QString::fromUtf16(table[i].shortName) == shortName)
            return int(i);
    return -1;
}

QPointF airportPlace(int index)
{
    const mapdata::AirportRow& a = mapdata::airportTable()[std::size_t(index)];
    return {double(a.x), double(a.y)};
}

QString shortNameOf(int index)
{
    return QString::fromUtf16(mapdata::airportTable()[std::size_t(index)].shortName);
}

// The minute is taken modulo a day first, so a value such as 1445 is shown as 00:05.
QString hhmm(int minute)
{
    return timetable::minuteText(minute % kDay);
}
} // namespace

std::vector<Flight> loadFlights(const mapdata::DataFolder& folder)
{
    std::vector<Flight> out;
    mapdata::RecordFile file =
        folder.open(mapdata::kFlightTimetableFile, mapdata::TimeRow::kLength);
    const auto& table = mapdata::airportTable();
    mapdata::ShiftJisDecoder decoder;
    for (std::size_t from = 0; from < table.size(); ++from) {
        for (const mapdata::AirportRoute& route : table[from].routes) {
            const int to = airportOfShortName(QString::fromUtf16(route.destination));
            if (to < 0)
                continue;
            // The block that leaves from this airport, as the flight window shows it.
            const std::vector<mapdata::Record> records =
                file.readRange(qint64(kBlockRecords) * (route.routeNumber + 1), kShownFlights);
            // r counts from 0, but the flight window puts record r on grid row r + 1 below its
            // header row, so the Flight keeps r + 1.
            for (int r = 0; r < kShownFlights; ++r) {
                const mapdata::TimeRow row =
                    mapdata::TimeRow::read(records[std::size_t(r)], decoder);
                // The file keeps a flight's departure in its arrival field and the other way
                // round, as the window shows them.
                if (!row.arrival.isTime() || !row.departure.isTime())
                    continue;
                // Listed in Flight's field order, so row.arrival becomes the flight's departure
                // and row.departure its arrival.
                out.push_back({int(from), to, route.routeNumber, r + 1, row.name.trimmed(),
                               row.arrival.value(), row.departure.value()});
            }
        }
    }
    return out;
}

std::optional<QPointF> planePlace(const Flight& f, int minuteOfDay)
{
    // An arrival earlier than the departure lands after midnight: departing 1420 (23:40) and
    // arriving 30 gives arrival 1470 and a length of 50.
    const int arrival = f.arrival < f.departure ? f.arrival + kDay : f.arrival;
    const int length = arrival - f.departure;
    if (length <= 0)
        return std::nullopt;
    // The second try covers the part after midnight: at minute 10, m = 1450 lies in [1420, 1470),
    // so share = 30 / 50 = 0.6.
    for (int m : {minuteOfDay, minuteOfDay + kDay}) {
        // Half-open interval: at the landing minute the plane is no longer drawn.
        if (m < f.departure || m >= arrival)
            continue;
        const double share = double(m - f.departure) / length;
        const QPointF a = airportPlace(f.from);
        const QPointF b = airportPlace(f.to);
        return a + (b - a) * share;
    }
    return std::nullopt;
}

QString carrierOf(const Flight& flight)
{
    // The text before the first space, or the whole name if it has none.
    return flight.name.section(QLatin1Char(' '), 0, 0);
}

QColor carrierColour(const QString& carrier)
{
    static const struct {
        const char16_t* carrier;
        QRgb rgb;
    } kColours[] = {
        {u"瑞穂", qRgb(0, 40, 150)},
        {u"扶桑", qRgb(200, 0, 40)},
        {u"朱雀", qRgb(230, 110, 0)},
        {u"北辰", qRgb(0, 120, 110)},
    };
    // Needs an exact match; an unknown carrier is drawn grey.
    for (const auto& c : kColours)
        if (carrier == QString::fromUtf16(c.carrier))
            return QColor(c.rgb);
    return QColor(60, 60, 60);
}

void drawPlanes(ui::PictureBox& map, const std::vector<Flight>& flights, int minuteOfDay,
                std::vector<PlaneSpot>& spots)
{
    // Emptied on every call, so the spots describe only the planes of this minute.
    spots.clear();
    // Places are in map pixels, and lineBox takes twips, so each coordinate is scaled by the
    // platform's twips per pixel.
    const formats::TwipsPerPixel px = map.platform().pixelWidth();
    const formats::TwipsPerPixel py = map.platform().pixelHeight();
    const auto box = [&](double x1, double y1, double x2, double y2, const QColor& c) {
        map.lineBox(formats::Twips(x1 * px.value), formats::Twips(y1 * py.value),
                    formats::Twips(x2 * px.value), formats::Twips(y2 * py.value), c);
    };
    for (std::size_t i = 0; i < flights.size(); ++i) {
        const std::optional<QPointF> at = planePlace(flights[i], minuteOfDay);
        if (!at)
            continue;
        spots.push_back({i, *at});
        const QColor colour = carrierColour(carrierOf(flights[i]));
        const QPointF heading = airportPlace(flights[i].to) - airportPlace(flights[i].from);
        // Rounding keeps every plane on whole pixels, so each shape keeps the same form wherever
        // it is drawn.
        const double x = std::round(at->x());
        const double y = std::round(at->y());
        // Seen from above: a fuselage along the nearer axis of its heading, wings across it
        // and a tailplane at the back, each two pixels thick so that it shows filled.
        if (std::abs(heading.x()) >= std::abs(heading.y())) {
            // back points against the heading: a flight going east gets -1, so its tailplane sits
            // 5 pixels left of the centre.
            const double back = heading.x() >= 0 ? -1 : 1;
            box(x - 6, y - 1, x + 6, y + 1, colour);
            box(x - 1, y - 6, x + 1, y + 6, colour);
            box(x + back * 5 - 1, y - 3, x + back * 5 + 1, y + 3, colour);
        } else {
            const double back = heading.y() >= 0 ? -1 : 1;
            box(x - 1, y - 6, x + 1, y + 6, colour);
            box(x - 6, y - 1, x + 6, y + 1, colour);
            box(x - 3, y + back * 5 - 1, x + 3, y + back * 5 + 1, colour);
        }
    }
}

std::optional<std::size_t> planeAt(const std::vector<PlaneSpot>& spots, double x, double y,
                                   double reach)
{
    std::optional<std::size_t> best;
    double bestDistance = reach;
    for (const PlaneSpot& s : spots) {
        // The larger of the two axis distances, so the reach is a square around the point, edge
        // included, because bestDistance starts at reach.
        const double d = std::max(std::abs(s.place.x() - x), std::abs(s.place.y() - y));
        if (d <= bestDistance) {
            bestDistance = d;
            best = s.flight;
        }
    }
    return best;
}

QString flightHoverText(const Flight& f)
{
    const QString carrier = carrierOf(f);
    // Everything after the first space, trimmed: 瑞穂 101 gives 101.
    const QString number = f.name.section(QLatin1Char(' '), 1).trimmed();
    return QStringLiteral("%1航空 %2便\n%3 %4発 → %5 %6着")
        .arg(carrier, number, shortNameOf(f.from), hhmm(f.departure), shortNameOf(f.to),
             hhmm(f.arrival));
}

QString airportHoverText(const std::vector<Flight>& flights, int airportIndex, int minuteOfDay)
{
    // An index outside the airport table gives an empty text.
    if (airportIndex < 0 || airportIndex >= int(mapdata::airportTable().size()))
        return {};
    QStringList lines{nameAsWritten(
        QString::fromUtf16(mapdata::airportTable()[std::size_t(airportIndex)].listText))};
    std::vector<const Flight*> next;
    // Only departures whose minute is not earlier than the current one are listed; nothing wraps
    // past midnight, so at 1430 a departure at 10 is not listed.
    for (const Flight& f : flights)
        if (f.from == airportIndex && f.departure >= minuteOfDay)
            next.push_back(&f);
    // std::sort is not stable, so departures at the same minute may appear in any order.
    std::sort(next.begin(), next.end(),
              [](const Flight* a, const Flight* b) { return a->departure < b->departure; });
    if (next.empty())
        lines << QStringLiteral("本日の出発便はありません");
    for (std::size_t i = 0; i < next.size() && int(i) < kNextDeparturesShown; ++i)
        lines << QStringLiteral("%1発 %2便 %3行")
                     .arg(hhmm(next[i]->departure), next[i]->name, shortNameOf(next[i]->to));
    return lines.join(QLatin1Char('\n'));
}

void openFlight(Flights& f, const Flight& flight)
{
    const mapdata::AirportRow& origin = mapdata::airportTable()[std::size_t(flight.from)];
    // Frame k belongs to airport k - 1, the same offset hitTestAirports uses.
    const mapdata::FrameRecord& frame = f.geometry.airportFrames[std::size_t(flight.from + 1)];
    f.airportList.hide();
    f.routeList.clear();
    f.selectedAirportName = frame.name;
    f.routeList.setTitle(routeListTitle(frame.name));
    fillRouteList(f, qint16(flight.from));
    // The route list's entries follow the order of origin.routes, so the entry with the flight's
    // route number gets selected; with no match the selection is left as it was.
    for (std::size_t i = 0; i < origin.routes.size(); ++i)
        if (origin.routes[i].routeNumber == flight.routeNumber)
            f.routeList.setListIndex(int(i));
    f.routeList.show();
    // chooseRoute reads the list's selected index and routeNumbers, so it has to come after
    // fillRouteList and setListIndex.
    chooseRoute(f);
    f.flightGrid.clearRowMarks();
    f.flightGrid.markRow(flight.row, kChosenFlightColour);
    // Row 0 holds the headers, so the scroll target never goes below row 1.
    f.flightGrid.scrollToRow(std::max(1, flight.row - 1));
}

} // namespace flights
