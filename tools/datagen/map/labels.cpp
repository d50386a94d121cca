/*
 * Places every station and airport name on the map. placeLabels gathers fixed obstacles: the
 * title, the legend, the inset captions, every station and airport mark, and the line bands
 * through a grid index. It turns each station and airport into an Item, and makeCandidates lists
 * the boxes around that item's mark that clear those obstacles, stay inside its region's label
 * area and, when set away from the mark, can reach it with a clear leader. chooseCandidates then
 * picks one candidate per item by simulated annealing driven by a fixed-seed generator, so that no
 * two chosen labels conflict. The choices are unpacked into station names with line tabs and
 * airport frames.
 */
#include "tools/datagen/map/labels.h"

#include "mapdata/airporttable.h"
#include "mapdata/mapgeometry.h"
#include "tools/datagen/map/style.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace datagen::map {

// The three fonts differ only in pixel size; all use the style's gothic family, unhinted.
QFont stationFont()
{
    QFont f(style::kGothic);
    f.setPixelSize(style::kStationFontPx);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont airportFont()
{
    QFont f(style::kGothic);
    f.setPixelSize(style::kAirportFontPx);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont captionFont()
{
    QFont f(style::kGothic);
    f.setPixelSize(style::kCaptionFontPx);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// A multi-line station is found by its tabs' numbers. A single-line station has no tabs, so it is
// matched by its site's first number, and its name box serves as the frame. Throws when no label
// carries the number.
QRect stationFrame(const MapLabels& labels, int number)
{
    for (const StationLabel& s : labels.stations) {
        if (s.tabs.empty()) {
            if (s.site->numbers.front() == number)
                return s.name.box;
            continue;
        }
        for (const StationTab& t : s.tabs)
            if (t.number == number)
                return t.box;
    }
    throw std::runtime_error("map: no frame for station " + std::to_string(number));
}

namespace {

// Each line of a multi-line station adds one tab slot of 13 + 2 = 15 pixels to the label.
constexpr int kTabWidth = 13;
constexpr int kTabGap = 2;
constexpr double kLabelGap = 2.0;     // between a label and anything else
constexpr double kMapMargin = 3.0;    // between a label and the map's edge
constexpr double kLeaderClear = 10.0; // a leader may cross its own mark's band this close to it

double length(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

QRectF area(const QRect& r)
{
    return QRectF(r.x(), r.y(), r.width(), r.height());
}

// Distance between a point and a rectangle's area (0 inside).
double distance(const QRectF& r, QPointF p)
{
    // dx is how far p lies left or right of the box, and 0 within its x span; for example, a box
    // spanning x 10..20 and p.x 25 give dx 5.
    const double dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
    const double dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
    return std::hypot(dx, dy);
}

double distance(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    // t is p's projection onto ab, clamped to the segment; a zero-length segment falls back to a.
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    return length(p - (a + ab * t));
}

bool segmentsCross(QPointF a, QPointF b, QPointF c, QPointF d)
{
    auto side = [](QPointF o, QPointF p, QPointF q) {
        return (p.x() - o.x()) * (q.y() - o.y()) - (p.y() - o.y()) * (q.x() - o.x());
    };
    const double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    // Each segment's ends must fall on different sides of the other segment, with a side value of
    // 0 treated like a negative one.
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// Distance between a segment and a rectangle's area.
double distance(const QRectF& r, QPointF a, QPointF b)
{
    // An end inside the box means overlap. Otherwise the segment either crosses an edge (distance
    // 0) or lies wholly outside, and then the nearest pair is an endpoint to the box or a corner
    // to the segment.
    if (r.contains(a) || r.contains(b))
        return 0.0;
    const QPointF c[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    for (int i = 0; i < 4; ++i)
        if (segmentsCross(a, b, c[i], c[(i + 1) % 4]))
            return 0.0;
    double best = std::min(distance(r, a), distance(r, b));
    for (const QPointF& corner : c)
        best = std::min(best, distance(corner, a, b));
    return best;
}

bool overlaps(const QRect& a, const QRect& b, int gap)
{
    // The gap widens a on every side, so boxes closer than gap pixels count as overlapping.
    return a.adjusted(-gap, -gap, gap, gap).intersects(b);
}

// Segments of the line bands, bucketed for quick distance queries.
class BandIndex {
  public:
    explicit BandIndex(const NetworkLayout& layout)
    {
        for (const LineBand& b : layout.bands) {
            QPointF last = b.centre.front();
            for (std::size_t i = 1; i < b.centre.size(); ++i) {
                // Points closer than 3 pixels to the last kept one are skipped, except the final
                // point, which is always joined so each band reaches its end.
                if (length(b.centre[i] - last) < 3.0 && i + 1 < b.centre.size())
                    continue;
                add(last, b.centre[i]);
                last = b.centre[i];
            }
        }
    }
    // Smallest distance from the rectangle to a band's centre line, up to limit.
    double distance(const QRectF& r, double limit) const
    {
        // Only segments in cells within limit of r are examined, so the result is capped at limit:
        // nothing nearer than limit and exactly limit look the same.
        double best = limit;
        forCells(r.adjusted(-limit, -limit, limit, limit), [&](const Segment& s) {
            best = std::min(best, datagen::map::distance(r, s.a, s.b));
        });
        return best;
    }
    double distance(QPointF p, double limit) const
    {
        return distance(QRectF(p, QSizeF(0, 0)), limit);
    }

  private:
    struct Segment {
        QPointF a, b;
    };
    // A segment is stored in every 40-pixel cell its bounding box touches, so a query can meet the
    // same segment from several cells.
    static constexpr int kCell = 40;
    static constexpr int kColumns = mapdata::kMapWidth / kCell + 1;
    static constexpr int kRows = mapdata::kMapHeight / kCell + 1;
    std::vector<std::vector<Segment>> cells_ = std::vector<std::vector<Segment>>(kColumns * kRows);

    static int clampCol(double x)
    {
        // Coordinates off the map clamp to the edge cells rather than indexing out of range.
        return std::clamp(int(std::floor(x / kCell)), 0, kColumns - 1);
    }
    static int clampRow(double y) { return std::clamp(int(std::floor(y / kCell)), 0, kRows - 1); }
    void add(QPointF a, QPointF b)
    {
        const QRectF box = QRectF(a, b).normalized();
        for (int r = clampRow(box.top()); r <= clampRow(box.bottom()); ++r)
            for (int c = clampCol(box.left()); c <= clampCol(box.right()); ++c)
                cells_[std::size_t(r * kColumns + c)].push_back({a, b});
    }
    template <typename F> void forCells(const QRectF& box, F f) const
    {
        for (int r = clampRow(box.top()); r <= clampRow(box.bottom()); ++r)
            for (int c = clampCol(box.left()); c <= clampCol(box.right()); ++c)
                for (const Segment& s : cells_[std::size_t(r * kColumns + c)])
                    f(s);
    }
};

struct Disc {
    QPointF centre;
    double radius;
};

// Everything a label must keep clear of that does not move.
struct Obstacles {
    const BandIndex* bands;
    std::vector<Disc> marks;
    std::vector<QRectF> boxes;
    const std::vector<QPainterPath>* areas; // by region
};

// A parallel station gets five discs along its across vector, at -offset, -offset/2, 0, +offset/2
// and +offset; the 0.01 slack keeps the last step from being lost to rounding.
std::vector<Disc> markDiscs(const StationSite& s)
{
    if (!s.parallel)
        return {{s.pos, style::kStationRadius}};
    std::vector<Disc> out;
    for (double t = -style::kParallelOffset; t <= style::kParallelOffset + 0.01;
         t += style::kParallelOffset / 2)
        out.push_back({s.pos + s.across * t, style::kStationRadius});
    return out;
}

// Where each region's labels may go: inside the map and that region's part of it, clear of
// the inset frames.
std::vector<QPainterPath> labelAreas(const MapFurniture& furniture)
{
    // The right and bottom edges end kMapMargin short of the last pixel column and row.
    QPainterPath map;
    map.addRect(QRectF(kMapMargin, kMapMargin, mapdata::kMapWidth - 1 - 2 * kMapMargin,
                       mapdata::kMapHeight - 1 - 2 * kMapMargin));
    std::vector<QPainterPath> areas(kRegionCount);
    areas[std::size_t(Region::Main)] = map;
    // Each inset's shape leaves the main area and joins its own region's area.
    for (const Inset& inset : furniture.insets) {
        QPainterPath shape;
        shape.addPolygon(inset.outline);
        areas[std::size_t(Region::Main)] = areas[std::size_t(Region::Main)].subtracted(shape);
        areas[std::size_t(inset.region)] = areas[std::size_t(inset.region)].united(shape);
    }
    // An inset inside another (the Daito islands in the Nansei inset) is cut out of it.
    for (const Inset& inner : furniture.insets) {
        QPainterPath shape;
        shape.addPolygon(inner.outline);
        // An area that wholly holds another inset's box, shrunk by a pixel so shared edges don't
        // count, loses that inset's shape; the inset's own region keeps it.
        for (QPainterPath& a : areas)
            if (&a != &areas[std::size_t(inner.region)] &&
                a.contains(shape.boundingRect().adjusted(1, 1, -1, -1)))
                a = a.subtracted(shape);
    }
    // Clipping to the margin rectangle keeps inset shapes that reach past it from letting labels
    // out.
    for (QPainterPath& a : areas)
        a = a.intersected(map);
    return areas;
}

// One place a label may take.
struct Candidate {
    QRect box;   // what the label covers: the name, with a station's tabs
    QRect frame; // what it makes clickable: an airport's frame includes its mark
    bool leader = false;
    double cost = 0.0;
};

// One label to place: a station site or an airport, with its mark discs and the candidate boxes
// tried for it. chosen indexes candidates, and stays -1 while no clash-free choice exists.
struct Item {
    enum class Kind { Station, Airport } kind;
    int index; // site or airport index
    QPointF anchor;
    Region region;
    std::vector<Disc> own; // its own mark
    QSize size;            // of the whole label
    std::vector<Candidate> candidates;
    int chosen = -1;
};

// The size comes from the text's outline, not font metrics, so the box fits the drawn glyphs.
QSize textSize(const QFont& font, const QString& text)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF r = path.boundingRect();
    // Room for the halo around the glyphs.
    return {int(std::ceil(r.width())) + 5, int(std::ceil(r.height())) + 5};
}

// A leader fails if it passes within a mark's radius plus one pixel, or if any sample, taken every
// pixel along it, comes near a band's centre line. Samples within kLeaderClear of the item's own
// anchor are exempt, so a leader may leave its mark across that mark's lines.
bool leaderClear(QPointF from, QPointF to, const Item& item, const Obstacles& o)
{
    for (const Disc& d : o.marks)
        if (distance(d.centre, from, to) < d.radius + 1.0)
            return false;
    const double len = length(to - from);
    for (double t = 0; t <= len; t += 1.0) {
        const QPointF p = from + (to - from) * (t / std::max(len, 1e-9));
        if (length(p - item.anchor) > kLeaderClear &&
            o.bands->distance(p, 20.0) < style::kCasingHalfWidth + 1.0)
            return false;
    }
    return true;
}

QPointF nearestOnRect(const QRectF& r, QPointF p)
{
    return {std::clamp(p.x(), r.left(), r.right()), std::clamp(p.y(), r.top(), r.bottom())};
}

void makeCandidates(Item& item, const Obstacles& o, double markRadius)
{
    const double w = item.size.width(), h = item.size.height();
    const QPointF at = item.anchor;
    struct Spot {
        double x, y, cost; // top left of the box, and how much less natural than right of it
    };
    std::vector<Spot> spots;
    // Beside the mark, on each side, slid along that side; then at the four corners. Right
    // of a mark reads best, then left, then above and below.
    const double reaches[] = {0, 5, 11, 18, 27, 38, 51, 66};
    for (double reach : reaches) {
        // r runs from the anchor to the label's near edge: markRadius + 2 at reach 0, up to
        // markRadius + 68.
        const double r = markRadius + kLabelGap + reach;
        const double rise = h / 2.0 + 2.0;
        // Side spots slide up and down in 3-pixel steps, by up to half the height plus 2, at 0.1
        // per pixel; t = 0 is added only once, centred on the mark, and the left spot costs 1
        // more.
        for (double t = 0; t <= rise + 0.01; t += 3.0) {
            for (double sign : {1.0, -1.0}) {
                if (t == 0 && sign < 0)
                    continue;
                const double y = at.y() - h / 2.0 + sign * t;
                spots.push_back({at.x() + r, y, reach * 1.5 + 0.1 * t});
                spots.push_back({at.x() - r - w, y, reach * 1.5 + 1.0 + 0.1 * t});
            }
        }
        // Above and below, spots slide sideways by up to half the width plus 4 at 0.25 per pixel,
        // so sliding costs more there than at the sides.
        const double slide = w / 2.0 + 4.0;
        for (double t = 0; t <= slide + 0.01; t += 3.0) {
            for (double sign : {1.0, -1.0}) {
                if (t == 0 && sign < 0)
                    continue;
                const double x = at.x() - w / 2.0 + sign * t;
                spots.push_back({x, at.y() - r - h, reach * 1.5 + 2.0 + 0.25 * t});
                spots.push_back({x, at.y() + r, reach * 1.5 + 2.0 + 0.25 * t});
            }
        }
        // Diagonal spots put the box's nearest corner r from the anchor along a 45-degree line,
        // 0.7071 being 1/√2.
        const double d = r * 0.7071;
        spots.push_back({at.x() + d, at.y() - d - h, reach * 1.5 + 2.5});
        spots.push_back({at.x() + d, at.y() + d, reach * 1.5 + 2.5});
        spots.push_back({at.x() - d - w, at.y() - d - h, reach * 1.5 + 3.0});
        spots.push_back({at.x() - d - w, at.y() + d, reach * 1.5 + 3.0});
    }
    for (const Spot& spot : spots) {
        const QRect box(int(std::lround(spot.x)), int(std::lround(spot.y)), int(w), int(h));
        const QRectF boxArea = area(box);
        bool clear = true;
        // A spot is rejected if it comes within kLabelGap of a fixed box or of a mark, or if it
        // lies nearer a band's centre line than the casing half-width plus the gap.
        for (const QRectF& b : o.boxes)
            if (b.intersects(boxArea.adjusted(-kLabelGap, -kLabelGap, kLabelGap, kLabelGap)))
                clear = false;
        for (const Disc& m : o.marks)
            if (clear && distance(boxArea, m.centre) < m.radius + kLabelGap)
                clear = false;
        if (!clear || o.bands->distance(boxArea, 20.0) < style::kCasingHalfWidth + kLabelGap)
            continue;
        // Three pixels clear of an inset's frame line.
        if (!(*o.areas)[std::size_t(item.region)].contains(boxArea.adjusted(-3, -3, 3, 3)))
            continue;
        // A box more than 9 pixels beyond the mark's radius needs a leader from one pixel outside
        // the rim to the box's nearest point, and that path must be clear.
        const bool leader = distance(boxArea, at) > markRadius + 9.0;
        if (leader) {
            const QPointF end = nearestOnRect(boxArea, at);
            const QPointF dir = (end - at) / std::max(1e-9, length(end - at));
            if (!leaderClear(at + dir * (markRadius + 1), end, item, o))
                continue;
        }
        Candidate c;
        c.box = box;
        c.leader = leader;
        c.frame = box;
        // An airport's clickable frame also takes in the square around its mark, 2 × radius + 1
        // pixels on a side.
        if (item.kind == Item::Kind::Airport) {
            const QRect mark(int(std::floor(at.x() - style::kAirportRadius)),
                             int(std::floor(at.y() - style::kAirportRadius)),
                             int(2 * style::kAirportRadius) + 1,
                             int(2 * style::kAirportRadius) + 1);
            c.frame = box.united(mark);
        }
        // A leader adds 25, as much as about 17 pixels of extra reach.
        c.cost = spot.cost + (leader ? 25.0 : 0.0);
        // A label about as near another mark as its own may be read as that mark's.
        const double own = length(boxArea.center() - at);
        // o.marks no longer holds the item's own marks, so any hit is another mark; for example, a
        // box centre 10 pixels from its anchor and 12 from another mark adds 12, since 12 < 12.5.
        for (const Disc& m : o.marks)
            if (length(boxArea.center() - m.centre) < 1.25 * own) {
                c.cost += 12.0;
                break;
            }
        // Different spots can round to the same box; only the first one generated is kept.
        const bool seen = std::any_of(item.candidates.begin(), item.candidates.end(),
                                      [&](const Candidate& other) { return other.box == box; });
        if (!seen)
            item.candidates.push_back(c);
    }
    // stable_sort keeps generation order among equal costs, so candidate 0 is the cheapest, which
    // is where the annealing starts.
    std::stable_sort(item.candidates.begin(), item.candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; });
}

struct Placed {
    QRect box, frame;
    bool leader;
    QPointF from, to; // the leader
};

// The leader runs from markRadius out from the anchor to the box's nearest point, which is the
// segment conflicts() tests.
Placed placedOf(const Item& item, const Candidate& c, double markRadius)
{
    Placed p{c.box, c.frame, c.leader, {}, {}};
    if (c.leader) {
        p.to = nearestOnRect(area(c.box), item.anchor);
        const QPointF d = p.to - item.anchor;
        p.from = item.anchor + d * (markRadius / std::max(1e-9, length(d)));
    }
    return p;
}

// Two boxes need kLabelGap between them, and frames or mixed box/frame pairs need 1 pixel. A
// leader within 1.5 pixels of the other box also conflicts, as do two crossing leaders.
bool conflicts(const Placed& a, const Placed& b)
{
    if (overlaps(a.box, b.box, int(kLabelGap)) || overlaps(a.frame, b.frame, 1) ||
        overlaps(a.box, b.frame, 1) || overlaps(a.frame, b.box, 1))
        return true;
    if (a.leader && distance(area(b.box), a.from, a.to) < 1.5)
        return true;
    if (b.leader && distance(area(a.box), b.from, b.to) < 1.5)
        return true;
    return a.leader && b.leader && segmentsCross(a.from, a.to, b.from, b.to);
}

// A small, fixed random sequence: the same labels come out on every machine.
class Sequence {
  public:
    // An xorshift step with shifts 13, 7 and 17, starting from a fixed seed, so every run draws
    // the same numbers.
    std::uint64_t next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    // Requires n > 0.
    std::size_t below(std::size_t n) { return std::size_t(next() % n); }
    // unit takes the top 53 bits, giving a double in [0, 1).
    double unit() { return double(next() >> 11) * 0x1.0p-53; }

  private:
    std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

// Chooses one candidate per item so that none conflicts with another, preferring cheap
// ones: simulated annealing over the choices, with conflicts priced far above any cost.
template <typename Radius> void chooseCandidates(std::vector<Item>& items, Radius radius)
{
    const std::size_t n = items.size();
    std::vector<std::vector<Placed>> options(n);
    std::vector<QRect> reach(n);
    // reach[i] bounds everything item i's candidates could cover, widened by 3 pixels, plus its
    // anchor when any candidate has a leader. Items whose reaches don't meet can never conflict,
    // so only neighbours are ever compared.
    for (std::size_t i = 0; i < n; ++i) {
        for (const Candidate& c : items[i].candidates) {
            options[i].push_back(placedOf(items[i], c, radius(items[i])));
            reach[i] = reach[i].united(c.frame.adjusted(-3, -3, 3, 3));
            if (c.leader)
                reach[i] = reach[i].united(QRectF(items[i].anchor, QSizeF(1, 1)).toAlignedRect());
        }
    }
    std::vector<std::vector<std::size_t>> neighbours(n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (reach[i].intersects(reach[j])) {
                neighbours[i].push_back(j);
                neighbours[j].push_back(i);
            }
    // Every item starts on candidate 0, its cheapest.
    std::vector<int> chosen(n, 0);
    auto clashes = [&](std::size_t i, int option) {
        int count = 0;
        for (std::size_t j : neighbours[i])
            if (conflicts(options[i][std::size_t(option)], options[j][std::size_t(chosen[j])]))
                ++count;
        return count;
    };
    // Each clash costs 400, so trading away one clash is worth a candidate up to 400 dearer.
    constexpr double kClash = 400.0;
    Sequence random;
    const int steps = 150000;
    double temperature = 60.0;
    // The geometric cooling factor is chosen so that the temperature falls from 60 to 0.05 over
    // all 150000 steps.
    const double cooling = std::pow(0.05 / temperature, 1.0 / steps);
    for (int step = 0; step < steps; ++step, temperature *= cooling) {
        const std::size_t i = random.below(n);
        // Drawing the current option wastes the step.
        const int option = int(random.below(options[i].size()));
        if (option == chosen[i])
            continue;
        const double before =
            items[i].candidates[std::size_t(chosen[i])].cost + kClash * clashes(i, chosen[i]);
        const double after =
            items[i].candidates[std::size_t(option)].cost + kClash * clashes(i, option);
        const double delta = after - before;
        // A worse move is taken with probability exp(-delta / T); for example, a delta of 30
        // passes about 61% of the time at T 60, and almost never near T 1.
        if (delta <= 0 || random.unit() < std::exp(-delta / temperature))
            chosen[i] = option;
    }
    // Settle: each item to its cheapest option that clashes with nothing, while any improves.
    for (bool improved = true; improved;) {
        improved = false;
        for (std::size_t i = 0; i < n; ++i) {
            for (int o = 0; o < int(options[i].size()); ++o) {
                // An option with more clashes is never taken; one with fewer is taken whatever its
                // cost, and one with as many only when it is cheaper.
                if (o == chosen[i] || clashes(i, o) > clashes(i, chosen[i]))
                    continue;
                if (clashes(i, o) < clashes(i, chosen[i]) ||
                    items[i].candidates[std::size_t(o)].cost <
                        items[i].candidates[std::size_t(chosen[i])].cost) {
                    chosen[i] = o;
                    improved = true;
                }
            }
        }
    }
    // Items still clashing keep -1, which placeLabels reports as an error.
    for (std::size_t i = 0; i < n; ++i)
        items[i].chosen = clashes(i, chosen[i]) == 0 ? chosen[i] : -1;
}

} // namespace

MapLabels placeLabels(const NetworkLayout& layout, const MapFurniture& furniture)
{
    const BandIndex bands(layout);
    const std::vector<QPainterPath> areas = labelAreas(furniture);
    // The fixed boxes are the title, the legend and each inset's caption box.
    Obstacles obstacles{&bands, {}, {area(furniture.title), area(furniture.legend)}, &areas};
    for (const Inset& inset : furniture.insets)
        obstacles.boxes.push_back(area(inset.captionBox));
    for (const StationSite& s : layout.sites)
        for (const Disc& d : markDiscs(s))
            obstacles.marks.push_back(d);
    for (const QPointF& a : layout.airports)
        obstacles.marks.push_back({a, style::kAirportRadius});

    const QFont sFont = stationFont(), aFont = airportFont();
    std::vector<Item> items;
    for (std::size_t i = 0; i < layout.sites.size(); ++i) {
        const StationSite& s = layout.sites[i];
        // Stations keep Region::Main, so their candidates must fit the main area, outside every
        // inset.
        Item item{Item::Kind::Station, int(i), s.pos, Region::Main, markDiscs(s), {}, {}, -1};
        QSize size = textSize(sFont, s.name);
        // For example, a station on three lines is widened by 45 pixels for its tabs.
        if (s.lines.size() > 1)
            size.rwidth() += int(s.lines.size()) * (kTabWidth + kTabGap);
        item.size = size;
        items.push_back(item);
    }
    const auto& table = mapdata::airportTable();
    for (int a = 0; a < mapdata::kAirportCount; ++a) {
        const QPointF at = layout.airports[std::size_t(a)];
        Region region = Region::Main;
        // The last inset whose outline contains the airport sets its region.
        for (const Inset& inset : furniture.insets)
            if (inset.outline.containsPoint(at, Qt::OddEvenFill))
                region = inset.region;
        Item item{Item::Kind::Airport,
                  a,
                  at,
                  region,
                  {{at, style::kAirportRadius}},
                  textSize(aFont, QString::fromUtf16(table[std::size_t(a)].shortName)),
                  {},
                  -1};
        items.push_back(item);
    }

    auto nameOf = [&](const Item& item) {
        return item.kind == Item::Kind::Station
                   ? layout.sites[std::size_t(item.index)].name
                   : QString::fromUtf16(table[std::size_t(item.index)].shortName);
    };
    auto radiusOf = [](const Item& item) {
        if (item.kind == Item::Kind::Airport)
            return style::kAirportRadius;
        return style::kStationRadius;
    };
    for (Item& item : items) {
        // A label never counts its own mark as in the way.
        Obstacles mine = obstacles;
        mine.marks.erase(std::remove_if(mine.marks.begin(), mine.marks.end(),
                                        [&](const Disc& d) {
                                            for (const Disc& own : item.own)
                                                if (length(own.centre - d.centre) < 0.01)
                                                    return true;
                                            return false;
                                        }),
                         mine.marks.end());
        // Only marks within the farthest candidate's reach can be in the way.
        const double reach = 140.0 + item.size.width();
        mine.marks.erase(
            std::remove_if(mine.marks.begin(), mine.marks.end(),
                           [&](const Disc& d) { return length(d.centre - item.anchor) > reach; }),
            mine.marks.end());
        double radius = radiusOf(item);
        // A parallel station's candidates start outside its outermost disc.
        if (item.kind == Item::Kind::Station && layout.sites[std::size_t(item.index)].parallel)
            radius = style::kParallelOffset + style::kStationRadius;
        makeCandidates(item, mine, radius);
        if (item.candidates.empty())
            throw std::runtime_error("map: no room for the label " + nameOf(item).toStdString());
    }

    // For conflict tests, leaders start one pixel outside the item's plain mark radius.
    chooseCandidates(items, [&](const Item& item) { return radiusOf(item) + 1.0; });
    for (const Item& item : items)
        if (item.chosen < 0)
            throw std::runtime_error("map: no free place for the label " +
                                     nameOf(item).toStdString());

    MapLabels out;
    out.furniture = furniture;
    // Airport labels are stored by airport index, and station labels in site order.
    out.airports.resize(mapdata::kAirportCount);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        const Candidate& c = item.candidates[std::size_t(item.chosen)];
        if (item.kind == Item::Kind::Airport) {
            AirportLabel& a = out.airports[std::size_t(item.index)];
            a.index = item.index;
            a.name = {QString::fromUtf16(table[std::size_t(item.index)].shortName), item.anchor,
                      c.box, c.leader};
            a.frame = c.frame;
            continue;
        }
        const StationSite& site = layout.sites[std::size_t(item.index)];
        StationLabel s;
        s.site = &site;
        const int tabs = site.lines.size() > 1 ? int(site.lines.size()) : 0;
        QRect name = c.box;
        // The tabs are cut back off the right of the chosen box, leaving the name's box; for
        // example, a 100-wide box with two tabs leaves a 70-wide name.
        name.setWidth(c.box.width() - tabs * (kTabWidth + kTabGap));
        s.name = {site.name, item.anchor, name, c.leader};
        for (int t = 0; t < tabs; ++t) {
            // Tab t starts kTabGap past the name's right edge plus t slots, inset one pixel top
            // and bottom. It pairs lines[t] with numbers[t], so those lists run in the same order.
            const QRect tab(name.right() + 1 + kTabGap + t * (kTabWidth + kTabGap), c.box.y() + 1,
                            kTabWidth, c.box.height() - 2);
            s.tabs.push_back({site.lines[std::size_t(t)], site.numbers[std::size_t(t)], tab});
        }
        out.stations.push_back(s);
    }
    return out;
}

} // namespace datagen::map
