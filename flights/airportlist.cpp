// The airport list and the locator that keeps the map on the chosen airport.
#include "flights/flights.h"

#include "mapdata/airporttable.h"

namespace flights {

namespace {
// Longer than any list text, so the whole text is kept, trailing blank included.
constexpr int kAirportNameChars = 12;
} // namespace

void fillAirportPositions(AirportPositions& positions)
{
    const auto& table = mapdata::airportTable();
    for (int k = 0; k < mapdata::kAirportCount; ++k)
        positions[std::size_t(k)] = {formats::MapPixels16(table[std::size_t(k)].x),
                                     formats::MapPixels16(table[std::size_t(k)].y)};
}

QString nameAsWritten(const QString& name)
{
    qsizetype end = name.size();
    while (end > 0 && name[end - 1].isSpace())
        --end;
    return name.left(end);
}

QString routeListTitle(const QString& airportName)
{
    return nameAsWritten(airportName) + QStringLiteral("発");
}

void showAirportList(Flights& f)
{
    f.airportList.show();
    f.airportList.clear();
    for (const mapdata::AirportRow& row : mapdata::airportTable())
        f.airportList.addItem(QString::fromUtf16(row.listText));
}

void chooseAirport(Flights& f)
{
    f.locator.setEnabled(true);
    f.airportBlink = true;
    f.routeList.show();
    f.routeList.clear();
    const int k = f.airportList.listIndex();
    f.selectedAirportName = f.airportList.text().left(kAirportNameChars);
    f.routeList.setTitle(routeListTitle(f.selectedAirportName));
    fillRouteList(f, qint16(k));
}

void locatorTick(Flights& f)
{
    // Reopening the list while the locator runs leaves no entry chosen: the locator keeps
    // running but waits for the next choice, so the view stays where the user left it.
    const int k = f.airportList.listIndex();
    if (k < 0 || k >= mapdata::kAirportCount)
        return;
    const AirportPosition& p = f.airportPositions[std::size_t(k)];
    const formats::OverviewPixels ox = formats::toOverview(p.x);
    const formats::OverviewPixels oy = formats::toOverview(p.y);
    f.centreView(ox, oy);
    if (f.airportBlink) {
        f.airportBlink = false;
        const formats::TwipsPerPixel px = f.platform.pixelWidth();
        f.overview.circle(formats::toTwips(ox, px), formats::toTwips(oy, f.platform.pixelHeight()),
                          formats::toTwips(kLocatorRadius, px), kLocatorColour);
    } else {
        f.airportBlink = true;
        f.overview.cls();
        f.drawViewFrame();
    }
}

void stopLocator(Flights& f)
{
    if (!f.locator.isEnabled())
        return;
    f.locator.setEnabled(false);
    f.airportBlink = false;
    f.overview.cls();
    f.drawViewFrame();
}

} // namespace flights
