/*
 * Builds the train diagram's data, which has no window of its own: the fixed lines with their
 * station kilometres, each train's path as (minute, kilometre) points read from stop-times
 * records, the running-day helpers, and the chart geometry's clamping, zooming, axis labels, hit
 * test and label spreading. loadLineTrains picks a line's trains from the index, reads their
 * records in one block, turns each record into points through kilometres worked out once per
 * direction, and numbers the services by their style rank. Every change of a ChartGeometry's scale
 * or origin goes through clamp, so the view stays within 06:00–24:00 and the line's length.
 * shownTrains yields the indexes that hitTest searches.
 */
#include "diagram/diagrammodel.h"

#include "formats/season.h"
#include "timetable/clocktext.h"
#include "timetable/labelsets.h"
#include "timetable/season.h"
#include "timetable/trainstops.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace diagram {

namespace {

// Builds a line from UTF-8 literals, keeping the stations in the order given; length() takes the
// last station's kilometre, so the farthest station must come last.
DiagramLine line(timetable::LabelSet set, const char* caption,
                 std::initializer_list<std::pair<const char*, double>> stations)
{
    DiagramLine l{set, QString::fromUtf8(caption), {}};
    for (const auto& [name, km] : stations)
        l.stations.push_back({QString::fromUtf8(name), km});
    return l;
}

// Closer than this the scales do not go: a minute or a kilometre as wide as this many pixels.
constexpr double kMaxPixelsPerMinute = 30;
constexpr double kMaxDistanceZoom = 20; // times the whole line's scale

} // namespace

// The list is a function-local static, so the returned reference stays valid for the program's
// life and every caller shares the same lines.
const std::vector<DiagramLine>& diagramLines()
{
    using timetable::LabelSet;
    // Track kilometres from each line's first station.
    static const std::vector<DiagramLine> lines = {
        line(LabelSet::TokyoHakata, "東海道・山陽 東京–博多",
             {{"東京", 0.0},       {"新横浜", 25.5},  {"小田原", 76.7},    {"熱海", 95.4},
              {"三島", 111.3},     {"新富士", 135.0}, {"静岡", 167.4},     {"掛川", 211.3},
              {"浜松", 238.9},     {"豊橋", 274.2},   {"三河安城", 312.8}, {"名古屋", 342.0},
              {"岐阜羽島", 367.1}, {"米原", 408.2},   {"京都", 476.3},     {"新大阪", 515.4},
              {"新神戸", 548.1},   {"西明石", 570.6}, {"姫路", 601.7},     {"相生", 622.6},
              {"岡山", 676.3},     {"新倉敷", 701.7}, {"福山", 732.8},     {"新尾道", 750.5},
              {"三原", 762.0},     {"東広島", 793.3}, {"広島", 821.2},     {"新岩国", 865.4},
              {"徳山", 903.5},     {"小郡", 945.9},   {"新下関", 993.3},   {"小倉", 1013.6},
              {"博多", 1069.1}}),
        line(LabelSet::TokyoMorioka, "東北 東京–盛岡",
             {{"東京", 0.0},
              {"上野", 3.6},
              {"大宮", 31.3},
              {"小山", 80.0},
              {"宇都宮", 109.0},
              {"那須塩原", 152.4},
              {"新白河", 178.8},
              {"郡山", 214.5},
              {"福島", 255.1},
              {"白石蔵王", 287.6},
              {"仙台", 326.4},
              {"古川", 363.8},
              {"くりこま高原", 385.9},
              {"一ノ関", 406.8},
              {"水沢江刺", 431.7},
              {"北上", 448.8},
              {"新花巻", 463.4},
              {"盛岡", 496.5}}),
        line(LabelSet::TokyoNiigata, "上越 東京–新潟",
             {{"東京", 0.0},
              {"上野", 3.6},
              {"大宮", 31.3},
              {"熊谷", 66.0},
              {"高崎", 107.0},
              {"上毛高原", 150.0},
              {"越後湯沢", 182.1},
              {"浦佐", 210.8},
              {"長岡", 243.8},
              {"燕三条", 268.4},
              {"新潟", 300.8}}),
        line(LabelSet::FukushimaYamagata, "山形 福島–山形",
             {{"福島", 0.0},
              {"米沢", 40.1},
              {"高畠", 49.9},
              {"赤湯", 56.1},
              {"かみのやま温泉", 75.0},
              {"山形", 87.1}}),
        line(LabelSet::MoriokaAkita, "秋田 盛岡–秋田",
             {{"盛岡", 0.0},
              {"雫石", 16.0},
              {"田沢湖", 40.1},
              {"角館", 58.8},
              {"大曲", 75.6},
              {"秋田", 127.3}}),
    };
    return lines;
}

// A linear search that returns the first station with that exact name, so a station listed twice
// only ever yields its first kilometre.
std::optional<Kilometres> DiagramLine::kmOf(const QString& station) const
{
    for (const LineStation& s : stations)
        if (s.name == station)
            return s.km;
    return std::nullopt;
}

QColor serviceColour(const QString& service)
{
    return QColor::fromRgb(QRgb(timetable::serviceStyle(service).rgb));
}

// Rows with no time, or at a station this line does not have, add no point, so a train that leaves
// the line keeps only its points on it.
std::vector<PathPoint> pathOf(const DiagramLine& line, qint16 trainNumber,
                              const mapdata::StopTimesRecord& times)
{
    std::vector<PathPoint> points;
    for (const timetable::StopRow& row : timetable::stopRowsOf(trainNumber, times)) {
        if (!row.minute)
            continue;
        const std::optional<Kilometres> km = line.kmOf(row.label.station);
        if (!km)
            continue;
        DayMinute minute = *row.minute;
        // A time earlier than the one before is pushed into the next day: 23:50 (1430) followed by
        // 00:10 (10) becomes 1450, so minutes never fall along a path.
        if (!points.empty())
            while (minute < points.back().minute)
                minute += 24 * 60;
        points.push_back({minute, *km});
    }
    return points;
}

namespace {
// The kilometre of each stop row of a train's record. Every train of one direction of a line
// has the same labels, so a line's opening works them out twice rather than once a train.
using RowKilometres = std::array<std::optional<Kilometres>, timetable::kStopRows>;

// The labels depend only on the train number, so one call per direction covers every train of that
// direction; a row whose station is not on the line gets no kilometre.
RowKilometres rowKilometres(const DiagramLine& line, qint16 trainNumber)
{
    const std::array<QString, timetable::kStopRows> labels = timetable::stopLabelsFor(trainNumber);
    RowKilometres km;
    for (std::size_t r = 0; r < km.size(); ++r)
        km[r] = line.kmOf(timetable::stopLabelOf(labels[r]).station);
    return km;
}

// A stop row's time straight from its record's bytes: "hh:mm" is plain ASCII, which Shift-JIS
// decodes as it is, and a field with any other byte holds no time.
std::optional<int> minuteOfField(const char* field)
{
    constexpr int kField = 5;
    char16_t text[kField];
    // Exactly five bytes are read, so the caller must point at a whole field; any byte of 0x80 or
    // above makes the field hold no time.
    for (int i = 0; i < kField; ++i) {
        const auto b = static_cast<unsigned char>(field[i]);
        if (b >= 0x80)
            return std::nullopt;
        text[i] = char16_t(b);
    }
    return timetable::parseMinuteText(QStringView(text, kField));
}

// pathOf over a record's bytes and the kilometres of its rows.
std::vector<PathPoint> pathOfRecord(const RowKilometres& km, const char* record)
{
    // Takes the record's start and the kilometres from rowKilometres, which must match the
    // record's train direction.
    std::vector<PathPoint> points;
    for (std::size_t r = 0; r < km.size(); ++r) {
        if (!km[r])
            continue;
        // Row r's field begins 5 + 5·r bytes into the record: row 0 at byte 5 and row 2 at byte
        // 15.
        const std::optional<int> minute = minuteOfField(record + 5 + 5 * r);
        if (!minute)
            continue;
        DayMinute m = *minute;
        if (!points.empty())
            while (m < points.back().minute)
                m += 24 * 60;
        points.push_back({m, *km[r]});
    }
    return points;
}
} // namespace

bool runsOnDay(const CalendarPatterns& patterns, qint16 patternNumber, int day)
{
    return timetable::runsOnDay(patterns, patternNumber, day);
}

QDate dateOfDay(int day)
{
    return formats::dateOfSeasonDay(day);
}

int seasonDays()
{
    return formats::seasonDays();
}

QString dayCaption(int day)
{
    // QDate's dayOfWeek runs from 1 for Monday to 7 for Sunday, hence the index minus one.
    static const char16_t* const kWeekdays[] = {u"月", u"火", u"水", u"木", u"金", u"土", u"日"};
    const QDate d = dateOfDay(day);
    return QStringLiteral("%1月%2日(%3)")
        .arg(d.month())
        .arg(d.day())
        .arg(QString::fromUtf16(kWeekdays[d.dayOfWeek() - 1]));
}

int defaultDay()
{
    // dayOfWeek up to 5 means Monday to Friday; a season with no such day opens on day 1.
    for (int day = 1; day <= seasonDays(); ++day)
        if (dateOfDay(day).dayOfWeek() <= 5)
            return day;
    return 1;
}

std::vector<TrainPath> loadLineTrains(const DiagramLine& line,
                                      const std::vector<mapdata::TrainIndexEntry>& index,
                                      const mapdata::DataFolder& folder,
                                      std::vector<Service>& services)
{
    std::vector<int> positions;
    // Entry 0 is never taken, and entries with train number 0 or a blank name are skipped along
    // with trains of other lines.
    for (std::size_t k = 1; k < index.size(); ++k) {
        const mapdata::TrainIndexEntry& e = index[k];
        if (e.trainNumber != 0 && !e.name.trimmed().isEmpty() &&
            timetable::labelSetOf(e.trainNumber) == line.labelSet)
            positions.push_back(int(k));
    }
    std::vector<TrainPath> out;
    services.clear();
    // With no trains, services stays cleared and the stop-times file is never opened.
    if (positions.empty())
        return out;
    mapdata::RecordFile file =
        folder.open(mapdata::kStopTimesFile, mapdata::StopTimesRecord::kLength);
    // Positions ascend because k does, so the last one is the largest and a single read starting
    // at record 1 reaches every wanted record.
    const QByteArray records = file.readBlock(1, positions.back());
    constexpr qsizetype kLength = mapdata::StopTimesRecord::kLength;
    // Indexed by isDown as 0 or 1; each direction's row kilometres are worked out the first time a
    // train of that direction is met.
    std::optional<RowKilometres> kmByDirection[2];
    std::vector<QString> names;
    for (int k : positions) {
        const mapdata::TrainIndexEntry& e = index[std::size_t(k)];
        TrainPath t;
        t.position = k;
        t.number = e.trainNumber;
        t.name = e.name.trimmed();
        t.patternNumber = e.patternNumber;
        // A record beyond the file's end has no times.
        if (qsizetype(k) * kLength > records.size())
            continue;
        std::optional<RowKilometres>& km = kmByDirection[timetable::isDown(e.trainNumber)];
        if (!km)
            km = rowKilometres(line, e.trainNumber);
        t.points = pathOfRecord(*km, records.constData() + (k - 1) * kLength);
        // A path of fewer than two points is dropped here, which down(), hitTest and the drawing
        // rely on when they take front and back.
        if (t.points.size() < 2)
            continue;
        // Services are numbered first in order of first appearance; the numbers are remapped
        // below.
        const QString service = serviceName(t.name);
        auto found = std::find(names.begin(), names.end(), service);
        if (found == names.end())
            found = names.insert(names.end(), service);
        t.service = int(std::distance(names.begin(), found));
        out.push_back(std::move(t));
    }
    // The legend lists the services in a fixed order, so their places never change.
    std::vector<int> order(names.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // stable_sort keeps first-appearance order among services of equal rank.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return timetable::serviceStyle(names[std::size_t(a)]).rank <
               timetable::serviceStyle(names[std::size_t(b)]).rank;
    });
    // newIndex maps a first-appearance number to its sorted place: names [A, B] with ranks 2 and 1
    // give order [1, 0], so B becomes 0 and A becomes 1.
    std::vector<int> newIndex(names.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        newIndex[std::size_t(order[i])] = int(i);
        const QString& n = names[std::size_t(order[i])];
        services.push_back({n, serviceColour(n), timetable::serviceStyle(n).width});
    }
    for (TrainPath& t : out)
        t.service = newIndex[std::size_t(t.service)];
    return out;
}

void ChartGeometry::clamp(Kilometres lineLength)
{
    // The smallest scale fits exactly 06:00–24:00 in the plot: a plot 1080 pixels wide gives 1
    // pixel a minute; the std::max keeps the upper bound no lower than the lower one on plots
    // wider than 30 pixels a minute could fill.
    const double minPpm = plot.width() / (kLastMinute - kFirstMinute);
    pixelsPerMinute = std::clamp(pixelsPerMinute, minPpm, std::max(minPpm, kMaxPixelsPerMinute));
    // firstMinute is held back so the plot's right edge never passes 24:00.
    firstMinute = std::clamp(firstMinute, kFirstMinute,
                             std::max(kFirstMinute, kLastMinute - plot.width() / pixelsPerMinute));
    // The line length is floored at 1 km so a line with no length does not divide by zero.
    const double minPpk = plot.height() / std::max(lineLength, 1.0);
    pixelsPerKm = std::clamp(pixelsPerKm, minPpk, minPpk * kMaxDistanceZoom);
    firstKm = std::clamp(firstKm, 0.0, std::max(0.0, lineLength - plot.height() / pixelsPerKm));
}

void ChartGeometry::zoomTime(double factor, double anchorX, Kilometres lineLength)
{
    const DayMinute anchor = minuteAt(anchorX);
    pixelsPerMinute *= factor;
    // The scale is clamped before the origin is worked out so the anchor is placed with the final
    // scale; the second clamp then pulls the origin back into range. With the pointer 100 pixels
    // in at minute 600 and the scale doubled from 2 to 4, firstMinute becomes 600 − 25 = 575.
    clamp(lineLength);
    firstMinute = anchor - (anchorX - plot.left()) / pixelsPerMinute;
    clamp(lineLength);
}

void ChartGeometry::zoomDistance(double factor, double anchorY, Kilometres lineLength)
{
    const Kilometres anchor = kmAt(anchorY);
    pixelsPerKm *= factor;
    // The same order as zoomTime: clamp the scale, place the anchor, then clamp the origin.
    clamp(lineLength);
    firstKm = anchor - (anchorY - plot.top()) / pixelsPerKm;
    clamp(lineLength);
}

ChartGeometry defaultGeometry(const QRectF& plot, Kilometres lineLength, DayMinute minutesShown)
{
    // Opens at 06:00 and the line's first station; clamp corrects a minutesShown longer than the
    // chart's day.
    ChartGeometry g{plot, kFirstMinute, plot.width() / minutesShown, 0,
                    plot.height() / std::max(lineLength, 1.0)};
    g.clamp(lineLength);
    return g;
}

bool TrainFilter::shows(const TrainPath& t) const
{
    // A service index beyond hiddenServices counts as shown.
    if (std::size_t(t.service) < hiddenServices.size() && hiddenServices[std::size_t(t.service)])
        return false;
    // With Down chosen only trains whose last point lies farther along the line than their first
    // pass, and with Up only the others.
    if (directions != Directions::Both && t.down() != (directions == Directions::Down))
        return false;
    // Only keeps extras alone and Excluded keeps the rest; Included skips this test.
    if (extras != Extras::Included && t.extra != (extras == Extras::Only))
        return false;
    return true;
}

void markExtras(std::vector<TrainPath>& trains, const CalendarPatterns& patterns)
{
    for (TrainPath& t : trains)
        t.extra = timetable::runsOnSomeDaysOnly(patterns, t.patternNumber);
}

std::vector<int> shownTrains(const std::vector<TrainPath>& trains, const CalendarPatterns& patterns,
                             int day, const TrainFilter& filter)
{
    // The indexes come out ascending, so trains are drawn in load order.
    std::vector<int> out;
    for (std::size_t i = 0; i < trains.size(); ++i)
        if (runsOnDay(patterns, trains[i].patternNumber, day) && filter.shows(trains[i]))
            out.push_back(int(i));
    return out;
}

ChartGeometry rangeGeometry(const QRectF& plot, Kilometres lineLength, DayMinute first,
                            DayMinute last)
{
    // Unlike defaultGeometry this is not clamped, so a page can show exactly its range; a span
    // under one minute is taken as one.
    return ChartGeometry{plot, first, plot.width() / std::max(1.0, last - first), 0,
                         plot.height() / std::max(lineLength, 1.0)};
}

std::optional<MinuteRange> parseMinuteRange(const QString& text)
{
    QString t = text.trimmed();
    // Every accepted separator becomes '-', and SkipEmptyParts then drops the empty pieces around
    // repeated separators, as in "06:00 - 09:30".
    for (const QChar c : {QChar(u'〜'), QChar(u'～'), QChar(u'–'), QChar(u' '), QChar(0x3000)})
        t.replace(c, QLatin1Char('-'));
    const QStringList parts = t.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return std::nullopt;
    const auto minute = [](const QString& part) -> std::optional<int> {
        // 24:00 ends the day; the parser knows times of a day only.
        if (part == QStringLiteral("24:00"))
            return 24 * 60;
        return timetable::parseMinuteText(part);
    };
    const std::optional<int> a = minute(parts[0]);
    const std::optional<int> b = minute(parts[1]);
    // Start before 06:00, end after 24:00, or an empty or reversed range all give none;
    // "06:00〜09:30" gives 360 to 570.
    if (!a || !b || *a < kFirstMinute || *b > kLastMinute || *a >= *b)
        return std::nullopt;
    return MinuteRange{DayMinute(*a), DayMinute(*b)};
}

std::vector<MinuteRange> pageRanges(MinuteRange range, DayMinute maxMinutes)
{
    const DayMinute length = range.last - range.first;
    // The small epsilon keeps an exact multiple from adding a page: 1080 minutes with at most 360
    // gives 3 pages of 360 minutes.
    const int pages = std::max(1, int(std::ceil(length / maxMinutes - 1e-9)));
    std::vector<MinuteRange> out;
    for (int i = 0; i < pages; ++i)
        out.push_back({range.first + length * i / pages,
                       i + 1 == pages ? range.last : range.first + length * (i + 1) / pages});
    return out;
}

TimeAxis timeAxis(const ChartGeometry& g, double labelWidth, double gap)
{
    static constexpr int kSteps[] = {10, 15, 30, 60, 120, 180, 360};
    // Takes the smallest step whose spacing in pixels reaches room, or the largest step when none
    // does: at 2 pixels a minute, a 40-pixel label with a 10-pixel gap needs 50 and gets a
    // 30-minute step.
    const auto stepFor = [&](double room) {
        for (int step : kSteps)
            if (step * g.pixelsPerMinute >= room)
                return step;
        return kSteps[std::size(kSteps) - 1];
    };
    TimeAxis axis;
    axis.gridStep = stepFor(8);
    const int labelStep = stepFor(labelWidth + gap);
    const DayMinute last = g.lastMinute();
    // Starts at the first multiple of the step at or after the view's first minute; the epsilons
    // keep a minute that is a multiple only up to rounding error from being skipped or duplicated.
    for (DayMinute m = std::ceil(g.firstMinute / axis.gridStep - 1e-9) * axis.gridStep;
         m <= last + 1e-9; m += axis.gridStep)
        axis.gridLines.push_back(m);
    double taken = -1e300; // the right edge of the last box kept, with its gap
    for (DayMinute m = std::ceil(g.firstMinute / labelStep - 1e-9) * labelStep; m <= last + 1e-9;
         m += labelStep) {
        // A label at the plot's ends moves inward rather than out of it.
        const double left = std::clamp(g.x(m) - labelWidth / 2, g.plot.left() - labelWidth / 2,
                                       g.plot.right() - labelWidth);
        // A box that starts before the last kept box's right edge plus gap is skipped, so clamped
        // boxes near the edges never overlap.
        if (left < taken)
            continue;
        axis.labels.push_back({m, left});
        taken = left + labelWidth + gap;
    }
    return axis;
}

std::optional<DayMinute> clockMinute(const QString& clockText)
{
    const std::optional<int> m = timetable::parseMinuteText(clockText);
    // Times before 06:00 lie left of the chart and give none.
    if (!m || *m < kFirstMinute)
        return std::nullopt;
    return *m;
}

std::optional<Hit> hitTest(const std::vector<TrainPath>& trains, const std::vector<int>& shown,
                           const ChartGeometry& g, QPointF p, double tolerance)
{
    std::optional<Hit> best;
    double bestDistance = tolerance;
    // The tolerance in minutes, which lets whole trains and segments be skipped when the pointer's
    // time lies outside their span by more than it.
    const DayMinute margin = tolerance / g.pixelsPerMinute;
    const DayMinute pointer = g.minuteAt(p.x());
    for (int i : shown) {
        const std::vector<PathPoint>& pts = trains[std::size_t(i)].points;
        if (pointer < pts.front().minute - margin || pointer > pts.back().minute + margin)
            continue;
        for (std::size_t s = 0; s + 1 < pts.size(); ++s) {
            if (pointer < pts[s].minute - margin || pointer > pts[s + 1].minute + margin)
                continue;
            const QPointF a(g.x(pts[s].minute), g.y(pts[s].km));
            const QPointF b(g.x(pts[s + 1].minute), g.y(pts[s + 1].km));
            const QPointF ab = b - a;
            const double len2 = QPointF::dotProduct(ab, ab);
            // The pointer is projected onto the segment and clamped to its ends; a segment of zero
            // length, as at a stop with equal times, measures from its first point.
            const double t =
                len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0.0;
            const QPointF q = a + t * ab;
            const double d = std::hypot(p.x() - q.x(), p.y() - q.y());
            // On equal distances the later shown train wins, the one drawn over the others.
            if (d <= bestDistance) {
                bestDistance = d;
                // The hit's minute is interpolated along the segment: t = 0.3 on 600–610 gives
                // 603.
                best = Hit{i, pts[s].minute + t * (pts[s + 1].minute - pts[s].minute)};
            }
        }
    }
    return best;
}

std::vector<double> spreadLabels(const std::vector<double>& wanted, double height, double top,
                                 double bottom)
{
    // Runs of touching labels form clusters, each centred on the mean of its wanted places.
    struct Cluster {
        std::size_t first;
        std::size_t count;
        double sum;
        // A cluster is centred on the mean of its wanted places: two labels of height 10 wanted at
        // 10 and 12 merge with mean 11 and start at 6, giving 6 and 16.
        double start() const { return sum / double(count) - (double(count) - 1) * height_ / 2; }
        // Kept in each cluster because start(), being a member of a local struct, cannot see the
        // function's height argument.
        double height_;
    };
    std::vector<Cluster> clusters;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        clusters.push_back({i, 1, wanted[i], height});
        // Each new label merges with the cluster before it while they overlap, and the merged
        // cluster may then overlap its own predecessor, hence the loop; only neighbours are
        // compared, so wanted places are taken in ascending order.
        while (clusters.size() > 1) {
            const Cluster& prev = clusters[clusters.size() - 2];
            Cluster& cur = clusters.back();
            if (prev.start() + double(prev.count) * height <= cur.start() + 1e-9)
                break;
            Cluster merged{prev.first, prev.count + cur.count, prev.sum + cur.sum, height};
            clusters.pop_back();
            clusters.back() = merged;
        }
    }
    std::vector<double> out(wanted.size());
    for (const Cluster& c : clusters)
        for (std::size_t j = 0; j < c.count; ++j)
            out[c.first + j] = c.start() + double(j) * height;
    // Keep the centres within the bounds, pushing neighbours along where that closes a gap.
    const double low = top + height / 2;
    const double high = bottom - height / 2;
    // A forward pass lifts each centre to the top bound or one height below the previous label; a
    // backward pass then lowers each to the bottom bound or one height above the next.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = std::max(out[i], i == 0 ? low : out[i - 1] + height);
    for (std::size_t i = out.size(); i-- > 0;)
        out[i] = std::min(out[i], i + 1 == out.size() ? high : out[i + 1] - height);
    return out;
}

} // namespace diagram
