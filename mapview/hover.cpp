/*
 * Finds the train hit box under or near the pointer, and builds a train's tooltip text. trainAt
 * scans the hit box ring up to its first empty entry and measures the gap to each box along the
 * larger axis. trainHoverText puts together the name, the service and series, the run from origin
 * to end, and where the train is at the given minute. It first maps the minute of the day onto the
 * train's own running minutes, which count past 1440 after midnight.
 */
#include "mapview/hover.h"

#include "timetable/clocktext.h"
#include "timetable/servicestyle.h"

#include <QStringList>

#include <algorithm>

namespace mapview {

namespace {
constexpr int kDay = 1440;

QString hhmm(int minute)
{
    // Run minutes past midnight wrap around; for example, 1445 shows as 00:05.
    return timetable::minuteText(minute % kDay);
}

// The train's own minute for a minute of the day: its stops count on past midnight.
int minuteOnRun(const std::vector<timetable::Call>& calls, int minuteOfDay)
{
    // Calls from 1380 to 1470 run from 23:00 to 00:30. Minute of day 20 is before 1380 and 20 +
    // 1440 = 1460 is within the run, so it becomes 1460.
    if (!calls.empty() && minuteOfDay + kDay <= calls.back().last() &&
        minuteOfDay < calls.front().first())
        return minuteOfDay + kDay;
    return minuteOfDay;
}

QString whereText(const std::vector<timetable::Call>& calls, int m)
{
    const timetable::Call& origin = calls.front();
    const timetable::Call& end = calls.back();
    // Before the origin's last time, the train is still waiting to depart.
    if (m < origin.last())
        return QStringLiteral("%1で発車待ち　%2発").arg(origin.station, hhmm(origin.last()));
    // A train with one call is never shown as arrived.
    if (calls.size() > 1 && m >= end.first())
        return QStringLiteral("終点 %1に到着　%2着").arg(end.station, hhmm(end.first()));
    // The search starts at the second call: the train is either stopped between a call's arrival
    // and its departure, or heading for the first call that is still ahead.
    for (std::size_t i = 1; i < calls.size(); ++i) {
        const timetable::Call& c = calls[i];
        if (c.arrival && c.departure && m >= *c.arrival && m < *c.departure)
            return QStringLiteral("%1に停車中　%2発まで").arg(c.station, hhmm(*c.departure));
        if (c.first() > m)
            return c.arrival ? QStringLiteral("次は %1　%2着").arg(c.station, hhmm(*c.arrival))
                             : QStringLiteral("次は %1　%2発").arg(c.station, hhmm(*c.departure));
    }
    // No text when nothing matches, for example for a one-call train after its time.
    return {};
}
} // namespace

std::optional<int> trainAt(const HitBoxRing& boxes, formats::MapPixels16 x, formats::MapPixels16 y,
                           int reach)
{
    std::optional<int> nearest;
    // Starting at reach + 1 means only a distance of reach or less can be chosen.
    int best = reach + 1;
    for (int i = 0; i < kHitBoxesTested; ++i) {
        const TrainHitBox& b = boxes[std::size_t(i)];
        // An entry with train number 0 ends the drawn boxes.
        if (b.trainNumber == 0)
            break;
        // The gap is zero inside the box's span. For example, with x1 10, x2 20 and x 23, dx is 3.
        const int dx = std::max({b.x1.value() - x.value(), x.value() - b.x2.value(), 0});
        const int dy = std::max({b.y1.value() - y.value(), y.value() - b.y2.value(), 0});
        if (dx == 0 && dy == 0)
            return i;
        // The larger of the two gaps counts, so the reach forms a square around the box.
        const int d = std::max(dx, dy);
        // Strict < keeps the earlier entry when two boxes are the same distance away.
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    return nearest;
}

QString trainHoverText(const TrainFacts& train, const TrainFacts* partner, int minuteOfDay)
{
    QStringList lines;
    const QString service = timetable::serviceName(readableName(train.name));
    lines << readableName(train.name);
    // The series is joined to the service name only when there is one.
    lines << (train.series.isEmpty() ? service : service + QStringLiteral("・") + train.series);
    const std::vector<timetable::Call>& calls = train.calls;
    if (!calls.empty()) {
        const timetable::Call& origin = calls.front();
        const timetable::Call& end = calls.back();
        lines << QStringLiteral("%1 %2発 → %3 %4着")
                     .arg(origin.station, hhmm(origin.last()), end.station, hhmm(end.first()));
        const QString where = whereText(calls, minuteOnRun(calls, minuteOfDay));
        if (!where.isEmpty())
            lines << where;
    }
    if (partner)
        lines << QStringLiteral("併結：%1").arg(readableName(partner->name));
    return lines.join(QLatin1Char('\n'));
}

} // namespace mapview
