/*
 * Builds a trip's shape from its stretches of line, together with each call's distance along that
 * shape. Distances are in km from the trip's start, and each stretch adds its own length to the
 * total. The id is derived from the stretches, so trips over the same stretches get the same
 * shape.
 */
#include "gtfs/shapes.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>

namespace gtfs {

TripShape shapeOf(const Places& places, const TripPlan& trip)
{
    TripShape shape;
    QStringList key;
    for (const Stretch& s : trip.path)
        key << QStringLiteral("%1:%2-%3").arg(s.line, kmText(s.fromKm), kmText(s.toKm));
    shape.id = key.join(u'+');

    std::map<const StationPlace*, double> stopDistance;
    double travelled = 0.0;
    for (const Stretch& s : trip.path) {
        const std::vector<ShapePoint>& line = places.shapes.at(s.line);
        std::vector<ShapePoint> part;
        const double lo = std::min(s.fromKm, s.toKm), hi = std::max(s.fromKm, s.toKm);
        // The 1e-6 margin keeps points lying on a stretch's ends. The kept points are reversed
        // when the stretch runs toward lower km.
        for (const ShapePoint& p : line)
            if (p.km >= lo - 1e-6 && p.km <= hi + 1e-6)
                part.push_back(p);
        if (s.toKm < s.fromKm)
            std::reverse(part.begin(), part.end());
        for (const ShapePoint& p : part) {
            const double d = travelled + std::abs(p.km - s.fromKm);
            if (!shape.points.empty() && std::abs(shape.points.back().second - d) < 1e-9)
                continue; // the junction, where one stretch ends and the next begins
            shape.points.push_back({p, d});
        }
        for (const Call& c : trip.calls)
            if (c.station->line == s.line && c.station->km >= lo - 1e-6 &&
                c.station->km <= hi + 1e-6 && !stopDistance.count(c.station))
                stopDistance[c.station] = travelled + std::abs(c.station->km - s.fromKm);
        travelled += std::abs(s.toKm - s.fromKm);
    }

    double previous = -1.0;
    for (const Call& c : trip.calls) {
        // The junction of a through trip is on two lines; its distance is the arrival's.
        double d = stopDistance.count(c.station) ? stopDistance.at(c.station) : previous;
        const auto other =
            std::find_if(stopDistance.begin(), stopDistance.end(),
                         [&c](const auto& e) { return e.first->name == c.station->name; });
        if (!stopDistance.count(c.station) && other != stopDistance.end())
            d = other->second;
        previous = d;
        shape.stopDistances.push_back(d);
    }
    return shape;
}

QString kmText(double km)
{
    // Three decimals, used both for shape ids and for distances.
    return QString::number(km, 'f', 3);
}

} // namespace gtfs
