#include "mapview/viewport.h"

#include "mapdata/mapgeometry.h"

#include <cmath>

namespace mapview {

namespace {
// The held scroll yields this long per pass: about one pass per display frame.
constexpr int kScrollPassMs = 16;
constexpr int kScrollStepPixels = 4;

// The view's size in overview pixels: the screen at one tenth of its scale.
double viewPixels(int screenTwips, int twipsPerPixel)
{
    return std::nearbyint(double(screenTwips) / 10.0 / twipsPerPixel);
}
} // namespace

qint16 roundToInt16(double value)
{
    return qint16(std::nearbyint(value));
}

void drawViewFrame(Viewport& v)
{
    v.overview.lineBox(v.viewX, v.viewY, v.viewX + v.platform.screenWidthTwips() / 10.0,
                       v.viewY + v.platform.screenHeightTwips() / 10.0, kViewFrameColour);
}

void centreView(Viewport& v, double cx, double cy)
{
    const int tx = v.platform.twipsPerPixelX();
    const int ty = v.platform.twipsPerPixelY();
    const double w = viewPixels(v.platform.screenWidthTwips(), tx);
    const double h = viewPixels(v.platform.screenHeightTwips(), ty);
    double left = cx - w / 2;
    if (left < 0)
        left = 0;
    if (left > kOverviewRight - w)
        left = kOverviewRight - w;
    double top = cy - h / 2;
    if (top < 0)
        top = 0;
    if (top > kOverviewBottom - h)
        top = kOverviewBottom - h;
    v.viewX = roundToInt16(tx * left);
    v.viewY = roundToInt16(ty * top);
    v.map.move(-10.0 * v.viewX, -10.0 * v.viewY);
    v.overview.cls();
    drawViewFrame(v);
}

void overviewMouseDown(Viewport& v, double x, double y)
{
    v.locator.setEnabled(false);
    centreView(v, x / v.platform.twipsPerPixelX(), y / v.platform.twipsPerPixelY());
    v.loadPositionSlot();
    v.drawTrainLayer();
}

void toggleOverview(Viewport& v)
{
    v.platform.beep();
    v.airportList.hide();
    v.routeList.hide();
    v.locator.setEnabled(false);
    if (v.overviewShown == 1) {
        v.overviewShown = 0;
        v.overview.hide();
    } else {
        v.overviewShown = 1;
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
    const int tx = v.platform.twipsPerPixelX();
    const int ty = v.platform.twipsPerPixelY();
    const double stepX = kScrollStepPixels * tx;
    const double stepY = kScrollStepPixels * ty;
    for (;;) {
        // Pending events run here, the button's own release among them.
        v.platform.waitForEvents(kScrollPassMs);
        // The release never comes once the program is ending: its local loops no longer wait.
        if (!v.scrollHeld || v.platform.quitting())
            break;
        // The position is read afresh: a handler that ran meanwhile may have moved the map.
        const double left = v.map.left();
        const double top = v.map.top();
        switch (arrow) {
        case Arrow::Up:
            if (top < 0) {
                v.map.setTop(top + stepY);
                v.viewY = roundToInt16(v.viewY - stepY / 10);
            }
            break;
        case Arrow::Left:
            if (left < 0) {
                v.map.setLeft(left + stepX);
                v.viewX = roundToInt16(v.viewX - stepX / 10);
            }
            break;
        case Arrow::Right:
            if (left > -double(mapdata::kMapWidth - v.platform.screenWidthPixels()) * tx) {
                v.map.setLeft(left - stepX);
                v.viewX = roundToInt16(v.viewX + stepX / 10);
            }
            break;
        case Arrow::Down:
            if (top > -double(mapdata::kMapHeight - v.platform.screenHeightPixels()) * ty) {
                v.map.setTop(top - stepY);
                v.viewY = roundToInt16(v.viewY + stepY / 10);
            }
            break;
        }
        v.overview.cls();
        drawViewFrame(v);
    }
    if (v.platform.quitting()) {
        v.scrollHeld = false;
        return;
    }
    drawViewFrame(v);
    v.loadPositionSlot();
    v.drawTrainLayer();
}

void releaseArrow(Viewport& v)
{
    v.scrollHeld = false;
}

} // namespace mapview
