/*
 * Turns longitude and latitude into map pixels with a separate warp per region. fit groups the
 * control points by region and centres a flat kilometre frame on their mean position. It then fits
 * a thin plate spline from kilometres to the points' pixel targets. toMap and jacobian both pass
 * through toKm with that region's frame, and throw for a region that got no points.
 */
#include "tools/datagen/map/projection.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace datagen::map {

namespace {
constexpr double kKmPerDegreeLat = 110.57;
constexpr double kKmPerDegreeEquator = 111.32;
// Only for a region with a single control point, which the map does not have.
constexpr double kNominalPixelsPerKm = 1.6;

QPointF perpendicular(QPointF v)
{
    return {-v.y(), v.x()};
}
} // namespace

QPointF MapProjection::toKm(const RegionWarp& w, QPointF lonLat) const
{
    // Map y grows southwards, so kilometres do too.
    return {(lonLat.x() - w.origin.x()) * w.kmPerLon, (w.origin.y() - lonLat.y()) * w.kmPerLat};
}

MapProjection MapProjection::fit(const std::vector<ControlPoint>& points)
{
    MapProjection p;
    for (int r = 0; r < kRegionCount; ++r) {
        std::vector<const ControlPoint*> mine;
        for (const ControlPoint& c : points)
            if (int(c.region) == r)
                mine.push_back(&c);
        // A region with no points stays unfitted, so later calls for it throw instead of mapping
        // through an empty spline.
        if (mine.empty())
            continue;
        RegionWarp& w = p.warps_[std::size_t(r)];
        QPointF centre;
        for (const ControlPoint* c : mine)
            centre += c->lonLat / double(mine.size());
        w.origin = centre;
        w.kmPerLat = kKmPerDegreeLat;
        // A degree of longitude shrinks with latitude: at a centre of 40°, 111.32 × cos 40° ≈ 85.3
        // km.
        w.kmPerLon = kKmPerDegreeEquator * std::cos(centre.y() * std::numbers::pi / 180.0);
        std::vector<QPointF> from, to;
        for (const ControlPoint* c : mine) {
            from.push_back(p.toKm(w, c->lonLat));
            to.push_back(c->target);
        }
        // Too few points for a spline: complete them so that the fit is a similarity.
        if (from.size() == 1) {
            from.push_back(from[0] + QPointF(1, 0));
            to.push_back(to[0] + QPointF(kNominalPixelsPerKm, 0));
        }
        if (from.size() == 2) {
            // With one point, the padding above runs first, so this gives three points. The added
            // point is the first-to-second step turned a quarter turn in both frames, so the
            // spline reduces to a rotation and scale.
            from.push_back(from[0] + perpendicular(from[1] - from[0]));
            to.push_back(to[0] + perpendicular(to[1] - to[0]));
        }
        w.spline = ThinPlateSpline(from, to);
        w.fitted = true;
    }
    return p;
}

QPointF MapProjection::toMap(Region region, QPointF lonLat) const
{
    const RegionWarp& w = warps_[std::size_t(region)];
    if (!w.fitted)
        throw std::runtime_error("map projection: region without control points");
    return w.spline.map(toKm(w, lonLat));
}

double MapProjection::jacobian(Region region, QPointF lonLat) const
{
    const RegionWarp& w = warps_[std::size_t(region)];
    if (!w.fitted)
        throw std::runtime_error("map projection: region without control points");
    return w.spline.jacobian(toKm(w, lonLat));
}

} // namespace datagen::map
