#include "mapview/trainlayer.h"

#include "mapdata/fixedtext.h"

namespace mapview {

namespace {
bool isLastMinuteOfQuarter(int minute)
{
    return minute == 59 || minute == 14 || minute == 29 || minute == 44;
}
} // namespace

void drawTrainLayer(TrainLayer& t)
{
    const QString text = t.clockDisplay.text();
    if (int(mapdata::textNumber(text.left(2))) < 6)
        return;
    const int minute = int(mapdata::textNumber(text.right(2)));
    // Stepping back into an earlier quarter hour: the slot held is the later one, so draw
    // nothing now; the back step loads the right slot and draws again.
    if (t.steppingBack == 1 && isLastMinuteOfQuarter(minute)) {
        t.steppingBack = 0;
        return;
    }
    int row = minute;
    if (minute == 0 || minute == 15 || minute == 30 || minute == 45) {
        row = 0;
        t.loadPositionSlot();
    } else {
        while (row > 14)
            row -= 15;
    }

    t.map.cls();
    t.hitBoxCount = 0;
    const int tx = t.map.platform().twipsPerPixelX();
    const int ty = t.map.platform().twipsPerPixelY();
    for (const mapdata::PositionRecord& r : t.slot.rows[std::size_t(row)]) {
        if (r.trainNumber == mapdata::PositionRecord::kEndOfList)
            break;
        if (r.trainNumber == mapdata::PositionRecord::kNoTrain)
            continue;
        const int point = r.pointIndex + 1;
        if (point < 1 || point > mapdata::kMapPointCount)
            continue;
        const mapdata::MapPoint& p = t.geometry.mapPoints[std::size_t(point)];
        t.hitBoxes[std::size_t(t.hitBoxCount)] = {r.trainNumber, qint16(p.x - 2), qint16(p.y - 2),
                                                  qint16(p.x + 2), qint16(p.y + 2)};
        if (++t.hitBoxCount > kHitBoxEntries - 1)
            t.hitBoxCount = 0;
        const double X = double(p.x) * tx;
        const double Y = double(p.y) * ty;
        const bool even = r.trainNumber % 2 == 0;
        const QColor colour = even ? kUpTrainColour : kDownTrainColour;
        // Up trains are wide boxes, down trains tall ones.
        if (even)
            t.map.lineBox(X - 45, Y - 30, X + 45, Y + 30, colour);
        else
            t.map.lineBox(X - 30, Y - 45, X + 30, Y + 45, colour);
        if (r.trainNumber == t.selectedTrain)
            t.map.circle(X, Y, 75, colour, 0.3);
    }
    t.steppingBack = 0;
}

void clearTrainHitBoxes(HitBoxRing& hitBoxes)
{
    for (int i = 0; i < kHitBoxesTested; ++i) {
        if (hitBoxes[std::size_t(i)].trainNumber == 0)
            break;
        hitBoxes[std::size_t(i)] = {};
    }
}

} // namespace mapview
