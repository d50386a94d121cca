// The train layer: every train of the displayed minute and date drawn on the map, with its hit box.
#pragma once

#include "formats/records.h"
#include "formats/trainmarks.h"
#include "formats/units.h"
#include "mapdata/mapgeometry.h"
#include "mapdata/positionslot.h"
#include "timetable/daytrains.h"
#include "ui/picturebox.h"
#include "ui/textbox.h"

#include <array>
#include <functional>
#include <optional>

namespace mapview {

// The clickable square of one drawn train, in map pixels; train 0 marks an empty entry.
struct TrainHitBox {
    qint16 trainNumber = 0;
    formats::MapPixels16 x1;
    formats::MapPixels16 y1;
    formats::MapPixels16 x2;
    formats::MapPixels16 y2;
};

// A ring of 201 entries; the clearing and the hit test look at entries 0 to 199 only.
using formats::kHitBoxesTested;
constexpr int kHitBoxEntries = kHitBoxesTested + 1;
using HitBoxRing = std::array<TrainHitBox, kHitBoxEntries>;

using formats::kDownTrainColour;
using formats::kUpTrainColour;

// What the layer reads and writes; the application holds one for the run.
struct TrainLayer {
    const ui::TextBox& clockDisplay;
    ui::PictureBox& map;
    const mapdata::MapGeometry& geometry;
    const mapdata::PositionSlot& slot;
    HitBoxRing& hitBoxes;
    qint32& hitBoxCount;
    const qint16& selectedTrain;
    bool& steppingBack;
    std::function<void()> loadPositionSlot;
    // The trains of the program's date; none draws every train of the positions file.
    const timetable::DayTrains* dayTrains = nullptr;
    // Set while the user has the trains drawn in their services' colours: a train's colour,
    // none to keep its direction's colour.
    std::function<std::optional<QColor>(qint16 trainNumber)> serviceColour = {};
    // Draws what lies over the trains at the end of a pass that drew them.
    std::function<void()> drawOverlays = {};
};

void drawTrainLayer(TrainLayer& layer);
void clearTrainHitBoxes(HitBoxRing& hitBoxes);

} // namespace mapview
