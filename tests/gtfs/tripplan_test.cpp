// Planning the feed's trips on a small network of two lines: through trains that run alone onto
// the branch or coupled to a main-line train, the train that couples, and the company that ran a
// trip.
#include "gtfs/gtfsfeed.h"
#include "gtfs/tripplan.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

// 東京–盛岡 on the main line, 盛岡–秋田 on the branch; 盛岡 is on both.
gtfs::Places network()
{
    // 盛岡 is entered twice, as station 18 at 496.5 km on tohoku and as station 69 at 0.0 km on
    // akita. The two entries share a name, and that name is what joins the lines.
    gtfs::Places p;
    p.lines[QStringLiteral("tohoku")] = {QStringLiteral("東北新幹線"), QStringLiteral("007A40")};
    p.lines[QStringLiteral("akita")] = {QStringLiteral("秋田新幹線"), QStringLiteral("CC1434")};
    // Every station gets a zero for both trailing coordinates. The tests here only use the name,
    // the line and the km.
    const auto station = [&p](int n, const char* name, const char* line, double km) {
        p.stations[n] = {n, QString::fromUtf8(name), QString::fromUtf8(line), km, 0.0, 0.0};
    };
    station(1, "東京", "tohoku", 0.0);
    station(8, "仙台", "tohoku", 325.4);
    station(18, "盛岡", "tohoku", 496.5);
    station(69, "盛岡", "akita", 0.0);
    station(74, "秋田", "akita", 127.3);
    return p;
}

// A train of the index on one line: its stops in running order, each "station hh:mm" or
// "station hh:mm/hh:mm" (arrival and departure).
struct PlannedTrain {
    // This is the train number. A trip's id is "T" followed by it, so 3001 becomes T3001.
    qint16 number;
    const char* name;
    const char* line;
    // Down runs in rising km: 東京 toward 盛岡 on tohoku, and 盛岡 toward 秋田 on akita.
    bool down;
    std::vector<const char*> stops;
};
constexpr bool kDown = true, kUp = false;

// Turns the compact PlannedTrain text into gtfs::Train values. Ids are numbered from 1 in input
// order, and the expected trips follow that same order.
std::vector<gtfs::Train> trainsOf(const gtfs::Places& places, const std::vector<PlannedTrain>& in)
{
    // Hours are not wrapped at 24, so a time after midnight can be written as "24:40", which gives
    // 24*60+40 = 1480.
    const auto minutes = [](const QString& hhmm) {
        return hhmm.section(u':', 0, 0).toInt() * 60 + hhmm.section(u':', 1, 1).toInt();
    };
    std::vector<gtfs::Train> out;
    for (const PlannedTrain& t : in) {
        const QString name = QString::fromUtf8(t.name), line = QString::fromUtf8(t.line);
        // The name fills both name fields. The two zero fields are not used by these cases, and
        // the calls start empty.
        gtfs::Train train{int(out.size()) + 1, t.number, name, name, 0, 0, line, t.down, {}};
        for (const char* stop : t.stops) {
            const QStringList parts = QString::fromUtf8(stop).split(u' ');
            // A stop with a single time has one part, so front and back are the same time. "仙台
            // 10:20/10:22" gives an arrival of 620 and a departure of 622.
            const QStringList times = parts[1].split(u'/');
            // A station is looked up by line and name together, so "盛岡" resolves to 18 on tohoku
            // and to 69 on akita.
            const gtfs::StationPlace* station = places.station(line, parts[0]);
            EXPECT_NE(station, nullptr) << stop;
            train.calls.push_back({station, minutes(times.front()), minutes(times.back())});
        }
        out.push_back(train);
    }
    return out;
}

// "T9001 東京 23:30-23:30, 盛岡 24:40-24:45, 秋田 25:30-25:30 | tohoku 0.0-496.5, akita ..."
std::string describe(const gtfs::TripPlan& trip)
{
    // Formats without wrapping the day: 1530 becomes "25:30", so times carried past midnight stay
    // visible in the expected strings.
    const auto hm = [](int m) {
        return QStringLiteral("%1:%2")
            .arg(m / 60, 2, 10, QLatin1Char('0'))
            .arg(m % 60, 2, 10, QLatin1Char('0'));
    };
    QStringList calls, path;
    for (const gtfs::Call& c : trip.calls)
        calls << QStringLiteral("%1 %2-%3").arg(c.station->name, hm(c.arrival), hm(c.departure));
    // Each stretch keeps its running direction. An up trip shows fromKm above toKm, for example
    // tohoku 496.5-0.0.
    for (const gtfs::Stretch& s : trip.path)
        path << QStringLiteral("%1 %2-%3")
                    .arg(s.line)
                    .arg(s.fromKm, 0, 'f', 1)
                    .arg(s.toKm, 0, 'f', 1);
    return QStringLiteral("%1 %2 | %3")
        .arg(trip.id, calls.join(QStringLiteral(", ")), path.join(QStringLiteral(", ")))
        .toStdString();
}

struct PlanCase {
    const char* what;
    std::vector<PlannedTrain> trains;
    // Each trip is written in the describe() form. The list is compared as a whole, so an extra
    // trip, a missing trip or a change of order fails the case.
    std::vector<std::string> trips; // in train index order
    // This is the number of warnings that planTrips should add for the case.
    int warnings;
};

// GoogleTest calls this to print the parameter, so a failure shows the case's description instead
// of its raw bytes.
void PrintTo(const PlanCase& c, std::ostream* os)
{
    *os << c.what;
}

class TripPlanning : public testing::TestWithParam<PlanCase> {};

TEST_P(TripPlanning, JoinsThroughTrainsOverTheJunction)
{
    const PlanCase& c = GetParam();
    const gtfs::Places places = network();
    const std::vector<gtfs::Train> trains = trainsOf(places, c.trains);
    QStringList warnings;
    // planTrips appends warnings to the list it is given, rather than failing, when a branch train
    // cannot be joined.
    const std::vector<gtfs::TripPlan> trips = gtfs::planTrips(places, trains, warnings);
    std::vector<std::string> got;
    for (const gtfs::TripPlan& t : trips)
        got.push_back(describe(t));
    EXPECT_EQ(got, c.trips) << c.what;
    EXPECT_EQ(warnings.size(), c.warnings) << c.what << ": " << warnings.join(u'\n').toStdString();
}

// This pair couples across midnight. やまびこ1号 reaches 盛岡 at 24:40 (1480).
const PlannedTrain kYamabikoDown{
    3001, "やまびこ1号", "tohoku", kDown, {"東京 23:30", "盛岡 24:40"}};
// Its branch times are written as 00:45 and 01:30 (45 and 90 minutes). The expected trip shows
// them a day later: 45+1440 = 1485 is 24:45, and 90+1440 = 1530 is 25:30, following the main-line
// train.
const PlannedTrain kKomachiDown{9001, "こまち1号", "akita", kDown, {"盛岡 00:45", "秋田 01:30"}};

// The cases cover several rules. A coupled train picks the main-line train that arrives last
// before it leaves: for 9003 leaving at 09:05, that is 3005 at 09:00, not 3007 at 09:07. A gap of
// 30 minutes still couples, while 31 minutes leaves the branch part alone and adds one warning.
// When both entries carry the same name, they become a single trip with the main-line number.
INSTANTIATE_TEST_SUITE_P(
    Trains, TripPlanning,
    testing::Values(
        PlanCase{"coupled down past midnight: the main line's times to the junction, then its own",
                 {kYamabikoDown, kKomachiDown},
                 {"T3001 東京 23:30-23:30, 盛岡 24:40-24:40 | tohoku 0.0-496.5",
                  "T9001 東京 23:30-23:30, 盛岡 24:40-24:45, 秋田 25:30-25:30 | tohoku 0.0-496.5, "
                  "akita 0.0-127.3"},
                 0},
        PlanCase{"coupled up: its own times to the junction, then the main line's",
                 {{9002, "こまち2号", "akita", kUp, {"秋田 08:00", "盛岡 09:30"}},
                  {3002,
                   "やまびこ2号",
                   "tohoku",
                   kUp,
                   {"盛岡 09:40", "仙台 10:20/10:22", "東京 12:10"}}},
                 {"T9002 秋田 08:00-08:00, 盛岡 09:30-09:40, 仙台 10:20-10:22, 東京 12:10-12:10 | "
                  "akita 127.3-0.0, tohoku 496.5-0.0",
                  "T3002 盛岡 09:40-09:40, 仙台 10:20-10:22, 東京 12:10-12:10 | tohoku 496.5-0.0"},
                 0},
        PlanCase{"the main-line train that arrives last before it leaves, not one just after",
                 {{3003, "やまびこ3号", "tohoku", kDown, {"東京 06:00", "盛岡 08:40"}},
                  {3005, "やまびこ5号", "tohoku", kDown, {"東京 06:20", "盛岡 09:00"}},
                  {3007, "やまびこ7号", "tohoku", kDown, {"東京 06:30", "盛岡 09:07"}},
                  {9003, "こまち3号", "akita", kDown, {"盛岡 09:05", "秋田 10:40"}}},
                 {"T3003 東京 06:00-06:00, 盛岡 08:40-08:40 | tohoku 0.0-496.5",
                  "T3005 東京 06:20-06:20, 盛岡 09:00-09:00 | tohoku 0.0-496.5",
                  "T3007 東京 06:30-06:30, 盛岡 09:07-09:07 | tohoku 0.0-496.5",
                  "T9003 東京 06:20-06:20, 盛岡 09:00-09:05, 秋田 10:40-10:40 | tohoku 0.0-496.5, "
                  "akita 0.0-127.3"},
                 0},
        PlanCase{"alone onto the branch: one trip over both entries, named by the main line's",
                 {{3101, "こまち11号", "tohoku", kDown, {"東京 10:00", "盛岡 12:40"}},
                  {9101, "こまち11号", "akita", kDown, {"盛岡 12:45", "秋田 14:20"}}},
                 {"T3101 東京 10:00-10:00, 盛岡 12:40-12:45, 秋田 14:20-14:20 | tohoku 0.0-496.5, "
                  "akita 0.0-127.3"},
                 0},
        PlanCase{"alone off the branch, up",
                 {{9102, "こまち12号", "akita", kUp, {"秋田 10:00", "盛岡 11:35"}},
                  {3102, "こまち12号", "tohoku", kUp, {"盛岡 11:40", "東京 14:20"}}},
                 {"T3102 秋田 10:00-10:00, 盛岡 11:35-11:40, 東京 14:20-14:20 | akita 127.3-0.0, "
                  "tohoku 496.5-0.0"},
                 0},
        PlanCase{"half an hour after the main-line train still couples",
                 {{3008, "やまびこ8号", "tohoku", kDown, {"東京 06:20", "盛岡 09:00"}},
                  {9008, "こまち8号", "akita", kDown, {"盛岡 09:30", "秋田 11:00"}}},
                 {"T3008 東京 06:20-06:20, 盛岡 09:00-09:00 | tohoku 0.0-496.5",
                  "T9008 東京 06:20-06:20, 盛岡 09:00-09:30, 秋田 11:00-11:00 | tohoku 0.0-496.5, "
                  "akita 0.0-127.3"},
                 0},
        PlanCase{"31 minutes after the main-line train: its branch part alone, with a warning",
                 {{3004, "やまびこ4号", "tohoku", kDown, {"東京 06:00", "盛岡 08:40"}},
                  {9004, "こまち4号", "akita", kDown, {"盛岡 09:11", "秋田 10:40"}}},
                 {"T3004 東京 06:00-06:00, 盛岡 08:40-08:40 | tohoku 0.0-496.5",
                  "T9004 盛岡 09:11-09:11, 秋田 10:40-10:40 | akita 0.0-127.3"},
                 1}),
    [](const testing::TestParamInfo<PlanCase>& info) { return std::to_string(info.index); });

// ---- The company of a trip ----

// 東京–博多 in two companies' parts, meeting at 新大阪.
gtfs::Places twoCompanies()
{
    // One line is split between two companies at 新大阪, which is at 552.6 km. Each company's part is
    // given as a range between two named stations.
    gtfs::Places p;
    const QString line = QStringLiteral("tokaido_sanyo");
    p.lines[line] = {QStringLiteral("東海道・山陽新幹線"), QStringLiteral("1C3C8C")};
    p.stations[1] = {1, QStringLiteral("東京"), line, 0.0, 0.0, 0.0};
    p.stations[5] = {5, QStringLiteral("名古屋"), line, 366.0, 0.0, 0.0};
    p.stations[10] = {10, QStringLiteral("新大阪"), line, 552.6, 0.0, 0.0};
    p.stations[13] = {13, QStringLiteral("岡山"), line, 732.9, 0.0, 0.0};
    p.stations[19] = {19, QStringLiteral("博多"), line, 1174.9, 0.0, 0.0};
    // Each row names the line, the from station, the to station and the company's id and name. The
    // tests compare only the id.
    p.operators = {
        {line, QStringLiteral("東京"), QStringLiteral("新大阪"), QStringLiteral("JR-Central"),
         QStringLiteral("JR東海"), QStringLiteral("https://jr-central.co.jp/")},
        {line, QStringLiteral("新大阪"), QStringLiteral("博多"), QStringLiteral("JR-West"),
         QStringLiteral("JR西日本"), QStringLiteral("https://www.westjr.co.jp/")}};
    return p;
}

// A trip that lies within one part gets that part's company in either direction. A trip that spans
// both parts gets the company of the part where its down-order end lies, which is the lower km. So
// 博多–東京 and 岡山–名古屋 both give JR-Central, because 東京 and 名古屋 are on the JR-Central side.
TEST(TripCompany, ThePartThatHoldsItElseWhereItStartsOnTheDownOrder)
{
    const gtfs::Places places = twoCompanies();
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"東京", "新大阪", "JR-Central"}, {"新大阪", "東京", "JR-Central"},
        {"新大阪", "博多", "JR-West"},    {"博多", "岡山", "JR-West"},
        {"東京", "博多", "JR-Central"},   {"博多", "東京", "JR-Central"},
        {"名古屋", "岡山", "JR-Central"}, {"岡山", "名古屋", "JR-Central"},
    };
    for (const auto& [from, to, company] : cases) {
        const auto* a = places.station(QStringLiteral("tokaido_sanyo"), QString::fromUtf8(from));
        const auto* b = places.station(QStringLiteral("tokaido_sanyo"), QString::fromUtf8(to));
        // The trip has no calls and a single stretch from a's km to b's km, so only the stretch
        // changes from case to case.
        gtfs::TripPlan trip{QStringLiteral("T1"), nullptr, a->line, {}, {{a->line, a->km, b->km}}};
        EXPECT_EQ(gtfs::operatorOf(places, trip).id.toStdString(), company) << from << "–" << to;
    }
}

TEST(TripCompany, APartWithoutACompanyOrACompanyOfUnknownStationsNamesTheTable)
{
    // Each change leaves the table unable to place the trip. Dropping the JR-West row leaves
    // 732.9–1174.9 without a company, and 品川 is not a station on the line.
    const std::pair<const char*, std::function<void(gtfs::Places&)>> cases[] = {
        {"no company for 新大阪–博多", [](gtfs::Places& p) { p.operators.pop_back(); }},
        {"a company from a station the line lacks",
         [](gtfs::Places& p) { p.operators.front().from = QStringLiteral("品川"); }},
    };
    for (const auto& [what, change] : cases) {
        gtfs::Places places = twoCompanies();
        change(places);
        const gtfs::TripPlan trip{QStringLiteral("T1"),
                                  nullptr,
                                  QStringLiteral("tokaido_sanyo"),
                                  {},
                                  {{QStringLiteral("tokaido_sanyo"), 732.9, 1174.9}}};
        // Only gtfs::ExportError is caught here. Any other exception passes up to GoogleTest,
        // which reports the test as failed.
        try {
            gtfs::operatorOf(places, trip);
            ADD_FAILURE() << what << ": no error";
        } catch (const gtfs::ExportError& e) {
            // The error must name the places file, since that is where the table is kept.
            EXPECT_EQ(e.fileName, gtfs::kRealPlacesFile) << what;
        }
    }
}

} // namespace
