// The railway map: TRMBASE.BMP, its overview, the track points and the click frames.
#include "tools/datagen/map/mapgen.h"

#include "mapdata/airporttable.h"
#include "mapdata/fixedtext.h"
#include "mapdata/mapgeometry.h"
#include "tools/datagen/map/render.h"

#include <QImage>

#include <cmath>

namespace datagen {

namespace map {

namespace {
// Edges are written right-aligned in four characters; for example, 37 becomes two spaces followed
// by 37.
QString edge(int v)
{
    return QString::number(v).rightJustified(4, QLatin1Char(' '));
}

mapdata::FrameRecord frameRecord(const QString& name, const QRect& r)
{
    mapdata::FrameRecord f;
    f.name = name;
    f.left = edge(r.left());
    f.top = edge(r.top());
    f.right = edge(r.right());
    f.bottom = edge(r.bottom());
    return f;
}

// Beyond every click: the viewer's clicks fall on 0..2599 x 0..1875.
mapdata::FrameRecord unusedFrame()
{
    return frameRecord(QString(), QRect(QPoint(9999, 9999), QPoint(9999, 9999)));
}
} // namespace

// A name over 14 Shift JIS bytes first loses the substring 場外, then characters from its end until
// it fits. A name already short enough is kept whole.
QString airportFrameName(const QString& listText)
{
    constexpr int kNameBytes = 14;
    QString name = listText;
    // 慶良間場外離着陸場 is two characters too long; the frame calls it 慶良間離着陸場.
    if (mapdata::shiftJisLength(name) > kNameBytes)
        name.remove(QStringLiteral("場外"));
    while (mapdata::shiftJisLength(name) > kNameBytes)
        name.chop(1);
    return name;
}

MapFiles buildMap(const Network& net)
{
    MapFiles m;
    // Order matters: the labels need the layout, and both renderings need the layout, the
    // coastline and the labels.
    m.coast = loadCoastline(net.dataDir + QStringLiteral("/coastline.txt"));
    m.layout = std::make_unique<NetworkLayout>(layOutNetwork(net));
    m.labels = placeLabels(*m.layout, mapFurniture());
    m.baseMap = renderBaseMap(*m.layout, m.coast, m.labels);
    m.overview = renderOverview(*m.layout, m.coast, m.labels.furniture);

    m.points = std::make_unique<mapdata::RecordBuffer>(mapdata::MapPoint::kLength,
                                                       mapdata::kMapPointCount);
    // Points no track uses lie off the map, so that a stray train would never show.
    for (int r = 1; r <= mapdata::kMapPointCount; ++r)
        mapdata::MapPoint{-10, -10}.write(*m.points, r);
    // Point i of a track goes to record firstPoint + i + 1, since records count from 1.
    // Coordinates are rounded to whole pixels.
    for (const Track& t : m.layout->tracks)
        for (std::size_t i = 0; i < t.points.size(); ++i) {
            const QPointF p = t.points[i];
            mapdata::MapPoint{qint16(std::lround(p.x())), qint16(std::lround(p.y()))}.write(
                *m.points, t.firstPoint + qint64(i) + 1);
        }

    m.stationFrames = std::make_unique<mapdata::RecordBuffer>(mapdata::FrameRecord::kLength,
                                                              mapdata::kStationFrameCount);
    // Every record first gets the off-map frame, so a number with no station stays unclickable;
    // each station then overwrites the record at its own number.
    for (int r = 1; r <= mapdata::kStationFrameCount; ++r)
        unusedFrame().write(*m.stationFrames, r);
    for (const Station& s : net.stations)
        frameRecord(s.name, stationFrame(m.labels, s.number)).write(*m.stationFrames, s.number);

    m.airportFrames = std::make_unique<mapdata::RecordBuffer>(mapdata::FrameRecord::kLength,
                                                              mapdata::kAirportFrameCount);
    // As with stations, unfilled airport records keep the off-map frame; each label then writes
    // the record at its index + 1.
    for (int r = 1; r <= mapdata::kAirportFrameCount; ++r)
        unusedFrame().write(*m.airportFrames, r);
    const auto& table = mapdata::airportTable();
    for (const AirportLabel& a : m.labels.airports) {
        const QString name =
            airportFrameName(QString::fromUtf16(table[std::size_t(a.index)].listText));
        frameRecord(name, a.frame).write(*m.airportFrames, a.index + 1);
    }
    return m;
}

} // namespace map

std::unique_ptr<TrackMap> generateMap(const Network& net, const QString& outDir)
{
    map::MapFiles m = map::buildMap(net);
    const QString dir = outDir + QStringLiteral("/");
    saveBitmap(m.baseMap, dir + QStringLiteral("TRMBASE.BMP"));
    saveBitmap(m.overview, dir + QStringLiteral("f1_picture7.bmp"));
    saveRecords(*m.points, dir + mapdata::kPointFile);
    saveRecords(*m.stationFrames, dir + mapdata::kStationFrameFile);
    saveRecords(*m.airportFrames, dir + mapdata::kAirportFrameFile);
    // Only the layout outlives the call; the images and record buffers are saved to files and then
    // dropped with m.
    return std::move(m.layout);
}

} // namespace datagen
