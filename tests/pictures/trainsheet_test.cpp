// The sheet of train pictures: 16 colours, a drawing in every cell of the table, liveries.
#include "tests/pictures/drawnpictures.h"

#include "tests/support/fixture.h"

#include <QColor>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace picturetest {
namespace {

// A cell of the train sheet: a picture number and the cell's left, top and width in pixels. All
// cells share the height kHeight.
struct Cell {
    int picture;
    int x, y, width;
};
// Every cell is 39 pixels high. This is also the height of the strip that
// AgreedSeriesLookDifferent compares.
constexpr int kHeight = 39;

// The picture-cell table; the last row is the cell of every number without one.
const Cell kCells[] = {
    {-10, 275, 411, 236}, {-11, 513, 411, 269}, {-12, 1, 370, 267},  {1, 1, 1, 265},
    {2, 1, 42, 265},      {3, 1, 83, 265},      {4, 1, 124, 265},    {5, 1, 165, 265},
    {6, 1, 206, 265},     {7, 1, 247, 201},     {8, 1, 288, 265},    {9, 1, 329, 265},
    {10, 267, 329, 265},  {11, 539, 329, 100},  {12, 267, 1, 247},   {13, 267, 42, 293},
    {14, 267, 83, 265},   {15, 267, 124, 201},  {16, 267, 165, 139}, {17, 267, 206, 265},
    {18, 203, 247, 265},  {19, 406, 165, 202},  {20, 562, 42, 138},  {21, 406, 288, 248},
    {22, 469, 247, 202},  {23, 267, 288, 138},  {24, 469, 124, 203}, {25, 533, 83, 139},
    {26, 533, 206, 138},  {27, 640, 329, 105},  {28, 270, 370, 237}, {29, 509, 370, 269},
    {30, 514, 1, 185},    {31, 609, 165, 172},  {32, 1, 411, 272},   {0, 515, 1, 157},
};

// For the cell {1, 1, 1, 265}, this gives QRect(1, 1, 265, 39), which covers x from 1 to 265 and y
// from 1 to 39.
QRect rectOf(const Cell& c)
{
    return QRect(c.x, c.y, c.width, kHeight);
}

// Returns the first cell with that number, and throws if there is none. Picture 0 is the table's
// catch-all row.
const Cell& cellOf(int picture)
{
    for (const Cell& c : kCells)
        if (c.picture == picture)
            return c;
    throw std::runtime_error("no cell");
}

const QImage& sheet()
{
    return picture("trainsheet.bmp").image;
}

// Checks the BMP as written to disk, not the image held in memory.
TEST(TrainSheet, SavedWithSixteenColoursAtMost)
{
    QFile file(QDir(testsupport::generatedAppDir()).filePath("trainsheet.bmp"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.read(30);
    ASSERT_EQ(header.size(), 30);
    // Bits per pixel is a little-endian 16-bit field at byte offset 28 of a BMP file with the
    // usual info header.
    const int bitsPerPixel = quint8(header[28]) | quint8(header[29]) << 8;
    EXPECT_LE(bitsPerPixel, 8);
    const QImage onDisk(file.fileName());
    std::set<QRgb> colours;
    for (int y = 0; y < onDisk.height(); ++y)
        for (int x = 0; x < onDisk.width(); ++x)
            colours.insert(onDisk.pixel(x, y));
    // Both the distinct colours of the decoded pixels and the palette size must be 16 or fewer.
    EXPECT_LE(colours.size(), 16u);
    EXPECT_LE(onDisk.colorCount(), 16);
}

TEST(TrainSheet, NothingIsDrawnOutsideTheCells)
{
    const QRgb background = datagen::pictures::trainSheetBackground();
    for (int y = 0; y < sheet().height(); ++y)
        for (int x = 0; x < sheet().width(); ++x) {
            bool inCell = false;
            for (const Cell& c : kCells)
                inCell = inCell || rectOf(c).contains(x, y);
            // A pixel outside every cell must be the background colour. The ASSERT stops at the
            // first stray pixel instead of reporting thousands.
            if (!inCell) {
                ASSERT_EQ(sheet().pixel(x, y), background) << "at " << x << ", " << y;
            }
        }
}

TEST(TrainSheet, EveryCellHoldsAPictureAcrossItsWidth)
{
    for (const Cell& c : kCells) {
        SCOPED_TRACE(c.picture);
        const QRect r = rectOf(c);
        // The cell's top-left pixel is taken as its sky. Pixels that differ from it count as
        // drawing.
        const QRgb sky = sheet().pixel(r.topLeft());
        std::set<QRgb> colours;
        int drawn = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                colours.insert(sheet().pixel(x, y));
                drawn += sheet().pixel(x, y) != sky;
            }
        EXPECT_GE(colours.size(), 5u);
        // At least two fifths of the cell must be drawn. For a cell 265 pixels wide, that is 265 *
        // 39 * 2 / 5 = 4134 pixels.
        EXPECT_GE(drawn, r.width() * r.height() * 2 / 5);
        // The ground runs through from edge to edge.
        for (int x = r.left(); x <= r.right(); ++x)
            ASSERT_NE(sheet().pixel(x, r.bottom()), sky) << "column " << x;
    }
}

// Counts pixels with saturation above 0.4, value above 0.3 and hue in [from, to] degrees. hsvHue
// gives -1 for greys, so greys never count. The function is true when these pixels make up at
// least minShare of the rectangle.
bool hasHue(const QRect& rect, int from, int to, double minShare)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = QColor::fromRgb(sheet().pixel(x, y));
            const int h = c.hsvHue();
            if (c.hsvSaturationF() > 0.4 && c.valueF() > 0.3 && h >= from && h <= to)
                ++n;
        }
    // With a share of 0.02 on a 265 by 39 cell, at least 206.7 pixels are needed, so 207 in
    // practice.
    return n >= minShare * rect.width() * rect.height();
}

// The colour that names each series at a glance.
TEST(TrainSheet, LiveriesCarryTheirSeriesColour)
{
    struct Livery {
        int picture;
        const char* colour;
        int hueFrom, hueTo;
    };
    // Hue ranges are in degrees on the HSV circle; a range is inclusive at both ends.
    const Livery liveries[] = {
        {1, "blue (0系)", 200, 235},        {2, "blue (100系)", 200, 235},
        {3, "blue (300系)", 200, 235},      {4, "blue (500系)", 200, 235},
        {5, "green (200系)", 120, 170},     {6, "green line (E1系)", 120, 170},
        {7, "red-purple (E2系)", 300, 345}, {8, "yellow (E4系)", 40, 60},
        {10, "red (E3系)", 340, 359},       {12, "blue (0系)", 200, 235},
        {13, "blue (100系)", 200, 235},
    };
    for (const Livery& l : liveries) {
        SCOPED_TRACE(l.colour);
        EXPECT_TRUE(hasHue(rectOf(cellOf(l.picture)), l.hueFrom, l.hueTo, 0.02)) << l.picture;
    }
    // The 400系 is silver: no strong colour on its body.
    EXPECT_FALSE(hasHue(rectOf(cellOf(9)), 0, 359, 0.02));
}

// Columns of a cell that cross two rows of windows, one above the other: a double-deck car.
int doubleDeckColumns(const Cell& c)
{
    // A pixel counts as window colour when the sum of its channel differences from this colour is
    // under 40.
    const QColor window(56, 60, 70);
    const auto isWindow = [&](int x, int y) {
        const QColor p = sheet().pixelColor(x, y);
        return std::abs(p.red() - window.red()) + std::abs(p.green() - window.green()) +
                   std::abs(p.blue() - window.blue()) <
               40;
    };
    int columns = 0;
    // For each column, scans the cell's top 30 rows and counts separate runs of window pixels. A
    // column counts when it crosses two or more runs.
    for (int x = c.x; x < c.x + c.width; ++x) {
        int runs = 0;
        bool inside = false;
        for (int y = c.y; y < c.y + 30; ++y) {
            const bool w = isWindow(x, y);
            runs += w && !inside;
            inside = w;
        }
        columns += runs >= 2;
    }
    return columns;
}

TEST(TrainSheet, DoubleDeckCarsShowTwoRowsOfWindows)
{
    const struct {
        int picture;
        bool doubleDeck; // the stock its guide text names has double-deck cars in view
    } cases[] = {
        {2, true},  // 100系 X and G sets
        {13, true}, // 100系 V sets (グランドひかり)
        {14, true}, // 200系 with a double-deck car
        {6, true},  // E1系 Max
        {1, false}, {3, false}, {5, false}, {7, false},
    };
    for (const auto& c : cases) {
        if (c.doubleDeck) {
            // Double-deck cars need at least 30 such columns. The single-deck cases are allowed at
            // most 12.
            EXPECT_GE(doubleDeckColumns(cellOf(c.picture)), 30) << c.picture;
        } else {
            // The cab's windscreen over its side window only.
            EXPECT_LE(doubleDeckColumns(cellOf(c.picture)), 12) << c.picture;
        }
    }
}

// Pictures 1 to 10 are compared on their leftmost 200 pixels. Each strip must differ from every
// strip seen before it.
TEST(TrainSheet, AgreedSeriesLookDifferent)
{
    std::vector<QImage> seen;
    for (const Cell& c : kCells) {
        if (c.picture < 1 || c.picture > 10)
            continue;
        const QImage head = sheet().copy(QRect(c.x, c.y, 200, kHeight));
        for (const QImage& other : seen)
            EXPECT_NE(head, other) << c.picture;
        seen.push_back(head);
    }
}

} // namespace
} // namespace picturetest
