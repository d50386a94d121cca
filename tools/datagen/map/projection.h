// Longitude and latitude to map pixels: one smooth warp per map region.
#pragma once

#include "tools/datagen/map/geography.h"
#include "tools/datagen/map/warp.h"

#include <QPointF>

#include <array>
#include <vector>

namespace datagen::map {

// A place whose map pixel is prescribed.
struct ControlPoint {
    Region region;
    QPointF lonLat;
    QPointF target;
};

class MapProjection {
  public:
    // Each region's warp goes exactly through its control points. A region with one or two
    // points gets a similarity (two points) or a shift (one point) at a nominal scale.
    static MapProjection fit(const std::vector<ControlPoint>& points);

    QPointF toMap(Region region, QPointF lonLat) const;
    // Local change of area, in square pixels per square kilometre; negative where it folds.
    double jacobian(Region region, QPointF lonLat) const;

  private:
    struct RegionWarp {
        QPointF origin; // degrees; kilometres are measured from here
        double kmPerLon = 1.0;
        double kmPerLat = 1.0;
        ThinPlateSpline spline;
        bool fitted = false;
    };
    QPointF toKm(const RegionWarp& w, QPointF lonLat) const;
    std::array<RegionWarp, kRegionCount> warps_;
};

} // namespace datagen::map
