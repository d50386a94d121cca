// The train layer over a clock display and a map of its own, for the tests of the layer and of
// the clocks that drive it.
#pragma once

#include "mapview/trainlayer.h"
#include "ui/picturebox.h"
#include "ui/textbox.h"
#include "ui/window.h"

#include <functional>

namespace testsupport {

// Every change of the display clears the hit boxes and draws the layer, as in the main window;
// the layer's slot loads go to loadSlot, which the test sets.
struct TrainLayerRig {
    TrainLayerRig()
    {
        display.onChange = [this] {
            mapview::clearTrainHitBoxes(hitBoxes);
            mapview::drawTrainLayer(layer);
        };
    }

    ui::Platform platform;
    ui::Window window{platform, QStringLiteral("map")};
    ui::TextBox display{platform, &window};
    ui::PictureBox map{platform, &window};
    mapdata::MapGeometry geometry;
    mapdata::PositionSlot slot;
    mapview::HitBoxRing hitBoxes{};
    qint32 hitBoxCount = 0;
    qint16 selectedTrain = 0;
    bool steppingBack = false;
    std::function<void()> loadSlot = [] {};
    mapview::TrainLayer layer{.clockDisplay = display,
                              .map = map,
                              .geometry = geometry,
                              .slot = slot,
                              .hitBoxes = hitBoxes,
                              .hitBoxCount = hitBoxCount,
                              .selectedTrain = selectedTrain,
                              .steppingBack = steppingBack,
                              .loadPositionSlot = [this] { loadSlot(); }};
};

} // namespace testsupport
