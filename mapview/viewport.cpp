#include "mapview/viewport.h"

#include "mapdata/mapgeometry.h"
#include "ui/pacedwait.h"

#include <cmath>

namespace mapview {

using formats::OverviewPixels;
using formats::Twips;

namespace {
// The held scroll makes one pass per display frame: the pass's own work falls within it.
constexpr int kScrollPassMs = 16;
constexpr formats::MapPixels kScrollStep(4);

// The view's size on the overview: the screen at one tenth of its scale, in whole pixels.
OverviewPixels viewPixels(Twips screen, formats::TwipsPerPixel perPixel)
{
    const OverviewPixels exact =
        formats::toPixels<formats::OverviewPixelUnit>(formats::overviewTwipsOf(screen), perPixel);
    return OverviewPixels(std::nearbyint(exact.value()));
}
} // namespace

void drawViewFrame(Viewport& v)
{
    v.overview.lineBox(
        v.viewX, v.viewY, v.viewX + formats::overviewTwipsOf(v.platform.screenWidthTwips()),
        v.viewY + formats::overviewTwipsOf(v.platform.screenHeightTwips()), kViewFrameColour);
}

void centreView(Viewport& v, OverviewPixels cx, OverviewPixels cy)
{
    const formats::TwipsPerPixel px = v.platform.pixelWidth();
    const formats::TwipsPerPixel py = v.platform.pixelHeight();
    const OverviewPixels w = viewPixels(v.platform.screenWidthTwips(), px);
    const OverviewPixels h = viewPixels(v.platform.screenHeightTwips(), py);
    OverviewPixels left = cx - w / 2;
    if (left < OverviewPixels(0))
        left = OverviewPixels(0);
    if (left > kOverviewRight - w)
        left = kOverviewRight - w;
    OverviewPixels top = cy - h / 2;
    if (top < OverviewPixels(0))
        top = OverviewPixels(0);
    if (top > kOverviewBottom - h)
        top = kOverviewBottom - h;
    v.viewX = formats::roundToInt16(formats::toTwips(left, px));
    v.viewY = formats::roundToInt16(formats::toTwips(top, py));
    v.map.move(-formats::mapTwipsOf(v.viewX), -formats::mapTwipsOf(v.viewY));
    v.overview.cls();
    drawViewFrame(v);
}

void overviewMouseDown(Viewport& v, Twips x, Twips y)
{
    v.locator.setEnabled(false);
    centreView(v, formats::toPixels<formats::OverviewPixelUnit>(x, v.platform.pixelWidth()),
               formats::toPixels<formats::OverviewPixelUnit>(y, v.platform.pixelHeight()));
    v.loadPositionSlot();
    v.drawTrainLayer();
}

void toggleOverview(Viewport& v)
{
    v.platform.beep();
    v.airportList.hide();
    v.routeList.hide();
    v.locator.setEnabled(false);
    if (v.overviewShown) {
        v.overviewShown = false;
        v.overview.hide();
    } else {
        v.overviewShown = true;
        v.overview.show();
        drawViewFrame(v);
    }
}

void overviewMenuCommand(Viewport& v)
{
    v.airportList.hide();
    v.routeList.hide();
    v.locator.setEnabled(false);
    toggleOverview(v);
}

void holdArrow(Viewport& v, Arrow arrow)
{
    v.locator.setEnabled(false);
    v.scrollHeld = true;
    const Twips stepX = formats::toTwips(kScrollStep, v.platform.pixelWidth());
    const Twips stepY = formats::toTwips(kScrollStep, v.platform.pixelHeight());
    // The surface's lowest place: the map's far edge at the screen's far edge.
    const Twips lowestLeft =
        -formats::toTwips(formats::MapPixels(mapdata::kMapWidth - v.platform.screenWidthPixels()),
                          v.platform.pixelWidth());
    const Twips lowestTop =
        -formats::toTwips(formats::MapPixels(mapdata::kMapHeight - v.platform.screenHeightPixels()),
                          v.platform.pixelHeight());
    ui::PacedWait pace(v.platform, kScrollPassMs);
    bool moved = false;
    for (;;) {
        // Pending events run here, the button's own release among them.
        pace.wait();
        // The release never comes once the program is ending: its local loops no longer wait.
        if (!v.scrollHeld || v.platform.quitting())
            break;
        // The position is read afresh: a handler that ran meanwhile may have moved the map.
        Twips left = v.map.left();
        Twips top = v.map.top();
        switch (arrow) {
        case Arrow::Up:
            if (top < Twips(0)) {
                top = top + stepY;
                v.viewY = formats::roundToInt16(v.viewY - formats::overviewTwipsOf(stepY));
            }
            break;
        case Arrow::Left:
            if (left < Twips(0)) {
                left = left + stepX;
                v.viewX = formats::roundToInt16(v.viewX - formats::overviewTwipsOf(stepX));
            }
            break;
        case Arrow::Right:
            if (left > lowestLeft) {
                left = left - stepX;
                v.viewX = formats::roundToInt16(v.viewX + formats::overviewTwipsOf(stepX));
            }
            break;
        case Arrow::Down:
            if (top > lowestTop) {
                top = top - stepY;
                v.viewY = formats::roundToInt16(v.viewY + formats::overviewTwipsOf(stepY));
            }
            break;
        }
        // The frame is drawn before the map moves, so that the screen takes both in one paint;
        // it moves a pixel every few passes, and only then is it painted.
        {
            ui::Redraw redraw(v.overview);
            drawViewFrame(v);
        }
        if (left != v.map.left() || top != v.map.top()) {
            v.map.move(left, top);
            moved = true;
        }
    }
    if (v.platform.quitting()) {
        v.scrollHeld = false;
        return;
    }
    if (moved)
        v.map.repaintAll();
    drawViewFrame(v);
    v.loadPositionSlot();
    v.drawTrainLayer();
}

void releaseArrow(Viewport& v)
{
    v.scrollHeld = false;
}

} // namespace mapview
