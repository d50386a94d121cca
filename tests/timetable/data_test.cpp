// The generated timetable: the checker finds it sound and on the 1997 journey times, and finds
// each kind of fault when one is put into an otherwise sound copy of the files.
#include "tools/checker/datacheck.h"

#include "mapdata/fixedtext.h"
#include "mapdata/mapgeometry.h"
#include "timetable/clocktext.h"
#include "tools/datagen/timetable/labelrows.h"
#include "tools/datagen/timetable/sources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

using datacheck::AppFiles;
using datacheck::Report;
using datagen::tt::timeText;

namespace {

const AppFiles& generated()
{
    static const AppFiles files = AppFiles::load(QString::fromLocal8Bit(qgetenv("TABI_APP_DIR")));
    return files;
}

const datagen::tt::Sources& sources()
{
    static const datagen::tt::Sources src =
        datagen::tt::readSources(QString::fromLocal8Bit(qgetenv("TABI_DATA_DIR")));
    return src;
}

Report checked(const AppFiles& files)
{
    return datacheck::check(files, &sources());
}

QString listed(const Report& r)
{
    QString out;
    for (std::size_t i = 0; i < r.violations.size() && i < 8; ++i)
        out += QStringLiteral("\n[%1] %2").arg(r.violations[i].rule, r.violations[i].message);
    return out;
}

// ---- byte-level access to the files ----

qint16 int16At(const QByteArray& b, qint64 offset)
{
    return qint16(quint8(b[offset]) | quint8(b[offset + 1]) << 8);
}

void putInt16(QByteArray& b, qint64 offset, int value)
{
    b[offset] = char(value & 0xff);
    b[offset + 1] = char((value >> 8) & 0xff);
}

void putText(QByteArray& b, qint64 offset, int n, const QString& text)
{
    QByteArray bytes;
    ASSERT_TRUE(mapdata::encodeFixedText(text, n, bytes)) << text.toStdString();
    b.replace(offset, n, bytes);
}

QString textAt(const QByteArray& b, qint64 offset, int n)
{
    return mapdata::decodeFixedText(b.constData() + offset, n);
}

constexpr int kIndexLength = 20;
constexpr int kStopLength = 215;
constexpr int kRowLength = 18;

// Offsets of records numbered from 1.
qint64 entryAt(int k)
{
    return qint64(k - 1) * kIndexLength;
}
qint64 stopRecordAt(int k)
{
    return qint64(k - 1) * kStopLength;
}
qint64 stopTimeAt(int k, int row)
{
    return stopRecordAt(k) + 5 + 5 * row;
}
qint64 stationRowAt(int station, bool up, int row)
{
    return qint64(600 * station + (up ? 300 : 0) + row - 1) * kRowLength;
}
qint64 positionAt(int minuteOfDay, int entry)
{
    return (qint64(minuteOfDay - 360) * 230 + entry) * 4;
}

int positionOf(const AppFiles& f, int number)
{
    for (int k = 1; k <= 1600; ++k)
        if (int16At(f.index, entryAt(k) + 14) == number)
            return k;
    ADD_FAILURE() << "no entry for " << number;
    return 1;
}

// The entry in which a train is drawn at a minute, or -1.
int drawnAt(const AppFiles& f, int minuteOfDay, int number)
{
    for (int e = 0; e < 230; ++e) {
        const int n = int16At(f.positions, positionAt(minuteOfDay, e));
        if (n == 0)
            break;
        if (n == number)
            return e;
    }
    return -1;
}

constexpr int kTimeCells = mapdata::StopTimesRecord::kTimes;

int timeAt(const AppFiles& f, int k, int row)
{
    return timetable::parseMinuteText(textAt(f.stopTimes, stopTimeAt(k, row), 5)).value_or(-1);
}

// Moves every time of a train from a row of its record on by some minutes.
void retime(AppFiles& f, int k, int fromRow, int minutes)
{
    for (int row = fromRow; row < kTimeCells; ++row) {
        const int t = timeAt(f, k, row);
        if (t >= 0)
            putText(f.stopTimes, stopTimeAt(k, row), 5, timeText(t + minutes));
    }
}

// Two down こだま of one stock, one after the other at 名古屋 (arrival row 12, departure row 13).
std::pair<int, int> followingKodama(const AppFiles& f)
{
    std::vector<std::pair<int, int>> atNagoya; // departure, entry
    for (int k = 1; k <= 1600; ++k) {
        const int n = int16At(f.index, entryAt(k) + 14);
        if (n > 2000 && n < 3000 && n % 2 == 1 && timeAt(f, k, 12) >= 0 && timeAt(f, k, 13) >= 0)
            atNagoya.push_back({timeAt(f, k, 13), k});
    }
    std::sort(atNagoya.begin(), atNagoya.end());
    for (std::size_t i = 0; i + 1 < atNagoya.size(); ++i) {
        const int a = atNagoya[i].second, b = atNagoya[i + 1].second;
        if (int16At(f.index, entryAt(a) + 16) / 1000 == int16At(f.index, entryAt(b) + 16) / 1000)
            return {a, b};
    }
    ADD_FAILURE() << "no two down こだま of one stock at 名古屋";
    return {1, 1};
}

// Gives the up trains numbered in [from, to) that leave their origin in [early, late) a
// calendar of some days, so the day's timetable no longer counts them.
void markExtra(AppFiles& f, int from, int to, int early, int late)
{
    for (int k = 1; k <= 1600; ++k) {
        const int n = int16At(f.index, entryAt(k) + 14);
        if (n < from || n >= to || n % 2 != 0)
            continue;
        int first = -1;
        for (int row = 0; row < kTimeCells && first < 0; ++row)
            first = timeAt(f, k, row);
        if (first >= early && first < late)
            putInt16(f.index, entryAt(k) + 18, 1);
    }
}

void swapRecords(QByteArray& b, qint64 a, qint64 c, int length)
{
    const QByteArray first = b.mid(a, length);
    b.replace(a, length, b.mid(c, length));
    b.replace(c, length, first);
}

// ---- the generated data ----

TEST(GeneratedTimetable, BreaksNoRule)
{
    ASSERT_TRUE(generated().missing.isEmpty()) << generated().missing.join(u' ').toStdString();
    const Report r = checked(generated());
    EXPECT_TRUE(r.violations.empty()) << listed(r).toStdString();
    EXPECT_GE(r.firstDeparture, 6 * 60);
    EXPECT_LE(r.lastArrival, 23 * 60 + 59);
    EXPECT_LE(r.busiestCount, 200);
    // Every train of the tables is matched to its planned minute, so the departure rule holds
    // for the whole day and not for a few trains whose numbers happen to agree.
    int planned = 0;
    for (const datagen::tt::Service& s : sources().services)
        planned += int(s.departures.size());
    EXPECT_EQ(r.offPattern.trains, planned);
}

// A rider knows his train by its minute past the hour: every こだま, laid after all the fast
// trains, and every 東北 and 上越 train, laid among the others on the shared tracks 東京–大宮,
// leaves at its row's minute.
TEST(GeneratedTimetable, KeepsTheHourlyMinutesAtTheOrigin)
{
    const Report r = checked(generated());
    for (const char* type :
         {"こだま", "やまびこ", "Mやまびこ", "あおば", "なすの", "Mなすの", "つばさ", "こまち",
          "あさひ", "Mあさひ", "とき", "たにがわ", "Mたにがわ"}) {
        const auto it = r.offPattern.mostByType.find(QString::fromUtf8(type));
        ASSERT_NE(it, r.offPattern.mostByType.end()) << type;
        EXPECT_EQ(it->second, 0) << type << " leaves off its row's minute";
    }
}

// The summary's daily departures, read to quote the hourly pattern, hold every daily こだま and
// ひかり and every daily 東北 and 上越 train, each in one group only.
TEST(GeneratedTimetable, ListsEveryDailyDepartureOnce)
{
    const Report r = checked(generated());
    int listed = 0;
    std::set<QString> groups;
    for (const datacheck::GroupDepartures& g : r.departures) {
        listed += int(g.minutes.size());
        EXPECT_TRUE(groups.insert(g.group).second) << g.group.toStdString();
        EXPECT_TRUE(std::is_sorted(g.minutes.begin(), g.minutes.end())) << g.group.toStdString();
    }
    int daily = 0;
    for (const auto& [line, services] : r.trainsByService)
        for (const auto& [service, counts] : services)
            if (line == QStringLiteral("東京–盛岡") || line == QStringLiteral("東京–新潟") ||
                (line == QStringLiteral("東京–博多") &&
                 (service == QStringLiteral("こだま") || service == QStringLiteral("ひかり"))))
                daily += counts.first;
    EXPECT_EQ(listed, daily);
    EXPECT_TRUE(groups.count(QStringLiteral("やまびこ 東京→盛岡")));
    EXPECT_TRUE(groups.count(QStringLiteral("たにがわ 越後湯沢→上野")));
}

TEST(GeneratedTimetable, LandsOnThe1997JourneyTimes)
{
    struct Target {
        const char* type;
        const char* route;
        int fastestFrom, fastestTo; // minutes
    };
    const Target targets[] = {
        {"のぞみ (300系)", "東京–新大阪", 148, 152}, {"のぞみ (300系)", "東京–博多", 302, 306},
        {"のぞみ (500系)", "新大阪–博多", 135, 139}, {"やまびこ (E2系)", "東京–盛岡", 139, 143},
        {"あさひ (200系)", "東京–新潟", 98, 102},    {"こまち (E3系)", "東京–秋田", 227, 231},
        {"つばさ (400系)", "東京–山形", 145, 149},
    };
    const Report r = checked(generated());
    for (const Target& t : targets) {
        const auto* j = r.journey(QString::fromUtf8(t.type), QString::fromUtf8(t.route));
        ASSERT_NE(j, nullptr) << t.type << " " << t.route;
        EXPECT_GE(j->fastest, t.fastestFrom) << t.type << " " << t.route;
        EXPECT_LE(j->fastest, t.fastestTo) << t.type << " " << t.route;
    }
    // A realistic day: every line busy, the busiest minute well populated.
    EXPECT_GE(r.regularTrains.at(QStringLiteral("東京–博多")), 250);
    EXPECT_GE(r.regularTrains.at(QStringLiteral("東京–盛岡")), 80);
    EXPECT_GE(r.regularTrains.at(QStringLiteral("東京–新潟")), 50);
    EXPECT_GE(r.busiestCount, 100);
}

// The summary names, for every main station and direction, its longest daytime stretch without a
// departure; a station it failed to find would show the whole daytime.
TEST(GeneratedTimetable, SummarisesTheGapsAtEveryMainStation)
{
    const Report r = checked(generated());
    EXPECT_EQ(r.gaps.size(), 20u);
    std::set<QString> seen;
    for (const datacheck::DepartureGap& g : r.gaps) {
        const QString where = g.line + u' ' + g.station + (g.up ? u'↑' : u'↓');
        EXPECT_TRUE(seen.insert(where).second) << where.toStdString();
        EXPECT_GE(g.from, datacheck::kDaytimeStart) << where.toStdString();
        EXPECT_LE(g.to, datacheck::kDaytimeEnd) << where.toStdString();
        EXPECT_GT(g.to, g.from) << where.toStdString();
        EXPECT_LT(g.to - g.from, 3 * 60) << where.toStdString();
    }
    EXPECT_TRUE(seen.count(QStringLiteral("東京–博多 名古屋↑")));
    EXPECT_TRUE(seen.count(QStringLiteral("盛岡–秋田 秋田↑")));
}

// The stands by service count a stand that grows past the limit to the service it belongs to;
// the 東京 island counts its tracks from the tables and never has fewer sets than trains.
TEST(GeneratedTimetable, SummarisesStandsByServiceAndTheTokyoIsland)
{
    const Report before = checked(generated());
    for (const char* service : {"のぞみ", "ひかり", "こだま"})
        EXPECT_GT(before.serviceStands.at(QString::fromUtf8(service)).first, 100) << service;
    EXPECT_EQ(before.serviceStands.at(QStringLiteral("のぞみ")).second, 0);
    // No こだま passes 新横浜; some のぞみ and ひかり do.
    EXPECT_EQ(before.shinYokohama.at(QStringLiteral("こだま")).second, 0);
    EXPECT_GT(before.shinYokohama.at(QStringLiteral("こだま")).first, 0);
    for (const char* service : {"のぞみ", "ひかり"}) {
        const auto [through, passing] = before.shinYokohama.at(QString::fromUtf8(service));
        EXPECT_GT(passing, 0) << service;
        EXPECT_LT(passing, through) << service;
    }
    const auto* down =
        sources().track(datagen::Line::Tohoku, QStringLiteral("東京"), datagen::Dir::Down);
    const auto* up =
        sources().track(datagen::Line::Tohoku, QStringLiteral("東京"), datagen::Dir::Up);
    ASSERT_TRUE(down && up);
    EXPECT_EQ(before.tokyoTracks, down->platforms + up->platforms);
    EXPECT_GE(before.tokyoSetsAtOnce, 2);

    AppFiles f = generated();
    const int k = positionOf(f, 1101); // ひかり101号, 名古屋 on rows 12 and 13
    ASSERT_LT(timeAt(f, k, 13) - timeAt(f, k, 12), datacheck::kShortStandMost);
    retime(f, k, 13, datacheck::kShortStandMost);
    const Report after = checked(f);
    EXPECT_EQ(after.serviceStands.at(QStringLiteral("ひかり")).second,
              before.serviceStands.at(QStringLiteral("ひかり")).second + 1);
    EXPECT_EQ(after.serviceStands.at(QStringLiteral("こだま")),
              before.serviceStands.at(QStringLiteral("こだま")));
}

TEST(Summary, FindsTheLongestGapBetweenDepartures)
{
    struct Case {
        const char* what;
        std::vector<int> minutes;
        std::pair<int, int> gap;
    };
    const Case cases[] = {
        {"no departure: the whole daytime", {}, {420, 1260}},
        {"one departure: the longer side", {480}, {480, 1260}},
        {"departures outside the daytime do not count", {400, 430, 1250, 1300}, {430, 1250}},
        {"a gap that starts with the daytime",
         {600, 610, 700, 800, 900, 1000, 1100, 1200},
         {420, 600}},
        {"unsorted departures", {900, 500, 700}, {900, 1260}},
        {"the first of equal gaps", {420, 840, 1260}, {420, 840}},
        {"departures on the daytime's edges", {420, 1260, 1000}, {420, 1000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(datacheck::longestGap(c.minutes, 420, 1260), c.gap) << c.what;
}

// Sets at a terminus: a departure takes the set of its picture that came last with time to turn
// (the shortest turn), others go to the depot; the most sets at once and when they stand.
TEST(Summary, CountsTheSetsStandingAtATerminus)
{
    using Moves = std::vector<datacheck::SetMove>;
    struct Case {
        const char* what;
        Moves arrivals;
        Moves departures;
        int most;
        std::pair<int, int> standing; // first and last minute with a set there
    };
    const Case cases[] = {
        {"an arrival alone goes to the depot after 6 minutes", {{600, 1}}, {}, 1, {600, 606}},
        {"a departure alone comes from the depot 6 minutes before", {}, {{600, 1}}, 1, {594, 600}},
        {"a set turns in 8 minutes", {{600, 1}}, {{608, 1}}, 1, {600, 608}},
        {"too short a turn: depot both ways", {{600, 1}}, {{607, 1}}, 2, {600, 607}},
        {"too long a turn: depot both ways", {{600, 1}}, {{621, 1}}, 1, {600, 621}},
        {"another picture does not turn", {{600, 1}}, {{610, 2}}, 2, {600, 610}},
        {"the later of two arrivals works the departure, the earlier goes to the depot",
         {{600, 1}, {605, 1}},
         {{615, 1}},
         2,
         {600, 615}},
    };
    for (const Case& c : cases) {
        const std::map<int, int> standing = datacheck::setsStanding(c.arrivals, c.departures);
        ASSERT_FALSE(standing.empty()) << c.what;
        int most = 0;
        for (const auto& [m, n] : standing)
            most = std::max(most, n);
        EXPECT_EQ(most, c.most) << c.what;
        EXPECT_EQ(std::make_pair(standing.begin()->first, standing.rbegin()->first), c.standing)
            << c.what;
    }
    // With the earlier arrival turning, it would stand 15 minutes beside the later one.
    const std::map<int, int> two = datacheck::setsStanding({{600, 1}, {605, 1}}, {{615, 1}});
    EXPECT_EQ(two.at(608), 1);
    EXPECT_EQ(two.at(606), 2);
}

// Whether the train of a name runs on a date, as its pattern in calpatrn.dat says.
bool runsOn(const AppFiles& f, const char* name, const QDate& date)
{
    for (int k = 1; k <= 1600; ++k) {
        if (textAt(f.index, entryAt(k), 14).trimmed() != QString::fromUtf8(name))
            continue;
        const int pattern = int16At(f.index, entryAt(k) + 18);
        if (pattern == 0)
            return true;
        const int day = sources().edition.dayOfDate(date);
        bool listed = false;
        for (int slot = 0; slot < 50; ++slot) {
            const int d = int16At(f.patterns, (qint64(pattern - 1) * 50 + slot) * 2);
            if (d == 0)
                break;
            listed = listed || d == day;
        }
        return listed == (pattern <= 300);
    }
    ADD_FAILURE() << "no train " << name;
    return false;
}

TEST(GeneratedTimetable, ExtraTrainsRunOnTheirDaysOnly)
{
    struct Case {
        const char* train;
        QDate date;
        bool runs;
    };
    const Case cases[] = {
        // The Sunday extras run on the last day of the three-day weekend 7/19–21 too.
        {"あさひ182号", QDate(1997, 7, 20), true},
        {"あさひ182号", QDate(1997, 7, 21), true},
        {"あさひ182号", QDate(1997, 7, 22), false},
        {"あさひ182号", QDate(1997, 9, 7), false},
        {"あさひ181号", QDate(1997, 7, 19), true},
        {"あさひ181号", QDate(1997, 7, 20), false},
        // The September three-day weekends have the extras of the summer's: out on the first
        // day, back on the last.
        {"あさひ181号", QDate(1997, 9, 13), true},
        {"あさひ181号", QDate(1997, 9, 6), false},
        {"あさひ182号", QDate(1997, 9, 15), true},
        {"あさひ182号", QDate(1997, 9, 23), true},
        {"あさひ182号", QDate(1997, 9, 21), false},
        {"のぞみ331号", QDate(1997, 9, 14), true},
        {"のぞみ331号", QDate(1997, 9, 23), true},
        // お盆 adds trains from 8/8 to 8/17.
        {"ひかり451号", QDate(1997, 8, 8), true},
        {"ひかり451号", QDate(1997, 8, 17), true},
        {"ひかり451号", QDate(1997, 8, 18), false},
        {"ひかり451号", QDate(1997, 7, 21), false},
        {"のぞみ331号", QDate(1997, 8, 1), true},
        {"のぞみ331号", QDate(1997, 9, 1), false},
        // The busy days' 臨時ひかり: summer weekends, お盆, the September three-day weekends.
        {"ひかり461号", QDate(1997, 8, 9), true},
        {"ひかり461号", QDate(1997, 8, 6), false},
        {"ひかり462号", QDate(1997, 9, 14), true},
        {"ひかり462号", QDate(1997, 9, 17), false},
        // One 500系 set: one daily pair, the other 500系 on the busy days only (summer
        // weekends, お盆, the September three-day weekends).
        {"のぞみ503号", QDate(1997, 9, 10), true},
        {"のぞみ500号", QDate(1997, 7, 2), true},
        {"のぞみ505号", QDate(1997, 7, 26), true},
        {"のぞみ505号", QDate(1997, 8, 13), true},
        {"のぞみ505号", QDate(1997, 9, 13), true},
        {"のぞみ505号", QDate(1997, 9, 23), true},
        {"のぞみ505号", QDate(1997, 7, 23), false},
        {"のぞみ504号", QDate(1997, 9, 17), false},
        {"のぞみ504号", QDate(1997, 9, 24), false},
        // A train of working days stands on Sundays and every holiday.
        {"Mなすの202号", QDate(1997, 9, 14), false},
        {"Mなすの202号", QDate(1997, 9, 15), false},
        {"Mなすの202号", QDate(1997, 9, 23), false},
        {"Mなすの202号", QDate(1997, 7, 21), false},
        {"Mなすの202号", QDate(1997, 9, 16), true},
        // The sets of the up Maxなすの work the down ones: both stand on the same days.
        {"Mなすの201号", QDate(1997, 9, 14), false},
        {"Mなすの201号", QDate(1997, 7, 21), false},
        {"Mなすの201号", QDate(1997, 9, 16), true},
        {"ひかり1号", QDate(1997, 9, 15), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(runsOn(generated(), c.train, c.date), c.runs)
            << c.train << " on " << c.date.toString(Qt::ISODate).toStdString();
}

TEST(GeneratedTimetable, EveryTrainKeepsItsEntryFromMinuteToMinute)
{
    const AppFiles& f = generated();
    std::map<int, int> entryOf;
    for (int m = 360; m < 1440; ++m) {
        bool ended = false;
        for (int e = 0; e < 230; ++e) {
            const int n = int16At(f.positions, positionAt(m, e));
            if (n == 0)
                ended = true;
            else if (ended)
                ADD_FAILURE() << "entry " << e << " at minute " << m << " follows the end mark";
            if (n == 0 || n == 9999)
                continue;
            const auto [it, fresh] = entryOf.emplace(n, e);
            EXPECT_EQ(it->second, e) << "train " << n << " at minute " << m;
        }
    }
}

// ---- faults the checker finds ----

// A fault put into the files, or into the source tables the files are checked against.
struct Fault {
    const char* what;
    const char* rule;
    std::function<void(AppFiles&)> put;
    std::function<void(datagen::tt::Sources&)> putInTables = {};
    const char* says = "";      // a part of the message, where the rule has several
    const char* once = nullptr; // a part of the message that one report alone may hold
};

datagen::tt::StationTrack& trackOf(datagen::tt::Sources& src, const char* station, bool up)
{
    for (datagen::tt::StationTrack& t : src.tracks)
        if (t.line == datagen::Line::TokaidoSanyo && t.station == QString::fromUtf8(station) &&
            (t.dir == datagen::Dir::Up) == up)
            return t;
    ADD_FAILURE() << "no track row for " << station;
    return src.tracks.front();
}

void leaveFilesAsTheyAre(AppFiles&) {}

TEST(Checker, FindsEachKindOfFault)
{
    const Fault faults[] = {
        {"a through train's branch entry before its main-line entry", "index.through",
         [](AppFiles& f) {
             const int main = positionOf(f, 3111);
             const int branch = positionOf(f, 7111);
             swapRecords(f.index, entryAt(main), entryAt(branch), kIndexLength);
             swapRecords(f.stopTimes, stopRecordAt(main), stopRecordAt(branch), kStopLength);
         }},
        {"an unused entry with a blank name", "index.name",
         [](AppFiles& f) { putText(f.index, entryAt(1600), 14, QString()); }},
        {"two trains agreeing in their first 7 characters", "index.name",
         [](AppFiles& f) {
             putText(f.index, entryAt(positionOf(f, 1003)), 14, QStringLiteral("ひかり1号"));
         }},
        {"a name that is not Shift-JIS",
         "text.encoding",
         [](AppFiles& f) { f.index.replace(entryAt(positionOf(f, 1)), 2, "\x81\x7f"); },
         {},
         "",
         "Shift-JIS"},
        {"a picture code beyond the sheet's cells", "index.picture",
         [](AppFiles& f) { putInt16(f.index, entryAt(positionOf(f, 1)) + 16, 11005); }},
        {"a pattern number beyond 400", "index.pattern",
         [](AppFiles& f) { putInt16(f.index, entryAt(positionOf(f, 1)) + 18, 401); }},
        {"a pattern listing a day the calendar lacks", "calendar.day",
         [](AppFiles& f) { putInt16(f.patterns, 0, 93); }},
        // The field rules start-up applies, on the files the other rules do not read them from.
        {"a station row's time past the day",
         "fields",
         [](AppFiles& f) { putInt16(f.stationRows, 1233 * 18 + 14, 1599); },
         {},
         "EKIJIKK.DAT: レコード 1,234 の発時刻 1599 は 0〜1439 の範囲外です"},
        {"a station row's name that is not Shift-JIS",
         "fields",
         [](AppFiles& f) { f.stationRows.replace(stationRowAt(36, false, 0), 2, "\x81\x7f"); },
         {},
         "EKIJIKK.DAT: レコード 21,600 の名前は Shift-JIS として読めません",
         "Shift-JIS"},
        {"a flight's negative time",
         "fields",
         [](AppFiles& f) { putInt16(f.flights, 99 * 18 + 16, -1); },
         {},
         "portjikk.dat: レコード 100 の発時刻 -1 は 0〜1439 の範囲外です"},
        {"a map point off the map",
         "fields",
         [](AppFiles& f) { putInt16(f.points, 4 * 2999, 2600); },
         {},
         "pointdat.dat: レコード 3,000 の X 座標 2600 は 0〜2599 の範囲外です"},
        {"a station frame off the map",
         "fields",
         [](AppFiles& f) { f.stationFrames.replace(14, 4, "2700"); },
         {},
         "ekiwaku.dat: レコード 1 の左端 2700 は 0〜2599 の範囲外です"},
        {"a guide text breaking a line with LF alone", "guide.text",
         [](AppFiles& f) {
             const qsizetype crlf = f.guides.indexOf("\r\n");
             ASSERT_GE(crlf, 0);
             f.guides[crlf] = ' ';
         }},
        {"a time text that is not display-ready", "stoptimes.format",
         [](AppFiles& f) { putText(f.stopTimes, stopTimeAt(positionOf(f, 1), 0), 5, "6:00 "); }},
        {"a time on a row without a label", "stoptimes.labels",
         [](AppFiles& f) {
             putText(f.stopTimes, stopTimeAt(positionOf(f, 7101), 10), 5, "12:00");
         }},
        {"a train leaving before it arrives", "stoptimes.order",
         [](AppFiles& f) {
             // のぞみ1号: 名古屋着 is row 12, 名古屋発 row 13.
             const int k = positionOf(f, 1);
             const QString arrival = textAt(f.stopTimes, stopTimeAt(k, 12), 5);
             putText(f.stopTimes, stopTimeAt(k, 13), 5, QStringLiteral("06:00"));
             ASSERT_NE(arrival, QStringLiteral("06:00"));
         }},
        {"a stop time that its station's row does not show", "station.times",
         [](AppFiles& f) {
             const qint64 at = stationRowAt(37, false, 0); // first down train at 新横浜
             putInt16(f.stationRows, at + 14, int16At(f.stationRows, at + 14) + 1);
         }},
        {"station rows out of time order", "station.order",
         [](AppFiles& f) {
             swapRecords(f.stationRows, stationRowAt(36, false, 0), stationRowAt(36, false, 1),
                         kRowLength);
         }},
        {"a row whose name opens no train", "station.lookup",
         [](AppFiles& f) {
             putText(f.stationRows, stationRowAt(36, false, 0), 14, QStringLiteral("はやて1号"));
         }},
        {"a stop missing from its station's timetable", "station.missing",
         [](AppFiles& f) {
             int last = 0;
             while (
                 !textAt(f.stationRows, stationRowAt(68, false, last + 1), 14).trimmed().isEmpty())
                 ++last;
             f.stationRows.replace(stationRowAt(68, false, last), kRowLength,
                                   QByteArray(14, ' ') + QByteArray(4, '\0'));
         }},
        {"more trains in a minute than can be clicked", "positions.count",
         [](AppFiles& f) {
             const int m = 12 * 60;
             int free = 0;
             std::set<int> present;
             while (int16At(f.positions, positionAt(m, free)) != 0)
                 present.insert(int16At(f.positions, positionAt(m, free++)));
             for (int k = 1; k <= 1600 && free < 230; ++k) {
                 const int n = int16At(f.index, entryAt(k) + 14);
                 if (n != 0 && !present.count(n))
                     putInt16(f.positions, positionAt(m, free++), n);
             }
         }},
        {"a drawn train that the index lacks", "positions.unknown",
         [](AppFiles& f) { putInt16(f.positions, positionAt(6 * 60, 0), 4999); }},
        {"a train drawn at a point the map lacks", "positions.point",
         [](AppFiles& f) { putInt16(f.positions, positionAt(6 * 60, 0) + 2, 3000); }},
        {"a train missing from one minute of its run", "positions.span",
         [](AppFiles& f) {
             const int e = drawnAt(f, 7 * 60, 1);
             ASSERT_GE(e, 0);
             putInt16(f.positions, positionAt(7 * 60, e), 9999);
         }},
        {"a train whose picture shows a series that came after the season", "edition.stock",
         [](AppFiles& f) { putInt16(f.index, entryAt(positionOf(f, 3061)) + 16, 8001); }},
        {"a 500系 のぞみ shown running on to 東京", "edition.stock",
         [](AppFiles& f) { putInt16(f.index, entryAt(positionOf(f, 1)) + 16, 4001); }},
        {"a name no train of the line ran that season", "edition.name",
         [](AppFiles& f) {
             putText(f.index, entryAt(positionOf(f, 5301)), 14, QStringLiteral("あさま501号"));
         }},
        {"a stop of 13 minutes", "waits.long",
         [](AppFiles& f) {
             // のぞみ1号: 名古屋着 is row 12, 名古屋発 row 13.
             const int k = positionOf(f, 1);
             const int arrival =
                 timetable::parseMinuteText(textAt(f.stopTimes, stopTimeAt(k, 12), 5)).value_or(-1);
             putText(f.stopTimes, stopTimeAt(k, 13), 5, timeText(arrival + 13));
         }},
        {"every down train standing 10 minutes at 名古屋", "waits.share",
         [](AppFiles& f) {
             for (int k = 1; k <= 1600; ++k) {
                 const int n = int16At(f.index, entryAt(k) + 14);
                 const int arrival =
                     timetable::parseMinuteText(textAt(f.stopTimes, stopTimeAt(k, 12), 5))
                         .value_or(-1);
                 if (n > 0 && n < 3000 && n % 2 == 1 && arrival > 0)
                     putText(f.stopTimes, stopTimeAt(k, 13), 5, timeText(arrival + 10));
             }
         }},
        {"every down ひかり standing 8 minutes at 名古屋",
         "waits.service",
         [](AppFiles& f) {
             for (int k = 1; k <= 1600; ++k) {
                 const int n = int16At(f.index, entryAt(k) + 14);
                 const int arrival = timeAt(f, k, 12);
                 if (n > 1000 && n < 2000 && n % 2 == 1 && arrival > 0 && timeAt(f, k, 13) > 0)
                     putText(f.stopTimes, stopTimeAt(k, 13), 5, timeText(arrival + 8));
             }
         },
         {},
         "of ひかり last 8 minutes or more"},
        {"the 上越 trains leaving 新潟 from 9 to 12 o'clock run on some days only",
         "gaps.station",
         [](AppFiles& f) { markExtra(f, 5000, 6000, 9 * 60, 12 * 60); },
         {},
         "新潟 (東京–新潟) up"},
        {"the up こだま leaving their origin from 12 to 15 o'clock run on some days only",
         "gaps.hourly",
         [](AppFiles& f) { markExtra(f, 2000, 3000, 12 * 60, 15 * 60); },
         {},
         "no こだま leaves 新大阪 up"},
        {"a こだま leaving 東京 an hour earlier", "waits.kodama",
         [](AppFiles& f) {
             const int k = positionOf(f, 2401);
             const int departure =
                 timetable::parseMinuteText(textAt(f.stopTimes, stopTimeAt(k, 0), 5)).value_or(-1);
             putText(f.stopTimes, stopTimeAt(k, 0), 5, timeText(departure - 60));
         }},
        {"a こだま passing the こだま before it while both stand at 名古屋",
         "tracks.overtake",
         [](AppFiles& f) {
             // The first stands until the second has come in and left a minute ahead of it.
             const auto [a, b] = followingKodama(f);
             const int bIn = timeAt(f, b, 12);
             retime(f, a, 13, bIn + 2 - timeAt(f, a, 13));
             retime(f, b, 13, bIn + 1 - timeAt(f, b, 13));
         },
         {},
         "one service never passes itself"},
        {"a こだま passing another between stations",
         "tracks.overtake",
         [](AppFiles& f) {
             // The second leaves 名古屋 right behind the first and reaches 岐阜羽島 before it.
             const auto [a, b] = followingKodama(f);
             const int aOut = timeAt(f, a, 13);
             retime(f, b, 12, aOut + 1 - timeAt(f, b, 13));
             retime(f, a, 14, timeAt(f, b, 14) + 1 - timeAt(f, a, 14));
         },
         {},
         "between stations"},
        {"trains passing at 熱海, which has no through track", "tracks.overtake",
         leaveFilesAsTheyAre,
         [](datagen::tt::Sources& src) {
             // Where trains are passed in fact, as the day's 三島 down, make it 熱海's layout.
             trackOf(src, "三島", false) = {datagen::Line::TokaidoSanyo, QStringLiteral("三島"),
                                            datagen::Dir::Down, 1, false};
         },
         "no room to pass"},
        {"more trains standing at 名古屋 than it has platform tracks", "tracks.platforms",
         leaveFilesAsTheyAre,
         [](datagen::tt::Sources& src) { trackOf(src, "名古屋", false).platforms = 1; }},
        {"東京's 東北・上越 island of a single track", "tracks.tokyo", leaveFilesAsTheyAre,
         [](datagen::tt::Sources& src) {
             for (datagen::tt::StationTrack& t : src.tracks)
                 if (t.line == datagen::Line::Tohoku && t.station == QStringLiteral("東京"))
                     t.platforms = t.dir == datagen::Dir::Down ? 1 : 0;
         },
         "sets stand at 東京's 東北・上越 platforms"},
        {"a train planned half an hour later than it leaves", "pattern.departure",
         leaveFilesAsTheyAre,
         [](datagen::tt::Sources& src) {
             for (datagen::tt::Service& s : src.services)
                 if (s.id == QStringLiteral("ts-d-hikari-maibara"))
                     s.departures.front() += 30;
         },
         "minutes off its planned 06:34"},
        {"a name that ended the day before the season's last", "edition.name", leaveFilesAsTheyAre,
         [](datagen::tt::Sources& src) {
             for (datagen::tt::TrainType& t : src.types)
                 if (t.name == QStringLiteral("とき"))
                     t.lastDay = QDate(1997, 9, 29);
         }},
        {"a name first used the day after the season began", "edition.name", leaveFilesAsTheyAre,
         [](datagen::tt::Sources& src) {
             for (datagen::tt::TrainType& t : src.types)
                 if (t.name == QStringLiteral("こまち"))
                     t.inService = QDate(1997, 7, 2);
         }},
        {"tables of another season than the program was built for", "edition.season",
         leaveFilesAsTheyAre,
         [](datagen::tt::Sources& src) { src.edition.last = src.edition.last.addDays(1); }},
        {"a series first in service the day after the season began", "edition.stock",
         leaveFilesAsTheyAre,
         [](datagen::tt::Sources& src) {
             for (datagen::tt::TrainPicture& p : src.pictures)
                 if (p.series == QStringLiteral("E1系"))
                     p.inService = QDate(1997, 7, 2);
         }},
        {"a のぞみ that passes 名古屋 and 京都 run as a ひかり",
         "service.distinct",
         [](AppFiles& f) {
             putText(f.index, entryAt(positionOf(f, 301)), 14, QStringLiteral("ひかり391号"));
         },
         {},
         "between 東京 and 新大阪, less than 2:45"},
        {"a ひかり stopping just where the のぞみ stop",
         "service.distinct",
         [](AppFiles& f) {
             // The 500系 のぞみ stops where the 300系 のぞみ stop between 博多 and 新大阪.
             putText(f.index, entryAt(positionOf(f, 500)), 14, QStringLiteral("ひかり398号"));
         },
         {},
         "stops where のぞみ"},
        {"a standing train away from its station's point", "positions.station",
         [](AppFiles& f) {
             const int e = drawnAt(f, 6 * 60, 301); // のぞみ301号 stands at 東京
             ASSERT_GE(e, 0);
             const qint64 at = positionAt(6 * 60, e) + 2;
             putInt16(f.positions, at, (int16At(f.positions, at) + 7) % 3000);
         }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        AppFiles files = generated();
        fault.put(files);
        datagen::tt::Sources tables = sources();
        if (fault.putInTables)
            fault.putInTables(tables);
        const Report r = datacheck::check(files, &tables);
        const QString rule = QString::fromUtf8(fault.rule);
        const bool found =
            std::any_of(r.violations.begin(), r.violations.end(), [&](const auto& v) {
                return v.rule == rule && v.message.contains(QString::fromUtf8(fault.says));
            });
        EXPECT_TRUE(found) << "expected [" << fault.rule << "] " << fault.says
                           << ", found:" << listed(r).toStdString();
        if (fault.once) {
            EXPECT_EQ(std::count_if(r.violations.begin(), r.violations.end(),
                                    [&](const auto& v) {
                                        return v.message.contains(QString::fromUtf8(fault.once));
                                    }),
                      1)
                << "expected exactly one violation naming " << fault.once
                << ", found:" << listed(r).toStdString();
        }
    }
}

TEST(Checker, FindsTrainsAStationHasNoRoomFor)
{
    // The generated day keeps to the platforms and passing tracks of the stations; give every
    // station one platform track and no through track and it no longer does.
    datagen::tt::Sources narrow = sources();
    for (datagen::tt::StationTrack& t : narrow.tracks) {
        t.platforms = 1;
        t.through = false;
    }
    const Report r = datacheck::check(generated(), &narrow);
    EXPECT_GT(r.count(QStringLiteral("tracks.platforms")), 0) << listed(r).toStdString();
    EXPECT_GT(r.count(QStringLiteral("tracks.overtake")), 0) << listed(r).toStdString();
    EXPECT_EQ(checked(generated()).count(QStringLiteral("tracks.overtake")), 0);
}

} // namespace
