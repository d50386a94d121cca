// Drawing the railway map and its overview.
#pragma once

#include "tools/datagen/map/geography.h"
#include "tools/datagen/map/labels.h"
#include "tools/datagen/map/maplayout.h"

#include <QImage>
#include <QPainterPath>

#include <vector>

namespace datagen::map {

constexpr int kOverviewWidth = 261;
constexpr int kOverviewHeight = 183;

// The land of one region in map pixels (lakes cut out), clipped to where the region is shown.
QPainterPath landPath(const std::vector<CoastRing>& coast, const MapProjection& projection,
                      Region region);

// TRMBASE.BMP: sea, land, insets, lines, stations, airports, labels, legend and title.
QImage renderBaseMap(const NetworkLayout& layout, const std::vector<CoastRing>& coast,
                     const MapLabels& labels);

// The overview: the same map at a tenth of the scale, without labels, 261 x 183 pixels.
QImage renderOverview(const NetworkLayout& layout, const std::vector<CoastRing>& coast,
                      const MapFurniture& furniture);

} // namespace datagen::map
