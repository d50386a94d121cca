#include "mapview/placement.h"

namespace mapview {

void placeOverviewAndArrows(PlacementControls& c)
{
    const double W = c.form1.width();
    const double H = c.form1.height();
    // All four arrows share the size of the up arrow's bitmap.
    const double a = c.up.width();
    const double b = c.up.height();
    c.overview.setLeft(W - c.overview.width() - 100);
    c.up.move(W - 2 * a - 100, H - 3 * b - 800);
    c.left.move(W - 3 * a - 100, H - 2 * b - 800);
    c.right.move(W - a - 100, H - 2 * b - 800);
    c.down.move(W - 2 * a - 100, H - b - 800);
}

} // namespace mapview
