// Writes realplaces.tsv: where the stations, airports and lines really lie, with the edition's
// dates, the railway companies and the carriers, for tools that put the day on a real map (the
// GTFS export). The viewer never opens it.
#include "tools/datagen/common/editioncalendar.h"
#include "tools/datagen/common/generators.h"
#include "tools/datagen/flights/flightschedule.h"
#include "tools/datagen/map/maplayout.h"
#include "tools/datagen/map/style.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace datagen {

namespace {

// Mean Earth radius in km times π/180 gives kilometres per degree of latitude, about 111.2.
constexpr double kKmPerDegree = 6371.0088 * M_PI / 180.0;
// The lines are laid as smooth curves through their stations in kilometres, sampled this
// densely and then thinned to within kShapeTolerance of the curve.
constexpr double kCurveStepKm = 0.1;
constexpr double kShapeToleranceKm = 0.003;

// The companies that ran the lines in 1997: JR東海 the 東海道 part to 新大阪, JR西日本 the 山陽
// part beyond it, JR東日本 the lines from 東京, 福島 and 盛岡.
struct Operator {
    // The stretch of line between the stations from and to; id, name and url are written out
    // unchanged as one operator record.
    Line line;
    QString from, to;
    QString id, name, url;
};
const std::vector<Operator>& operators()
{
    static const std::vector<Operator> list = {
        {Line::TokaidoSanyo, QStringLiteral("東京"), QStringLiteral("新大阪"),
         QStringLiteral("JR-Central"), QStringLiteral("東海旅客鉄道 (JR東海)"),
         QStringLiteral("https://jr-central.co.jp/")},
        {Line::TokaidoSanyo, QStringLiteral("新大阪"), QStringLiteral("博多"),
         QStringLiteral("JR-West"), QStringLiteral("西日本旅客鉄道 (JR西日本)"),
         QStringLiteral("https://www.westjr.co.jp/")},
        {Line::Tohoku, QStringLiteral("東京"), QStringLiteral("盛岡"), QStringLiteral("JR-East"),
         QStringLiteral("東日本旅客鉄道 (JR東日本)"), QStringLiteral("https://www.jreast.co.jp/")},
        {Line::Joetsu, QStringLiteral("東京"), QStringLiteral("新潟"), QStringLiteral("JR-East"),
         QStringLiteral("東日本旅客鉄道 (JR東日本)"), QStringLiteral("https://www.jreast.co.jp/")},
        {Line::Yamagata, QStringLiteral("福島"), QStringLiteral("山形"), QStringLiteral("JR-East"),
         QStringLiteral("東日本旅客鉄道 (JR東日本)"), QStringLiteral("https://www.jreast.co.jp/")},
        {Line::Akita, QStringLiteral("盛岡"), QStringLiteral("秋田"), QStringLiteral("JR-East"),
         QStringLiteral("東日本旅客鉄道 (JR東日本)"), QStringLiteral("https://www.jreast.co.jp/")},
    };
    // Built once; this order is the order of the operator rows in the output.
    return list;
}

struct ShapePoint {
    double km; // track kilometres from the line's first station
    QPointF lonLat;
};

// p is projected onto ab, with t clamped to [0, 1] so the nearest point stays on the segment. A
// zero-length segment gives the distance to a.
double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    const double t = len2 > 0.0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    const QPointF d = p - (a + ab * t);
    return std::hypot(d.x(), d.y());
}

// Douglas-Peucker between two kept points; stations are always kept.
void thin(const std::vector<QPointF>& km, const std::vector<bool>& keep, std::size_t a,
          std::size_t b, std::vector<bool>& out)
{
    // If any point strictly between a and b is forced kept, the span is split there first, so no
    // chord ever skips a station. Otherwise the point farthest from chord a–b is kept if it lies
    // beyond kShapeToleranceKm, and both halves are thinned in turn. keep is only read; the marks
    // go into out.
    double worst = 0.0;
    std::size_t at = a;
    for (std::size_t i = a + 1; i < b; ++i) {
        if (keep[i]) {
            thin(km, keep, a, i, out);
            thin(km, keep, i, b, out);
            return;
        }
        const double d = distanceToSegment(km[i], km[a], km[b]);
        if (d > worst) {
            worst = d;
            at = i;
        }
    }
    if (worst <= kShapeToleranceKm)
        return;
    out[at] = true;
    thin(km, keep, a, at, out);
    thin(km, keep, at, b, out);
}

// The line's course: a smooth curve in kilometres through its stations and waypoints, with
// each point's track kilometre interpolated along the curve between two stations.
std::vector<ShapePoint> lineShape(const Network& net, Line line,
                                  const std::vector<map::Waypoint>& waypoints)
{
    // The line is projected onto a flat plane centred on the mean latitude and longitude of its
    // stations. Longitude is shrunk by cos(lat0): at lat0 35° one degree of longitude is about
    // 111.2 × 0.819 ≈ 91.1 km.
    const std::vector<Station> stations = net.line(line);
    double lat0 = 0.0, lon0 = 0.0;
    for (const Station& s : stations) {
        lat0 += s.lat / double(stations.size());
        lon0 += s.lon / double(stations.size());
    }
    const double kmPerLon = kKmPerDegree * std::cos(lat0 * M_PI / 180.0);
    const auto toKm = [&](QPointF lonLat) {
        return QPointF((lonLat.x() - lon0) * kmPerLon, (lonLat.y() - lat0) * kKmPerDegree);
    };
    const auto toLonLat = [&](QPointF km) {
        return QPointF(lon0 + km.x() / kmPerLon, lat0 + km.y() / kKmPerDegree);
    };
    std::vector<QPointF> knots;
    std::vector<std::size_t> stationKnot;
    // Each station's knot is followed by the waypoints whose after names that station, in list
    // order. stationKnot remembers which knot index each station took.
    for (const Station& s : stations) {
        stationKnot.push_back(knots.size());
        knots.push_back(toKm({s.lon, s.lat}));
        for (const map::Waypoint& w : waypoints)
            if (w.line == line && w.after == s.name)
                knots.push_back(toKm(w.lonLat));
    }
    std::vector<int> knotAt;
    // knotAt is read below as the curve sample index at which each knot lies.
    const std::vector<QPointF> curve = map::curveThrough(knots, knotAt, kCurveStepKm);
    std::vector<double> arc(curve.size(), 0.0);
    // arc[i] is the cumulative length of the sampled curve up to sample i, in km.
    for (std::size_t i = 1; i < curve.size(); ++i)
        arc[i] = arc[i - 1] +
                 std::hypot(curve[i].x() - curve[i - 1].x(), curve[i].y() - curve[i - 1].y());
    std::vector<bool> keep(curve.size(), false);
    std::vector<double> km(curve.size(), 0.0);
    for (std::size_t k = 0; k + 1 < stations.size(); ++k) {
        const std::size_t a = std::size_t(knotAt[stationKnot[k]]);
        const std::size_t b = std::size_t(knotAt[stationKnot[k + 1]]);
        keep[a] = keep[b] = true;
        // Track km is interpolated by arc length between two stations' kmActual. Example: stations
        // at 0 and 10 km with 12 km of curve between them put a sample at arc 6 on km 5. The 1e-9
        // floor avoids dividing by zero when two stations fall on one sample.
        for (std::size_t i = a; i <= b; ++i)
            km[i] = stations[k].kmActual + (stations[k + 1].kmActual - stations[k].kmActual) *
                                               (arc[i] - arc[a]) / std::max(1e-9, arc[b] - arc[a]);
    }
    std::vector<bool> kept = keep;
    // Starts from the station marks and adds every point thinning keeps; only marked samples are
    // written.
    thin(curve, keep, 0, curve.size() - 1, kept);
    std::vector<ShapePoint> out;
    for (std::size_t i = 0; i < curve.size(); ++i)
        if (kept[i])
            out.push_back({km[i], toLonLat(curve[i])});
    return out;
}

QString degrees(double v)
{
    // Six decimals of a degree resolve to about 0.1 m of latitude.
    return QString::number(v, 'f', 6);
}

} // namespace

void generateRealPlaces(const Network& net, const QString& dataDir, const QString& outDir)
{
    // The text is built in memory first, so the file is compared and written whole. Records follow
    // a fixed order: period, lines, operators, stations, airports, shapes, carriers.
    const FlightTables flights = loadFlightTables(net, dataDir);
    const std::vector<map::Waypoint> waypoints = map::loadWaypoints(dataDir);

    QString text;
    QTextStream out(&text);
    const auto row = [&out](const QStringList& cells) { out << cells.join(u'\t') << '\n'; };
    out << "# Real places of the day's network, for tools that show it on a real map; the viewer\n"
           "# does not read this file. Tab-separated, one record per line, its kind first:\n"
           "# period FIRST LAST | line KEY NAME COLOUR | operator LINE FROM TO ID NAME URL |\n"
           "# station NUMBER NAME LINE KM LAT LON | airport INDEX NAME LAT LON |\n"
           "# shape LINE KM LAT LON | carrier DESIGNATOR NAME\n";
    const Edition edition = readEdition(dataDir);
    row({QStringLiteral("period"), edition.first.toString(Qt::ISODate),
         edition.last.toString(Qt::ISODate)});
    for (int l = 0; l < kLineCount; ++l)
        row({QStringLiteral("line"), lineKey(Line(l)), map::style::lineName(Line(l)),
             map::style::lineColour(Line(l)).name().mid(1).toUpper()});
    for (const Operator& o : operators())
        row({QStringLiteral("operator"), lineKey(o.line), o.from, o.to, o.id, o.name, o.url});
    for (const Station& s : net.stations)
        row({QStringLiteral("station"), QString::number(s.number), s.name, lineKey(s.line),
             QString::number(s.kmActual, 'f', 1), degrees(s.lat), degrees(s.lon)});
    for (const AirportSite& a : net.airports)
        row({QStringLiteral("airport"), QString::number(a.index), a.name, degrees(a.lat),
             degrees(a.lon)});
    for (int l = 0; l < kLineCount; ++l)
        for (const auto& p : lineShape(net, Line(l), waypoints))
            row({QStringLiteral("shape"), lineKey(Line(l)), QString::number(p.km, 'f', 3),
                 degrees(p.lonLat.y()), degrees(p.lonLat.x())});
    for (const Carrier& c : flights.carriers)
        row({QStringLiteral("carrier"), c.designator, c.name});
    // Flushing moves QTextStream's buffer into text before it is encoded.
    out.flush();

    // Written only when it changed, like every other output, so that its time says so.
    const QString path = outDir + QStringLiteral("/realplaces.tsv");
    const QByteArray bytes = text.toUtf8();
    QFile f(path);
    // If the file is missing or unreadable, or its bytes differ, the code falls through to the
    // write. Identical bytes leave the file and its modification time untouched.
    if (f.open(QIODevice::ReadOnly) && f.readAll() == bytes)
        return;
    f.close();
    // A failed open or a short write throws instead of leaving a silent partial file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace datagen
