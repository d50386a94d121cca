#include "mapview/trainlayer.h"

#include "mapdata/fixedtext.h"
#include "timetable/clocktext.h"

namespace mapview {

using formats::Twips;

namespace {
// Half the sides of a train's box and the radius of the selected train's ring.
constexpr Twips kLong(45);
constexpr Twips kShort(30);
constexpr Twips kRingRadius(75);
} // namespace

void drawTrainLayer(TrainLayer& t)
{
    const QString text = t.clockDisplay.text();
    if (int(mapdata::textNumber(text.left(2))) < 6)
        return;
    const int minute = int(mapdata::textNumber(text.right(2)));
    // Stepping back into an earlier quarter hour: the slot held is the later one, so draw
    // nothing now; the back step loads the right slot and draws again.
    if (t.steppingBack && timetable::endsQuarterHour(minute)) {
        t.steppingBack = false;
        return;
    }
    int row = minute;
    if (timetable::startsQuarterHour(minute)) {
        row = 0;
        t.loadPositionSlot();
    } else {
        while (row > 14)
            row -= 15;
    }

    // Most minutes and every click draw many boxes where they were: only the others are painted.
    ui::Redraw redraw(t.map);
    t.hitBoxCount = 0;
    const formats::TwipsPerPixel px = t.map.platform().pixelWidth();
    const formats::TwipsPerPixel py = t.map.platform().pixelHeight();
    for (const mapdata::PositionRecord& r : t.slot.rows[std::size_t(row)]) {
        if (r.trainNumber == mapdata::PositionRecord::kEndOfList)
            break;
        if (r.trainNumber == mapdata::PositionRecord::kNoTrain)
            continue;
        if (t.dayTrains && !t.dayTrains->runs(r.trainNumber))
            continue;
        const int point = r.pointIndex + 1;
        if (point < 1 || point > mapdata::kMapPointCount)
            continue;
        const mapdata::MapPoint& p = t.geometry.mapPoints[std::size_t(point)];
        const formats::MapPixels16 x(p.x);
        const formats::MapPixels16 y(p.y);
        t.hitBoxes[std::size_t(t.hitBoxCount)] = {
            r.trainNumber, formats::MapPixels16(qint16(p.x - 2)),
            formats::MapPixels16(qint16(p.y - 2)), formats::MapPixels16(qint16(p.x + 2)),
            formats::MapPixels16(qint16(p.y + 2))};
        if (++t.hitBoxCount > kHitBoxEntries - 1)
            t.hitBoxCount = 0;
        const Twips X = formats::toTwips(x, px);
        const Twips Y = formats::toTwips(y, py);
        const bool even = r.trainNumber % 2 == 0;
        const std::optional<QColor> service =
            t.serviceColour ? t.serviceColour(r.trainNumber) : std::nullopt;
        const QColor colour = service ? *service : even ? kUpTrainColour : kDownTrainColour;
        // Up trains are wide boxes, down trains tall ones.
        const Twips w = even ? kLong : kShort;
        const Twips h = even ? kShort : kLong;
        t.map.lineBox(X - w, Y - h, X + w, Y + h, colour);
        if (service) { // filled, so that the colour shows; the shape still tells the direction
            const Twips ix(px.value), iy(py.value);
            t.map.lineBox(X - w + ix, Y - h + iy, X + w - ix, Y + h - iy, colour);
        }
        if (r.trainNumber == t.selectedTrain)
            t.map.circle(X, Y, kRingRadius, colour, 0.3);
    }
    if (t.drawOverlays)
        t.drawOverlays();
    t.steppingBack = false;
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
