#include "app/appstate.h"

namespace app {

AppState::AppState(ui::Platform& p) : platform(p) {}
AppState::~AppState() = default;

void AppState::loadPositionSlot()
{
    mapdata::loadPositionSlot(folder, form1->text2.text(), positionSlot, loadedSlot);
}

void AppState::drawTrainLayer()
{
    mapview::drawTrainLayer(*trainLayer);
    // The keyboard's focus mark follows its train.
    if (mapFocus)
        mapview::showMapFocus(*mapFocus);
}

} // namespace app
