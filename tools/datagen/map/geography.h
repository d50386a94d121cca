// Japan's shoreline and the map regions it is drawn in.
#pragma once

#include <QPointF>
#include <QString>

#include <vector>

namespace datagen::map {

// The map is drawn in four parts, each with its own warp: the main islands, and the insets of
// Hokkaido (upper left), the Nansei islands (lower right) and the Daito islands beside them.
enum class Region { Main, Hokkaido, Nansei, Daito };
constexpr int kRegionCount = 4;

// The region a place belongs to. The coastline extraction tags its rings by the same rules.
Region regionOf(double lon, double lat);

struct CoastRing {
    Region region = Region::Main;
    bool lake = false;
    std::vector<QPointF> lonLat; // closed implicitly: the last point joins the first
};

// Reads data/coastline.txt; throws std::runtime_error on a malformed file.
std::vector<CoastRing> loadCoastline(const QString& path);

} // namespace datagen::map
