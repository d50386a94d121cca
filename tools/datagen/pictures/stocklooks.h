// The looks of the rolling stock on the train sheet, and which sets each picture number shows.
#pragma once

#include <QColor>

#include <vector>

namespace datagen::pictures::stocklooks {

// Sixteen colours: the program shows the sheet as a 16-colour picture.
constexpr QRgb kSheet = qRgb(255, 255, 255);
constexpr QRgb kSky = qRgb(222, 238, 250);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kWhite = qRgb(250, 250, 250);
constexpr QRgb kSilver = qRgb(196, 200, 206);
constexpr QRgb kGrey = qRgb(128, 130, 136);
constexpr QRgb kDark = qRgb(56, 60, 70);
constexpr QRgb kBlue = qRgb(0, 70, 160);
constexpr QRgb kNavy = qRgb(20, 34, 84);
constexpr QRgb kGreen = qRgb(0, 120, 72);
constexpr QRgb kIvory = qRgb(244, 234, 200);
constexpr QRgb kYellow = qRgb(250, 196, 0);
constexpr QRgb kRed = qRgb(196, 20, 48);
constexpr QRgb kPink = qRgb(222, 72, 142);
constexpr QRgb kViolet = qRgb(72, 70, 150);
constexpr QRgb kSteel = qRgb(116, 136, 166);

// Rows of a cell, counted from its top.
constexpr int kFloor = 30; // underside of the bodies
constexpr int kRail = 35;

enum class Stock { S0, S0West, S100, S300, S500, S200, S200Sharp, E1, E2, E4, S400, E3 };

struct Band {
    int y0; // first row
    int y1; // row after the last
    QRgb colour;
};

// The nose is two cubic curves: from the roof down to the tip, and from the tip back under
// to the skirt. a and b place the upper curve's control points as fractions of the nose's
// length (from the tip) and of its drop (from the roof).
struct Look {
    int top = 9;     // roof row
    qreal nose = 30; // length of the nose
    qreal tipY = 22; // row of the tip
    qreal a1 = 0.5, b1 = 0, a2 = 0.2, b2 = 0.8;
    qreal under = 5;                     // how far back the lower curve meets the skirt
    qreal screen0 = 0.15, screen1 = 0.4; // windscreen along the upper curve, 0 = roof, 1 = tip
    QRgb body = kWhite;
    std::vector<Band> bands;
    QRgb lowerNose = 0; // the nose's lower half in a band colour (0 = none)
    int windowTop = 14;
    int windowHeight = 3;
    int windowWidth = 4;
    int windowPitch = 6;
    bool doubleDeck = false; // every car double-deck
    int carLength = 136;
    bool snowplough = false;
    bool wingPantograph = false; // the 500系's T-shaped collector
};

const Look& lookOf(Stock stock);

// One train set: from its nose tip at the left over length pixels; without a tail it runs
// on past the cell's right edge.
struct Set {
    Stock stock;
    int length = 0; // 0 = to the end of the cell
    bool tail = false;
    std::vector<int> doubleDeckCars = {};
};

struct Composition {
    int picture;
    std::vector<Set> sets;
};

// The sets a picture number shows; nullptr for a number without a picture of its own.
const Composition* compositionOf(int picture);

} // namespace datagen::pictures::stocklooks
