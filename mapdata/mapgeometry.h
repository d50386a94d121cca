// The record types of every data file, and the map geometry tables read at start-up.
#pragma once

#include "formats/records.h"
#include "formats/units.h"
#include "mapdata/recordfile.h"

#include <QString>

#include <array>
#include <vector>

namespace mapdata {

// File names, as the program opens them in its own folder.
inline const QString kPointFile = QStringLiteral("pointdat.dat");
inline const QString kStationFrameFile = QStringLiteral("ekiwaku.dat");
inline const QString kAirportFrameFile = QStringLiteral("portwaku.dat");
inline const QString kPositionFile = QStringLiteral("timetabl.dat");
inline const QString kStationTimetableFile = QStringLiteral("EKIJIKK.DAT");
inline const QString kTrainIndexFile = QStringLiteral("carindx.dat");
inline const QString kStopTimesFile = QStringLiteral("NEWCAR.DAX");
inline const QString kGuideTextFile = QStringLiteral("cartopic.dat");
inline const QString kCalendarPatternFile = QStringLiteral("calpatrn.dat");
inline const QString kFlightTimetableFile = QStringLiteral("portjikk.dat");

// Map pixels: positions on the railway map bitmap.
constexpr int kMapWidth = 2600;
constexpr int kMapHeight = 1876;
// The map's title and legend, in the sea north of the Japan Sea coast: the generator draws them
// there and help's legend entry brings them into view.
constexpr int kMapTitleLeft = 1150, kMapTitleTop = 24, kMapTitleWidth = 880, kMapTitleHeight = 96;
constexpr int kMapLegendLeft = 1210, kMapLegendTop = 150, kMapLegendWidth = 330,
              kMapLegendHeight = 266;

using formats::kAirportFrameCount;
using formats::kMapPointCount;
using formats::kStationFrameCount;

struct MapPoint {
    static constexpr int kLength = 4;
    qint16 x = 0;
    qint16 y = 0;
    static MapPoint read(const Record& r);
    void write(RecordBuffer& b, qint64 record) const;
};

struct FrameRecord {
    static constexpr int kLength = 32;
    // The edges stay text as stored; textNumber reads them at each use.
    QString name = QString(14, QLatin1Char(' '));
    QString left = QString(4, QLatin1Char(' '));
    QString top = QString(4, QLatin1Char(' '));
    QString right = QString(4, QLatin1Char(' '));
    QString bottom = QString(4, QLatin1Char(' '));
    static FrameRecord read(const Record& r);
    void write(RecordBuffer& b, qint64 record) const;
    // Inclusive on all four edges.
    bool contains(int x, int y) const;

  private:
    // Each edge as last read, with the text it was read from: a click tests every frame, and
    // the text is read again only once it is another string. Used from one thread.
    mutable QString readFrom_[4];
    mutable double readEdge_[4] = {};
    void readEdges() const;
};

// One train at one minute in the position timetable.
struct PositionRecord {
    static constexpr int kLength = 4;
    static constexpr qint16 kEndOfList = 0;
    static constexpr qint16 kNoTrain = 9999;
    qint16 trainNumber = 0;
    qint16 pointIndex = 0;
    static PositionRecord read(const Record& r);
    void write(RecordBuffer& b, qint64 record) const;
};

// A row of a station or flight timetable; times are minutes of the day, 0 = none.
struct TimeRow {
    static constexpr int kLength = 18;
    QString name = QString(14, QLatin1Char(' '));
    formats::MinuteOfDay departure;
    formats::MinuteOfDay arrival;
    static TimeRow read(const Record& r);
    // For many rows in a row: the names through one converter.
    static TimeRow read(const Record& r, ShiftJisDecoder& decoder);
    void write(RecordBuffer& b, qint64 record) const;
};

struct TrainIndexEntry {
    static constexpr int kLength = 20;
    QString name = QString(14, QLatin1Char(' '));
    qint16 trainNumber = 0;
    qint16 pictureCode = 0;
    qint16 patternNumber = 0;
    static TrainIndexEntry read(const Record& r);
    // The same through one decoder for the names of a whole file.
    static TrainIndexEntry read(const Record& r, ShiftJisDecoder& decoder);
    void write(RecordBuffer& b, qint64 record) const;
};

// The stop times of one train: display-ready texts of 5 characters.
struct StopTimesRecord {
    static constexpr int kLength = 215;
    static constexpr int kTimes = 42;
    inline static const QString kNoTime = QStringLiteral("0    ");
    // "ﾚ" and blanks: the train passes the station without stopping.
    inline static const QString kPassed = QStringLiteral("ﾚ    ");
    QString head = QString(5, QLatin1Char(' '));
    std::array<QString, kTimes> stopTimes;
    StopTimesRecord() { stopTimes.fill(kNoTime); }
    static StopTimesRecord read(const Record& r);
    void write(RecordBuffer& b, qint64 record) const;
};

struct GuideTextRecord {
    static constexpr int kLength = 160;
    static QString read(const Record& r) { return r.text(0, kLength); }
};

struct CalendarDayRecord {
    static constexpr int kLength = 2;
};

struct MapGeometry {
    // Element 0 of each table exists and is never loaded.
    std::vector<MapPoint> mapPoints = std::vector<MapPoint>(kMapPointCount + 1);
    std::vector<FrameRecord> stationFrames = std::vector<FrameRecord>(kStationFrameCount + 1);
    std::vector<FrameRecord> airportFrames = std::vector<FrameRecord>(kAirportFrameCount + 1);
};

void loadMapPoints(const DataFolder& folder, MapGeometry& geometry);
void loadStationFrames(const DataFolder& folder, MapGeometry& geometry);
void loadAirportFrames(const DataFolder& folder, MapGeometry& geometry);

} // namespace mapdata
