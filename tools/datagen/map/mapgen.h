// The map's files built in memory, for the generator to write and for the checks to inspect.
#pragma once

#include "mapdata/recordfile.h"
#include "tools/datagen/common/network.h"
#include "tools/datagen/map/geography.h"
#include "tools/datagen/map/labels.h"
#include "tools/datagen/map/maplayout.h"

#include <QImage>

#include <memory>
#include <vector>

namespace datagen::map {

struct MapFiles {
    std::vector<CoastRing> coast;
    std::unique_ptr<NetworkLayout> layout;
    MapLabels labels;                                     // points into *layout
    QImage baseMap;                                       // TRMBASE.BMP
    QImage overview;                                      // f1_picture7.bmp
    std::unique_ptr<mapdata::RecordBuffer> points;        // pointdat.dat
    std::unique_ptr<mapdata::RecordBuffer> stationFrames; // ekiwaku.dat
    std::unique_ptr<mapdata::RecordBuffer> airportFrames; // portwaku.dat
};

// Reads the coastline from the network's data folder; throws std::runtime_error.
MapFiles buildMap(const Network& net);

// An airport's list name as its frame holds it, in at most 14 bytes of Shift-JIS.
QString airportFrameName(const QString& listText);

} // namespace datagen::map
