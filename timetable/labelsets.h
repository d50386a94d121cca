// The stop labels of the train timetable, chosen by the train number's range and parity.
#pragma once

#include "formats/records.h"

#include <QString>

#include <array>
#include <utility>
#include <vector>

namespace timetable {

using formats::kStopRows;

enum class LabelSet { TokyoHakata, TokyoMorioka, TokyoNiigata, FukushimaYamagata, MoriokaAkita };

// The line a train number belongs to.
LabelSet labelSetOf(qint16 trainNumber);
// Odd numbers run down, even numbers up; -1 counts as odd.
bool isDown(qint16 trainNumber);
// The 41 labels of the train's timetable, blank-filled to 14 characters; unused rows blank.
std::array<QString, kStopRows> stopLabelsFor(qint16 trainNumber);

// The direction captions of a station's line by its station number, down first.
std::pair<QString, QString> directionCaptions(int stationNumber);

} // namespace timetable
