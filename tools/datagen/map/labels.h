// The names on the map and their clickable frames: placed so that no two overlap and none
// covers a line, a station or an airport.
#pragma once

#include "tools/datagen/map/maplayout.h"

#include <QColor>
#include <QFont>
#include <QPolygonF>
#include <QRect>
#include <QString>

#include <vector>

namespace datagen::map {

// A clickable tab of a station that several lines serve: one per line, in its colour.
struct StationTab {
    Line line;
    int number; // station number on that line
    QRect box;
};

struct PlacedLabel {
    QString text;
    QPointF anchor;      // the mark it names
    QRect box;           // the text's box, map pixels, bounds inclusive
    bool leader = false; // drawn away from its mark, with a line to it
};

struct StationLabel {
    const StationSite* site = nullptr;
    PlacedLabel name;
    std::vector<StationTab> tabs; // empty for a station of one line: its name is the frame
};

struct AirportLabel {
    int index = 0;
    PlacedLabel name;
    QRect frame; // around the mark and the name
};

// An inset: a region drawn apart from the main islands, inside its own frame, named in a
// corner.
struct Inset {
    Region region;
    QPolygonF outline; // map pixels
    QString caption;
    QRect captionBox;
};

// Fixed parts of the map that labels keep clear of.
struct MapFurniture {
    QRect title;
    QRect legend;
    std::vector<Inset> insets;
};

// The title, the legend and the inset frames, fixed where the sea leaves room for them.
MapFurniture mapFurniture();

struct MapLabels {
    MapFurniture furniture;
    std::vector<StationLabel> stations;
    std::vector<AirportLabel> airports; // by airport index
};

QFont stationFont();
QFont airportFont();
QFont captionFont();

// The frames the viewer clicks: station frames by station number (1..74) and airport frames
// by airport index + 1 (1..81); a station of one line is framed by its name.
QRect stationFrame(const MapLabels& labels, int number);

// Places every label; throws std::runtime_error when one finds no free place.
MapLabels placeLabels(const NetworkLayout& layout, const MapFurniture& furniture);

} // namespace datagen::map
