#include "mapview/mapfocus.h"

#include "mapdata/fixedtext.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace mapview {

namespace {
QRect frameBox(const mapdata::FrameRecord& frame)
{
    return QRect(
        QPoint(int(mapdata::textNumber(frame.left)), int(mapdata::textNumber(frame.top))),
        QPoint(int(mapdata::textNumber(frame.right)), int(mapdata::textNumber(frame.bottom))));
}

// The part of the map inside the view, in map pixels.
QRect viewInMapPixels(const MapFocus& f)
{
    const ui::Platform& p = f.map.platform();
    using formats::MapPixelUnit;
    const double left = formats::toPixels<MapPixelUnit>(-f.map.left(), p.pixelWidth()).value();
    const double top = formats::toPixels<MapPixelUnit>(-f.map.top(), p.pixelHeight()).value();
    return QRect(int(std::lround(left)), int(std::lround(top)), p.screenWidthPixels(),
                 p.screenHeightPixels());
}

// Every box a press on the map tests, in the order it tests them, read once.
struct Targets {
    std::vector<MapItem> trains;
    std::vector<MapItem> stations;
    std::vector<MapItem> airports;
};

Targets targets(const MapFocus& f)
{
    Targets t;
    for (int i = 0; i < kHitBoxesTested; ++i) {
        const TrainHitBox& b = f.hitBoxes[std::size_t(i)];
        if (b.trainNumber == 0)
            break;
        t.trains.push_back(
            {MapItem::Kind::Train, b.trainNumber,
             QRect(QPoint(b.x1.value(), b.y1.value()), QPoint(b.x2.value(), b.y2.value()))});
    }
    for (int n = 1; n <= f.lastStation; ++n)
        t.stations.push_back(
            {MapItem::Kind::Station, n, frameBox(f.geometry.stationFrames[std::size_t(n)])});
    for (int k = f.firstAirport; k <= f.lastAirport; ++k)
        t.airports.push_back(
            {MapItem::Kind::Airport, k, frameBox(f.geometry.airportFrames[std::size_t(k)])});
    return t;
}

// Everything a press at a point reaches, as the click tests it: the first train box, the first
// station frame and the first airport frame that hold the point.
std::vector<MapItem> reachedAt(const Targets& t, QPoint p)
{
    std::vector<MapItem> reached;
    for (const std::vector<MapItem>* list : {&t.trains, &t.stations, &t.airports}) {
        const auto hit = std::find_if(list->begin(), list->end(),
                                      [p](const MapItem& i) { return i.box.contains(p); });
        if (hit != list->end())
            reached.push_back(*hit);
    }
    return reached;
}

// The centre first, then the corners and the middles of the edges.
std::vector<QPoint> pressCandidates(const QRect& box)
{
    const QPoint c = box.center();
    return {c,
            box.topLeft(),
            box.topRight(),
            box.bottomLeft(),
            box.bottomRight(),
            {c.x(), box.top()},
            {c.x(), box.bottom()},
            {box.left(), c.y()},
            {box.right(), c.y()}};
}

// Where a press reaches the item: alone where some candidate point allows, else together with
// what lies over it, as a click there would; none when earlier boxes cover it everywhere.
std::optional<QPoint> pressPoint(const Targets& t, const MapItem& item)
{
    std::optional<QPoint> shared;
    for (const QPoint& p : pressCandidates(item.box)) {
        const std::vector<MapItem> reached = reachedAt(t, p);
        if (std::find(reached.begin(), reached.end(), item) == reached.end())
            continue;
        if (reached.size() == 1)
            return p;
        if (!shared)
            shared = p;
    }
    return shared;
}

// Whether the item's centre lies in the view and a press reaches it; a station or airport
// frame without a name is not an item.
bool reachableInView(const MapFocus& f, const Targets& t, const QRect& view, const MapItem& item)
{
    return item.box.isValid() && view.contains(item.box.center()) &&
           (item.kind == MapItem::Kind::Train || !mapItemName(f, item).isEmpty()) &&
           pressPoint(t, item);
}

std::vector<MapItem> itemsInView(const MapFocus& f, const Targets& t)
{
    const QRect view = viewInMapPixels(f);
    const auto leftToRight = [](const MapItem& a, const MapItem& b) {
        const QPoint ca = a.box.center();
        const QPoint cb = b.box.center();
        return std::tuple(ca.x(), ca.y(), a.id) < std::tuple(cb.x(), cb.y(), b.id);
    };
    std::vector<MapItem> items;
    for (const std::vector<MapItem>* list : {&t.trains, &t.stations, &t.airports}) {
        std::vector<MapItem> kind;
        for (const MapItem& item : *list)
            if (std::find(kind.begin(), kind.end(), item) == kind.end() &&
                reachableInView(f, t, view, item))
                kind.push_back(item);
        std::stable_sort(kind.begin(), kind.end(), leftToRight);
        items.insert(items.end(), kind.begin(), kind.end());
    }
    return items;
}

// The focused item as it is now (a train's box moves), when it is one of the items in view:
// only it is tested, since this runs after every minute's redraw.
std::optional<MapItem> focusedInView(const MapFocus& f, const Targets& t)
{
    if (!f.focused)
        return std::nullopt;
    const QRect view = viewInMapPixels(f);
    for (const std::vector<MapItem>* list : {&t.trains, &t.stations, &t.airports})
        for (const MapItem& item : *list)
            if (item == *f.focused && reachableInView(f, t, view, item))
                return item;
    return std::nullopt;
}
} // namespace

std::vector<MapItem> itemsInView(const MapFocus& f)
{
    return itemsInView(f, targets(f));
}

void moveMapFocus(MapFocus& f, int step)
{
    const std::vector<MapItem> items = itemsInView(f);
    if (items.empty()) {
        f.focused.reset();
    } else {
        const auto at = f.focused ? std::find(items.begin(), items.end(), *f.focused) : items.end();
        const int n = int(items.size());
        int next = step > 0 ? 0 : n - 1;
        if (at != items.end())
            next = ((int(at - items.begin()) + step) % n + n) % n;
        f.focused = items[std::size_t(next)];
    }
    showMapFocus(f);
}

void showMapFocus(MapFocus& f)
{
    // Most minutes nothing has the focus: the map's boxes are then not read at all.
    const std::optional<MapItem> shown = f.focused ? focusedInView(f, targets(f)) : std::nullopt;
    if (!shown) {
        f.map.clearFocusMark();
        if (f.describe)
            f.describe(QString());
        return;
    }
    f.focused = shown;
    const formats::TwipsPerPixel px = f.map.platform().pixelWidth();
    const formats::TwipsPerPixel py = f.map.platform().pixelHeight();
    using formats::MapPixels;
    f.map.setFocusMark(formats::toTwips(MapPixels(shown->box.left()), px),
                       formats::toTwips(MapPixels(shown->box.top()), py),
                       formats::toTwips(MapPixels(shown->box.right()), px),
                       formats::toTwips(MapPixels(shown->box.bottom()), py));
    if (f.describe)
        f.describe(mapItemName(f, *shown));
}

std::optional<QPointF> mapFocusPressPoint(const MapFocus& f)
{
    const Targets t = targets(f);
    const std::optional<MapItem> at = focusedInView(f, t);
    if (!at)
        return std::nullopt;
    const QPoint p = pressPoint(t, *at).value_or(at->box.center());
    const formats::TwipsPerPixel px = f.map.platform().pixelWidth();
    const formats::TwipsPerPixel py = f.map.platform().pixelHeight();
    return QPointF(formats::toTwips(formats::MapPixels(p.x()), px).value(),
                   formats::toTwips(formats::MapPixels(p.y()), py).value());
}

QString mapItemName(const MapFocus& f, const MapItem& item)
{
    const auto frameName = [](const mapdata::FrameRecord& frame, const QString& suffix) {
        const QString name = frame.name.trimmed();
        return name.isEmpty() ? name : name + suffix;
    };
    switch (item.kind) {
    case MapItem::Kind::Train: return f.trainName ? f.trainName(qint16(item.id)) : QString();
    case MapItem::Kind::Station:
        return frameName(f.geometry.stationFrames[std::size_t(item.id)], QStringLiteral("駅"));
    case MapItem::Kind::Airport:
        return frameName(f.geometry.airportFrames[std::size_t(item.id)], QString());
    }
    return {};
}

} // namespace mapview
