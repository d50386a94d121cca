// The "hh:mm" texts of times and the quarter hours of the position timetable, shared by the
// clock, every timetable, the generator and the checker.
#pragma once

#include "formats/units.h"

#include <QString>

namespace formats {

// Time of day of t days, rounded to the second: 1.0 gives 00:00, -1/1440 gives 23:59.
QString clockText(double days);
// Time of day m minutes after midnight, modulo a day: 1445 gives 00:05.
QString minuteText(int minutes);
QString minuteText(MinuteOfDay minute);

// A minute of the hour (0..59) that starts a quarter hour of the position timetable: the
// program loads the next quarter hour there.
bool startsQuarterHour(int minute);
// A minute of the hour (0..59) that ends a quarter hour: a step back onto it needs the
// earlier quarter hour.
bool endsQuarterHour(int minute);

} // namespace formats
