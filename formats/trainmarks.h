// The marks of trains on the map, shared by the train layer and the help pictures that show it.
#pragma once

#include <QColor>

namespace formats {

// Even train numbers run up, odd numbers down.
inline const QColor kUpTrainColour(0, 252, 248);
inline const QColor kDownTrainColour(255, 250, 0);

} // namespace formats
