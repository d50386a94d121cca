// The feed's trips: one per train, a through train's parts joined over its junction, each trip
// with its path along the lines and the company that ran it.
#pragma once

#include "gtfs/feedsources.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace gtfs {

// One stretch of a trip's path: a line between two of its stations.
struct Stretch {
    QString line;
    double fromKm, toKm;
};

// A trip as the feed states it: its calls and the stretches of line they run along.
struct TripPlan {
    QString id;
    const Train* train; // its name, number and calendar
    QString routeLine;  // the line whose colour the route takes
    std::vector<Call> calls;
    std::vector<Stretch> path;
};

// The trips of the day in train index order. A branch train with no main-line train to couple to
// is planned over its branch alone, with a warning.
std::vector<TripPlan> planTrips(const Places& places, const std::vector<Train>& trains,
                                QStringList& warnings);

// The company that ran a trip: the one whose part of the line holds the trip's first stretch
// wholly, or else the one where it starts on its line's down order (through trains of the
// 東海道 and 山陽 parts were timetabled by the first).
const Operator& operatorOf(const Places& places, const TripPlan& trip);

// The service's name, as the train's name starts: のぞみ of のぞみ1号; the rest is the number.
std::pair<QString, QString> splitName(const QString& name);

} // namespace gtfs
