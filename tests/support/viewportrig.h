// A viewport over a main window's map, overview, lists and locator of its own, for the tests of
// the viewport and of the modules that move it.
#pragma once

#include "mapview/viewport.h"
#include "ui/listbox.h"
#include "ui/picturebox.h"
#include "ui/timer.h"
#include "ui/window.h"

namespace testsupport {

// The view starts at the map's corner with the overview shown; the slot loads and train-layer
// draws it asks for are counted.
struct ViewportRig {
    explicit ViewportRig(ui::Platform& p) : platform(p) {}

    ui::Platform& platform;
    ui::Window form1{platform, QStringLiteral("main")};
    ui::PictureBox map{platform, &form1};
    ui::PictureBox overview{platform, &form1};
    ui::ListBox airports{platform, &form1}, routes{platform, &form1};
    ui::Timer locator{100, false};
    formats::Twips16 viewX, viewY;
    bool overviewShown = true;
    bool scrollHeld = false;
    int slotLoads = 0, layerDraws = 0;
    mapview::Viewport viewport{.platform = platform,
                               .map = map,
                               .overview = overview,
                               .locator = locator,
                               .airportList = airports,
                               .routeList = routes,
                               .viewX = viewX,
                               .viewY = viewY,
                               .overviewShown = overviewShown,
                               .scrollHeld = scrollHeld,
                               .loadPositionSlot = [this] { ++slotLoads; },
                               .drawTrainLayer = [this] { ++layerDraws; }};
};

} // namespace testsupport
