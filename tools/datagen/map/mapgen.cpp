// Placeholder map: a blank base map, track points and frames of the right sizes.
#include "tools/datagen/common/generators.h"

#include "mapdata/mapgeometry.h"

#include <QImage>

namespace datagen {

namespace {
class FlatTrack : public TrackMap {
public:
    int pointIndex(Line, Dir, double) const override { return 0; }
};
} // namespace

std::unique_ptr<TrackMap> generateMap(const Network& net, const QString& outDir)
{
    QImage map(mapdata::kMapWidth, mapdata::kMapHeight, QImage::Format_RGB32);
    map.fill(QColor(200, 225, 245));
    saveBitmap(map, outDir + QStringLiteral("/TRMBASE.BMP"));
    saveBitmap(map.scaled(261, 183), outDir + QStringLiteral("/f1_picture7.bmp"));

    mapdata::RecordBuffer points(mapdata::MapPoint::kLength, mapdata::kMapPointCount);
    points.save(outDir + QStringLiteral("/") + mapdata::kPointFile);

    mapdata::RecordBuffer stations(mapdata::FrameRecord::kLength, mapdata::kStationFrameCount);
    for (int r = 1; r <= mapdata::kStationFrameCount; ++r)
        mapdata::FrameRecord{}.write(stations, r);
    for (const Station& s : net.stations) {
        mapdata::FrameRecord f;
        f.name = s.name;
        stations.setText(s.number, 0, 14, s.name);
    }
    stations.save(outDir + QStringLiteral("/") + mapdata::kStationFrameFile);

    mapdata::RecordBuffer airports(mapdata::FrameRecord::kLength, mapdata::kAirportFrameCount);
    for (int r = 1; r <= mapdata::kAirportFrameCount; ++r)
        mapdata::FrameRecord{}.write(airports, r);
    airports.save(outDir + QStringLiteral("/") + mapdata::kAirportFrameFile);
    return std::make_unique<FlatTrack>();
}

} // namespace datagen
