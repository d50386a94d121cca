// The visible part of the map: the arrow buttons, the overview map with its red frame.
#pragma once

#include "formats/units.h"
#include "ui/listbox.h"
#include "ui/picturebox.h"
#include "ui/timer.h"

#include <functional>

namespace mapview {

// The overview map's bitmap is 261 x 183 pixels; the view's corner stays within 260 and 182.
constexpr formats::OverviewPixels kOverviewRight(260);
constexpr formats::OverviewPixels kOverviewBottom(182);
const QColor kViewFrameColour(255, 0, 0);

struct Viewport {
    ui::Platform& platform;
    ui::PictureBox& map;      // Picture1
    ui::PictureBox& overview; // Picture7
    ui::Timer& locator;       // Timer3
    ui::ListBox& airportList; // List1
    ui::ListBox& routeList;   // List2
    // The view's corner on the overview; the map surface lies at ten times that, negated.
    formats::Twips16& viewX;
    formats::Twips16& viewY;
    bool& overviewShown;
    bool& scrollHeld;
    std::function<void()> loadPositionSlot;
    std::function<void()> drawTrainLayer;
};

enum class Arrow { Up, Left, Right, Down };

// The red frame of the visible area on the overview; the overview is not cleared first.
void drawViewFrame(Viewport& v);
// Centres the view on a point of the overview, as far as the limits allow.
void centreView(Viewport& v, formats::OverviewPixels cx, formats::OverviewPixels cy);
// A press on the overview map, at a point in its twips.
void overviewMouseDown(Viewport& v, formats::Twips x, formats::Twips y);
// Picture16 and the menu command.
void toggleOverview(Viewport& v);
void overviewMenuCommand(Viewport& v);
// MouseDown of an arrow button: scrolls until the button is released, then redraws the trains.
void holdArrow(Viewport& v, Arrow arrow);
// MouseUp of any arrow button.
void releaseArrow(Viewport& v);

} // namespace mapview
