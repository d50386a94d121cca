// The keyboard's way to the trains, stations and airports on the map: one of those in the view
// holds the focus, marked on the map; Return presses the map there as a click does.
#pragma once

#include "mapview/trainlayer.h"

#include <QRect>

#include <functional>
#include <optional>
#include <vector>

namespace mapview {

// Something a press on the map reaches: a drawn train, a station's frame or an airport's.
struct MapItem {
    enum class Kind { Train, Station, Airport };
    Kind kind;
    int id;    // the train number, or the number of the station's or airport's frame
    QRect box; // in map pixels, every edge included
    bool operator==(const MapItem& o) const { return kind == o.kind && id == o.id; }
};

struct MapFocus {
    ui::PictureBox& map; // Picture1, placed at the view
    const HitBoxRing& hitBoxes;
    const mapdata::MapGeometry& geometry;
    // The frames a press tests: stations 1 to lastStation, airports firstAirport to lastAirport.
    int lastStation;
    int firstAirport;
    int lastAirport;
    // The name a train number has in the train index.
    std::function<QString(qint16 trainNumber)> trainName;
    // Gives the map the focused item's name for screen readers; empty without one in the view.
    std::function<void(const QString& focusedName)> describe;
    // The item with the focus, also while it is out of the view (its mark is then hidden).
    std::optional<MapItem> focused;
};

// What lies inside the view (its centre does) and a press reaches: the trains first, then the
// stations, then the airports, each left to right (top to bottom where they line up). A train
// behind an earlier train's box, and a blank frame, are not reached.
std::vector<MapItem> itemsInView(const MapFocus& f);
// Moves the focus to the next (step 1) or previous (step -1) item in the view, round at the end;
// from an item out of the view it starts again at the first or the last.
void moveMapFocus(MapFocus& f, int step);
// After the trains are drawn: the mark follows the focused train, and hides while the item is
// out of the view; describe hears what has the focus.
void showMapFocus(MapFocus& f);
// The point of the map, in its twips, where a press reaches the focused item: alone where its
// centre, a corner or the middle of an edge allows, else with what lies over it as a click
// there does; none without a focused item in the view.
std::optional<QPointF> mapFocusPressPoint(const MapFocus& f);
// What a screen reader says of an item: the train's name, "東京駅", "羽田空港".
QString mapItemName(const MapFocus& f, const MapItem& item);

} // namespace mapview
