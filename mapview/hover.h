// What the pointer rests on: the nearest train within reach, and the texts its tooltip and the
// map's accessible description give of a train.
#pragma once

#include "mapview/trainbook.h"
#include "mapview/trainlayer.h"

#include <optional>

namespace mapview {

// How far from a train's box, in map pixels, the pointer still reaches it.
constexpr int kTrainReach = 4;

// The hit box entry (0 to 199) the pointer reaches: the first box holding the point, as a click
// finds it, else the box nearest to the point within reach (ties to the earlier entry).
std::optional<int> trainAt(const HitBoxRing& boxes, formats::MapPixels16 x, formats::MapPixels16 y,
                           int reach = kTrainReach);

// The train's name, service and series, origin and destination with their times, and where
// it stands or stops next at a minute of the day; its coupled partner (併結) when it has one.
QString trainHoverText(const TrainFacts& train, const TrainFacts* partner, int minuteOfDay);

} // namespace mapview
