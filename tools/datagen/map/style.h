// The map's look: sizes, colours and fonts shared by the layout, the labels and the drawing.
#pragma once

#include "tools/datagen/common/network.h"

#include <QColor>
#include <QString>

namespace datagen::map::style {

// A line is drawn as a band with one track per direction inside it; the trains, boxes of
// 6 x 4 pixels outlined in cyan or yellow, sit on the tracks. The band is wide enough to hold
// both boxes and dark enough for them to stand out.
constexpr double kTrackOffset = 4.5;     // track to band centre; up and down boxes never touch
constexpr double kBandHalfWidth = 7.0;   // the band's colour
constexpr double kCasingHalfWidth = 8.2; // with its dark edge
constexpr double kParallelOffset = 8.2;  // band centre to route centre where two lines share it
constexpr double kStationRadius = 8.0;   // a station's disc
constexpr double kAirportRadius = 6.5;   // the airport mark's extent around its place
constexpr double kTrackSpacingMin = 1.0; // never denser than this

// Stations pushed apart, and away from airports, so that marks and labels have room.
constexpr double kStationGap = 24.0;
constexpr double kJunctionGap = 27.0;
constexpr double kStationAirportGap = 19.0;
// A line's centre keeps this far from an airport's place.
constexpr double kLineAirportGap = kCasingHalfWidth + kAirportRadius + 2.5;

inline const QColor kSea(178, 208, 230);
inline const QColor kLand(241, 237, 222);
inline const QColor kCoast(116, 140, 160);
inline const QColor kFrame(70, 78, 90);
inline const QColor kCasing(30, 30, 36);
inline const QColor kStationFill(22, 22, 34);
inline const QColor kStationRing(255, 255, 255);
inline const QColor kAirportMark(176, 24, 24);
inline const QColor kText(20, 20, 24);
inline const QColor kAirportText(150, 20, 20);
inline const QColor kHalo(255, 255, 255);
inline const QColor kCaption(88, 100, 116);
// The train boxes of the viewer, even (up) and odd (down) trains.
inline const QColor kTrainEven(0, 252, 248);
inline const QColor kTrainOdd(255, 250, 0);

// Dark, saturated colours: both train colours stay legible on every band.
QColor lineColour(Line line);
QString lineName(Line line);

inline const QString kGothic = QStringLiteral("IPAGothic");
inline const QString kMincho = QStringLiteral("IPAMincho");
constexpr int kStationFontPx = 15;
constexpr int kAirportFontPx = 13;
constexpr int kCaptionFontPx = 16;

} // namespace datagen::map::style
