#include "mapview/placement.h"

namespace mapview {

void placeOverviewAndArrows(PlacementControls& c)
{
    using formats::Twips;
    const Twips W = c.form1.width();
    const Twips H = c.form1.height();
    // All four arrows share the size of the up arrow's bitmap.
    const Twips a = c.up.width();
    const Twips b = c.up.height();
    const Twips margin(100);
    const Twips above(800);
    c.overview.setLeft(W - c.overview.width() - margin);
    c.up.move(W - 2 * a - margin, H - 3 * b - above);
    c.left.move(W - 3 * a - margin, H - 2 * b - above);
    c.right.move(W - a - margin, H - 2 * b - above);
    c.down.move(W - 2 * a - margin, H - b - above);
}

} // namespace mapview
