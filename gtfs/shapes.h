// A trip's shape: the points of its lines' courses along its path, and how far along it each of
// its stops lies.
#pragma once

#include "gtfs/feedsources.h"
#include "gtfs/tripplan.h"

#include <QString>

#include <utility>
#include <vector>

namespace gtfs {

struct TripShape {
    QString id;                                        // trips along the same path share the shape
    std::vector<std::pair<ShapePoint, double>> points; // point, distance from the trip's start
    std::vector<double> stopDistances;                 // one per call of the trip
};

TripShape shapeOf(const Places& places, const TripPlan& trip);

// A distance along a shape as the feed writes it, in kilometres to the metre.
QString kmText(double km);

} // namespace gtfs
