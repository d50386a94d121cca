// The parts of the data generator and what they hand each other.
#pragma once

#include "mapdata/recordfile.h"
#include "tools/datagen/common/network.h"

#include <QImage>
#include <QString>

#include <memory>

namespace datagen {

// The map's train points, as the timetable generator asks for them.
class TrackMap {
  public:
    virtual ~TrackMap() = default;
    // Point number (0-based; record number - 1 in pointdat.dat) of the track of a line and
    // direction at a track kilometre; a station's kilometre gives the station's own point.
    virtual int pointIndex(Line line, Dir dir, double kmActual) const = 0;
};

// TRMBASE.BMP, pointdat.dat, ekiwaku.dat, portwaku.dat and the overview picture.
std::unique_ptr<TrackMap> generateMap(const Network& net, const QString& outDir);

// timetabl.dat, EKIJIKK.DAT, carindx.dat, NEWCAR.DAX, cartopic.dat, calpatrn.dat.
void generateTimetable(const Network& net, const TrackMap& track, const QString& dataDir,
                       const QString& outDir);

// portjikk.dat.
void generateFlights(const Network& net, const QString& dataDir, const QString& outDir);

// realplaces.tsv: the real places of stations, airports and lines, the season, the railway
// companies and the carriers, for the GTFS export.
void generateRealPlaces(const Network& net, const QString& dataDir, const QString& outDir);

// The bitmaps of buttons, panels, the calendar, the train sheet and help.
void generatePictures(const QString& dataDir, const QString& outDir);

// Saves an image as BMP only when its bytes changed; throws std::runtime_error on failure.
void saveBitmap(const QImage& image, const QString& path);
// Saves a record file only when its bytes changed; throws std::runtime_error on failure, so
// that a failed write fails the build instead of leaving stale data behind.
void saveRecords(const mapdata::RecordBuffer& file, const QString& path);

} // namespace datagen
