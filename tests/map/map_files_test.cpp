// The railway map as generated: the files of the application folder, checked against the
// airport table, the stations and each other, and against a fresh build of the same sources.
#include "mapdata/airporttable.h"
#include "mapdata/fixedtext.h"
#include "mapdata/mapgeometry.h"
#include "tests/support/fixture.h"
#include "tools/datagen/map/mapgen.h"
#include "tools/datagen/map/render.h"
#include "tools/datagen/map/style.h"

#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace datagen;
using namespace datagen::map;

namespace {

// Straight-line distance in pixels between two points.
double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// Airports built on reclaimed land off the shore, which the shoreline data shows as sea:
// Kansai (an island), Nagasaki (on Minoshima) and Izumo (into Lake Shinji).
const QStringList kOffshoreAirports = {"KIX", "NGS", "IZO"};

// A frame record's trimmed name with its four text numbers turned into a rectangle.
struct Frame {
    QString name;
    QRect box; // inclusive bounds as the viewer reads them
};

// Suite-wide fixture: the network is loaded from the source data and built into map files in
// memory once, while the point and frame files and the two bitmaps are read from the generated
// application folder, so the tests can compare both and check the map's geometry.
class GeneratedMap : public testing::Test {
  protected:
    // Everything is kept behind static pointers so the load and build run once for the whole
    // suite; TearDownTestSuite frees them.
    static void SetUpTestSuite()
    {
        net_ = new Network(loadNetwork(testsupport::sourceDataDir()));
        // How long the build takes is measured in bench/mapbuild_bench, not asserted here.
        built_ = new MapFiles(buildMap(*net_));
        const mapdata::DataFolder app(testsupport::generatedAppDir());
        mapdata::MapGeometry g;
        mapdata::loadMapPoints(app, g);
        mapdata::loadStationFrames(app, g);
        mapdata::loadAirportFrames(app, g);
        // The geometry is filled in a local and then copied to the heap, so the suite keeps a
        // complete copy.
        geometry_ = new mapdata::MapGeometry(g);
        // Both bitmaps are converted to RGB32 so that pixelColor and image equality work in the
        // same format as the converted build output.
        baseMap_ =
            new QImage(QImage(app.filePath("TRMBASE.BMP")).convertToFormat(QImage::Format_RGB32));
        overview_ = new QImage(
            QImage(app.filePath("f1_picture7.bmp")).convertToFormat(QImage::Format_RGB32));
    }
    static void TearDownTestSuite()
    {
        delete built_;
        delete net_;
        delete geometry_;
        delete baseMap_;
        delete overview_;
    }

    static const NetworkLayout& layout() { return *built_->layout; }
    static QPoint point(int index) // 0-based point number, as the file holds it
    {
        // The stored points start at position 1, so file point 0 is mapPoints[1].
        const mapdata::MapPoint& p = geometry_->mapPoints[std::size_t(index + 1)];
        return {p.x, p.y};
    }
    // Reads record k of a frame table; QRect from two corners includes both, so a left of 10 and a
    // right of 19 give a width of 10.
    static Frame frame(const std::vector<mapdata::FrameRecord>& table, int k)
    {
        const mapdata::FrameRecord& f = table[std::size_t(k)];
        return {
            f.name.trimmed(),
            QRect(QPoint(int(mapdata::textNumber(f.left)), int(mapdata::textNumber(f.top))),
                  QPoint(int(mapdata::textNumber(f.right)), int(mapdata::textNumber(f.bottom))))};
    }
    // Station frames 1 to 74 and every airport frame; the tables are read from position 1, so
    // position 0 is never used.
    static std::vector<Frame> clickableFrames()
    {
        std::vector<Frame> out;
        for (int k = 1; k <= 74; ++k)
            out.push_back(frame(geometry_->stationFrames, k));
        for (int k = 1; k <= mapdata::kAirportCount; ++k)
            out.push_back(frame(geometry_->airportFrames, k));
        return out;
    }
    static QColor pixel(QPoint p) { return baseMap_->pixelColor(p); }

    static Network* net_;
    static MapFiles* built_;
    static mapdata::MapGeometry* geometry_;
    static QImage* baseMap_;
    static QImage* overview_;
};

// All null until SetUpTestSuite runs.
Network* GeneratedMap::net_ = nullptr;
MapFiles* GeneratedMap::built_ = nullptr;
mapdata::MapGeometry* GeneratedMap::geometry_ = nullptr;
QImage* GeneratedMap::baseMap_ = nullptr;
QImage* GeneratedMap::overview_ = nullptr;

// The ratio of the lighter colour's relative luminance to the darker's (1 to 21).
double contrast(const QColor& a, const QColor& b)
{
    // Relative luminance: each channel is linearised and then weighted, with green counting most.
    auto luminance = [](const QColor& c) {
        auto linear = [](double v) {
            // Small values are on the straight segment and larger ones on the power curve; for
            // example 0.02 becomes about 0.0015.
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    // The 0.05 offset keeps black from giving zero; white against black gives 1.05 / 0.05 = 21.
    const double x = luminance(a) + 0.05, y = luminance(b) + 0.05;
    return std::max(x, y) / std::min(x, y);
}

// Gives an empty array when the file cannot be opened, so a missing file fails the comparison
// instead of throwing.
QByteArray fileBytes(const QString& name)
{
    QFile f(mapdata::DataFolder(testsupport::generatedAppDir()).filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(GeneratedMap, IsBuiltTheSameEveryTime)
{
    EXPECT_EQ(fileBytes(mapdata::kPointFile), built_->points->bytes());
    EXPECT_EQ(fileBytes(mapdata::kStationFrameFile), built_->stationFrames->bytes());
    EXPECT_EQ(fileBytes(mapdata::kAirportFrameFile), built_->airportFrames->bytes());
    // The sizes are asserted so that a wrong-sized image stops the test before the pixel
    // comparison.
    ASSERT_EQ(baseMap_->size(), QSize(2600, 1876));
    ASSERT_EQ(overview_->size(), QSize(261, 183));
    EXPECT_TRUE(*baseMap_ == built_->baseMap.convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(*overview_ == built_->overview.convertToFormat(QImage::Format_RGB32));
}

TEST_F(GeneratedMap, AirportsLieAtTheirTablePlaces)
{
    const auto& table = mapdata::airportTable();
    double worst = 0.0;
    for (const AirportSite& a : net_->airports) {
        // The airport table is read at a.index, from 0, while the frame table below is read at
        // a.index + 1.
        const QPoint at(table[std::size_t(a.index)].x, table[std::size_t(a.index)].y);
        // The land is warped so that the airport's own place comes out at the table's pixel.
        const QPointF warped = layout().projection.toMap(regionOf(a.lon, a.lat), {a.lon, a.lat});
        worst = std::max(worst, distance(warped, at));
        // Every airport must warp to within 2 px of its table pixel; the worst error is printed
        // afterwards.
        EXPECT_LT(distance(warped, at), 2.0) << a.code.toStdString();
        // Its mark is drawn there, and its frame holds it and names it as the list does.
        EXPECT_EQ(pixel(at), style::kAirportMark) << a.code.toStdString();
        const Frame f = frame(geometry_->airportFrames, a.index + 1);
        EXPECT_TRUE(f.box.contains(at)) << a.code.toStdString();
        EXPECT_EQ(
            f.name,
            airportFrameName(QString::fromUtf16(table[std::size_t(a.index)].listText)).trimmed());
    }
    std::printf("largest airport error: %.3f px\n", worst);
}

// Every clickable frame must lie inside the 2600 x 1876 map, be non-empty and share no pixel with
// any other; each pair is compared once.
TEST_F(GeneratedMap, FramesAreInsideTheMapAndNeverOverlap)
{
    const QRect map(0, 0, 2600, 1876);
    const std::vector<Frame> frames = clickableFrames();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_TRUE(map.contains(frames[i].box)) << frames[i].name.toStdString();
        EXPECT_FALSE(frames[i].box.isEmpty()) << frames[i].name.toStdString();
        for (std::size_t j = i + 1; j < frames.size(); ++j)
            EXPECT_FALSE(frames[i].box.intersects(frames[j].box))
                << frames[i].name.toStdString() << " / " << frames[j].name.toStdString();
    }
    // The unused frames take no click anywhere on the map.
    std::vector<Frame> unused = {frame(geometry_->stationFrames, 75)};
    // Airport frames 82 to 90, with station frame 75, must lie wholly off the map.
    for (int k = 82; k <= 90; ++k)
        unused.push_back(frame(geometry_->airportFrames, k));
    for (const Frame& f : unused)
        EXPECT_FALSE(f.box.intersects(map)) << f.box.x() << "," << f.box.y();
}

TEST_F(GeneratedMap, StationFramesNameTheirStationsWithOneColouredTabPerLine)
{
    // The number of stations with each name; a name counted more than once belongs to a station on
    // several lines.
    std::map<QString, int> lines;
    for (const Station& s : net_->stations)
        ++lines[s.name];
    for (const Station& s : net_->stations) {
        // Station frames are read by station number.
        const Frame f = frame(geometry_->stationFrames, s.number);
        EXPECT_EQ(f.name, s.name) << s.number;
        // A station of several lines is clicked on the tab in its line's colour.
        if (lines[s.name] > 1) {
            // The centre pixel of such a station's frame must be in its own line's colour.
            EXPECT_EQ(pixel(f.box.center()), style::lineColour(s.line)) << s.number;
        }
    }
}

TEST_F(GeneratedMap, StationPointsLieOnTheStationMarksInKilometreOrder)
{
    for (int l = 0; l < kLineCount; ++l) {
        for (Dir dir : {Dir::Down, Dir::Up}) {
            // Starting at -1 lets the first station's index pass the strictly-increasing check.
            int previous = -1;
            for (const Station& s : net_->line(Line(l))) {
                // For each line and direction, a station's point must fall inside its track's
                // range, come after the previous station's point, sit on a station-fill pixel and
                // lie within 16 px of the station's site.
                const int index = layout().pointIndex(Line(l), dir, s.kmActual);
                const Track& t = layout().track(Line(l), dir);
                EXPECT_GE(index, t.firstPoint) << s.name.toStdString();
                EXPECT_LT(index, t.firstPoint + int(t.points.size())) << s.name.toStdString();
                EXPECT_GT(index, previous) << s.name.toStdString();
                previous = index;
                // A train standing at the station is drawn on its mark.
                EXPECT_EQ(pixel(point(index)), style::kStationFill) << s.name.toStdString();
                EXPECT_LT(distance(point(index), layout().site(s.name).pos), 16.0);
            }
        }
    }
}

TEST_F(GeneratedMap, TracksAreEvenChainsOfPointsThatFitTheFile)
{
    int next = 0;
    for (const Track& t : layout().tracks) {
        // Tracks take consecutive point ranges from 0 in order, each starting where the one before
        // ended.
        ASSERT_EQ(t.firstPoint, next);
        next += int(t.points.size());
        for (std::size_t i = 0; i + 1 < t.points.size(); ++i) {
            const double step =
                distance(point(t.firstPoint + int(i)), point(t.firstPoint + int(i) + 1));
            // Neighbouring points may be at most 1.6 spacings plus 1.5 px apart; with a spacing of
            // 4 that is 7.9 px.
            EXPECT_LE(step, 1.6 * layout().spacing + 1.5)
                << lineKey(t.line).toStdString() << " " << i;
        }
    }
    EXPECT_EQ(layout().usedPoints, next);
    EXPECT_LE(next, mapdata::kMapPointCount);
    const QRect map(0, 0, 2600, 1876);
    for (int i = 0; i < next; ++i)
        EXPECT_TRUE(map.contains(point(i))) << i;
    // Points no track uses come last and lie where no train could be seen.
    for (int i = next; i < mapdata::kMapPointCount; ++i)
        EXPECT_FALSE(map.contains(point(i).x() + 3, point(i).y() + 3)) << i;
    std::printf("track points: %d used, spacing %.2f px\n", next, layout().spacing);
}

TEST_F(GeneratedMap, UpAndDownTrainsNeverCoverEachOtherAndStandOut)
{
    // The viewer draws odd (down) trains as 4 x 6 yellow outlines and even (up) trains as
    // 6 x 4 cyan outlines around their points.
    for (int l = 0; l < kLineCount; ++l) {
        const Track& down = layout().track(Line(l), Dir::Down);
        const Track& up = layout().track(Line(l), Dir::Up);
        const double last = down.stationKm.back();
        // The track is sampled every half kilometre, from 0 to the down track's last station
        // kilometre.
        for (double km = 0; km <= last; km += 0.5) {
            const QPoint d = point(layout().pointIndex(Line(l), Dir::Down, km));
            const QPoint u = point(layout().pointIndex(Line(l), Dir::Up, km));
            // Down outline spans x - 2 to x + 2 and y - 3 to y + 3, up outline x - 3 to x + 3 and
            // y - 2 to y + 2; the two must share no pixel.
            const QRect odd(d.x() - 2, d.y() - 3, 5, 7), even(u.x() - 3, u.y() - 2, 7, 5);
            EXPECT_FALSE(odd.intersects(even)) << lineKey(Line(l)).toStdString() << " km " << km;
        }
        // At least half of each outline contrasts with what lies under it, wherever the train
        // is: on a band, on a station mark, or crossing a mark's white ring.
        for (const Track* t : {&down, &up}) {
            const bool odd = t->dir == Dir::Down;
            const QColor train = odd ? style::kTrainOdd : style::kTrainEven;
            for (std::size_t i = 0; i < t->points.size(); ++i) {
                const QPoint p = point(t->firstPoint + int(i));
                const QRect box =
                    odd ? QRect(p.x() - 2, p.y() - 3, 5, 7) : QRect(p.x() - 3, p.y() - 2, 7, 5);
                int clear = 0, all = 0;
                for (int y = box.top(); y <= box.bottom(); ++y)
                    for (int x = box.left(); x <= box.right(); ++x) {
                        // Only the outline is counted: pixels inside the border are skipped,
                        // leaving 20 of the 35 in each box.
                        if (y != box.top() && y != box.bottom() && x != box.left() &&
                            x != box.right())
                            continue;
                        ++all;
                        // A pixel counts as clear when its contrast with the train colour is at
                        // least 3.
                        clear += contrast(pixel(QPoint(x, y)), train) >= 3.0;
                    }
                // With 20 outline pixels, at least 10 must be clear.
                EXPECT_GE(clear, all / 2)
                    << lineKey(Line(l)).toStdString() << " at " << p.x() << "," << p.y();
            }
        }
    }
}

TEST_F(GeneratedMap, WarpKeepsTheLandUnfoldedAndEachRegionInItsFrame)
{
    const MapProjection& proj = layout().projection;
    std::vector<QPainterPath> insets;
    // Each inset's outline becomes a path so that mapped points can be tested for being inside it.
    for (const Inset& inset : built_->labels.furniture.insets) {
        QPainterPath p;
        p.addPolygon(inset.outline);
        insets.push_back(p);
    }
    const auto& furniture = built_->labels.furniture.insets;
    for (const CoastRing& ring : built_->coast) {
        QPolygonF mapped;
        for (const QPointF& p : ring.lonLat) {
            // A positive Jacobian at every coast vertex means the warp keeps the orientation there
            // and does not fold.
            EXPECT_GT(proj.jacobian(ring.region, p), 0.0) << p.x() << " " << p.y();
            mapped << proj.toMap(ring.region, p);
        }
        for (std::size_t k = 0; k < furniture.size(); ++k) {
            const bool own = furniture[k].region == ring.region;
            // Outside the map nothing shows; inside, a ring stays on its side of each frame.
            for (const QPointF& p : mapped) {
                // Mapped points off the map are skipped.
                if (!QRectF(0, 0, 2600, 1876).contains(p))
                    continue;
                const bool inside = insets[k].contains(p);
                // Daito's rings may lie inside the Nansei inset; otherwise a point must be inside
                // an inset exactly when the inset is its ring's own region.
                const bool nested =
                    ring.region == Region::Daito && furniture[k].region == Region::Nansei;
                EXPECT_EQ(inside, own || nested)
                    << "ring of region " << int(ring.region) << " and inset " << k;
            }
        }
    }
    // Between the coasts too: every land cell of a fine grid keeps the orientation.
    constexpr double kCell = 0.02; // degrees
    // Longitude 122 to 146 and latitude 24 to 46.
    const QRectF box(122, 24, 24, 22);
    for (int r = 0; r < kRegionCount; ++r) {
        // At 0.02 degrees a cell, the raster is 1200 x 1100.
        QImage land(int(box.width() / kCell), int(box.height() / kCell), QImage::Format_Grayscale8);
        land.fill(0);
        QPainter paint(&land);
        // Scaling and then translating puts lon/lat p at pixel (p - corner) / kCell, so longitude
        // 122.01 lands in column 0.
        paint.scale(1 / kCell, 1 / kCell);
        paint.translate(-box.left(), -box.top());
        paint.setPen(Qt::NoPen);
        paint.setBrush(Qt::white);
        // Only non-lake rings of this region are filled, so lakes are not cut out and count as
        // land.
        for (const CoastRing& ring : built_->coast)
            if (int(ring.region) == r && !ring.lake)
                paint.drawPolygon(
                    QPolygonF(QList<QPointF>(ring.lonLat.begin(), ring.lonLat.end())));
        paint.end();
        int folded = 0;
        for (int y = 0; y < land.height(); ++y)
            for (int x = 0; x < land.width(); ++x)
                if (land.pixelColor(x, y).value() > 0) {
                    // Cell centre, e.g. column 0 is longitude 122.01.
                    const QPointF at(box.left() + (x + 0.5) * kCell, box.top() + (y + 0.5) * kCell);
                    folded += proj.jacobian(Region(r), at) <= 0.0;
                }
        EXPECT_EQ(folded, 0) << "region " << r;
    }
}

TEST_F(GeneratedMap, StationsAndAirportsStandOnLand)
{
    std::vector<QPainterPath> land;
    // The paths are indexed by the region's value below, so this order must follow the order of
    // the region values.
    for (Region r : {Region::Main, Region::Hokkaido, Region::Nansei, Region::Daito})
        land.push_back(landPath(built_->coast, layout().projection, r));
    // A point counts as on land if it or one of its four neighbours is inside the region's land
    // path.
    auto onLand = [&](Region r, QPointF p) {
        // Within a pixel: the shoreline is drawn a pixel wide.
        for (const QPointF d :
             {QPointF(0, 0), QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)})
            if (land[std::size_t(r)].contains(p + d))
                return true;
        return false;
    };
    // Every station site must be on the main region's land.
    for (const StationSite& s : layout().sites)
        EXPECT_TRUE(onLand(Region::Main, s.pos)) << s.name.toStdString();
    for (const AirportSite& a : net_->airports) {
        const bool expected = !kOffshoreAirports.contains(a.code);
        // Equality is required, so an offshore airport that lands on land fails too.
        EXPECT_EQ(onLand(regionOf(a.lon, a.lat), QPointF(a.mapX, a.mapY)), expected)
            << a.code.toStdString();
    }
}

TEST_F(GeneratedMap, LabelsStayInsideTheMapApartAndOffTheLines)
{
    std::vector<QRect> boxes;
    for (const StationLabel& s : built_->labels.stations) {
        // A station's label box is its name united with all its tabs.
        QRect whole = s.name.box;
        for (const StationTab& t : s.tabs)
            whole = whole.united(t.box);
        boxes.push_back(whole);
    }
    for (const AirportLabel& a : built_->labels.airports)
        boxes.push_back(a.name.box);
    boxes.push_back(built_->labels.furniture.title);
    boxes.push_back(built_->labels.furniture.legend);
    const QRect map(0, 0, 2600, 1876);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // Each label box must lie inside the map, overlap no other box, and keep every band centre
        // point farther than the casing half-width from it.
        EXPECT_TRUE(map.contains(boxes[i]));
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << " / " << j;
        // No line's band, casing included, reaches into a label.
        for (const LineBand& b : layout().bands)
            for (const QPointF& p : b.centre) {
                const QRectF r(boxes[i]);
                // Distance from the point to the rectangle on each axis, zero when within its
                // span; a point 5 px left of the box gives dx = 5.
                const double dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
                const double dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
                // ASSERT stops at the first band touching a label rather than reporting every
                // centre point.
                ASSERT_GT(std::hypot(dx, dy), style::kCasingHalfWidth) << i;
            }
    }
}

TEST_F(GeneratedMap, OverviewIsTheMapAtATenthOfItsScale)
{
    // Each line's colour shows on the overview where the line runs on the map.
    for (const LineBand& b : layout().bands) {
        int hits = 0, samples = 0;
        // Every 40th centre point is sampled; samples also counts points that fall outside the
        // overview.
        for (std::size_t i = 0; i < b.centre.size(); i += 40, ++samples) {
            // Map coordinates divided by 10 give the overview pixel.
            const QPoint o(int(b.centre[i].x() / 10), int(b.centre[i].y() / 10));
            if (overview_->valid(o) && overview_->pixelColor(o) != style::kSea &&
                overview_->pixelColor(o) != style::kLand)
                ++hits;
        }
        // More than 90% of the samples must show neither sea nor land.
        EXPECT_GT(hits, samples * 9 / 10) << lineKey(b.line).toStdString();
    }
    // Where a block of 10 x 10 map pixels is all sea or all land, so is the overview's pixel.
    int agree = 0, total = 0;
    // Every second overview pixel in each direction.
    for (int y = 0; y < 183; y += 2)
        for (int x = 0; x < 260; x += 2) {
            const QColor m = pixel(QPoint(x * 10 + 5, std::min(y * 10 + 5, 1875)));
            bool uniform = m == style::kSea || m == style::kLand;
            // Checks a 4 x 4 subgrid of the 10 x 10 block, at offsets 0, 3, 6 and 9; the block
            // counts only when all samples match the first pixel and it is pure sea or pure land.
            for (int dy = 0; dy < 10 && uniform; dy += 3)
                for (int dx = 0; dx < 10 && uniform; dx += 3)
                    uniform = pixel(QPoint(x * 10 + dx, std::min(y * 10 + dy, 1875))) == m;
            if (!uniform)
                continue;
            ++total;
            agree += overview_->pixelColor(x, y) == m;
        }
    // More than 97% of the uniform blocks must match.
    EXPECT_GT(agree, total * 97 / 100);
}

} // namespace
