// Where the railway goes on the map: the projection, the station places, the lines' bands and
// the sampled tracks the trains are drawn on.
#pragma once

#include "tools/datagen/common/generators.h"
#include "tools/datagen/common/network.h"
#include "tools/datagen/map/projection.h"

#include <QPointF>
#include <QString>

#include <array>
#include <vector>

namespace datagen::map {

// One mark on the map per station place; 東京, 上野, 大宮, 福島 and 盛岡 serve several lines.
struct StationSite {
    QString name;
    QPointF lonLat;
    QPointF pos;              // centre of the mark, map pixels
    std::vector<Line> lines;  // in line order
    std::vector<int> numbers; // the station number on each of those lines
    // Set where two bands run side by side through the station (東京–大宮): the mark is then a
    // bar across both, along this unit vector.
    QPointF across;
    bool parallel = false;
};

struct LineBand {
    Line line;
    std::vector<QPointF> centre; // dense polyline, from the line's first station
};

struct Track {
    Line line;
    Dir dir;
    int firstPoint = 0;            // point number (0-based) of points[0]
    std::vector<QPointF> points;   // evenly spaced, in kilometre order
    std::vector<double> stationKm; // the line's stations, in line order
    std::vector<int> stationPoint; // index into points of each station
};

class NetworkLayout : public TrackMap {
  public:
    MapProjection projection;
    std::vector<StationSite> sites;
    std::vector<LineBand> bands;
    std::vector<Track> tracks;     // in point-number order: line by line, down then up
    std::vector<QPointF> airports; // the fixed map places, by airport index
    double spacing = 0.0;          // distance between consecutive track points
    int usedPoints = 0;

    int pointIndex(Line line, Dir dir, double kmActual) const override;
    const Track& track(Line line, Dir dir) const;
    const StationSite& site(const QString& name) const;
};

// A place a line passes between two stations, to bend it as the track runs.
struct Waypoint {
    Line line;
    QString after; // the station before it, on that line
    QPointF lonLat;
};
// Reads linewaypoints.tsv; throws std::runtime_error.
std::vector<Waypoint> loadWaypoints(const QString& path);

// A dense polyline through the knots, points at most `step` apart: centripetal Catmull-Rom
// pieces, with a corner where the line turns sharply (大曲, where trains reverse). knotAt
// receives the index of each knot in the result.
std::vector<QPointF> curveThrough(const std::vector<QPointF>& knots, std::vector<int>& knotAt,
                                  double step);

// Fits the projection to the airports' fixed places, places the stations and lays the lines
// and their tracks. Throws std::runtime_error when the points do not fit into pointdat.dat.
NetworkLayout layOutNetwork(const Network& net);

} // namespace datagen::map
