// The timetable planner's parts: runs from the speed profile, the source-table notations, the
// stop labels, path laying, and the numbering and timing of through trains.
#include "mapdata/mapgeometry.h"
#include "timetable/clocktext.h"
#include "tools/datagen/common/editioncalendar.h"
#include "tools/datagen/timetable/labelrows.h"
#include "tools/datagen/timetable/planner.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <numeric>

#include <cmath>
#include <stdexcept>

using namespace datagen;
using namespace datagen::tt;

namespace {

Network network()
{
    return loadNetwork(QString::fromLocal8Bit(qgetenv("TABI_DATA_DIR")));
}

LineStretch stretch(Line line, double from, double to, Section section, double limit = 0,
                    double allowance = 0)
{
    return {line, from, to, section, limit, allowance};
}

// A stock with constant acceleration up to its top speed: the knee lies above it.
Performance plain(double accelMs2, double brakeMs2, double topKmh)
{
    Performance p{accelMs2 * 3.6, 1000, brakeMs2 * 3.6, {}};
    p.top.fill(topKmh);
    return p;
}

// ---- runs ----

struct RunCase {
    const char* what;
    double km;
    double topKmh;
    double expectedSeconds;
};

TEST(RunProfile, MatchesTheKinematicsOfAccelerationCruiseAndBraking)
{
    // a = 0.5 m/s², b = 1 m/s². A short run peaks below the top speed:
    // v² = 2d / (1/a + 1/b) = 2000, t = v/a + v/b. A long one cruises at 50 m/s:
    // t = d/v + v/(2a) + v/(2b).
    const RunCase cases[] = {
        {"short run, no cruise", 3.0, 360, std::sqrt(2000.0) * 3},
        {"long run at 180 km/h", 50.0, 180, 50000.0 / 50 + 50 + 25},
    };
    const std::vector<LineStretch> line = {stretch(Line::TokaidoSanyo, 0, 100, Section::Tokaido)};
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RunProfile run(line, plain(0.5, 1.0, c.topKmh), 10.0, 10.0 + c.km);
        EXPECT_NEAR(run.seconds(), c.expectedSeconds, c.expectedSeconds * 0.01);
    }
}

TEST(RunProfile, LimitsAllowanceAndConstantPowerLengthenTheRun)
{
    const std::vector<LineStretch> free = {stretch(Line::Tohoku, 0, 100, Section::Tohoku)};
    const std::vector<LineStretch> limited = {stretch(Line::Tohoku, 0, 20, Section::Tohoku),
                                              stretch(Line::Tohoku, 20, 30, Section::Tohoku, 110),
                                              stretch(Line::Tohoku, 30, 100, Section::Tohoku)};
    const std::vector<LineStretch> padded = {
        stretch(Line::Tohoku, 0, 100, Section::Tohoku, 0, 0.10)};
    Performance strong = plain(0.45, 0.7, 275);
    Performance weak = strong;
    weak.knee = 100;

    const double base = RunProfile(free, strong, 0, 60).seconds();
    const RunProfile slowed(limited, strong, 0, 60);
    // Through the 10 km at 110 km/h instead of 275 km/h costs at least the cruise difference.
    EXPECT_GT(slowed.seconds() - base, 10000 / (110 / 3.6) - 10000 / (275 / 3.6));
    EXPECT_LE(slowed.topSpeed(), 275.0 + 1e-6);
    EXPECT_NEAR(RunProfile(padded, strong, 0, 60).seconds(), base * 1.10, 0.5);
    // A train's own allowance adds to the stretch's; a negative one never makes a run faster
    // than the stock can run it.
    EXPECT_NEAR(RunProfile(padded, strong, 0, 60, 0.03).seconds(), base * 1.13, 0.5);
    EXPECT_NEAR(RunProfile(padded, strong, 0, 60, -0.04).seconds(), base * 1.06, 0.5);
    EXPECT_NEAR(RunProfile(padded, strong, 0, 60, -0.20).seconds(), base, 0.5);
    EXPECT_GT(RunProfile(free, weak, 0, 60).seconds(), base + 10);
}

TEST(RunProfile, PositionAndTimeAreInverseAndRunEitherWay)
{
    const std::vector<LineStretch> line = {stretch(Line::Joetsu, 0, 300, Section::Joetsu)};
    const RunProfile up(line, plain(0.4, 0.7, 240), 243.8, 182.1); // 長岡 → 越後湯沢
    EXPECT_DOUBLE_EQ(up.kmAt(0), 243.8);
    EXPECT_DOUBLE_EQ(up.kmAt(up.seconds() + 60), 182.1);
    double previous = 244;
    for (double t = 0; t <= up.seconds(); t += 30) {
        const double km = up.kmAt(t);
        EXPECT_LT(km, previous + 1e-9);
        EXPECT_NEAR(up.secondsAt(km), t, 0.5);
        previous = km;
    }
    // Braking at 0.7 m/s² covers far more than accelerating to the same speed takes in the
    // first minute: the train is still close to its start after 60 s.
    EXPECT_GT(up.kmAt(60), 243.8 - 1.5);
}

TEST(RunProfile, RefusesAStockOnAnotherLineOrAGapInTheStretches)
{
    Performance sanyoOnly = plain(0.4, 0.7, 0);
    sanyoOnly.top[std::size_t(Section::Sanyo)] = 220;
    const std::vector<LineStretch> line = {
        stretch(Line::TokaidoSanyo, 0, 515.4, Section::Tokaido),
        stretch(Line::TokaidoSanyo, 515.4, 1069.1, Section::Sanyo)};
    EXPECT_NO_THROW(RunProfile(line, sanyoOnly, 515.4, 548.1));
    EXPECT_THROW(RunProfile(line, sanyoOnly, 476.3, 515.4), std::runtime_error);
    const std::vector<LineStretch> gap = {stretch(Line::Akita, 0, 40, Section::Akita),
                                          stretch(Line::Akita, 50, 130, Section::Akita)};
    EXPECT_THROW(RunProfile(gap, plain(0.4, 0.7, 130), 0, 75.6), std::runtime_error);
}

// ---- notations of the source tables ----

TEST(SourceNotation, DeparturesStopsAndDays)
{
    EXPECT_EQ(parseDepartures(QStringLiteral("09:15 06:00-08:00/30")),
              (std::vector<int>{360, 390, 420, 450, 480, 555}));
    EXPECT_EQ(parseDepartures(QStringLiteral("23:59")), std::vector<int>{1439});
    for (const char* bad : {"06:00 06:00", "08:00-06:00/30", "06:00-08:00/0", "6.00", "06:60"})
        EXPECT_THROW(parseDepartures(QString::fromUtf8(bad)), std::runtime_error) << bad;

    const auto stops = parseStops(QStringLiteral("東京 名古屋+2 新大阪"));
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_EQ(stops[1].station, QStringLiteral("名古屋"));
    EXPECT_EQ(stops[1].dwell, 2);
    EXPECT_EQ(stops[2].dwell, -1);
    EXPECT_THROW(parseStops(QStringLiteral("東京")), std::runtime_error);

    // 1997-07-19 was a Saturday, 7/20 a Sunday and 海の日, 7/21 its substitute holiday; day 1
    // is 1 July.
    const datagen::Edition summer{QDate(1997, 7, 1),
                                  QDate(1997, 9, 30),
                                  QStringLiteral("1997年7月版"),
                                  {{QDate(1997, 7, 20), QStringLiteral("海の日")},
                                   {QDate(1997, 7, 21), QStringLiteral("振替休日")}}};
    EXPECT_EQ(summer.seasonDays(), 92);
    EXPECT_EQ(parseDays(QStringLiteral("07-19..07-31/sat,sun"), summer),
              (std::vector<int>{19, 20, 26, 27}));
    EXPECT_EQ(parseDays(QStringLiteral("07-19..07-31/sun,hol"), summer),
              (std::vector<int>{20, 21, 27}));
    EXPECT_EQ(parseDays(QStringLiteral("07-01..07-31/hol"), summer), (std::vector<int>{20, 21}));
    EXPECT_EQ(parseDays(QStringLiteral("09-30 07-01 07-01"), summer), (std::vector<int>{1, 92}));
    for (const char* bad : {"06-30", "10-01", "08-31..08-01", "08-01/fri,xmas"})
        EXPECT_THROW(parseDays(QString::fromUtf8(bad), summer), std::runtime_error) << bad;
    // Another edition counts its own days: 1 October is day 1 of an autumn edition.
    const datagen::Edition autumn{QDate(1997, 10, 1), QDate(1997, 11, 28), QString(), {}};
    EXPECT_EQ(parseDays(QStringLiteral("10-01 11-28"), autumn), (std::vector<int>{1, 59}));
    EXPECT_THROW(parseDays(QStringLiteral("09-30"), autumn), std::runtime_error);
}

// ---- the edition ----

// An edition folder with the given two tables.
struct EditionFolder {
    QTemporaryDir dir;
    EditionFolder(const char* edition, const char* holidays)
    {
        for (const auto& [name, text] :
             {std::pair{"edition.tsv", edition}, {"holidays.tsv", holidays}}) {
            QFile f(dir.filePath(QString::fromUtf8(name)));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(text);
        }
    }
};

constexpr const char* kSummer = "first_day\tlast_day\ttitle\n1997-07-01\t1997-09-30\t1997年7月版\n";
constexpr const char* kHolidayHeader = "date\tname\n";

TEST(Edition, ReadsTheSeasonItsTitleAndItsHolidaysInDateOrder)
{
    EditionFolder folder(kSummer, "date\tname\n1997-09-15\t敬老の日\n1997-07-20\t海の日\n");
    const Edition e = readEdition(folder.dir.path());
    EXPECT_EQ(e.dateOfDay(1), QDate(1997, 7, 1));
    EXPECT_EQ(e.dayOfDate(QDate(1997, 9, 30)), 92);
    EXPECT_EQ(e.title, QStringLiteral("1997年7月版"));
    ASSERT_EQ(e.holidays.size(), 2u);
    EXPECT_EQ(e.holidays[0].name, QStringLiteral("海の日"));
    EXPECT_TRUE(e.isDayOff(QDate(1997, 9, 15))); // a Monday holiday
    EXPECT_TRUE(e.isDayOff(QDate(1997, 7, 6)));  // a Sunday
    EXPECT_FALSE(e.isDayOff(QDate(1997, 7, 5))); // a Saturday
}

TEST(Edition, RefusesTablesThatDescribeNoSeason)
{
    struct Bad {
        const char* what;
        const char* edition;
        const char* holidays;
    };
    const Bad cases[] = {
        {"the last day before the first",
         "first_day\tlast_day\ttitle\n1997-09-30\t1997-07-01\t版\n", kHolidayHeader},
        {"two editions",
         "first_day\tlast_day\ttitle\n1997-07-01\t1997-09-30\t版\n"
         "1997-10-01\t1997-11-30\t版\n",
         kHolidayHeader},
        {"no title", "first_day\tlast_day\ttitle\n1997-07-01\t1997-09-30\t-\n", kHolidayHeader},
        {"a date that is no date", "first_day\tlast_day\ttitle\n1997-07-01\t1997-09-31\t版\n",
         kHolidayHeader},
        {"a holiday outside the season", kSummer, "date\tname\n1997-11-03\t文化の日\n"},
        {"a holiday listed twice", kSummer,
         "date\tname\n1997-09-15\t敬老の日\n1997-09-15\t敬老の日\n"},
    };
    for (const Bad& c : cases) {
        EditionFolder folder(c.edition, c.holidays);
        EXPECT_THROW(readEdition(folder.dir.path()), std::runtime_error) << c.what;
    }
}

// ---- stop labels ----

TEST(LabelSets, NumbersSelectLineAndDirection)
{
    struct Case {
        int number;
        Line line;
        Dir dir;
    };
    const Case cases[] = {
        {2999, Line::TokaidoSanyo, Dir::Down}, {3000, Line::Tohoku, Dir::Up},
        {4999, Line::Tohoku, Dir::Down},       {5000, Line::Joetsu, Dir::Up},
        {6999, Line::Joetsu, Dir::Down},       {7000, Line::Yamagata, Dir::Up},
        {7999, Line::Yamagata, Dir::Down},     {8000, Line::Tohoku, Dir::Up},
        {8999, Line::Tohoku, Dir::Down},       {9000, Line::Akita, Dir::Up},
        {10999, Line::Akita, Dir::Down},       {11000, Line::TokaidoSanyo, Dir::Up},
        {0, Line::TokaidoSanyo, Dir::Up},      {-1, Line::TokaidoSanyo, Dir::Down},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(labelLineOf(c.number), c.line) << c.number;
        EXPECT_EQ(labelDirOf(c.number), c.dir) << c.number;
    }
}

TEST(LabelSets, StationRowsOfBranchStationsOpenTheBranchPart)
{
    struct Case {
        int number, station, opens;
    };
    const Case cases[] = {{3111, 29, 3111}, {3111, 30, 7111}, {3154, 35, 7154}, {3111, 36, 3111},
                          {3345, 60, 3345}, {3345, 61, 9045}, {3362, 70, 9062}, {3112, 30, 3112},
                          {3344, 70, 3344}, {3111, 70, 3111}};
    for (const Case& c : cases)
        EXPECT_EQ(stationRowNumber(c.number, c.station), c.opens)
            << c.number << " at " << c.station;
}

TEST(LabelSets, StationsAndTheirRowsFollowTheStationNumbers)
{
    const int counts[kLineCount] = {18, 11, 6, 33, 6};
    for (int l = 0; l < kLineCount; ++l)
        EXPECT_EQ(stationsOf(Line(l)).size(), counts[l]);
    Line line;
    int seq;
    ASSERT_TRUE(stationOfNumber(36, line, seq));
    EXPECT_EQ(stationsOf(line)[seq], QStringLiteral("東京"));
    ASSERT_TRUE(stationOfNumber(74, line, seq));
    EXPECT_EQ(stationsOf(line)[seq], QStringLiteral("秋田"));
    EXPECT_FALSE(stationOfNumber(75, line, seq));
    EXPECT_FALSE(stationOfNumber(0, line, seq));

    // 大宮 has only a departure row down and only an arrival row up; かみのやま温泉 one row.
    const StationRows omiyaDown =
        stationRows(labelSet(Line::Tohoku, Dir::Down), QStringLiteral("大宮"));
    const StationRows omiyaUp =
        stationRows(labelSet(Line::Tohoku, Dir::Up), QStringLiteral("大宮"));
    EXPECT_EQ(omiyaDown.arrival, -1);
    EXPECT_EQ(omiyaDown.departure, 3);
    EXPECT_EQ(omiyaUp.arrival, 17);
    EXPECT_EQ(omiyaUp.departure, -1);
    const StationRows kaminoyama =
        stationRows(labelSet(Line::Yamagata, Dir::Up), QStringLiteral("かみのやま温泉"));
    EXPECT_EQ(kaminoyama.departure, 1);
    const StationRows nagoya =
        stationRows(labelSet(Line::TokaidoSanyo, Dir::Down), QStringLiteral("名古屋"));
    EXPECT_EQ(nagoya.arrival, 12);
    EXPECT_EQ(nagoya.departure, 13);
}

TEST(LabelSets, TimesOfAStopGoWherePrintedTimetablesPutThem)
{
    const StationRows nasushiobara =
        stationRows(labelSet(Line::Tohoku, Dir::Down), QStringLiteral("那須塩原")); // 発 row 6 only
    const StationRows nagoya =
        stationRows(labelSet(Line::TokaidoSanyo, Dir::Down), QStringLiteral("名古屋"));
    struct Case {
        const char* what;
        StationRows rows;
        bool origin, terminus;
        int arrival, departure;
    };
    const Case cases[] = {
        {"intermediate stop", nagoya, false, false, 12, 13},
        {"origin", nagoya, true, false, -1, 13},
        {"terminus", nagoya, false, true, 12, -1},
        {"stop with one row", nasushiobara, false, false, -1, 6},
        {"terminus with one row", nasushiobara, false, true, 6, -1},
    };
    for (const Case& c : cases) {
        const StopRows at = stopRows(c.rows, c.origin, c.terminus);
        EXPECT_EQ(at.arrival, c.arrival) << c.what;
        EXPECT_EQ(at.departure, c.departure) << c.what;
    }
    EXPECT_EQ(timeText(360), QStringLiteral("06:00"));
    EXPECT_EQ(timeText(1439), QStringLiteral("23:59"));
    EXPECT_EQ(mapdata::StopTimesRecord::kPassed, QStringLiteral("ﾚ    "));
    EXPECT_EQ(timetable::parseMinuteText(timeText(425)), 425);
    for (const char* bad : {"24:00", "6:00 ", "06:0x", "0    "})
        EXPECT_FALSE(timetable::parseMinuteText(QString::fromUtf8(bad))) << bad;
}

// ---- path laying ----

// Trains on the first stations of a line, built the way the planner builds them.
class Paths : public testing::Test {
  protected:
    Paths() : net_(network()), planner_(net_, src_) {}

    Train train(Line line, Dir dir, std::vector<int> seqs, std::vector<bool> stops, int start,
                double topKmh = 220)
    {
        const auto stations = net_.line(line);
        Train t;
        t.line = line;
        t.dir = dir;
        t.start = start;
        t.name = QStringLiteral("t%1").arg(start);
        t.type = t.name; // trains of one type never pass each other
        for (std::size_t i = 0; i < seqs.size(); ++i) {
            Call c;
            c.seq = seqs[i];
            c.km = stations[std::size_t(seqs[i])].kmActual;
            c.stops = stops[i];
            t.calls.push_back(c);
            t.dwell.push_back(c.stops && i > 0 && i + 1 < seqs.size() ? 1 : 0);
        }
        t.wait.assign(t.calls.size(), 0);
        const std::vector<LineStretch> whole = {stretch(line, 0, 1100, Section::Tohoku)};
        int from = 0;
        for (int i = 1; i < int(t.calls.size()); ++i)
            if (t.calls[std::size_t(i)].stops) {
                t.runs.push_back({from, i,
                                  std::make_shared<RunProfile>(whole, plain(0.4, 0.7, topKmh),
                                                               t.calls[std::size_t(from)].km,
                                                               t.calls[std::size_t(i)].km)});
                from = i;
            }
        Planner::timeTrain(t);
        return t;
    }

    // No train passes another between stations, and they keep their distance at stations, on
    // the segments up to station sharedUpTo.
    static void expectClear(const Train& a, const Train& b, int sharedUpTo = 99)
    {
        for (std::size_t i = 0; i + 1 < a.calls.size(); ++i)
            for (std::size_t j = 0; j + 1 < b.calls.size(); ++j) {
                if (a.calls[i].seq != b.calls[j].seq || a.calls[i + 1].seq != b.calls[j + 1].seq ||
                    std::max(a.calls[i].seq, a.calls[i + 1].seq) > sharedUpTo)
                    continue;
                const double leave = b.calls[j].departure - a.calls[i].departure;
                const double reach = b.calls[j + 1].arrival - a.calls[i + 1].arrival;
                EXPECT_TRUE((leave >= 2 && reach >= 2) || (leave <= -2 && reach <= -2))
                    << "segment from seq " << a.calls[i].seq << ": leave " << leave << ", reach "
                    << reach;
            }
    }

    Sources src_;
    Network net_;
    Planner planner_;
};

TEST_F(Paths, ASlowTrainWaitsAtItsLastStopBeforeTheFastOneCatchesIt)
{
    // 東京 新横浜 小田原 熱海: the slow train stops everywhere, the fast one at the ends only.
    Train fast =
        train(Line::TokaidoSanyo, Dir::Down, {0, 1, 2, 3}, {true, false, false, true}, 604);
    const Train planned = fast;
    Train slow = train(Line::TokaidoSanyo, Dir::Down, {0, 1, 2, 3}, {true, true, true, true}, 600);
    // Unlaid, the fast train catches the slow one between 新横浜 and 小田原.
    ASSERT_GT(fast.calls[1].departure, slow.calls[1].departure);
    ASSERT_LT(fast.calls[2].arrival, slow.calls[2].arrival + 2);

    // Held to its planned departure, it waits at 新横浜.
    PlanOptions fixed;
    fixed.maxShift = 0;
    std::vector<Train> trains = {fast, slow};
    Planner(net_, src_, fixed).layPaths(trains);
    EXPECT_EQ(trains[0].calls.back().arrival, planned.calls.back().arrival);
    EXPECT_EQ(trains[1].wait, (std::vector<int>{0, trains[1].wait[1], 0, 0}));
    EXPECT_GT(trains[1].wait[1], 0);
    // It leaves 新横浜 only once the fast train has gone through.
    EXPECT_GE(trains[1].calls[1].departure, trains[0].calls[1].departure + 2);
    expectClear(trains[0], trains[1]);

    // Free to leave a little earlier or later, it takes the path with the least waiting.
    std::vector<Train> moved = {fast, slow};
    planner_.layPaths(moved);
    const auto waited = [](const Train& t) {
        return std::accumulate(t.wait.begin() + 1, t.wait.end(), 0);
    };
    EXPECT_LE(waited(moved[1]), waited(trains[1]));
    expectClear(moved[0], moved[1]);

    // A type that may not leave off its minute waits as the pinned train did.
    Sources typed;
    typed.types.push_back({slow.type, Line::TokaidoSanyo, 0, 1, 1, QDate(), QDate(), 0});
    std::vector<Train> kept = {fast, slow};
    Planner(net_, typed).layPaths(kept);
    EXPECT_EQ(kept[1].calls.front().departure, slow.calls.front().departure);
    EXPECT_EQ(kept[1].wait, trains[1].wait);
}

// A type that keeps stands of some length rare leaves a little later, or splits the wait, rather
// than stand that long for a faster train; held to its minute, it would have stood that long.
TEST_F(Paths, ATypeThatKeepsLongStandsRareLeavesLaterInstead)
{
    const Train fast =
        train(Line::TokaidoSanyo, Dir::Down, {0, 1, 2, 3}, {true, false, false, true}, 604);
    const Train slow =
        train(Line::TokaidoSanyo, Dir::Down, {0, 1, 2, 3}, {true, true, true, true}, 600);
    PlanOptions fixed;
    fixed.maxShift = 0;
    std::vector<Train> pinned = {fast, slow};
    Planner(net_, src_, fixed).layPaths(pinned);
    const int stand = pinned[1].dwell[1] + pinned[1].wait[1];
    ASSERT_GE(stand, 3);

    Sources typed;
    typed.types.push_back({slow.type, Line::TokaidoSanyo, 0, 1, 1, QDate(), QDate(), 10, stand});
    std::vector<Train> kept = {fast, slow};
    Planner(net_, typed).layPaths(kept);
    const Train& k = kept[1];
    for (std::size_t i = 1; i + 1 < k.calls.size(); ++i)
        EXPECT_LT(k.dwell[i] + k.wait[i], stand) << "at call " << i;
    EXPECT_GT(k.calls.front().departure, slow.calls.front().departure);
    expectClear(kept[0], k);
}

TEST_F(Paths, AFastTrainLaidAfterASlowOneStaysBehindIt)
{
    Train slow = train(Line::TokaidoSanyo, Dir::Up, {3, 2, 1, 0}, {true, true, true, true}, 600);
    Train fast = train(Line::TokaidoSanyo, Dir::Up, {3, 2, 1, 0}, {true, false, false, true}, 603);
    std::vector<Train> trains = {slow, fast};
    planner_.layPaths(trains);
    EXPECT_EQ(trains[0].wait, std::vector<int>(4, 0));
    EXPECT_GT(trains[1].wait[0], 0); // held at its origin: it stops nowhere before
    EXPECT_GE(trains[1].calls.back().arrival, trains[0].calls.back().arrival + 2);
    expectClear(trains[0], trains[1]);
}

TEST_F(Paths, TohokuAndJoetsuTrainsShareTokyoToOmiyaOnly)
{
    // Both leave 東京 a minute apart; beyond 大宮 they run on different lines.
    Train tohoku = train(Line::Tohoku, Dir::Down, {0, 1, 2, 3}, {true, false, true, true}, 600);
    Train joetsu = train(Line::Joetsu, Dir::Down, {0, 1, 2, 3}, {true, false, true, true}, 601);
    std::vector<Train> trains = {tohoku, joetsu};
    planner_.layPaths(trains);
    EXPECT_GT(trains[1].wait[0], 0);
    expectClear(trains[0], trains[1], 2);

    // Leaving 大宮 together onto the two lines needs no wait.
    Train toOyama = train(Line::Tohoku, Dir::Down, {2, 3}, {true, true}, 700);
    Train toKumagaya = train(Line::Joetsu, Dir::Down, {2, 3}, {true, true}, 700);
    std::vector<Train> apart = {toOyama, toKumagaya};
    planner_.layPaths(apart);
    EXPECT_EQ(apart[1].wait, (std::vector<int>{0, 0}));
}

// Where the slow train may let the fast one by: 東京 新横浜 小田原 熱海 三島, both from 東京 to
// 三島, the fast one stopping nowhere between, leaving 8 minutes after the slow one. Of one
// service, the fast one stops wherever the slow one does, runs faster and leaves 3 minutes after.
TEST_F(Paths, ATrainIsPassedOnlyWhereAStationHasRoomAndNeverByItsOwnService)
{
    const std::vector<int> seqs = {0, 1, 2, 3, 4};
    struct Case {
        const char* what;
        bool atamiPasses;
        bool oneService;
    };
    const Case cases[] = {
        {"every station has room", true, false},
        {"熱海 has one platform track and no through track", false, false},
        {"both trains are of one service", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        src_.tracks.clear();
        for (const Station& st : net_.line(Line::TokaidoSanyo))
            for (Dir d : {Dir::Down, Dir::Up})
                src_.tracks.push_back({Line::TokaidoSanyo, st.name, d,
                                       st.name == QStringLiteral("熱海") && !c.atamiPasses ? 1 : 2,
                                       st.name != QStringLiteral("熱海") || c.atamiPasses});
        Train fast = c.oneService ? train(Line::TokaidoSanyo, Dir::Down, seqs,
                                          {true, true, true, true, true}, 603, 330)
                                  : train(Line::TokaidoSanyo, Dir::Down, seqs,
                                          {true, false, false, false, true}, 608);
        Train slow =
            train(Line::TokaidoSanyo, Dir::Down, seqs, {true, true, true, true, true}, 600);
        if (c.oneService)
            slow.type = fast.type;
        // Unlaid, the fast train would catch the slow one before 三島.
        ASSERT_LT(fast.calls.back().arrival, slow.calls.back().arrival + 2);
        std::vector<Train> trains = {fast, slow};
        planner_.layPaths(trains);
        const Train& s = trains[1];
        expectClear(trains[0], s);
        // Passed: it left first and came in last.
        const bool passed = s.calls.front().departure < trains[0].calls.front().departure &&
                            s.calls.back().arrival > trains[0].calls.back().arrival;
        if (c.oneService) {
            EXPECT_FALSE(passed); // it leaves far enough ahead, or behind
            continue;
        }
        if (!c.atamiPasses) {
            EXPECT_EQ(s.wait[3], 0) << "it cannot be passed at 熱海";
        }
        EXPECT_LE(*std::max_element(s.wait.begin() + 1, s.wait.end()) + 1, 12);
    }
    src_.tracks.clear();
}

// A slow train that two fast ones pass in a row at 小田原: laid last, it rather stands at 新横浜
// too than 10 minutes or more at 小田原; a train that others are laid after keeps the one long
// stand. Either way it reaches 三島 at the same minute.
TEST_F(Paths, TheTrainsLaidLastSplitAWaitOfTenMinutesOverTwoStops)
{
    // 東京 新横浜 小田原 熱海 三島: the fast trains stop at the ends only.
    const std::vector<int> seqs = {0, 1, 2, 3, 4};
    const Train slow =
        train(Line::TokaidoSanyo, Dir::Down, seqs, {true, true, true, true, true}, 600);
    const std::vector<bool> ends = {true, false, false, false, true};
    const Train first = train(Line::TokaidoSanyo, Dir::Down, seqs, ends, 612, 270);
    Train second = train(Line::TokaidoSanyo, Dir::Down, seqs, ends, 616, 270);
    second.type = QStringLiteral("another");
    struct Case {
        const char* what;
        int laterRank; // of a train laid after the slow one, far away on another line
        bool split;
    };
    const Case cases[] = {
        {"the slow train is of the last rank", 1, true},
        {"a train of a later rank is laid after it", 2, false},
    };
    PlanOptions fixed;
    fixed.maxShift = 0;
    std::vector<double> reached;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Train later = train(Line::Tohoku, Dir::Down, {0, 1}, {true, true}, 900);
        later.rank = c.laterRank;
        std::vector<Train> trains = {first, second, slow, later};
        Planner(net_, src_, fixed).layPaths(trains);
        const Train& s = trains[2];
        expectClear(trains[0], s);
        expectClear(trains[1], s);
        int longest = 0;
        for (std::size_t i = 1; i + 1 < s.calls.size(); ++i)
            longest = std::max(longest, s.dwell[i] + s.wait[i]);
        if (c.split) {
            EXPECT_LT(longest, 10);
            EXPECT_GT(s.wait[1], 0) << "part of the wait at 新横浜";
        } else {
            EXPECT_GE(longest, 10);
            EXPECT_EQ(s.wait[1], 0);
        }
        reached.push_back(s.calls.back().arrival);
    }
    EXPECT_EQ(reached[0], reached[1]);
}

// At most as many trains stand at a station at once as it has platform tracks.
TEST_F(Paths, NoMoreTrainsStandAtAPlatformThanItHasTracks)
{
    src_.tracks.clear();
    for (const Station& st : net_.line(Line::TokaidoSanyo))
        for (Dir d : {Dir::Down, Dir::Up})
            src_.tracks.push_back({Line::TokaidoSanyo, st.name, d, 1, true});
    // Two trains stopping at 新横浜 two minutes apart, the first standing there 5 minutes.
    Train first = train(Line::TokaidoSanyo, Dir::Down, {0, 1, 2}, {true, true, true}, 600);
    first.dwell[1] = 5;
    Planner::timeTrain(first);
    Train second = train(Line::TokaidoSanyo, Dir::Down, {0, 1, 2}, {true, true, true}, 603);
    std::vector<Train> trains = {first, second};
    planner_.layPaths(trains);
    EXPECT_GT(trains[1].calls[1].arrival, trains[0].calls[1].departure);
    src_.tracks.clear();
}

// ---- services into trains ----

class Services : public testing::Test {
  protected:
    Services() : net_(network())
    {
        RollingStock s200{
            QStringLiteral("s200"), QStringLiteral("200系"), 5, 1.6, 100, 2.4, {}, {}};
        s200.top[std::size_t(Section::Tohoku)] = 240;
        RollingStock s400{
            QStringLiteral("s400"), QStringLiteral("400系"), 9, 1.6, 100, 2.4, {}, {}};
        s400.top[std::size_t(Section::Tohoku)] = 240;
        s400.top[std::size_t(Section::Yamagata)] = 130;
        src_.stock = {s200, s400};
        src_.stretches = {stretch(Line::Tohoku, 0, 496.5, Section::Tohoku),
                          stretch(Line::Yamagata, 0, 87.1, Section::Yamagata)};
        src_.types = {{QStringLiteral("やまびこ"), Line::Tohoku, 3000, 2, 1, {}, {}},
                      {QStringLiteral("つばさ"), Line::Tohoku, 3000, 1, 1, {}, {}},
                      {QStringLiteral("つばさ"), Line::Yamagata, 7000, 1, 1, {}, {}}};
    }

    Service service(const char* id, const char* type, Line line, Dir dir, const char* stock,
                    const char* stops, const char* departures, int number, const char* branch)
    {
        Service s;
        s.id = QString::fromUtf8(id);
        s.type = QString::fromUtf8(type);
        s.line = line;
        s.dir = dir;
        s.stock = QString::fromUtf8(stock);
        s.stops = parseStops(QString::fromUtf8(stops));
        s.departures = parseDepartures(QString::fromUtf8(departures));
        s.firstNumber = number;
        s.branch = QString::fromUtf8(branch);
        s.couple = 4;
        return s;
    }

    const Train& find(const std::vector<Train>& trains, int number)
    {
        for (const Train& t : trains)
            if (t.number == number)
                return t;
        throw std::runtime_error("no train " + std::to_string(number));
    }

    Network net_;
    Sources src_;
};

TEST_F(Services, GroupsNumberTheirTrainsInOrderOfDeparture)
{
    src_.services = {
        service("a", "やまびこ", Line::Tohoku, Dir::Down, "s200", "東京 大宮 仙台", "07:00 09:00",
                61, ""),
        service("b", "やまびこ", Line::Tohoku, Dir::Down, "s200", "東京 大宮 福島", "08:00", 61,
                ""),
    };
    const std::vector<Train> trains = Planner(net_, src_).plan();
    EXPECT_EQ(find(trains, 3063).service, QStringLiteral("b"));
    EXPECT_EQ(find(trains, 3065).start, 9 * 60);
    EXPECT_EQ(find(trains, 3061).name, QStringLiteral("やまびこ61号"));

    // Numbers of the wrong parity for the direction are refused.
    src_.services[1].firstNumber = 62;
    EXPECT_THROW(Planner(net_, src_).plan(), std::runtime_error);
}

TEST_F(Services, ThroughTrainsSplitAndCoupleAtTheJunction)
{
    src_.services = {
        service("coupled-down", "やまびこ", Line::Tohoku, Dir::Down, "s200",
                "東京 大宮 福島+3 仙台", "08:00", 31, "branch-down"),
        service("solo-down", "つばさ", Line::Tohoku, Dir::Down, "s400", "東京 大宮 福島", "11:12",
                111, "branch-solo"),
        service("coupled-up", "やまびこ", Line::Tohoku, Dir::Up, "s200", "仙台 福島+3 大宮 東京",
                "09:00", 32, "branch-up"),
        service("branch-down", "つばさ", Line::Yamagata, Dir::Down, "s400", "福島 米沢 山形", "",
                101, ""),
        service("branch-solo", "つばさ", Line::Yamagata, Dir::Down, "s400", "福島 米沢 山形", "", 0,
                ""),
        service("branch-up", "つばさ", Line::Yamagata, Dir::Up, "s400", "山形 米沢 福島", "", 102,
                ""),
    };
    const std::vector<Train> trains = Planner(net_, src_).plan();
    ASSERT_EQ(trains.size(), 6u);

    // Coupled: the やまびこ keeps its own name; the つばさ leaves 福島 4 minutes after it came in.
    const Train& carrier = find(trains, 3031);
    const Train& branch = find(trains, 7101);
    EXPECT_EQ(branch.name, QStringLiteral("つばさ101号"));
    const auto fukushima = std::find_if(carrier.calls.begin(), carrier.calls.end(),
                                        [](const Call& c) { return c.seq == 8; });
    EXPECT_DOUBLE_EQ(branch.firstTime(), fukushima->arrival + 4);

    // Running alone, both parts carry one name and number the main-line part 3000 + n.
    EXPECT_EQ(find(trains, 3111).name, find(trains, 7111).name);
    EXPECT_DOUBLE_EQ(find(trains, 7111).firstTime(), find(trains, 3111).lastTime() + 4);

    // Up, the つばさ reaches 福島 4 minutes before the やまびこ leaves it.
    const Train& upCarrier = find(trains, 3032);
    const auto upFukushima = std::find_if(upCarrier.calls.begin(), upCarrier.calls.end(),
                                          [](const Call& c) { return c.seq == 8; });
    EXPECT_DOUBLE_EQ(find(trains, 7102).lastTime(), upFukushima->departure - 4);
}

} // namespace
