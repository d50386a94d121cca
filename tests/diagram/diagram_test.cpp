// The diagram's paths, running days, geometry, hit test and station labels.
#include "diagram/diagrammodel.h"
#include "timetable/trainstops.h"

#include <gtest/gtest.h>

using namespace diagram;

namespace {

// 2 pixels a minute from 06:00 and a pixel a kilometre, the plot's corner at (100, 40).
ChartGeometry toyGeometry()
{
    // The arguments are the plot, the first minute (360), pixels per minute, the first km and
    // pixels per km, so minute 380 lands at x = 100 + 20 × 2 = 140.
    return ChartGeometry{QRectF(100, 40, 600, 400), 360, 2, 0, 1};
}

// A down train from km 0 at 06:00 that stands two minutes at km 80, and an up train that runs
// only from km 160 to km 100.
std::vector<TrainPath> toyTrains()
{
    TrainPath down;
    down.name = QStringLiteral("こだま401号");
    // The two points at km 80, minutes 400 and 402, form the standing stretch that the hit tests
    // aim at.
    down.points = {{360, 0}, {400, 80}, {402, 80}, {440, 160}};
    TrainPath up;
    up.name = QStringLiteral("ひかり2号");
    up.points = {{380, 160}, {420, 100}};
    return {down, up};
}

// Screen position of a minute and kilometre under geometry g.
QPointF at(const ChartGeometry& g, DayMinute m, Kilometres km)
{
    return {g.x(m), g.y(km)};
}

} // namespace

TEST(DiagramHitTest, PointsOnAndOffTheLines)
{
    const ChartGeometry g = toyGeometry();
    const std::vector<TrainPath> trains = toyTrains();
    // hitTest considers only the train indices in this list; here both toy trains.
    const std::vector<int> both = {0, 1};
    // Each case gives a point, the train expected there (−1 for none), and the minute the hit
    // should report, to within 1.5 minutes.
    const struct {
        const char* what;
        QPointF point;
        int train; // -1: nothing
        DayMinute minute;
    } cases[] = {
        {"on a running line", at(g, 380, 40), 0, 380},
        {"3 pixels beside it", at(g, 380, 40) + QPointF(2, -2), 0, 380},
        {"8 pixels beside it", at(g, 380, 40) + QPointF(0, 8), -1, 0},
        {"on the standing stretch", at(g, 401, 80), 0, 401},
        {"at the first point", at(g, 360, 0), 0, 360},
        {"on the part-line train", at(g, 400, 130), 1, 400},
        {"where the part-line train would run on", at(g, 430, 85), -1, 0},
        {"before the first train starts", at(g, 355, 0) + QPointF(-6, 0), -1, 0},
    };
    // The first down segment covers 40 minutes (80 px) and 80 km (80 px), so it lies at 45°: the
    // (2, −2) offset is about 2.8 px square to it and is hit, while (0, 8) is about 5.7 px off and
    // is not. Minute 430 at km 85 lies on the up train's line extended past its last point (100 −
    // 1.5 × 10 = 85), so a path does not reach beyond its ends.
    for (const auto& c : cases) {
        const std::optional<Hit> h = hitTest(trains, both, g, c.point);
        if (c.train < 0) {
            EXPECT_FALSE(h) << c.what;
            continue;
        }
        ASSERT_TRUE(h) << c.what;
        EXPECT_EQ(h->train, c.train) << c.what;
        EXPECT_NEAR(h->minute, c.minute, 1.5) << c.what;
    }
    // A train left out of the day is never hit.
    EXPECT_FALSE(hitTest(trains, {0}, g, at(g, 400, 130)));
}

TEST(DiagramHitTest, TheNearestLineWins)
{
    const ChartGeometry g = toyGeometry();
    std::vector<TrainPath> trains = toyTrains();
    // The copy, two minutes later, lies 4 px to the right of the first down line; a point 3 px
    // right of that line is 1 px from the copy, so the copy (index 2) must win.
    TrainPath close = trains[0];
    for (PathPoint& p : close.points)
        p.minute += 2; // 4 pixels to the right of the first
    trains.push_back(close);
    const std::optional<Hit> h = hitTest(trains, {0, 1, 2}, g, at(g, 380, 40) + QPointF(3, 0));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->train, 2);
}

TEST(DiagramGeometry, TheMinuteLineAtTheEndsOfTheDay)
{
    ChartGeometry g = toyGeometry();
    // clamp with 500 keeps the view inside the day; with firstMinute 360, 06:00 stays at the left
    // edge.
    g.clamp(500);
    ASSERT_TRUE(clockMinute(QStringLiteral("06:00")));
    EXPECT_DOUBLE_EQ(g.x(*clockMinute(QStringLiteral("06:00"))), g.plot.left());

    // clamp pulls a start of 2000 back until kLastMinute sits at the right edge, so 23:59 stands
    // one minute's width, pixelsPerMinute, to the left of it.
    g.firstMinute = 2000; // beyond the day: the view stops at 24:00
    g.clamp(500);
    EXPECT_DOUBLE_EQ(g.x(kLastMinute), g.plot.right());
    const std::optional<DayMinute> last = clockMinute(QStringLiteral("23:59"));
    ASSERT_TRUE(last);
    EXPECT_DOUBLE_EQ(g.x(*last), g.plot.right() - g.pixelsPerMinute);

    // clockMinute refuses a time before 06:00, midnight, and text without digits.
    for (const char* outside : {"05:59", "00:00", "--:--"})
        EXPECT_FALSE(clockMinute(QString::fromLatin1(outside))) << outside;
}

TEST(DiagramGeometry, ZoomKeepsThePlaceUnderThePointerAndStaysWithinTheDay)
{
    // 600 px over 240 minutes gives 2.5 pixels a minute, and 400 px over 500 km gives 0.8 a
    // kilometre.
    ChartGeometry g = defaultGeometry(QRectF(100, 40, 600, 400), 500, 240);
    EXPECT_DOUBLE_EQ(g.pixelsPerMinute, 2.5);
    EXPECT_DOUBLE_EQ(g.pixelsPerKm, 0.8);
    g.firstMinute = 600;
    // minuteAt(400) is the minute at pixel x 400; zooming time by 1.25 about that x must leave the
    // same minute there, and kmAt(200) likewise for zoomDistance about y 200.
    const DayMinute under = g.minuteAt(400);
    g.zoomTime(1.25, 400, 500);
    EXPECT_NEAR(g.minuteAt(400), under, 1e-9);
    const Kilometres km = g.kmAt(200);
    g.zoomDistance(2, 200, 500);
    EXPECT_NEAR(g.kmAt(200), km, 1e-9);
    // Forty halvings of each scale would zoom far past the chart; the view must stop at exactly
    // kFirstMinute to kLastMinute and at km 0 to 500 filling the plot's height.
    for (int i = 0; i < 40; ++i) {
        g.zoomTime(0.5, 400, 500);
        g.zoomDistance(0.5, 200, 500);
    }
    EXPECT_DOUBLE_EQ(g.firstMinute, kFirstMinute);
    EXPECT_DOUBLE_EQ(g.lastMinute(), kLastMinute);
    EXPECT_DOUBLE_EQ(g.firstKm, 0);
    EXPECT_DOUBLE_EQ(g.y(500), g.plot.bottom());
}

TEST(DiagramPath, StopTimesBecomePointsInRunningOrder)
{
    const DiagramLine& tokaido = diagramLines()[0];
    mapdata::StopTimesRecord r; // こだま to 名古屋: rows 0 東京発 ... 12 名古屋着
    // A row holding this passing mark gives no point, so only the five timed rows 0, 1, 6, 7 and
    // 12 become points.
    const QString passed = QStringLiteral("ﾚ    ");
    r.stopTimes[0] = QStringLiteral("06:00");
    r.stopTimes[1] = QStringLiteral("06:18");
    r.stopTimes[2] = passed;                   // 小田原
    r.stopTimes[6] = QStringLiteral("07:00");  // 静岡着
    r.stopTimes[7] = QStringLiteral("07:03");  // 静岡発
    r.stopTimes[12] = QStringLiteral("07:59"); // 名古屋着
    // The kilometres come from the line's own station table; 06:00 becomes minute 360, and 静岡's
    // arrival and departure give two points at one km, three minutes apart.
    const std::vector<PathPoint> p = pathOf(tokaido, 2401, r);
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].minute, 360);
    EXPECT_EQ(p[0].km, 0);
    EXPECT_EQ(p[1].km, 25.5);
    EXPECT_EQ(p[2].km, p[3].km); // standing at 静岡
    EXPECT_EQ(p[3].minute - p[2].minute, 3);
    EXPECT_EQ(p[4].km, 342.0);

    // An up train of the 秋田 line after midnight: the late times lie past 24:00.
    const DiagramLine& akita = diagramLines()[4];
    mapdata::StopTimesRecord late;
    late.stopTimes[0] = QStringLiteral("23:40"); // 秋田発
    late.stopTimes[5] = QStringLiteral("00:55"); // 盛岡着
    // Up train 9002 runs from km 127.3 to km 0; 00:55 comes after 23:40, so it becomes 24 × 60 +
    // 55 = 1495 rather than 55 and the path keeps running forward.
    const std::vector<PathPoint> q = pathOf(akita, 9002, late);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].km, 127.3);
    EXPECT_EQ(q[1].minute, 24 * 60 + 55);
    EXPECT_EQ(q[1].km, 0);
}

TEST(DiagramPath, EveryStopLabelNamesAStationOfItsLine)
{
    // For each line, the first down number in this table and the number after it; every non-blank
    // stop label of those trains must name a station that kmOf finds on that line.
    const qint16 firstDown[] = {1, 3001, 5001, 7001, 9001};
    for (std::size_t l = 0; l < diagramLines().size(); ++l) {
        const DiagramLine& line = diagramLines()[l];
        for (qint16 number : {firstDown[l], qint16(firstDown[l] + 1)})
            for (const QString& label : timetable::stopLabelsFor(number)) {
                if (!label.trimmed().isEmpty()) {
                    EXPECT_TRUE(line.kmOf(timetable::stopLabelOf(label).station))
                        << line.caption.toStdString() << " " << label.toStdString();
                }
            }
    }
}

TEST(DiagramDays, RunningDaysFollowTheCalendarPatterns)
{
    // Pattern n is entry n − 1. In these cases pattern 0 runs on day 1, patterns 1 and 2 run only
    // on the days they list (none for 2), patterns 301 and 302 run except on the days they list
    // (302 lists none), and 401 and −1, outside the 400 entries, do not run.
    CalendarPatterns patterns(400);
    patterns[0] = {3, 5}; // pattern 1: runs on days 3 and 5
    patterns[300] = {4};  // pattern 301: runs except on day 4
    const struct {
        qint16 pattern;
        int day;
        bool runs;
    } cases[] = {{0, 1, true},    {1, 3, true},   {1, 4, false},  {1, 5, true},    {2, 3, false},
                 {301, 4, false}, {301, 5, true}, {302, 9, true}, {401, 1, false}, {-1, 1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(runsOnDay(patterns, c.pattern, c.day), c.runs) << c.pattern << " " << c.day;
    // Day 1 is the season's first day, the default day falls on a weekday, and seasonDays() is the
    // last day.
    EXPECT_EQ(dayCaption(1), QStringLiteral("7月1日(火)"));
    EXPECT_EQ(dateOfDay(defaultDay()).dayOfWeek() <= 5, true);
    EXPECT_EQ(dateOfDay(seasonDays()), QDate(1997, 9, 30));
}

TEST(DiagramLabels, CrowdedNamesMoveApartJustEnough)
{
    const struct {
        std::vector<double> wanted;
        std::vector<double> placed;
    } cases[] = {
        {{10, 40, 70}, {10, 40, 70}}, // room enough: where they belong
        {{50, 52}, {45, 57}},         // two together: apart about their middle
        {{50, 52, 54, 100}, {40, 52, 64, 100}},
        {{2, 4}, {5, 17}},        // against the top
        {{196, 199}, {183, 195}}, // against the bottom
    };
    for (const auto& c : cases) {
        // Crowded labels end up 12 apart, spread evenly about their mean: 50 and 52 become 45 and
        // 57 around 51, and 50, 52, 54 become 40, 52, 64 around 52, leaving 100 in place. Centres
        // stay 6 inside the bounds: 2 and 4 become −1 + 6 = 5 and 17, and 196 and 199 become 183
        // and 201 − 6 = 195.
        const std::vector<double> placed = spreadLabels(c.wanted, 12, -1, 201);
        ASSERT_EQ(placed.size(), c.placed.size());
        for (std::size_t i = 0; i < placed.size(); ++i)
            EXPECT_NEAR(placed[i], c.placed[i], 1e-9) << i;
    }
}

TEST(DiagramServices, EachLinesServicesHaveColoursOfTheirOwn)
{
    const std::vector<std::vector<const char*>> lines = {
        {"のぞみ", "ひかり", "こだま"},
        {"やまびこ", "Mやまびこ", "つばさ", "こまち", "あおば", "なすの", "Mなすの"},
        {"あさひ", "Mあさひ", "とき", "たにがわ", "Mたにがわ"},
    };
    // Colours must differ pairwise within each list; services are compared only with the others of
    // their own line.
    for (const auto& services : lines)
        for (std::size_t i = 0; i < services.size(); ++i)
            for (std::size_t j = i + 1; j < services.size(); ++j)
                EXPECT_NE(serviceColour(QString::fromUtf8(services[i])),
                          serviceColour(QString::fromUtf8(services[j])))
                    << services[i] << " " << services[j];
    // A Max train is told from its single-deck service by its width too, not by colour alone.
    for (const char* base : {"やまびこ", "なすの", "あさひ", "とき", "たにがわ"}) {
        const QString single = QString::fromUtf8(base);
        // Prefixing M to a single-deck name must give a strictly wider line in serviceStyle.
        EXPECT_GT(timetable::serviceStyle(QLatin1Char('M') + single).width,
                  timetable::serviceStyle(single).width)
            << base;
    }
    // serviceName drops the number, 号 and trailing spaces, and keeps an M prefix.
    EXPECT_EQ(serviceName(QStringLiteral("Mやまびこ91号")), QStringLiteral("Mやまびこ"));
    EXPECT_EQ(serviceName(QStringLiteral("ひかり401号    ")), QStringLiteral("ひかり"));
}

namespace {

// Four trains of two services: a daily down こだま, an extra down ひかり, a daily up ひかり
// and an up こだま that runs every day but those its pattern lists.
std::vector<TrainPath> filterTrains()
{
    // The down こだま becomes service 0 and the up ひかり service 1; the added extra uses pattern 1, and
    // the up こだま uses pattern 301.
    std::vector<TrainPath> t = toyTrains(); // こだま down, ひかり up
    t[0].service = 0;
    t[1].service = 1;
    TrainPath extra;
    extra.name = QStringLiteral("ひかり301号");
    extra.service = 1;
    extra.patternNumber = 1;
    extra.extra = true;
    extra.points = {{600, 0}, {650, 100}};
    TrainPath mostDays;
    mostDays.name = QStringLiteral("こだま400号");
    mostDays.service = 0;
    mostDays.patternNumber = 301;
    mostDays.points = {{700, 100}, {760, 0}};
    t.push_back(extra);
    t.push_back(mostDays);
    return t;
}

} // namespace

TEST(DiagramFilter, ServicesDirectionsAndExtras)
{
    const std::vector<TrainPath> trains = filterTrains();
    CalendarPatterns patterns(400);
    // Pattern 1 lists day 2, so the extra runs that day only; pattern 301 lists day 3 as train 3's
    // day off.
    patterns[0][0] = 2;   // the extra runs on day 2 only
    patterns[300][0] = 3; // the up こだま does not run on day 3
    struct Case {
        const char* what;
        int day;
        // The filter's first member holds one flag per service index, with true hiding that
        // service: {false, true} hides ひかり (service 1) and {true} hides こだま.
        TrainFilter filter;
        std::vector<int> shown;
    } cases[] = {
        {"everything on day 2", 2, {}, {0, 1, 2, 3}},
        {"the extra's day off", 1, {}, {0, 1, 3}},
        {"the other train's day off", 3, {}, {0, 1}},
        {"down only", 2, {{}, Directions::Down, Extras::Included}, {0, 2}},
        {"up only", 2, {{}, Directions::Up, Extras::Included}, {1, 3}},
        {"extras only", 2, {{}, Directions::Both, Extras::Only}, {2}},
        {"no extras", 2, {{}, Directions::Both, Extras::Excluded}, {0, 1, 3}},
        {"ひかり hidden", 2, {{false, true}, Directions::Both, Extras::Included}, {0, 3}},
        {"こだま hidden, up", 2, {{true}, Directions::Up, Extras::Included}, {1}},
        {"ひかり hidden, extras only", 2, {{false, true}, Directions::Both, Extras::Only}, {}},
    };
    // shownTrains returns indices in train order: trains 0 and 2 run down, 1 and 3 up, and train 2
    // is the only extra.
    for (const Case& c : cases)
        EXPECT_EQ(shownTrains(trains, patterns, c.day, c.filter), c.shown) << c.what;
}

TEST(DiagramRange, TypedRangesAndTheirPages)
{
    struct Typed {
        const char* text;
        std::optional<std::pair<int, int>> range;
    } typed[] = {
        {"06:00-12:00", std::pair(360, 720)},    {" 08:30 〜 09:15 ", std::pair(510, 555)},
        {"22:00～24:00", std::pair(1320, 1440)}, {"10:00 11:00", std::pair(600, 660)},
        {"12:00-06:00", std::nullopt}, // backwards
        {"05:00-07:00", std::nullopt}, // before the chart's day
        {"10:00-10:00", std::nullopt},           {"10:00", std::nullopt},
        {"10:00-25:00", std::nullopt},           {"abc-def", std::nullopt},
    };
    for (const Typed& t : typed) {
        // A range is accepted with -, 〜, ～ or a space between two clock times and spaces around
        // them, e.g. 06:00-12:00 gives 360 to 720. It is refused when backwards, empty, starting
        // before 06:00, ending past 24:00, given as a single time, or not made of times.
        const std::optional<MinuteRange> r = parseMinuteRange(QString::fromUtf8(t.text));
        ASSERT_EQ(r.has_value(), t.range.has_value()) << t.text;
        if (r) {
            EXPECT_EQ(r->first, t.range->first) << t.text;
            EXPECT_EQ(r->last, t.range->second) << t.text;
        }
    }

    struct Paged {
        int first, last, perPage, pages;
    } paged[] = {
        {360, 720, 180, 2},  {360, 540, 180, 1}, {360, 541, 180, 2}, {360, 1440, 180, 6},
        {360, 1440, 240, 5}, {600, 610, 180, 1}, {360, 720, 240, 2}, {360, 1320, 240, 4},
    };
    for (const Paged& p : paged) {
        // A range splits into ceil(length / perPage) pages: 360 to 541 is 181 minutes, so two
        // pages of 180; 360 to 1440 is 1080 minutes, 4.5 pages of 240, so five.
        const std::vector<MinuteRange> pages =
            pageRanges({double(p.first), double(p.last)}, p.perPage);
        ASSERT_EQ(int(pages.size()), p.pages) << p.first << "-" << p.last << " by " << p.perPage;
        // The pages cover the range end to end, each no longer than a page holds.
        EXPECT_EQ(pages.front().first, p.first);
        EXPECT_EQ(pages.back().last, p.last);
        for (std::size_t i = 0; i < pages.size(); ++i) {
            EXPECT_LE(pages[i].last - pages[i].first, p.perPage + 1e-9);
            if (i > 0) {
                EXPECT_DOUBLE_EQ(pages[i].first, pages[i - 1].last);
            }
        }
    }
}

// At every zoom and scroll the time labels never overlap one another, lie within the plot's
// reach, and at least one stands in the view.
TEST(DiagramAxis, LabelsNeverOverlapAtAnyZoom)
{
    const double labelWidth = 30;
    const double gap = 12;
    // Plots 200 to 1400 px wide; ppm starts where the whole day fills the plot and grows 17% a
    // step up to 20; firstMinute steps by 37 across the day, and clamp pulls late starts back.
    for (double width : {200.0, 640.0, 1400.0})
        for (double ppm = width / (kLastMinute - kFirstMinute); ppm <= 20; ppm *= 1.17)
            for (double first = kFirstMinute; first <= kLastMinute; first += 37) {
                ChartGeometry g{QRectF(100, 40, width, 300), first, ppm, 0, 1};
                g.clamp(500);
                const TimeAxis axis = timeAxis(g, labelWidth, gap);
                const auto where = [&] {
                    return testing::Message()
                           << "width " << width << " ppm " << ppm << " first " << g.firstMinute;
                };
                ASSERT_FALSE(axis.labels.empty()) << where();
                for (std::size_t i = 0; i < axis.labels.size(); ++i) {
                    const TimeLabel& l = axis.labels[i];
                    // A label may reach half its width left of the plot's left edge but must end
                    // inside the right edge, and consecutive labels keep at least the gap between
                    // them.
                    EXPECT_GE(l.left, g.plot.left() - labelWidth / 2 - 1e-9) << where();
                    EXPECT_LE(l.left + labelWidth, g.plot.right() + 1e-9) << where();
                    if (i > 0) {
                        EXPECT_GE(l.left, axis.labels[i - 1].left + labelWidth + gap - 1e-9)
                            << where() << " at " << l.minute;
                    }
                }
            }
}
