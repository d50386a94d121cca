/*
 * Draws the map in layers with QPainter: land region by region, each clipped to the part of the
 * picture where that region is shown, then inset frames, line bands, stations, airports, labels,
 * legend and title. Land comes from coast rings passed through the layout's MapProjection, and the
 * clip areas come from the inset outlines in MapFurniture. renderBaseMap paints at one unit per
 * pixel. renderOverview reuses the land and band helpers under a tenfold reduction, so every size
 * given in map units shrinks with it. Later drawing covers earlier drawing, so the order of the
 * calls decides what lies on top.
 */
#include "tools/datagen/map/render.h"

#include "mapdata/mapgeometry.h"
#include "tools/datagen/map/style.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <cmath>

namespace datagen::map {

namespace {

QPolygonF ringToMap(const CoastRing& ring, const MapProjection& projection)
{
    QPolygonF out;
    out.reserve(qsizetype(ring.lonLat.size()) + 1);
    for (const QPointF& p : ring.lonLat)
        out << projection.toMap(ring.region, p);
    // Appends the first projected point again so that the polygon is closed; the reserve counts
    // this extra point.
    out << out.front();
    return out;
}

QPainterPath regionArea(const MapFurniture& furniture, Region region)
{
    QPainterPath whole;
    // The rectangle reaches one pixel past every edge of the map, so nothing at the picture's
    // border falls outside the main region's clip.
    whole.addRect(QRectF(-1, -1, mapdata::kMapWidth + 2, mapdata::kMapHeight + 2));
    QPainterPath area;
    // The main region is everything not inside an inset; any other region is only the inside of
    // its own insets.
    if (region == Region::Main) {
        area = whole;
        for (const Inset& inset : furniture.insets) {
            QPainterPath cut;
            cut.addPolygon(inset.outline);
            area = area.subtracted(cut);
        }
        return area;
    }
    for (const Inset& inset : furniture.insets) {
        if (inset.region == region)
            area.addPolygon(inset.outline);
    }
    // An inset drawn inside another one is cut out of it.
    for (const Inset& inset : furniture.insets) {
        if (inset.region == region)
            continue;
        QPainterPath other;
        other.addPolygon(inset.outline);
        // The test uses the other inset's bounding rectangle, so an inset that only overlaps this
        // area stays part of it.
        if (area.contains(other.boundingRect()))
            area = area.subtracted(other);
    }
    return area;
}

void drawLand(QPainter& p, const std::vector<CoastRing>& coast, const MapProjection& projection,
              Region region, double coastWidth)
{
    QPainterPath land, lakes;
    // Winding fill makes overlapping land rings add up instead of cancelling, as they would under
    // the odd-even rule that QPainterPath uses by default.
    land.setFillRule(Qt::WindingFill);
    for (const CoastRing& ring : coast) {
        if (ring.region != region)
            continue;
        (ring.lake ? lakes : land).addPolygon(ringToMap(ring, projection));
    }
    // A width of 0, as the overview passes, draws land with no coastline; the same pen also
    // outlines the lakes.
    p.setPen(coastWidth > 0 ? QPen(style::kCoast, coastWidth) : Qt::NoPen);
    p.setBrush(style::kLand);
    p.drawPath(land);
    // Lakes are painted over the land in the sea colour rather than cut out of it.
    p.setBrush(style::kSea);
    p.drawPath(lakes);
}

QPainterPath polylinePath(const std::vector<QPointF>& points)
{
    // The path joins the points in order with straight segments and no smoothing.
    QPainterPath path;
    path.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    return path;
}

void drawBands(QPainter& p, const NetworkLayout& layout, double scale, bool stripe)
{
    p.setBrush(Qt::NoBrush);
    // All casings are drawn first, in a pass of their own, so that no line's dark edge is drawn
    // over another line's colour where bands cross or run side by side. At scale 1 the casing is
    // 16.4 units wide and the colour 14.0, which leaves 1.2 units of dark edge on each side.
    for (const LineBand& b : layout.bands) {
        p.setPen(QPen(style::kCasing, 2 * style::kCasingHalfWidth * scale, Qt::SolidLine,
                      Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(polylinePath(b.centre));
    }
    for (const LineBand& b : layout.bands) {
        p.setPen(QPen(style::lineColour(b.line), 2 * style::kBandHalfWidth * scale, Qt::SolidLine,
                      Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(polylinePath(b.centre));
    }
    if (!stripe)
        return;
    // A thin light line between the two tracks.
    for (const LineBand& b : layout.bands) {
        // The stripe stays 0.9 units wide at any scale and has flat caps, so it stops at each
        // band's end inside the round-capped colour.
        p.setPen(QPen(QColor(255, 255, 255, 150), 0.9, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        p.drawPath(polylinePath(b.centre));
    }
}

QPainterPath stationMark(const StationSite& s, double grow = 0.0)
{
    QPainterPath path;
    // grow widens the disc or the bar by the same amount on every side.
    const double r = style::kStationRadius + grow;
    if (!s.parallel) {
        path.addEllipse(s.pos, r, r);
        return path;
    }
    // A bar across the two bands that run side by side.
    const double half = style::kParallelOffset + r;
    QTransform t;
    t.translate(s.pos.x(), s.pos.y());
    // The bar is built along x about the origin, turned so that its length lies along s.across,
    // and then moved onto the station.
    t.rotateRadians(std::atan2(s.across.y(), s.across.x()));
    path.addRoundedRect(QRectF(-half, -r, 2 * half, 2 * r), r, r);
    return t.map(path);
}

void drawStations(QPainter& p, const NetworkLayout& layout)
{
    for (const StationSite& s : layout.sites) {
        p.setPen(QPen(style::kStationRing, 1.6));
        p.setBrush(style::kStationFill);
        p.drawPath(stationMark(s));
    }
}

// A small aeroplane seen from above, nose up, centred on the airport's place.
QPainterPath aeroplane(QPointF at)
{
    QPainterPath plane;
    // Winding fill makes the wings and tail, which overlap the body, join it rather than punch
    // holes in it.
    plane.setFillRule(Qt::WindingFill);
    // The body is 2.6 wide from y = -6 to 6. The wings span 12.4 and the tail 6, so the mark
    // reaches 6.2 units to each side.
    plane.addRoundedRect(QRectF(-1.3, -6.0, 2.6, 12.0), 1.3, 1.3);
    QPolygonF wings;
    wings << QPointF(-1, -2) << QPointF(1, -2) << QPointF(6.2, 1.6) << QPointF(6.2, 2.8)
          << QPointF(1, 1.4) << QPointF(-1, 1.4) << QPointF(-6.2, 2.8) << QPointF(-6.2, 1.6)
          << QPointF(-1, -2);
    plane.addPolygon(wings);
    QPolygonF tail;
    tail << QPointF(-0.8, 3.6) << QPointF(0.8, 3.6) << QPointF(3.0, 5.6) << QPointF(3.0, 6.3)
         << QPointF(-3.0, 6.3) << QPointF(-3.0, 5.6) << QPointF(-0.8, 3.6);
    plane.addPolygon(tail);
    return plane.translated(at);
}

void drawAirports(QPainter& p, const NetworkLayout& layout)
{
    for (const QPointF& a : layout.airports) {
        const QPainterPath plane = aeroplane(a);
        // The halo is stroked 2.2 wide and the plane is then filled over it, so only the outer 1.1
        // of the stroke shows, as a white rim.
        p.setPen(QPen(style::kHalo, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(plane);
        p.setPen(Qt::NoPen);
        p.setBrush(style::kAirportMark);
        p.drawPath(plane);
    }
}

// Text with a white halo, set inside its box: centred, or from its left edge.
void drawText(QPainter& p, const QFont& font, const QString& text, const QRect& box,
              const QColor& colour, bool centred = true)
{
    QPainterPath path;
    // The text is laid out from baseline 0. Centring uses the path's bounding rectangle, which is
    // the ink's extent, rather than font metrics.
    path.addText(0, 0, font, text);
    const QRectF r = path.boundingRect();
    // Widths are measured as box.width() - 1, to the last pixel's centre: a box 100 wide holding
    // text 40 wide gives left = 29.5. Text that is not centred starts 2 units in.
    const double left = centred ? (box.width() - 1 - r.width()) / 2.0 : 2.0;
    // Subtracting r.x and r.y puts the ink's top left corner at the computed place; vertical
    // centring follows the same rule as horizontal.
    path.translate(box.x() + left - r.x(), box.y() + (box.height() - 1 - r.height()) / 2.0 - r.y());
    p.setBrush(Qt::NoBrush);
    // As with airports, the 3.0 halo is stroked first and the fill then covers its inner half.
    p.setPen(QPen(style::kHalo, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

QPointF nearestOnRect(const QRectF& r, QPointF p)
{
    // std::clamp needs the rectangle's left not past its right and its top not below its bottom. A
    // point already inside the rectangle comes back unchanged.
    return {std::clamp(p.x(), r.left(), r.right()), std::clamp(p.y(), r.top(), r.bottom())};
}

void drawLeader(QPainter& p, const PlacedLabel& l, double markRadius)
{
    if (!l.leader)
        return;
    // Moves the box half a unit up and left, undoing the painter's half-unit shift, so that the
    // box's edges fall on the outer edges of its pixels.
    const QRectF box = QRectF(l.box).adjusted(-0.5, -0.5, -0.5, -0.5);
    const QPointF end = nearestOnRect(box, l.anchor);
    const QPointF d = end - l.anchor;
    const double len = std::hypot(d.x(), d.y());
    // No leader is drawn when the box lies within the mark's radius of the anchor, or when the
    // anchor is inside the box.
    if (len <= markRadius)
        return;
    p.setPen(QPen(QColor(70, 70, 80), 1.0));
    // The line starts on the mark's rim. With anchor (0, 0), end (30, 40) and radius 9, len is 50
    // and the line starts at (5.4, 7.2).
    p.drawLine(l.anchor + d * (markRadius / len), end);
}

void drawLabels(QPainter& p, const MapLabels& labels)
{
    // Leaders are drawn first, so the text halos drawn after them cover the leaders' ends at the
    // labels.
    for (const StationLabel& s : labels.stations)
        drawLeader(p, s.name, style::kStationRadius + 1);
    for (const AirportLabel& a : labels.airports)
        drawLeader(p, a.name, style::kAirportRadius);
    for (const StationLabel& s : labels.stations) {
        drawText(p, stationFont(), s.name.text, s.name.box, style::kText);
        for (const StationTab& t : s.tabs) {
            p.setPen(QPen(style::kHalo, 1.0));
            p.setBrush(style::lineColour(t.line));
            // Shrinking by one puts the stroke through the centres of the box's outer pixels, to
            // match the half-unit shift of the painter.
            p.drawRoundedRect(QRectF(t.box).adjusted(0, 0, -1, -1), 2.5, 2.5);
        }
    }
    for (const AirportLabel& a : labels.airports)
        drawText(p, airportFont(), a.name.text, a.name.box, style::kAirportText);
}

void drawInsetFrames(QPainter& p, const MapFurniture& furniture)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(style::kFrame, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // Frames come before captions, so the caption halos sit over the frame lines.
    for (const Inset& inset : furniture.insets)
        p.drawPolygon(inset.outline);
    for (const Inset& inset : furniture.insets)
        drawText(p, captionFont(), inset.caption, inset.captionBox, style::kCaption, false);
}

void drawLegend(QPainter& p, const QRect& box)
{
    p.setPen(QPen(style::kFrame, 1.5));
    p.setBrush(QColor(255, 255, 255, 225));
    p.drawRoundedRect(QRectF(box).adjusted(0, 0, -1, -1), 6, 6);
    QFont font = stationFont();
    // Rows are 26 units apart and start 14 units inside the box; each row's caption starts 60
    // units to the right of its sample.
    const int x0 = box.x() + 14;
    int y = box.y() + 14;
    const int row = 26;
    auto caption = [&](const QString& text) {
        drawText(p, font, text, QRect(x0 + 60, y, box.width() - 80, 21), style::kText, false);
    };
    // Each line gets one row with a sample band 44 units long. Rows for the station, the timetable
    // tabs, the airport and the trains follow.
    for (int l = 0; l < kLineCount; ++l) {
        const Line line = Line(l);
        const QPointF a(x0 + 4, y + 10), b(x0 + 48, y + 10);
        p.setPen(QPen(style::kCasing, 2 * style::kCasingHalfWidth, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(a, b);
        p.setPen(
            QPen(style::lineColour(line), 2 * style::kBandHalfWidth, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(a + QPointF(0, 0), b);
        caption(style::lineName(line));
        y += row;
    }
    // A default StationSite serves as the sample station; only its position is set.
    StationSite sample;
    sample.pos = QPointF(x0 + 26, y + 10);
    p.setPen(QPen(style::kStationRing, 1.6));
    p.setBrush(style::kStationFill);
    p.drawPath(stationMark(sample));
    caption(QStringLiteral("駅"));
    y += row;
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(style::kHalo, 1.0));
        p.setBrush(style::lineColour(Line(i == 2 ? 3 : i)));
        p.drawRoundedRect(QRectF(x0 + 6 + 14 * i, y + 3, 12, 15), 2.5, 2.5);
    }
    caption(QStringLiteral("路線別の駅時刻表"));
    y += row;
    const QPainterPath plane = aeroplane(QPointF(x0 + 26, y + 10));
    p.setPen(Qt::NoPen);
    p.setBrush(style::kAirportMark);
    p.drawPath(plane);
    caption(QStringLiteral("空港"));
    y += row;
    // The train boxes as the viewer draws them: on a band, odd trains tall, even trains wide.
    p.setPen(QPen(style::kCasing, 2 * style::kCasingHalfWidth, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(x0 + 4, y + 10), QPointF(x0 + 48, y + 10));
    p.setPen(QPen(style::lineColour(Line::TokaidoSanyo), 2 * style::kBandHalfWidth, Qt::SolidLine,
                  Qt::FlatCap));
    p.drawLine(QPointF(x0 + 4, y + 10), QPointF(x0 + 48, y + 10));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(style::kTrainOdd, 1.0));
    // The odd box, 4 by 6, sits above the band's centre line at y + 10, and the even box, 6 by 4,
    // sits below it.
    p.drawRect(QRectF(x0 + 14, y + 3, 4, 6));
    p.setPen(QPen(style::kTrainEven, 1.0));
    p.drawRect(QRectF(x0 + 30, y + 12, 6, 4));
    caption(QStringLiteral("列車（黄：下り　水色：上り）"));
}

void drawTitle(QPainter& p, const QRect& box)
{
    QFont big(style::kMincho);
    big.setPixelSize(40);
    QFont small(style::kGothic);
    small.setPixelSize(18);
    const QRect top(box.x(), box.y(), box.width(), 50);
    // The 40-pixel heading gets a 50-unit strip. The subtitle starts 4 units below that strip and
    // takes the rest of the box.
    const QRect bottom(box.x(), box.y() + 54, box.width(), box.height() - 54);
    drawText(p, big, QStringLiteral("新幹線・国内航空 路線図"), top, style::kText);
    drawText(p, small, QStringLiteral("1997年（平成9年）の新幹線全線と国内線の空港"), bottom,
             style::kText);
}

} // namespace

// Selects rings as drawLand does but returns land minus lakes as one path; no clipping is applied
// here.
QPainterPath landPath(const std::vector<CoastRing>& coast, const MapProjection& projection,
                      Region region)
{
    QPainterPath land, lakes;
    land.setFillRule(Qt::WindingFill);
    for (const CoastRing& ring : coast) {
        if (ring.region == region)
            (ring.lake ? lakes : land).addPolygon(ringToMap(ring, projection));
    }
    return land.subtracted(lakes);
}

QImage renderBaseMap(const NetworkLayout& layout, const std::vector<CoastRing>& coast,
                     const MapLabels& labels)
{
    // Filling with sea first leaves sea wherever no land or lake is drawn.
    QImage image(mapdata::kMapWidth, mapdata::kMapHeight, QImage::Format_RGB32);
    image.fill(style::kSea);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Layout coordinates name pixels; a pixel's centre lies half a unit further.
    p.translate(0.5, 0.5);
    for (Region region : {Region::Main, Region::Hokkaido, Region::Nansei, Region::Daito}) {
        // save and restore keep each region's clip from reaching the next region or the later
        // layers.
        p.save();
        p.setClipPath(regionArea(labels.furniture, region));
        // On the base map the land gets a coastline 0.9 units wide.
        drawLand(p, coast, layout.projection, region, 0.9);
        p.restore();
    }
    drawInsetFrames(p, labels.furniture);
    drawBands(p, layout, 1.0, true);
    drawStations(p, layout);
    drawAirports(p, layout);
    drawLabels(p, labels);
    drawLegend(p, labels.furniture.legend);
    drawTitle(p, labels.furniture.title);
    p.end();
    return image;
}

QImage renderOverview(const NetworkLayout& layout, const std::vector<CoastRing>& coast,
                      const MapFurniture& furniture)
{
    QImage image(kOverviewWidth, kOverviewHeight, QImage::Format_RGB32);
    image.fill(style::kSea);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Map coordinates are used unchanged under a tenth scale. The translate comes after the scale,
    // so its half unit is in map units too.
    p.scale(0.1, 0.1);
    p.translate(0.5, 0.5);
    for (Region region : {Region::Main, Region::Hokkaido, Region::Nansei, Region::Daito}) {
        p.save();
        p.setClipPath(regionArea(furniture, region));
        drawLand(p, coast, layout.projection, region, 0.0);
        p.restore();
    }
    p.setBrush(Qt::NoBrush);
    // After the scale, an 8-unit frame comes out 0.8 pixels wide.
    p.setPen(QPen(style::kFrame, 8.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    for (const Inset& inset : furniture.insets)
        p.drawPolygon(inset.outline);
    // Lines a little bolder than to scale, so that they read at this size; airports as dots,
    // so that the small islands of the insets can be found.
    drawBands(p, layout, 1.4, false);
    p.setPen(Qt::NoPen);
    p.setBrush(style::kAirportMark);
    for (const QPointF& a : layout.airports)
        p.drawEllipse(a, 9.0, 9.0);
    p.end();
    return image;
}

} // namespace datagen::map
