// The "hh:mm" texts of times, written and read, and the quarter hours of the position timetable,
// shared by the clock, every timetable, the generator, the checker and the exporter.
#pragma once

#include "formats/units.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace timetable {

// Time of day of t days, rounded to the second: 1.0 gives 00:00, -1/1440 gives 23:59.
QString clockText(double days);
// Time of day m minutes after midnight, modulo a day: 1445 gives 00:05.
QString minuteText(int minutes);
QString minuteText(formats::MinuteOfDay minute);
// The minutes after midnight of exactly "hh:mm" (ASCII digits, 00:00 to 23:59); none for any
// other text, a blank-padded or a longer one included, so that every reader accepts the same.
std::optional<int> parseMinuteText(QStringView text);

// A minute of the hour (0..59) that starts a quarter hour of the position timetable: the
// program loads the next quarter hour there.
bool startsQuarterHour(int minute);
// A minute of the hour (0..59) that ends a quarter hour: a step back onto it needs the
// earlier quarter hour.
bool endsQuarterHour(int minute);

} // namespace timetable
