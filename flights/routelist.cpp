// The route list of an airport, and the airport part of a click on the map.
#include "flights/flights.h"

#include "mapdata/airporttable.h"

namespace flights {

namespace {
constexpr int kShortNameChars = 4;
constexpr QChar kIdeographicSpace(0x3000);
} // namespace

QString routeLabel(const QString& shortName)
{
    QString label = QStringLiteral("<-->") + shortName;
    while (label.size() < 4 + kShortNameChars)
        label += kIdeographicSpace;
    return label;
}

void fillRouteList(Flights& f, qint16 airportIndex)
{
    if (airportIndex < 0 || airportIndex >= mapdata::kAirportCount)
        return;
    const mapdata::AirportRow& row = mapdata::airportTable()[std::size_t(airportIndex)];
    for (std::size_t i = 0; i < row.routes.size(); ++i) {
        f.routeList.addItem(routeLabel(QString::fromUtf16(row.routes[i].destination)));
        f.routeNumbers[i] = qint16(row.routes[i].routeNumber);
    }
}

void hitTestAirports(Flights& f, formats::MapPixels16 clickX, formats::MapPixels16 clickY)
{
    f.routeList.hide();
    for (int k = kFirstAirportFrame; k <= kLastAirportFrame; ++k) {
        const mapdata::FrameRecord& frame = f.geometry.airportFrames[std::size_t(k)];
        if (!frame.contains(clickX.value(), clickY.value()))
            continue;
        f.platform.beep();
        f.airportList.hide();
        f.routeList.show();
        f.routeList.clear();
        f.selectedAirportName = frame.name;
        f.routeList.setTitle(routeListTitle(frame.name));
        // Frames past the 81 airports give an index without routes: an empty list.
        fillRouteList(f, qint16(k - 1));
        return;
    }
}

} // namespace flights
