// The "hh:mm" texts of times, shared by the clock and every timetable.
#pragma once

#include <QString>

namespace mapdata {

// Minutes since midnight; 0 means no time.
using MinuteOfDay = qint16;

// Time of day of t days, rounded to the second: 1.0 gives 00:00, -1/1440 gives 23:59.
QString clockText(double days);
// Time of day m minutes after midnight, modulo a day: 1445 gives 00:05.
QString minuteText(int minutes);

} // namespace mapdata
