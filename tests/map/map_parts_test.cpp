// The map generator's parts on small inputs: the spline warp, the coastline reader, the
// kilometre-to-point lookup and the frame names.
#include "mapdata/fixedtext.h"
#include "tests/support/fixture.h"
#include "tools/datagen/map/geography.h"
#include "tools/datagen/map/mapgen.h"
#include "tools/datagen/map/maplayout.h"
#include "tools/datagen/map/warp.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace datagen;
using namespace datagen::map;

namespace {

// Straight-line distance between two points.
double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

TEST(ThinPlateSpline, PassesThroughItsControlPointsWithoutFolding)
{
    // A sheared grid with one point pulled aside, as the airport table pulls the land.
    const std::vector<QPointF> from = {{0, 0}, {100, 0}, {0, 100}, {100, 100}, {50, 50}, {20, 70}};
    std::vector<QPointF> to;
    for (const QPointF& p : from)
        to.push_back({2 * p.x() + 0.5 * p.y() + 10, 1.5 * p.y()});
    to[4] += QPointF(12, -8);
    const ThinPlateSpline spline(from, to);
    for (std::size_t i = 0; i < from.size(); ++i)
        EXPECT_LT(distance(spline.map(from[i]), to[i]), 1e-6) << "control point " << i;
    for (double x = 0; x <= 100; x += 10)
        for (double y = 0; y <= 100; y += 10) {
            // The derivative agrees with finite differences and keeps the orientation.
            const double h = 1e-4;
            // Forward differences with h = 1e-4 give the two columns of the derivative; their
            // cross product is the numeric Jacobian determinant.
            const QPointF p(x, y), dx = (spline.map(p + QPointF(h, 0)) - spline.map(p)) / h,
                                   dy = (spline.map(p + QPointF(0, h)) - spline.map(p)) / h;
            const double numeric = dx.x() * dy.y() - dx.y() * dy.x();
            // Tolerance of one part in a thousand plus 1e-6, so small determinants still pass.
            EXPECT_NEAR(spline.jacobian(p), numeric, 1e-3 * std::abs(numeric) + 1e-6);
            EXPECT_GT(spline.jacobian(p), 0.0);
        }
}

TEST(ThinPlateSpline, ReproducesAnAffineMapAndRejectsCollinearPoints)
{
    const std::vector<QPointF> from = {{0, 0}, {10, 0}, {0, 10}, {7, 3}};
    std::vector<QPointF> to;
    auto affine = [](QPointF p) { return QPointF(3 * p.x() - p.y() + 5, p.x() + 2 * p.y() - 1); };
    for (const QPointF& p : from)
        to.push_back(affine(p));
    const ThinPlateSpline spline(from, to);
    // An affine map is reproduced exactly, even far outside the control points, such as at (300,
    // -90).
    for (const QPointF& p : {QPointF(-40, 25), QPointF(300, -90), QPointF(3.3, 4.4)})
        EXPECT_LT(distance(spline.map(p), affine(p)), 1e-6);
    // Three points on one line must throw runtime_error.
    EXPECT_THROW(ThinPlateSpline({{0, 0}, {1, 1}, {2, 2}}, {{0, 0}, {1, 0}, {2, 0}}),
                 std::runtime_error);
}

TEST(Coastline, ReadsRingsAndRejectsBrokenFiles)
{
    const testsupport::FixtureFolder dir;
    // Format: '#' starts a comment, and "> region kind count" heads a ring followed by count lines
    // of longitude and latitude.
    dir.write("good.txt", "# comment\n> main land 3\n139.0 35.0\n139.5 35.0\n139.2 35.4\n"
                          "> hokkaido lake 3\n141.0 43.0\n141.1 43.0\n141.0 43.1\n");
    const std::vector<CoastRing> rings = loadCoastline(dir.file("good.txt"));
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[0].region, Region::Main);
    EXPECT_FALSE(rings[0].lake);
    EXPECT_EQ(rings[0].lonLat[2], QPointF(139.2, 35.4));
    EXPECT_EQ(rings[1].region, Region::Hokkaido);
    EXPECT_TRUE(rings[1].lake);

    const struct {
        const char* what;
        const char* text;
    } broken[] = {
        {"ring shorter than announced", "> main land 3\n139.0 35.0\n139.5 35.0\n"},
        {"last ring truncated", "> main land 3\n1 2\n3 4\n5 6\n> main land 2\n1 2\n"},
        {"unknown region", "> mars land 1\n1 2\n"},
        {"unknown kind", "> main sea 1\n1 2\n"},
        {"point before a ring", "1 2\n> main land 1\n1 2\n"},
        {"not a number", "> main land 1\n139.x 35\n"},
        {"empty", "# nothing\n"},
    };
    // Every broken text must make loadCoastline throw runtime_error.
    for (const auto& c : broken) {
        dir.write("broken.txt", c.text);
        EXPECT_THROW(loadCoastline(dir.file("broken.txt")), std::runtime_error) << c.what;
    }
}

TEST(Regions, PlacesFallInTheirInsets)
{
    const struct {
        const char* place;
        double lon, lat;
        Region region;
    } cases[] = {
        {"函館", 140.73, 41.77, Region::Hokkaido},
        {"大間 (Shimokita)", 140.91, 41.53, Region::Main},
        {"青森", 140.74, 40.82, Region::Main},
        {"種子島", 130.95, 30.54, Region::Nansei},
        {"佐多岬", 130.66, 31.0, Region::Main},
        {"北大東", 131.33, 25.94, Region::Daito},
        {"与那国", 122.98, 24.47, Region::Nansei},
        {"八丈島", 139.79, 33.12, Region::Main},
    };
    for (const auto& c : cases)
        EXPECT_EQ(regionOf(c.lon, c.lat), c.region) << c.place;
}

TEST(AirportFrameName, FitsFourteenBytes)
{
    const struct {
        const char16_t* list;
        const char16_t* frame;
    } cases[] = {
        {u"稚内空港", u"稚内空港"},
        {u"根室中標津空港", u"根室中標津空港"},
        {u"ｵﾎｰﾂｸ紋別空港", u"ｵﾎｰﾂｸ紋別空港"},
        {u"隠岐空港 ", u"隠岐空港 "},
        {u"慶良間場外離着陸場", u"慶良間離着陸場"},
    };
    // Each name must fit 14 Shift_JIS bytes; the last is shortened, and the others, one with a
    // trailing space, come back unchanged.
    for (const auto& c : cases) {
        const QString name = airportFrameName(QString::fromUtf16(c.list));
        EXPECT_EQ(name, QString::fromUtf16(c.frame));
        EXPECT_LE(mapdata::shiftJisLength(name), 14);
    }
}

TEST(PointIndex, StationsGiveTheirPointsAndKilometresRunInOrder)
{
    NetworkLayout layout;
    // Down track from point 100 with stations at km 0, 10 and 30 on point offsets 0, 4 and 12; the
    // up copy starts at 113.
    Track down{Line::Akita, Dir::Down, 100, {}, {0.0, 10.0, 30.0}, {0, 4, 12}};
    // Thirteen points cover the offsets 0 to 12.
    down.points.resize(13);
    Track up = down;
    up.dir = Dir::Up;
    up.firstPoint = 113;
    layout.tracks = {down, up};
    const struct {
        Dir dir;
        double km;
        int point;
    } cases[] = {
        {Dir::Down, 0.0, 100},  {Dir::Down, 10.0, 104}, {Dir::Down, 30.0, 112},
        {Dir::Down, 5.0, 102},  {Dir::Down, 20.0, 108}, {Dir::Down, 29.9, 112},
        {Dir::Down, -3.0, 100}, {Dir::Down, 45.0, 112}, {Dir::Up, 10.0, 117},
        {Dir::Up, 30.0, 125},
    };
    // Between stations the offset is interpolated and rounded: km 20 gives 4 + 8 x 0.5 = 8, so
    // 108, and km 29.9 gives about 11.96, so 112. Kilometres outside the track clamp to its ends;
    // the up track uses the same offsets from 113.
    for (const auto& c : cases)
        EXPECT_EQ(layout.pointIndex(Line::Akita, c.dir, c.km), c.point) << c.km;
    // A line with no track in the layout throws runtime_error.
    EXPECT_THROW(layout.pointIndex(Line::Tohoku, Dir::Down, 0.0), std::runtime_error);
}

} // namespace
