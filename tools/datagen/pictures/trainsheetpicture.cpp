// Side views of the 1997 Shinkansen rolling stock, one per cell of the train-picture sheet.
#include "tools/datagen/pictures/trainsheetpicture.h"

#include "timetable/picturecells.h"
#include "tools/datagen/pictures/stocklooks.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace datagen::pictures {

namespace {

using namespace stocklooks;

QPointF cubicAt(const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3, qreal t)
{
    const qreal u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

// Geometry of one car: where it runs, its roof, and which ends carry a nose.
struct Car {
    // Left and right x of the body in cell pixels; drawSet ends each car but the last 2 px before
    // the next car's xa, and that gap is filled as the gangway.
    qreal xa;
    qreal xb;
    // Roof row: the look's top, or row 4 for a car listed in Set::doubleDeckCars.
    int top;
    // front puts a nose at xa and tail puts a mirrored nose at xb; a car with neither has square
    // ends.
    bool front;
    bool tail;
    bool doubleDeck;
};

// Points of the upper nose curve, for a nose at the left end (mirror for the tail).
struct NoseCurve {
    QPointF p0, p1, p2, p3;
};

// p0 lies on the roof one nose length from the tip, and p3 is the tip itself. Example with the
// Look defaults (top 9, tipY 22, so drop 13), tipX 3 and dir 1: p0 = (33, 9), p1 = (18, 9), p2 =
// (9, 19.4), p3 = (3, 22).
NoseCurve noseCurve(const Look& look, qreal tipX, int top, int dir)
{
    // dir 1: nose at the left, tip at tipX, the body to the right; dir -1: the mirror.
    const qreal drop = look.tipY - top;
    return {QPointF(tipX + dir * look.nose, top),
            QPointF(tipX + dir * look.nose * look.a1, top + drop * look.b1),
            QPointF(tipX + dir * look.nose * look.a2, top + drop * look.b2),
            QPointF(tipX, look.tipY)};
}

// The front nose runs from the roof down to the tip, then curves under to the skirt at xa + under
// on kFloor. The path then runs along kFloor and up the tail nose in reverse (tip, then roof).
// closeSubpath draws the roof back to the start.
QPainterPath carOutline(const Look& look, const Car& car)
{
    QPainterPath path;
    const qreal bottom = kFloor;
    // Shared control row for both lower curves, 60% of the way from the tip down to kFloor: with
    // tipY 22 it is 22 + 8 × 0.6 = 26.8.
    const qreal lowerCtl = look.tipY + (bottom - look.tipY) * 0.6;
    if (car.front) {
        const NoseCurve c = noseCurve(look, car.xa, car.top, 1);
        path.moveTo(c.p0);
        path.cubicTo(c.p1, c.p2, c.p3);
        path.cubicTo(QPointF(car.xa, lowerCtl), QPointF(car.xa + look.under * 0.3, bottom),
                     QPointF(car.xa + look.under, bottom));
    } else {
        path.moveTo(car.xa, car.top);
        path.lineTo(car.xa, bottom);
    }
    if (car.tail) {
        const NoseCurve c = noseCurve(look, car.xb, car.top, -1);
        path.lineTo(car.xb - look.under, bottom);
        path.cubicTo(QPointF(car.xb - look.under * 0.3, bottom), QPointF(car.xb, lowerCtl), c.p3);
        path.cubicTo(c.p2, c.p1, c.p0);
    } else {
        path.lineTo(car.xb, bottom);
        path.lineTo(car.xb, car.top);
    }
    path.closeSubpath();
    return path;
}

// Rows y0 up to but not including y1, the same convention as Band.
void fillRows(QPainter& p, qreal x0, qreal x1, int y0, int y1, QRgb colour)
{
    p.fillRect(QRectF(x0, y0, x1 - x0, y1 - y0), QColor(colour));
}

void drawWindowRow(QPainter& p, qreal x0, qreal x1, int y, int h, const Look& look)
{
    const int pitch = look.windowPitch;
    // A window is placed every pitch pixels from x0 only while it still fits before x1, at a
    // rounded x so it lands on whole pixels. Example: x0 41, x1 60, width 4 and pitch 6 give
    // windows at 41, 47 and 53; the next one, 59 to 63, would overrun and is skipped.
    for (qreal x = x0; x + look.windowWidth <= x1; x += pitch)
        fillRows(p, std::round(x), std::round(x) + look.windowWidth, y, y + h, kDark);
}

void drawWindscreen(QPainter& p, const Look& look, const Car& car, bool atFront)
{
    const int dir = atFront ? 1 : -1;
    const NoseCurve c = noseCurve(look, atFront ? car.xa : car.xb, car.top, dir);
    const QPointF s0 = cubicAt(c.p0, c.p1, c.p2, c.p3, look.screen0);
    const QPointF s1 = cubicAt(c.p0, c.p1, c.p2, c.p3, look.screen1);
    QPolygonF screen;
    // The quadrilateral hangs three rows below the stretch of curve between s0 and s1, shifted
    // toward the body by dir, so a tail screen mirrors a front one.
    screen << s0 + QPointF(0, 1) << s1 + QPointF(dir * 1, 1) << s1 + QPointF(dir * 3, 4)
           << s0 + QPointF(dir * 1, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kNavy));
    p.drawPolygon(screen);
    // The side window of the cab, just behind the windscreen.
    const qreal side = atFront ? car.xa + look.nose + 2 : car.xb - look.nose - 5;
    // On a double-deck car the cab window sits on the upper-deck row, the same row drawCar uses
    // for that car's upper windows.
    const int y = car.doubleDeck ? car.top + 5 : look.windowTop;
    fillRows(p, side, side + 3, y, y + 3, kDark);
}

// Reads look.bands.back(), so it may only be called for a look with at least one band. drawCar
// calls it with the outline clip set, and the clip trims the polygon to the nose.
void drawLowerNose(QPainter& p, const Look& look, const Car& car, bool atFront)
{
    // The lower half of a round nose takes the skirt colour and sweeps back into the band.
    const int skirt = look.bands.back().y0;
    const int dir = atFront ? 1 : -1;
    const qreal tip = atFront ? car.xa : car.xb;
    QPolygonF lower;
    // The polygon starts one pixel beyond the tip so the tip column is covered, then slopes from
    // 0.75 of the nose length down to the skirt row 10 px behind the nose's end.
    lower << QPointF(tip - dir, look.tipY + 1)
          << QPointF(tip + dir * look.nose * 0.75, look.tipY + 1)
          << QPointF(tip + dir * (look.nose + 10), skirt)
          << QPointF(tip + dir * (look.nose + 10), kFloor) << QPointF(tip - dir, kFloor);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(look.lowerNose));
    p.drawPolygon(lower);
}

// A 16-px frame across the three rows under kFloor, plus two wheels of radius 2, 5 px either side
// of the rounded centre and two rows above the rail.
void drawBogie(QPainter& p, qreal centre)
{
    const qreal c = std::round(centre);
    fillRows(p, c - 8, c + 8, kFloor, kFloor + 3, kDark);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kBlack));
    p.drawEllipse(QPointF(c - 5, kRail - 2), 2, 2);
    p.drawEllipse(QPointF(c + 5, kRail - 2), 2, 2);
}

void drawPantograph(QPainter& p, qreal x, int roof, bool wing)
{
    p.setPen(QColor(kDark));
    p.setBrush(Qt::NoBrush);
    // Both collector shapes stand on the row just above the roof.
    const int base = roof - 1;
    if (wing) {
        p.drawLine(QPointF(x, base), QPointF(x, base - 5));
        p.drawLine(QPointF(x - 4, base - 5), QPointF(x + 4, base - 5));
        return;
    }
    p.drawLine(QPointF(x - 3, base), QPointF(x + 3, base));
    p.drawLine(QPointF(x - 3, base), QPointF(x, base - 4));
    p.drawLine(QPointF(x + 3, base), QPointF(x, base - 4));
    p.drawLine(QPointF(x - 4, base - 4), QPointF(x + 4, base - 4));
}

// Body, bands, lower nose, windows, windscreens and doors are drawn under the outline clip. After
// restore, the outline stroke, lamps, snowplough, underframe, bogies and pantograph are drawn
// unclipped, so they can reach below kFloor and above the roof.
void drawCar(QPainter& p, const Look& look, const Car& car, int index)
{
    const QPainterPath outline = carOutline(look, car);
    p.save();
    p.setClipPath(outline, Qt::IntersectClip);
    // The fill overshoots both ends by 2 px so the clip path, not the rectangle, decides where the
    // body ends.
    fillRows(p, car.xa - 2, car.xb + 2, 0, kFloor, look.body);
    for (const Band& band : look.bands)
        fillRows(p, car.xa - 2, car.xb + 2, band.y0, band.y1, band.colour);
    if (look.lowerNose != 0 && car.front)
        drawLowerNose(p, look, car, true);
    if (look.lowerNose != 0 && car.tail)
        drawLowerNose(p, look, car, false);

    // Windows keep 8 px clear of a nose and 6 px clear of a square end.
    const qreal start = car.front ? car.xa + look.nose + 8 : car.xa + 6;
    const qreal end = car.tail ? car.xb - look.nose - 8 : car.xb - 6;
    if (car.doubleDeck) {
        drawWindowRow(p, start, end, car.top + 5, 4, look);
        drawWindowRow(p, start, end, look.doubleDeck ? look.windowTop : look.windowTop + 2,
                      look.windowHeight, look);
    } else {
        drawWindowRow(p, start, end, look.windowTop, look.windowHeight, look);
    }
    if (car.front)
        drawWindscreen(p, look, car, true);
    if (car.tail)
        drawWindscreen(p, look, car, false);
    // Doors at both ends of the passenger space, a shade darker than the body.
    p.setPen(QColor(look.body == kSilver ? kGrey : kSilver));
    p.setBrush(Qt::NoBrush);
    const int doorTop = (car.doubleDeck ? car.top + 5 : look.windowTop) - 1;
    // One 4-px door sits 6 px before the first window and one 1 px after the window run. A door
    // closer than 3 px to the left edge or 8 px to the right edge is skipped. Each door runs down
    // to 3 rows above kFloor.
    for (qreal x : {start - 6, end + 1}) {
        if (x - car.xa < 3 || car.xb - x < 8)
            continue;
        p.drawRect(QRectF(std::round(x), doorTop, 4, kFloor - 3 - doorTop));
    }
    p.restore();

    p.setPen(QColor(kGrey));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    if (car.front) {
        // Yellow head lamp just behind the front tip, one row below tipY; the tail gets a red lamp
        // at the mirrored spot.
        p.fillRect(QRectF(car.xa + 2, look.tipY + 1, 2, 1), QColor(kYellow));
        if (look.snowplough)
            fillRows(p, car.xa + look.under - 1, car.xa + look.under + 9, kFloor - 1, kFloor + 1,
                     kDark);
    }
    if (car.tail)
        p.fillRect(QRectF(car.xb - 4, look.tipY + 1, 2, 1), QColor(kRed));

    // A bogie under a nose sits the larger of 20 px and 0.6 × nose behind the tip. Nose 30 gives
    // 18, so 20 is used; nose 50 gives 30. At a square end it sits 14 px in.
    const qreal frontBogie = car.front ? car.xa + std::max(look.nose * 0.6, 20.0) : car.xa + 14;
    const qreal rearBogie = car.tail ? car.xb - std::max(look.nose * 0.6, 20.0) : car.xb - 14;
    fillRows(p, frontBogie, rearBogie, kFloor, kFloor + 2, kDark);
    drawBogie(p, frontBogie);
    drawBogie(p, rearBogie);
    // Only the second car of a set carries a pantograph, and only when that car is single-deck.
    if (index == 1 && !car.doubleDeck)
        drawPantograph(p, car.xa + 34, car.top, look.wingPantograph);
}

// Draws a set whose nose tip is at x; returns the x after its tail.
qreal drawSet(QPainter& p, const Set& set, qreal x, qreal cellEnd)
{
    // Cars are built first and then drawn left to right, each after the previous one. A car's
    // later gangway strip is therefore overdrawn by the next car's own fill, which overshoots its
    // xa by 2 px.
    const Look& look = lookOf(set.stock);
    std::vector<Car> cars;
    if (set.tail) {
        // A whole set shows at least two cars, so that it reads as a train.
        const int n = std::max(2, int(std::lround(double(set.length) / look.carLength)));
        const qreal each = qreal(set.length) / n;
        for (int i = 0; i < n; ++i)
            cars.push_back({x + i * each, x + (i + 1) * each - (i + 1 < n ? 2 : 0), look.top,
                            i == 0, i + 1 == n, false});
    } else {
        // Without a tail, whole cars follow one another until one starts at or past cellEnd. The
        // last car usually overruns cellEnd and is cut by the caller's clip, and only the first
        // car gets a nose.
        for (qreal xa = x; xa < cellEnd; xa += look.carLength)
            cars.push_back({xa, xa + look.carLength - 2, look.top, xa == x, false, false});
    }
    for (std::size_t i = 0; i < cars.size(); ++i) {
        Car& car = cars[i];
        // doubleDeckCars holds car indices counted from 0 at the nose; a listed car also gets the
        // raised roof row 4.
        const bool extraDeck = std::find(set.doubleDeckCars.begin(), set.doubleDeckCars.end(),
                                         int(i)) != set.doubleDeckCars.end();
        car.doubleDeck = look.doubleDeck || extraDeck;
        if (extraDeck)
            car.top = 4;
        drawCar(p, look, car, int(i));
        // The gangway between two cars.
        if (i + 1 < cars.size())
            fillRows(p, car.xb, car.xb + 2, car.top + 4, kFloor - 2, kDark);
    }
    // The caller adds a 2-px gap and starts the next set's nose there.
    return set.tail ? x + set.length : cellEnd;
}

// Only the cell's width is used, because the painter has already been translated to the cell's
// top-left. A grey rail row at kRail has ivory ground below it, marked with 3-px silver sleepers
// every 6 px from x = 2.
void drawGround(QPainter& p, const QRect& cell)
{
    p.fillRect(QRect(0, 0, cell.width(), kCellHeight), QColor(kSky));
    p.fillRect(QRect(0, kRail, cell.width(), 1), QColor(kGrey));
    p.fillRect(QRect(0, kRail + 1, cell.width(), kCellHeight - kRail - 1), QColor(kIvory));
    for (int x = 2; x < cell.width(); x += 6)
        p.fillRect(QRect(x, kRail + 1, 3, 1), QColor(kSilver));
}

// A generic bullet train with the word 新幹線 on its side, for numbers without a picture.
void drawNeutral(Canvas& canvas, const QRect& area)
{
    QPainter& p = canvas.painter();
    // Unlike drawSet, this works in sheet coordinates offset by area, because drawTrainCell does
    // not translate the painter for it.
    const qreal x0 = area.left() + 6;
    const qreal x1 = area.right() - 5;
    QPainterPath body;
    // The body is symmetric: each end curves from the roof at top + 9, 34 px in, down to a tip at
    // top + 24, then rounds into kFloor.
    body.moveTo(x0 + 34, area.top() + 9);
    body.cubicTo(x0 + 14, area.top() + 9, x0, area.top() + 17, x0, area.top() + 24);
    body.cubicTo(x0, area.top() + 28, x0 + 2, area.top() + kFloor, x0 + 6, area.top() + kFloor);
    body.lineTo(x1 - 6, area.top() + kFloor);
    body.cubicTo(x1 - 2, area.top() + kFloor, x1, area.top() + 28, x1, area.top() + 24);
    body.cubicTo(x1, area.top() + 17, x1 - 14, area.top() + 9, x1 - 34, area.top() + 9);
    body.closeSubpath();
    p.save();
    p.setClipPath(body, Qt::IntersectClip);
    p.fillRect(area, QColor(kSilver));
    p.fillRect(QRectF(area.left(), area.top() + 26, area.width(), 2), QColor(kGrey));
    p.restore();
    p.setPen(QColor(kGrey));
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);
    for (qreal b : {x0 + 24.0, x1 - 24.0}) {
        const qreal c = std::round(b);
        fillRows(p, c - 8, c + 8, area.top() + kFloor, area.top() + kFloor + 3, kDark);
    }
    QFont font = uiFont(13);
    // Unantialiased glyphs add no blended edge colours, so the text keeps to the palette applied
    // in drawTrainSheet.
    font.setStyleStrategy(QFont::NoAntialias);
    canvas.text(QRectF(x0 + 30, area.top() + 11, x1 - x0 - 60, 15), QStringLiteral("新幹線"), font,
                QColor(kNavy));
}

} // namespace

std::vector<QRgb> trainSheetPalette()
{
    // Sixteen entries, matching the indexed conversion in drawTrainSheet.
    return {kSheet, kSky,   kBlack, kWhite,  kSilver, kGrey, kDark,   kBlue,
            kNavy,  kGreen, kIvory, kYellow, kRed,    kPink, kViolet, kSteel};
}

QRgb trainSheetBackground()
{
    return kSheet;
}

const std::vector<SheetCell>& sheetCells()
{
    // The program's own cell table; the default cell comes last, over the cell it shares.
    static const std::vector<SheetCell> cells = [] {
        std::vector<SheetCell> out;
        for (const auto& [picture, cell] : timetable::pictureCells())
            out.push_back({picture, cell.x, cell.y, cell.width});
        const timetable::PictureCell fallback = timetable::defaultPictureCell();
        out.push_back({0, fallback.x, fallback.y, fallback.width});
        return out;
    }();
    return cells;
}

void drawTrainCell(Canvas& canvas, const QRect& rect, int picture)
{
    QPainter& p = canvas.painter();
    p.save();
    // The ground is painted translated into the cell and clipped to it. The painter is then
    // restored, because the two drawing paths below need different coordinates.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setClipRect(rect);
    p.translate(rect.topLeft());
    drawGround(p, rect);
    const Composition* composition = compositionOf(picture);
    p.restore();
    if (!composition) {
        // Picture 30 shares its place with the default cell, which starts one pixel further
        // right; both show the neutral picture there.
        const QRect area =
            picture == 30 ? QRect(rect.left() + 1, rect.top(), 157, kCellHeight) : rect;
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setClipRect(rect);
        drawNeutral(canvas, area);
        p.restore();
        return;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setClipRect(rect);
    p.translate(rect.topLeft());
    // The first nose tip is 3 px in. cellEnd is width + 4, so an open-ended set's last car always
    // reaches past the clipped right edge.
    qreal x = 3;
    for (const Set& set : composition->sets)
        x = drawSet(p, set, x, rect.width() + 4) + 2;
    p.restore();
}

Picture drawTrainSheet()
{
    // Every cell is drawn in sheetCells order onto a sheet-sized canvas filled with kSheet.
    Canvas canvas(QStringLiteral("trainsheet.bmp"), kSheetWidth, kSheetHeight, QColor(kSheet));
    for (const SheetCell& cell : sheetCells())
        drawTrainCell(canvas, QRect(cell.x, cell.y, cell.width, kCellHeight), cell.picture);
    Picture sheet = canvas.finish();
    QList<QRgb> palette;
    for (QRgb c : trainSheetPalette())
        palette << c;
    // ThresholdDither together with AvoidDither maps pixels onto the 16 palette entries without
    // dither patterns.
    sheet.image = sheet.image.convertToFormat(QImage::Format_Indexed8, palette,
                                              Qt::ThresholdDither | Qt::AvoidDither);
    return sheet;
}

} // namespace datagen::pictures
