#include "tools/datagen/map/maplayout.h"

#include "mapdata/mapgeometry.h"
#include "tools/datagen/common/tsvtable.h"
#include "tools/datagen/map/style.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace datagen::map {

namespace {

double length(QPointF v)
{
    return std::hypot(v.x(), v.y());
}
QPointF unit(QPointF v)
{
    const double n = length(v);
    return n > 0.0 ? v / n : QPointF(1, 0);
}
// To the right of a direction, on a map whose y grows downwards.
QPointF rightOf(QPointF v)
{
    return {-v.y(), v.x()};
}
double smoothstep(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

constexpr double kDenseStep = 0.5;
// A line that turns by more than this at a station (大曲, where trains reverse) has a corner
// there instead of a curve.
constexpr double kCornerTurnDegrees = 100.0;
// Where two lines leave a shared route, their bands close in over this length.
constexpr double kParallelTaper = 45.0;

std::vector<ControlPoint> airportControls(const Network& net)
{
    std::vector<ControlPoint> out;
    for (const AirportSite& a : net.airports)
        out.push_back({regionOf(a.lon, a.lat), {a.lon, a.lat}, QPointF(a.mapX, a.mapY)});
    return out;
}

// Pushes station places apart from each other and from the airports of the main islands, with
// as little movement as it takes. Airports stay where the table puts them. Neighbours on a line
// move apart along the line, so that crowded stretches spread out instead of zigzagging.
void spreadStations(std::vector<QPointF>& p, const std::vector<bool>& junction,
                    const std::vector<std::vector<std::size_t>>& lines,
                    const std::vector<QPointF>& fixed)
{
    struct Neighbours {
        std::size_t first, second, before, after; // before first and after second, on the line
    };
    std::map<std::pair<std::size_t, std::size_t>, Neighbours> along;
    for (const std::vector<std::size_t>& line : lines)
        for (std::size_t k = 0; k + 1 < line.size(); ++k) {
            const std::size_t a = line[k], b = line[k + 1];
            along[{std::min(a, b), std::max(a, b)}] = {a, b, k > 0 ? line[k - 1] : a,
                                                       k + 2 < line.size() ? line[k + 2] : b};
        }
    for (int iteration = 0; iteration < 2000; ++iteration) {
        std::vector<QPointF> push(p.size());
        bool crowded = false;
        for (std::size_t i = 0; i < p.size(); ++i) {
            for (std::size_t j = i + 1; j < p.size(); ++j) {
                const QPointF d = p[i] - p[j];
                const double dist = length(d);
                // Stations of several lines have long marks across two bands.
                const double gap =
                    junction[i] && junction[j] ? style::kJunctionGap : style::kStationGap;
                if (dist >= gap)
                    continue;
                crowded = true;
                const double amount = (gap - dist) / 2.0 + 0.05;
                const auto n = along.find({i, j});
                if (n == along.end()) {
                    push[i] += unit(d) * amount;
                    push[j] -= unit(d) * amount;
                    continue;
                }
                // A line's end stays put and its neighbour takes the whole move.
                const Neighbours& s = n->second;
                const QPointF forward = unit(p[s.after] - p[s.before]);
                const bool firstEnds = s.before == s.first, secondEnds = s.after == s.second;
                const double back = firstEnds ? 0.0 : secondEnds ? 2.0 : 1.0;
                push[s.first] -= forward * (amount * back);
                push[s.second] += forward * (amount * (2.0 - back));
            }
            for (const QPointF& a : fixed) {
                const QPointF d = p[i] - a;
                const double dist = length(d);
                if (dist >= style::kStationAirportGap)
                    continue;
                crowded = true;
                push[i] += unit(d) * (style::kStationAirportGap - dist + 0.05);
            }
        }
        if (!crowded)
            return;
        for (std::size_t i = 0; i < p.size(); ++i)
            p[i] += push[i] * 0.5;
    }
    throw std::runtime_error("map: stations cannot be spread apart");
}

// Whether the main islands' warp turns over anywhere within a few kilometres of a station,
// where moving the stations bends it most.
bool foldsNearStations(const MapProjection& projection, const std::vector<StationSite>& sites)
{
    constexpr double kReach = 0.2, kStep = 0.01; // degrees
    for (const StationSite& s : sites)
        for (double dy = -kReach; dy <= kReach; dy += kStep)
            for (double dx = -kReach; dx <= kReach; dx += kStep)
                if (projection.jacobian(Region::Main, s.lonLat + QPointF(dx, dy)) <= 0.0)
                    return true;
    return false;
}

} // namespace

std::vector<QPointF> curveThrough(const std::vector<QPointF>& knots, std::vector<int>& knotAt,
                                  double step)
{
    const std::size_t n = knots.size();
    std::vector<bool> corner(n, false);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const QPointF a = unit(knots[i] - knots[i - 1]);
        const QPointF b = unit(knots[i + 1] - knots[i]);
        const double turn = std::acos(std::clamp(QPointF::dotProduct(a, b), -1.0, 1.0));
        corner[i] = turn * 180.0 / M_PI > kCornerTurnDegrees;
    }
    std::vector<QPointF> out{knots[0]};
    knotAt.assign(n, 0);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const QPointF p1 = knots[i], p2 = knots[i + 1];
        const QPointF p0 = (i == 0 || corner[i]) ? p1 * 2.0 - p2 : knots[i - 1];
        const QPointF p3 = (i + 2 == n || corner[i + 1]) ? p2 * 2.0 - p1 : knots[i + 2];
        const double t0 = 0.0;
        const double t1 = t0 + std::sqrt(std::max(length(p1 - p0), 1e-6));
        const double t2 = t1 + std::sqrt(std::max(length(p2 - p1), 1e-6));
        const double t3 = t2 + std::sqrt(std::max(length(p3 - p2), 1e-6));
        const int steps = std::max(2, int(std::ceil(length(p2 - p1) / step)));
        for (int s = 1; s <= steps; ++s) {
            const double t = t1 + (t2 - t1) * s / steps;
            const QPointF a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
            const QPointF a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
            const QPointF a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
            const QPointF b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
            const QPointF b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
            out.push_back(s == steps ? p2
                                     : b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1)));
        }
        knotAt[i + 1] = int(out.size()) - 1;
    }
    return out;
}

namespace {

std::vector<double> arcLengths(const std::vector<QPointF>& line)
{
    std::vector<double> s(line.size(), 0.0);
    for (std::size_t i = 1; i < line.size(); ++i)
        s[i] = s[i - 1] + length(line[i] - line[i - 1]);
    return s;
}

// Bends a curve away from airports it would run over, between its knots: each knot stays put
// and the bend fades out towards it.
void avoidAirports(std::vector<QPointF>& curve, const std::vector<int>& knotAt, int firstKnot,
                   const std::vector<QPointF>& airports)
{
    constexpr double kReach = 30.0; // how far along the curve a bend spreads
    constexpr double kEase = 12.0;  // how fast it fades next to a knot
    for (int round = 0; round < 6; ++round) {
        const std::vector<double> s = arcLengths(curve);
        for (std::size_t k = std::size_t(firstKnot); k + 1 < knotAt.size(); ++k) {
            const int a = knotAt[k], b = knotAt[k + 1];
            for (const QPointF& q : airports) {
                int nearest = a;
                for (int i = a; i <= b; ++i)
                    if (length(curve[std::size_t(i)] - q) < length(curve[std::size_t(nearest)] - q))
                        nearest = i;
                const double gap = length(curve[std::size_t(nearest)] - q);
                if (gap >= style::kLineAirportGap)
                    continue;
                const QPointF away =
                    gap > 0.5 ? unit(curve[std::size_t(nearest)] - q)
                              : rightOf(unit(curve[std::size_t(b)] - curve[std::size_t(a)]));
                const double amount = style::kLineAirportGap - gap + 0.3;
                for (int i = a + 1; i < b; ++i) {
                    const double along = (s[std::size_t(i)] - s[std::size_t(nearest)]) / kReach;
                    const double ease = smoothstep(std::min(s[std::size_t(i)] - s[std::size_t(a)],
                                                            s[std::size_t(b)] - s[std::size_t(i)]) /
                                                   kEase);
                    curve[std::size_t(i)] += away * (amount * std::exp(-along * along) * ease);
                }
            }
        }
    }
}

// Unit tangents of a dense polyline, averaged over a few pixels so that offsets run smooth.
std::vector<QPointF> tangents(const std::vector<QPointF>& line)
{
    constexpr int kSpan = 6;
    std::vector<QPointF> t(line.size());
    const int n = int(line.size());
    for (int i = 0; i < n; ++i) {
        const int a = std::max(0, i - kSpan), b = std::min(n - 1, i + kSpan);
        t[std::size_t(i)] = unit(line[std::size_t(b)] - line[std::size_t(a)]);
    }
    return t;
}

struct OffsetLine {
    std::vector<QPointF> points;
    std::vector<int> source; // index of the centre point each one comes from
};

// The curve shifted sideways; on the inside of a tight turn, points that would run backwards
// are dropped, so that the result never loops.
OffsetLine offsetCurve(const std::vector<QPointF>& line, const std::vector<double>& offset)
{
    const std::vector<QPointF> t = tangents(line);
    OffsetLine out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const QPointF p = line[i] + rightOf(t[i]) * offset[i];
        if (!out.points.empty() && i + 1 < line.size() &&
            QPointF::dotProduct(p - out.points.back(), t[i]) < 0.05)
            continue;
        out.points.push_back(p);
        out.source.push_back(int(i));
    }
    return out;
}

// Evenly spaced points on a polyline between the given arc positions, stations included.
struct Sampled {
    std::vector<QPointF> points;
    std::vector<int> stationPoint;
};

QPointF pointAt(const std::vector<QPointF>& line, const std::vector<double>& s, double at)
{
    const auto it = std::upper_bound(s.begin(), s.end(), at);
    if (it == s.begin())
        return line.front();
    if (it == s.end())
        return line.back();
    const std::size_t i = std::size_t(it - s.begin());
    const double f = (at - s[i - 1]) / std::max(1e-9, s[i] - s[i - 1]);
    return line[i - 1] + (line[i] - line[i - 1]) * f;
}

int intervals(double len, double spacing)
{
    return std::max(1, int(std::lround(len / spacing)));
}

Sampled sample(const std::vector<QPointF>& line, const std::vector<double>& s,
               const std::vector<double>& stationArc, double spacing)
{
    Sampled out;
    for (std::size_t k = 0; k + 1 < stationArc.size(); ++k) {
        out.stationPoint.push_back(int(out.points.size()));
        const double a = stationArc[k], b = stationArc[k + 1];
        const int n = intervals(b - a, spacing);
        for (int i = 0; i < n; ++i)
            out.points.push_back(pointAt(line, s, a + (b - a) * i / n));
    }
    out.stationPoint.push_back(int(out.points.size()));
    out.points.push_back(pointAt(line, s, stationArc.back()));
    return out;
}

struct TrackShape {
    Line line;
    Dir dir;
    std::vector<QPointF> polyline;
    std::vector<double> arc;
    std::vector<double> stationArc;
    std::vector<double> stationKm;
};

} // namespace

std::vector<Waypoint> loadWaypoints(const QString& dataDir)
{
    const TsvTable table(dataDir, QStringLiteral("linewaypoints.tsv"));
    std::vector<Waypoint> out;
    for (int r = 0; r < table.size(); ++r)
        out.push_back(
            {lineFromKey(table.required(r, QStringLiteral("line"))),
             table.required(r, QStringLiteral("after")),
             {table.number(r, QStringLiteral("lon")), table.number(r, QStringLiteral("lat"))}});
    return out;
}

int NetworkLayout::pointIndex(Line line, Dir dir, double kmActual) const
{
    const Track& t = track(line, dir);
    const std::vector<double>& km = t.stationKm;
    std::size_t k = std::size_t(std::upper_bound(km.begin(), km.end(), kmActual) - km.begin());
    k = std::clamp<std::size_t>(k, 1, km.size() - 1) - 1;
    const double f = std::clamp((kmActual - km[k]) / (km[k + 1] - km[k]), 0.0, 1.0);
    const int a = t.stationPoint[k], b = t.stationPoint[k + 1];
    return t.firstPoint + a + int(std::lround(f * (b - a)));
}

const Track& NetworkLayout::track(Line line, Dir dir) const
{
    for (const Track& t : tracks)
        if (t.line == line && t.dir == dir)
            return t;
    throw std::runtime_error("map: no track for a line");
}

const StationSite& NetworkLayout::site(const QString& name) const
{
    for (const StationSite& s : sites)
        if (s.name == name)
            return s;
    throw std::runtime_error("map: no station " + name.toStdString());
}

NetworkLayout layOutNetwork(const Network& net)
{
    NetworkLayout layout;
    const std::vector<ControlPoint> airportPoints = airportControls(net);
    for (const ControlPoint& c : airportPoints)
        layout.airports.push_back(c.target);
    const MapProjection firstFit = MapProjection::fit(airportPoints);

    // One site per station place, in station-number order.
    std::map<QString, std::size_t> siteOf;
    for (const Station& s : net.stations) {
        auto [it, added] = siteOf.try_emplace(s.name, layout.sites.size());
        if (added) {
            StationSite site;
            site.name = s.name;
            site.lonLat = {s.lon, s.lat};
            site.pos = firstFit.toMap(Region::Main, site.lonLat);
            layout.sites.push_back(site);
        }
        layout.sites[it->second].lines.push_back(s.line);
        layout.sites[it->second].numbers.push_back(s.number);
    }

    // Spread the stations, then warp the land with them so that each stays where it was
    // relative to the coast.
    std::vector<QPointF> places;
    std::vector<bool> junction;
    for (const StationSite& s : layout.sites) {
        places.push_back(s.pos);
        junction.push_back(s.lines.size() > 1);
    }
    std::vector<QPointF> mainAirports;
    for (const ControlPoint& c : airportPoints)
        if (c.region == Region::Main)
            mainAirports.push_back(c.target);
    std::vector<std::vector<std::size_t>> lineSites(kLineCount);
    for (const Station& s : net.stations)
        lineSites[std::size_t(s.line)].push_back(siteOf.at(s.name));
    spreadStations(places, junction, lineSites, mainAirports);
    // Should the moves fold the land somewhere, they are scaled back until it does not.
    bool unfolded = false;
    for (double share = 1.0; share >= 0.0 && !unfolded; share -= 0.125) {
        std::vector<ControlPoint> controls = airportPoints;
        for (std::size_t i = 0; i < places.size(); ++i) {
            const QPointF first = firstFit.toMap(Region::Main, layout.sites[i].lonLat);
            layout.sites[i].pos = first + (places[i] - first) * share;
            controls.push_back({Region::Main, layout.sites[i].lonLat, layout.sites[i].pos});
        }
        layout.projection = MapProjection::fit(controls);
        unfolded = !foldsNearStations(layout.projection, layout.sites);
    }
    if (!unfolded)
        throw std::runtime_error("map: the warp folds next to a station");

    // Route centres, with each line's shared start taken from the line it shares it with.
    struct Route {
        Line line;
        std::vector<QString> names;
        std::vector<double> km;
        std::vector<QPointF> curve;
        std::vector<int> knotAt;
        int sharedKnots = 0; // leading knots shared with an earlier line
        double side = 0.0;   // +1 right of an earlier line on the shared part, -1 left
    };
    const std::vector<Waypoint> waypoints = loadWaypoints(net.dataDir);
    std::vector<Route> routes;
    for (int l = 0; l < kLineCount; ++l) {
        Route r{Line(l), {}, {}, {}, {}, 0, 0.0};
        std::vector<QPointF> knots, curveKnots;
        std::vector<std::size_t> stationKnot;
        for (const Station& s : net.line(Line(l))) {
            r.names.push_back(s.name);
            r.km.push_back(s.kmActual);
            knots.push_back(layout.sites[siteOf.at(s.name)].pos);
            stationKnot.push_back(curveKnots.size());
            curveKnots.push_back(knots.back());
            for (const Waypoint& w : waypoints)
                if (w.line == Line(l) && w.after == s.name)
                    curveKnots.push_back(layout.projection.toMap(Region::Main, w.lonLat));
        }
        std::vector<int> curveKnotAt;
        r.curve = curveThrough(curveKnots, curveKnotAt, kDenseStep);
        for (std::size_t k : stationKnot)
            r.knotAt.push_back(curveKnotAt[k]);
        for (Route& other : routes) {
            std::size_t shared = 0;
            while (shared < r.names.size() && shared < other.names.size() &&
                   r.names[shared] == other.names[shared])
                ++shared;
            if (shared < 2)
                continue;
            // Keep the earlier line's curve over the shared part and continue from there.
            const int cut = other.knotAt[shared - 1];
            std::vector<QPointF> rest(r.curve.begin() + r.knotAt[shared - 1], r.curve.end());
            std::vector<QPointF> joined(other.curve.begin(), other.curve.begin() + cut);
            const int shift = cut - r.knotAt[shared - 1];
            joined.insert(joined.end(), rest.begin(), rest.end());
            for (std::size_t k = 0; k < r.knotAt.size(); ++k)
                r.knotAt[k] = k < shared ? other.knotAt[k] : r.knotAt[k] + shift;
            r.curve = std::move(joined);
            r.sharedKnots = int(shared);
            // The line that turns off to the left runs on the left.
            const QPointF heading =
                other.curve[std::size_t(cut)] - other.curve[std::size_t(cut - 1)];
            const QPointF leaving = knots[shared] - knots[shared - 1];
            r.side = heading.x() * leaving.y() - heading.y() * leaving.x() < 0 ? -1.0 : 1.0;
            other.side = -r.side;
            other.sharedKnots = int(shared);
            break;
        }
        avoidAirports(r.curve, r.knotAt, std::max(0, r.sharedKnots - 1), mainAirports);
        routes.push_back(std::move(r));
    }

    // Bands: routes moved apart where two run side by side.
    std::vector<TrackShape> shapes;
    for (const Route& r : routes) {
        const std::vector<double> s = arcLengths(r.curve);
        std::vector<double> lateral(r.curve.size(), 0.0);
        if (r.sharedKnots >= 2) {
            const double end = s[std::size_t(r.knotAt[std::size_t(r.sharedKnots - 1)])];
            for (std::size_t i = 0; i < s.size(); ++i)
                lateral[i] = r.side * style::kParallelOffset *
                             (1.0 - smoothstep((s[i] - end) / kParallelTaper));
            const std::vector<QPointF> t = tangents(r.curve);
            for (int k = 0; k < r.sharedKnots; ++k) {
                StationSite& site = layout.sites[siteOf.at(r.names[std::size_t(k)])];
                site.parallel = true;
                site.across = rightOf(t[std::size_t(r.knotAt[std::size_t(k)])]);
            }
        }
        const OffsetLine band = offsetCurve(r.curve, lateral);
        layout.bands.push_back({r.line, band.points});

        // Knot positions on the band, for the tracks' station search below.
        std::vector<int> bandKnot;
        for (int k : r.knotAt)
            bandKnot.push_back(int(std::lower_bound(band.source.begin(), band.source.end(), k) -
                                   band.source.begin()));
        for (Dir dir : {Dir::Down, Dir::Up}) {
            // Trains keep left: the down track lies left of the down direction.
            const double side = dir == Dir::Down ? -style::kTrackOffset : style::kTrackOffset;
            const OffsetLine track =
                offsetCurve(band.points, std::vector<double>(band.points.size(), side));
            TrackShape shape{r.line, dir, track.points, arcLengths(track.points), {}, r.km};
            // Each station's place on the track: the nearest track point within the station's
            // stretch of the line, never behind the previous station.
            std::size_t from = 0;
            for (std::size_t k = 0; k < r.knotAt.size(); ++k) {
                const int lo = k == 0 ? 0 : bandKnot[k - 1];
                const int hi = k + 1 == r.knotAt.size() ? int(band.points.size()) : bandKnot[k + 1];
                const QPointF at = layout.sites[siteOf.at(r.names[k])].pos;
                std::size_t best = std::string::npos;
                for (std::size_t i = from; i < track.points.size(); ++i) {
                    if (track.source[i] < lo || track.source[i] > hi)
                        continue;
                    if (best == std::string::npos ||
                        length(track.points[i] - at) < length(track.points[best] - at))
                        best = i;
                }
                if (best == std::string::npos)
                    throw std::runtime_error("map: a station has no place on its track");
                shape.stationArc.push_back(shape.arc[best]);
                from = best + 1;
            }
            shapes.push_back(std::move(shape));
        }
    }

    // The densest even spacing whose points fit into the file.
    auto pointsFor = [&](double spacing) {
        int total = 0;
        for (const TrackShape& t : shapes) {
            total += 1;
            for (std::size_t k = 0; k + 1 < t.stationArc.size(); ++k)
                total += intervals(t.stationArc[k + 1] - t.stationArc[k], spacing);
        }
        return total;
    };
    double lo = style::kTrackSpacingMin, hi = 50.0;
    if (pointsFor(lo) > mapdata::kMapPointCount) {
        if (pointsFor(hi) > mapdata::kMapPointCount)
            throw std::runtime_error("map: the tracks do not fit into the point file");
        for (int i = 0; i < 60; ++i) {
            const double mid = (lo + hi) / 2.0;
            (pointsFor(mid) > mapdata::kMapPointCount ? lo : hi) = mid;
        }
        lo = hi;
    }
    layout.spacing = lo;

    int next = 0;
    for (const TrackShape& shape : shapes) {
        const Sampled sampled = sample(shape.polyline, shape.arc, shape.stationArc, layout.spacing);
        Track t;
        t.line = shape.line;
        t.dir = shape.dir;
        t.firstPoint = next;
        t.points = sampled.points;
        t.stationKm = shape.stationKm;
        t.stationPoint = sampled.stationPoint;
        next += int(t.points.size());
        layout.tracks.push_back(std::move(t));
    }
    layout.usedPoints = next;
    return layout;
}

} // namespace datagen::map
