// The GTFS export: times past midnight, service calendars, coupled through trains, damaged
// inputs, the zip and its atomic write, and the feed of the generated day.
#include "gtfs/feedtables.h"
#include "gtfs/gtfsfeed.h"
#include "gtfs/serviceplan.h"
#include "gtfs/zipwriter.h"

#include "mapdata/mapgeometry.h"
#include "tests/support/fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <functional>
#include <map>

namespace {

using mapdata::RecordBuffer;

// ---- Reading a feed back ----

quint32 le(const QByteArray& b, qsizetype at, int width)
{
    // Reads width bytes from position at as an unsigned little-endian number, starting with the
    // last byte so that it ends up highest.
    quint32 v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = v << 8 | quint8(b[at + i]);
    return v;
}

// Every entry of a zip by its local headers, inflated; checks each entry's CRC on the way.
std::map<QString, QByteArray> unzip(const QByteArray& zip)
{
    std::map<QString, QByteArray> out;
    qsizetype at = 0;
    // Walks the zip's local file headers. After the 30-byte fixed part come the name and extra
    // field, then the compressed data. This works only when each header carries its sizes, with no
    // trailing data descriptor.
    while (le(zip, at, 4) == 0x04034b50) {
        const quint32 method = le(zip, at + 8, 2), crc = le(zip, at + 14, 4);
        const quint32 packed = le(zip, at + 18, 4), size = le(zip, at + 22, 4);
        const quint32 nameLength = le(zip, at + 26, 2), extra = le(zip, at + 28, 2);
        const QString name = QString::fromUtf8(zip.mid(at + 30, nameLength));
        const QByteArray data = zip.mid(at + 30 + nameLength + extra, packed);
        EXPECT_EQ(method, quint32(Z_DEFLATED)) << name.toStdString();
        // The output is sized by the header's uncompressed size, and Z_FINISH must reach the
        // stream's end within it.
        QByteArray plain(qsizetype(size), Qt::Uninitialized);
        z_stream s{};
        // Negative window bits select raw deflate with no zlib header, as zip entries store it.
        inflateInit2(&s, -MAX_WBITS);
        s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
        s.avail_in = uInt(data.size());
        s.next_out = reinterpret_cast<Bytef*>(plain.data());
        s.avail_out = uInt(plain.size());
        EXPECT_EQ(inflate(&s, Z_FINISH), Z_STREAM_END) << name.toStdString();
        inflateEnd(&s);
        EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(plain.constData()), uInt(plain.size())),
                  crc)
            << name.toStdString();
        out[name] = plain;
        at += 30 + nameLength + extra + packed;
    }
    // The central directory must follow the last entry directly. The end record must sit exactly
    // 22 bytes from the end, so there is no archive comment, and its entry count at offset 10 must
    // equal the entries read.
    EXPECT_EQ(le(zip, at, 4), 0x02014b50u) << "the central directory follows the entries";
    EXPECT_EQ(le(zip, zip.size() - 22, 4), 0x06054b50u);
    EXPECT_EQ(le(zip, zip.size() - 22 + 10, 2), out.size());
    return out;
}

// A CSV file of the feed as rows of named cells (the feed quotes nothing it does not need to).
std::vector<std::map<QString, QString>> table(const gtfs::Feed& feed, const QString& file)
{
    for (const auto& [name, bytes] : feed.files) {
        if (name != file)
            continue;
        // Rows end in CRLF. Empty lines, such as the one after the final CRLF, are dropped before
        // the header row is taken.
        QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
        lines.removeAll(QString());
        const QStringList header = lines.takeFirst().split(u',');
        std::vector<std::map<QString, QString>> rows;
        for (const QString& line : lines) {
            // Cells are split at every comma. value(i) turns a missing cell into an empty string
            // rather than an out-of-range access.
            const QStringList cells = line.split(u',');
            std::map<QString, QString> row;
            for (qsizetype i = 0; i < header.size(); ++i)
                row[header[i]] = cells.value(i);
            rows.push_back(row);
        }
        return rows;
    }
    // A file name the feed does not hold yields no rows.
    return {};
}

std::vector<std::map<QString, QString>> stopTimesOf(const gtfs::Feed& feed, const QString& trip)
{
    // The trip's rows come back in the order they appear in stop_times.txt.
    std::vector<std::map<QString, QString>> out;
    for (auto& row : table(feed, QStringLiteral("stop_times.txt")))
        if (row[QStringLiteral("trip_id")] == trip)
            out.push_back(row);
    return out;
}

// ---- A small day: one やまびこ that brings one こまち to 盛岡 just before midnight ----

class SmallDay {
  public:
    SmallDay()
        : index_(mapdata::TrainIndexEntry::kLength, 1600),
          times_(mapdata::StopTimesRecord::kLength, 1600),
          stations_(mapdata::TimeRow::kLength, formats::kStationTimetableRecords),
          patterns_(mapdata::CalendarDayRecord::kLength, 400 * 50),
          flights_(mapdata::TimeRow::kLength, 56099)
    {
        // Every record is written blank first, so each file has its full length and later writes
        // only fill single positions.
        for (int k = 1; k <= 1600; ++k) {
            mapdata::TrainIndexEntry{}.write(index_, k);
            mapdata::StopTimesRecord{}.write(times_, k);
        }
        for (qint64 r = 1; r <= stations_.recordCount(); ++r)
            mapdata::TimeRow{}.write(stations_, r);
        for (qint64 r = 1; r <= flights_.recordCount(); ++r)
            mapdata::TimeRow{}.write(flights_, r);
        // やまびこ1号 東京 23:30 → 盛岡 00:40, its こまち1号 on from 盛岡 00:45 → 秋田 01:30.
        train(1, QStringLiteral("やまびこ1号"), 3001, 0, {{0, u"23:30"}, {20, u"00:40"}});
        // Minute 1410 is 23:30. 盛岡's arrival is 1480, past 1440, which is 24:40 on the same
        // service day.
        stationRow(1, true, QStringLiteral("やまびこ1号"), 0, 1410);
        stationRow(18, true, QStringLiteral("やまびこ1号"), 1480, 0);
        train(2, QStringLiteral("こまち1号"), 9001, 1, {{0, u"00:45"}, {5, u"01:30"}});
        // 45 and 90 are 00:45 and 01:30, written as small minutes.
        stationRow(69, true, QStringLiteral("こまち1号"), 0, 45);
        stationRow(74, true, QStringLiteral("こまち1号"), 90, 0);
        // こまち1号 runs on two days only: 7/20 and 7/21.
        patterns_.setInt16(1, 0, 20);
        patterns_.setInt16(2, 0, 21);
        // Route 0: 利尻 → 稚内 at 10:00, arriving 10:40; back at 11:00, arriving 11:35.
        flight(100, QStringLiteral("北辰 701"), 600, 640);
        flight(200, QStringLiteral("北辰 702"), 660, 695);
        // A tab-separated table with one row kind per line. Stations and shape points carry a
        // distance along their line and a latitude and longitude, and shape distances match the
        // station distances.
        places_ = QStringLiteral(
            "# a test table\n"
            "period\t1997-07-01\t1997-09-30\n"
            "line\ttohoku\t東北新幹線\t007A40\n"
            "line\takita\t秋田新幹線\tCC1434\n"
            "operator\ttohoku\t東京\t盛岡\tJR-East\tJR東日本\thttps://www.jreast.co.jp/\n"
            "operator\takita\t盛岡\t秋田\tJR-East\tJR東日本\thttps://www.jreast.co.jp/\n"
            "station\t1\t東京\ttohoku\t0.0\t35.6813\t139.7685\n"
            "station\t18\t盛岡\ttohoku\t496.5\t39.7013\t141.1365\n"
            "station\t69\t盛岡\takita\t0.0\t39.7013\t141.1365\n"
            "station\t74\t秋田\takita\t127.3\t39.7168\t140.1295\n"
            "shape\ttohoku\t0.000\t35.6813\t139.7685\n"
            "shape\ttohoku\t250.000\t37.7\t140.5\n"
            "shape\ttohoku\t496.500\t39.7013\t141.1365\n"
            "shape\takita\t0.000\t39.7013\t141.1365\n"
            "shape\takita\t127.300\t39.7168\t140.1295\n"
            "carrier\t北辰\t北辰航空\n");
        // Adds one row for each of the 81 airports, with latitudes spread at 0.1-degree steps so
        // no two coincide.
        for (int a = 0; a < 81; ++a)
            places_ += QStringLiteral("airport\t%1\tA\t%2\t140.0\n").arg(a).arg(30.0 + a * 0.1);
    }

    void train(int position, const QString& name, qint16 number, qint16 pattern,
               std::vector<std::pair<int, const char16_t*>> rows)
    {
        // The index entry and the stop-times record share the same position, which ties a train's
        // name and pattern to its times.
        mapdata::TrainIndexEntry e;
        e.name = name;
        e.trainNumber = number;
        e.pictureCode = 7001;
        e.patternNumber = pattern;
        e.write(index_, position);
        mapdata::StopTimesRecord rec;
        // Each pair names a stop-time slot and the text written into it.
        for (const auto& [row, text] : rows)
            rec.stopTimes[std::size_t(row)] = QString::fromUtf16(text);
        rec.write(times_, position);
    }
    void stationRow(int station, bool down, const QString& name, int arrival, int departure)
    {
        // Each station owns 600 records: the first 300 for down trains and the next 300 for up
        // ones. Station 18 down, for example, starts at record 10800.
        const qint64 first = 600LL * station + (down ? 0 : 300);
        qint64 r = first;
        // Each row is 18 bytes, and a record is free while its first 14 bytes, the name, are
        // blank. The loop advances to the first free one after the station's start.
        while (!stations_.bytes().mid((r - 1) * 18, 14).trimmed().isEmpty())
            ++r;
        mapdata::TimeRow row;
        row.name = name;
        row.arrival = formats::MinuteOfDay(qint16(arrival));
        row.departure = formats::MinuteOfDay(qint16(departure));
        row.write(stations_, r);
    }
    void flight(qint64 record, const QString& name, int departure, int arrival)
    {
        mapdata::TimeRow row;
        row.name = name;
        // The fields are filled crosswise to their names. The window shows the arrival field under
        // 発, and the feed must read the departure from that same column.
        row.arrival = formats::MinuteOfDay(qint16(departure)); // the window's departure column
        row.departure = formats::MinuteOfDay(qint16(arrival));
        row.write(flights_, record);
    }

    RecordBuffer& times() { return times_; }
    RecordBuffer& stations() { return stations_; }
    RecordBuffer& patterns() { return patterns_; }
    QString& places() { return places_; }

    void save(const testsupport::FixtureFolder& dir) const
    {
        dir.write(mapdata::kTrainIndexFile, index_.bytes());
        dir.write(mapdata::kStopTimesFile, times_.bytes());
        dir.write(mapdata::kStationTimetableFile, stations_.bytes());
        dir.write(mapdata::kCalendarPatternFile, patterns_.bytes());
        dir.write(mapdata::kFlightTimetableFile, flights_.bytes());
        dir.write(gtfs::kRealPlacesFile, places_.toUtf8());
    }

  private:
    RecordBuffer index_, times_, stations_, patterns_, flights_;
    QString places_;
};

TEST(GtfsTime, HoursGoOnPastMidnight)
{
    const std::pair<int, const char*> cases[] = {
        {0, "00:00:00"},    {65, "01:05:00"},   {1439, "23:59:00"},
        {1440, "24:00:00"}, {1445, "24:05:00"}, {2879, "47:59:00"},
    };
    for (const auto& [minutes, text] : cases)
        EXPECT_EQ(gtfs::gtfsTime(minutes).toStdString(), text) << minutes;
    // Negative minutes have no clock text and throw.
    EXPECT_THROW(gtfs::gtfsTime(-1), std::out_of_range);
}

TEST(GtfsSmallDay, TrainPastMidnightAndItsCoupledBranchTripAgree)
{
    testsupport::FixtureFolder dir;
    SmallDay day;
    day.save(dir);
    // The feed is built from the saved files alone, without writing a zip.
    const gtfs::Feed feed = gtfs::buildFeed(mapdata::DataFolder(dir.path()));

    // The やまびこ runs 東京–盛岡 into the next day; the clock reads on past 24.
    const auto yamabiko = stopTimesOf(feed, QStringLiteral("T3001"));
    ASSERT_EQ(yamabiko.size(), 2u);
    EXPECT_EQ(yamabiko[0].at(QStringLiteral("departure_time")), QStringLiteral("23:30:00"));
    EXPECT_EQ(yamabiko[1].at(QStringLiteral("arrival_time")), QStringLiteral("24:40:00"));

    // The こまち is one trip 東京–秋田: the やまびこ's times to 盛岡, then its own.
    const auto komachi = stopTimesOf(feed, QStringLiteral("T9001"));
    // The こまち trip has three stops: 東京, 盛岡 and 秋田.
    ASSERT_EQ(komachi.size(), 3u);
    EXPECT_EQ(komachi[0].at(QStringLiteral("stop_id")), yamabiko[0].at(QStringLiteral("stop_id")));
    EXPECT_EQ(komachi[0].at(QStringLiteral("departure_time")),
              yamabiko[0].at(QStringLiteral("departure_time")));
    EXPECT_EQ(komachi[1].at(QStringLiteral("stop_id")), yamabiko[1].at(QStringLiteral("stop_id")));
    // At 盛岡 the arrival is the やまびこ's 24:40. The departure is the こまち's own 00:45, lifted past
    // midnight to 24:45 so the trip never runs backwards.
    EXPECT_EQ(komachi[1].at(QStringLiteral("arrival_time")), QStringLiteral("24:40:00"));
    EXPECT_EQ(komachi[1].at(QStringLiteral("departure_time")), QStringLiteral("24:45:00"));
    EXPECT_EQ(komachi[2].at(QStringLiteral("arrival_time")), QStringLiteral("25:30:00"));
    // Distances run on from the main line into the branch.
    EXPECT_EQ(komachi[1].at(QStringLiteral("shape_dist_traveled")), QStringLiteral("496.500"));
    // 496.5 on the main line plus the branch's 127.3 gives 623.800.
    EXPECT_EQ(komachi[2].at(QStringLiteral("shape_dist_traveled")), QStringLiteral("623.800"));

    std::map<QString, std::map<QString, QString>> trips;
    for (auto& row : table(feed, QStringLiteral("trips.txt")))
        trips[row[QStringLiteral("trip_id")]] = row;
    EXPECT_EQ(trips[QStringLiteral("T3001")][QStringLiteral("trip_headsign")],
              QStringLiteral("盛岡"));
    EXPECT_EQ(trips[QStringLiteral("T9001")][QStringLiteral("trip_headsign")],
              QStringLiteral("秋田"));
    EXPECT_EQ(trips[QStringLiteral("T9001")][QStringLiteral("trip_short_name")],
              QStringLiteral("1号"));
    // The service is named after the こまち's calendar pattern number, 1.
    EXPECT_EQ(trips[QStringLiteral("T9001")][QStringLiteral("service_id")], QStringLiteral("P1"));
    // Its path: the main line to 盛岡, then the branch, as one shape.
    const QString shape = trips[QStringLiteral("T9001")][QStringLiteral("shape_id")];
    int points = 0;
    for (auto& row : table(feed, QStringLiteral("shapes.txt")))
        points += row[QStringLiteral("shape_id")] == shape;
    EXPECT_EQ(points, 4); // 東京, the point between, 盛岡 once, 秋田

    // The flight: the window's departure column is the trip's departure.
    const auto flight = stopTimesOf(feed, QStringLiteral("F0-701"));
    ASSERT_EQ(flight.size(), 2u);
    // Airport index 0 becomes stop A00, and the destination of route 0 is airport index 2, stop
    // A02.
    EXPECT_EQ(flight[0].at(QStringLiteral("departure_time")), QStringLiteral("10:00:00"));
    EXPECT_EQ(flight[0].at(QStringLiteral("stop_id")), QStringLiteral("A00"));
    EXPECT_EQ(flight[1].at(QStringLiteral("arrival_time")), QStringLiteral("10:40:00"));
    EXPECT_EQ(flight[1].at(QStringLiteral("stop_id")), QStringLiteral("A02"));
    // Two flight trips, from records 100 and 200.
    EXPECT_EQ(feed.counts.flightTrips, 2);
    EXPECT_TRUE(feed.warnings.isEmpty());
}

// ---- Service calendars ----

struct CalendarCase {
    // Days are numbered 1 to 92 from 1997-07-01 through 1997-09-30. The fields after days give the
    // expected weekly flag, weekday mask, date range, and counts of added and removed dates.
    const char* what;
    int pattern;
    std::vector<int> days;
    bool weekly;
    const char* weekdays; // Monday first
    const char* start;
    const char* end;
    int added;
    int removed;
};

std::vector<int> dayRange(int from, int to, int step = 1)
{
    std::vector<int> out;
    for (int d = from; d <= to; d += step)
        out.push_back(d);
    return out;
}

class ServiceDaysTest : public testing::TestWithParam<CalendarCase> {};

TEST_P(ServiceDaysTest, FollowsThePattern)
{
    const CalendarCase& c = GetParam();
    const QDate first(1997, 7, 1), last(1997, 9, 30);
    const gtfs::ServiceDays s = gtfs::serviceDays(c.pattern, c.days, first, last);
    EXPECT_EQ(s.weekly, c.weekly);
    QString weekdays;
    for (bool w : s.weekdays)
        weekdays += w ? u'1' : u'0';
    EXPECT_EQ(weekdays.toStdString(), c.weekdays);
    EXPECT_EQ(s.start.toString(Qt::ISODate).toStdString(), c.start);
    EXPECT_EQ(s.end.toString(Qt::ISODate).toStdString(), c.end);
    EXPECT_EQ(int(s.added.size()), c.added);
    EXPECT_EQ(int(s.removed.size()), c.removed);

    // Whatever the form, the days it names are exactly the pattern's.
    std::set<int> expected;
    for (int d = 1; d <= 92; ++d) {
        const bool listed = std::find(c.days.begin(), c.days.end(), d) != c.days.end();
        if (c.pattern == 0 || (c.pattern <= 300 ? listed : !listed))
            expected.insert(d);
    }
    std::set<int> named;
    for (int d = 1; d <= 92; ++d) {
        const QDate date = first.addDays(d - 1);
        // Rebuilds the running days from the result: the weekly part within start and end, plus
        // added dates, minus removed ones.
        bool runs = s.weekly && date >= s.start && date <= s.end &&
                    s.weekdays[std::size_t(date.dayOfWeek() - 1)];
        runs = (runs || std::count(s.added.begin(), s.added.end(), date)) &&
               !std::count(s.removed.begin(), s.removed.end(), date);
        if (runs)
            named.insert(d);
    }
    EXPECT_EQ(named, expected);
}

// 1997-07-01 is a Tuesday; day 5 (7/5) the first Saturday.
INSTANTIATE_TEST_SUITE_P(
    Patterns, ServiceDaysTest,
    testing::Values(
        CalendarCase{"every day", 0, {}, true, "1111111", "1997-07-01", "1997-09-30", 0, 0},
        CalendarCase{"a run of days", 1, dayRange(19, 62), true, "1111111", "1997-07-19",
                     "1997-08-31", 0, 0},
        CalendarCase{"Saturdays", 2, dayRange(5, 61, 7), true, "0000010", "1997-07-05",
                     "1997-08-30", 0, 0},
        CalendarCase{"Saturdays and a holiday",
                     3,
                     {5, 12, 19, 20, 26},
                     true,
                     "0000010",
                     "1997-07-05",
                     "1997-07-26",
                     1,
                     0},
        CalendarCase{
            "scattered days", 4, {1, 15, 92}, false, "0000000", "1997-07-01", "1997-09-30", 3, 0},
        CalendarCase{"days without service",
                     301,
                     {44, 45},
                     true,
                     "1111111",
                     "1997-07-01",
                     "1997-09-30",
                     0,
                     2},
        CalendarCase{"without service on the first day",
                     302,
                     {1},
                     true,
                     "1111111",
                     "1997-07-02",
                     "1997-09-30",
                     0,
                     0},
        CalendarCase{"a running pattern with no day",
                     5,
                     {},
                     true,
                     "0000000",
                     "1997-07-01",
                     "1997-09-30",
                     0,
                     0}),
    [](const testing::TestParamInfo<CalendarCase>& info) { return std::to_string(info.index); });

TEST(ServiceDays, DayOutsideTheSeasonIsRefused)
{
    // Day 0, a negative day and day 93 all fall outside 1..92.
    for (int day : {0, -3, 93})
        EXPECT_THROW(gtfs::serviceDays(1, {day}, QDate(1997, 7, 1), QDate(1997, 9, 30)),
                     std::out_of_range)
            << day;
}

// ---- Damaged or missing inputs ----

struct Damage {
    const char* what;
    const char* file; // the file the error must name
    // Changes the day, the folder, or both, before the export runs.
    std::function<void(SmallDay&, const testsupport::FixtureFolder&)> apply;
};

class DamagedInput : public testing::TestWithParam<Damage> {};

TEST_P(DamagedInput, NamesTheFileAndWritesNothing)
{
    const Damage& d = GetParam();
    testsupport::FixtureFolder dir;
    SmallDay day;
    d.apply(day, dir);
    const QString out = dir.file(QStringLiteral("day.zip"));
    // A leftover output from an earlier run would make the final existence check meaningless.
    QFile::remove(out);
    try {
        gtfs::exportFeed(mapdata::DataFolder(dir.path()), out);
        ADD_FAILURE() << d.what << ": no error";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(d.file)))
            << d.what << ": " << e.what();
    }
    EXPECT_FALSE(QFile::exists(out)) << d.what;
}

// Wraps a change to the day's tables so that it is saved after being applied.
const auto saved = [](std::function<void(SmallDay&)> change) {
    return [change](SmallDay& day, const testsupport::FixtureFolder& dir) {
        change(day);
        day.save(dir);
    };
};

INSTANTIATE_TEST_SUITE_P(
    Inputs, DamagedInput,
    testing::Values(Damage{"missing index", "carindx.dat",
                           [](SmallDay& day, const testsupport::FixtureFolder& dir) {
                               day.save(dir);
                               QFile::remove(dir.file(mapdata::kTrainIndexFile));
                           }},
                    Damage{"missing table", "realplaces.tsv",
                           [](SmallDay& day, const testsupport::FixtureFolder& dir) {
                               day.save(dir);
                               QFile::remove(dir.file(gtfs::kRealPlacesFile));
                           }},
                    Damage{"cut stop times", "NEWCAR.DAX",
                           [](SmallDay& day, const testsupport::FixtureFolder& dir) {
                               day.save(dir);
                               dir.write(mapdata::kStopTimesFile,
                                         day.times().bytes().left(215 * 100));
                           }},
                    Damage{"a time that is none", "NEWCAR.DAX", saved([](SmallDay& day) {
                               // Offset 0 is position 1, the やまびこ. Its slot 20 gets a text written
                               // with the letter O in place of zeros.
                               mapdata::StopTimesRecord rec = mapdata::StopTimesRecord::read(
                                   mapdata::Record(day.times().bytes(), 0, 215));
                               rec.stopTimes[20] = QStringLiteral("0O:4O");
                               rec.write(day.times(), 1);
                           })},
                    Damage{"station row disagrees", "EKIJIKK.DAT", saved([](SmallDay& day) {
                               // Record 10800 is station 18's first down row. Bytes 16-17 hold its
                               // arrival, 1480, and 1481 no longer agrees with the train's 00:40.
                               day.stations().setInt16(600 * 18, 16, 1481);
                           })},
                    Damage{"day outside the season", "calpatrn.dat",
                           saved([](SmallDay& day) { day.patterns().setInt16(3, 0, 200); })},
                    Damage{"cut flights", "portjikk.dat",
                           [](SmallDay& day, const testsupport::FixtureFolder& dir) {
                               day.save(dir);
                               QFile f(dir.file(mapdata::kFlightTimetableFile));
                               ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                               // Keeps 1000 of the file's 56,099 records of 18 bytes.
                               f.resize(18 * 1000);
                           }},
                    Damage{"a station the table lacks", "realplaces.tsv", saved([](SmallDay& day) {
                               day.places().replace(QStringLiteral("station\t74\t秋田"),
                                                    QStringLiteral("station\t74\t大曲"));
                           })},
                    Damage{"a table row cut short", "realplaces.tsv", saved([](SmallDay& day) {
                               // A shape row with three fields where the rows above have four.
                               day.places() += QStringLiteral("shape\takita\t1.0\n");
                           })}),
    [](const testing::TestParamInfo<Damage>& info) { return std::to_string(info.index); });

TEST(GtfsCommand, MissingFolderExitsNonZeroNamingTheFile)
{
    testsupport::FixtureFolder dir;
    QProcess p;
    // The program's path comes from the TABI_GTFS_COMMAND macro. The data folder does not exist,
    // so the places table cannot be read.
    p.start(QStringLiteral(TABI_GTFS_COMMAND),
            {dir.file(QStringLiteral("nothing")), dir.file(QStringLiteral("day.zip"))});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAllStandardError().contains("realplaces.tsv"));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("day.zip"))));
}

// The command refuses a device as its output in the words the menu uses, and the device stays.
TEST(GtfsCommand, DeviceAsOutputIsRefusedWithTheReason)
{
    testsupport::FixtureFolder dir;
    SmallDay day;
    day.save(dir);
    QProcess p;
    // /dev/full is a character device, not a regular file. It must be refused before anything is
    // written to it, and it must remain in place.
    p.start(QStringLiteral(TABI_GTFS_COMMAND), {dir.path(), QStringLiteral("/dev/full")});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError())
                    .contains(QStringLiteral(
                        "/dev/full に保存できません: 通常のファイルではありません（デバイス）")));
    EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/full")).exists());
    EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/full")).isFile());
}

// ---- The zip and its atomic write ----

TEST(ZipWriter, EntriesReadBackWhole)
{
    QByteArray big;
    // Twenty thousand similar CSV lines compress to well under a quarter of their size, which
    // proves the entries are deflated.
    for (int i = 0; i < 20000; ++i)
        big += QStringLiteral("T%1,06:%2:00,東京\r\n")
                   .arg(i)
                   .arg(i % 60, 2, 10, QLatin1Char('0'))
                   .toUtf8();
    const std::pair<QString, QByteArray> entries[] = {
        {QStringLiteral("empty.txt"), QByteArray()},
        {QStringLiteral("agency.txt"), QByteArray("agency_id\r\nJR-East\r\n")},
        {QStringLiteral("stop_times.txt"), big},
    };
    gtfs::ZipWriter zip;
    for (const auto& [name, bytes] : entries)
        zip.add(name, bytes);
    const QByteArray archive = zip.finish();
    EXPECT_LT(archive.size(), big.size() / 4) << "entries are deflated";
    const std::map<QString, QByteArray> back = unzip(archive);
    ASSERT_EQ(back.size(), std::size(entries));
    for (const auto& [name, bytes] : entries)
        EXPECT_EQ(back.at(name), bytes) << name.toStdString();
}

TEST(AtomicWrite, FailedExportLeavesTheOldFileAndNoTemporary)
{
    testsupport::FixtureFolder dir;
    SmallDay day;
    day.save(dir);
    // Without the calendar file the export throws. The old zip keeps its content, and the folder
    // listing is unchanged, so no temporary file is left behind.
    QFile::remove(dir.file(mapdata::kCalendarPatternFile));
    const QString out = dir.file(QStringLiteral("day.zip"));
    dir.write(QStringLiteral("day.zip"), "the feed of yesterday");
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    EXPECT_THROW(gtfs::exportFeed(mapdata::DataFolder(dir.path()), out), std::exception);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("the feed of yesterday"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
}

TEST(AtomicWrite, ReplacesTheOldFileWhole)
{
    testsupport::FixtureFolder dir;
    SmallDay day;
    day.save(dir);
    const QString out = dir.file(QStringLiteral("day.zip"));
    // The old file is 2 MB, far larger than the new feed. Bytes left over from it would move the
    // end record away from the last 22 bytes, and unzip would then fail.
    dir.write(QStringLiteral("day.zip"), QByteArray(2000000, 'x'));
    const gtfs::Feed feed = gtfs::exportFeed(mapdata::DataFolder(dir.path()), out);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::map<QString, QByteArray> back = unzip(f.readAll());
    ASSERT_EQ(back.size(), feed.files.size());
    for (const auto& [name, bytes] : feed.files)
        EXPECT_EQ(back.at(name), bytes) << name.toStdString();
}

TEST(AtomicWrite, FolderThatIsNotThereIsAnErrorNotAFile)
{
    testsupport::FixtureFolder dir;
    const QString out = dir.file(QStringLiteral("gone/day.zip"));
    // Saving into a folder that is not there throws, and no file appears at that path.
    EXPECT_THROW(gtfs::saveAtomically(out, "bytes"), std::runtime_error);
    EXPECT_FALSE(QFile::exists(out));
}

// ---- The generated day ----

double metres(double lat1, double lon1, double lat2, double lon2)
{
    // Treats the Earth locally as flat, scaling longitude by the cosine of the mean latitude, with
    // a mean radius of 6,371,008.8 m. This is close enough for gaps of a metre.
    const double k = M_PI / 180.0;
    const double x = (lon2 - lon1) * k * std::cos((lat1 + lat2) / 2 * k);
    return 6371008.8 * std::hypot(x, (lat2 - lat1) * k);
}

TEST(GtfsGeneratedDay, TripsRunForwardAndStopsLieOnTheirShapes)
{
    const gtfs::Feed feed = gtfs::buildFeed(mapdata::DataFolder(testsupport::generatedAppDir()));
    EXPECT_GT(feed.counts.trainTrips, 500);
    EXPECT_GT(feed.counts.flightTrips, 1500);
    EXPECT_TRUE(feed.warnings.isEmpty()) << feed.warnings.join(u'\n').toStdString();

    std::map<QString, std::pair<double, double>> stops;
    for (auto& s : table(feed, QStringLiteral("stops.txt")))
        stops[s[QStringLiteral("stop_id")]] = {s[QStringLiteral("stop_lat")].toDouble(),
                                               s[QStringLiteral("stop_lon")].toDouble()};
    std::map<QString, std::vector<std::pair<double, std::pair<double, double>>>> shapes;
    for (auto& p : table(feed, QStringLiteral("shapes.txt")))
        shapes[p[QStringLiteral("shape_id")]].push_back(
            {p[QStringLiteral("shape_dist_traveled")].toDouble(),
             {p[QStringLiteral("shape_pt_lat")].toDouble(),
              p[QStringLiteral("shape_pt_lon")].toDouble()}});
    std::map<QString, QString> shapeOf;
    for (auto& t : table(feed, QStringLiteral("trips.txt")))
        shapeOf[t[QStringLiteral("trip_id")]] = t[QStringLiteral("shape_id")];

    const auto seconds = [](const QString& t) {
        // Only hours and minutes are counted, and hours may run past 23.
        return t.section(u':', 0, 0).toInt() * 3600 + t.section(u':', 1, 1).toInt() * 60;
    };
    std::map<QString, int> lastTime;
    std::map<QString, double> lastDistance;
    int checked = 0;
    for (auto& st : table(feed, QStringLiteral("stop_times.txt"))) {
        const QString trip = st[QStringLiteral("trip_id")];
        const int arrival = seconds(st[QStringLiteral("arrival_time")]);
        const int departure = seconds(st[QStringLiteral("departure_time")]);
        // Within each trip, the stop times in file order must never go backwards, and a stop's
        // arrival may not follow its departure.
        ASSERT_LE(arrival, departure) << trip.toStdString();
        if (lastTime.count(trip)) {
            ASSERT_LE(lastTime[trip], arrival) << trip.toStdString();
        }
        lastTime[trip] = departure;
        const QString shape = shapeOf[trip];
        if (shape.isEmpty())
            continue; // flights fly no shape
        // The shape has a point at the stop, at the stop's distance.
        const double d = st[QStringLiteral("shape_dist_traveled")].toDouble();
        if (lastDistance.count(trip)) {
            ASSERT_LE(lastDistance[trip], d) << trip.toStdString();
        }
        lastDistance[trip] = d;
        const auto& points = shapes.at(shape);
        const auto at = std::find_if(points.begin(), points.end(),
                                     [d](const auto& p) { return std::abs(p.first - d) < 0.0006; });
        ASSERT_NE(at, points.end()) << trip.toStdString() << " at " << d;
        const auto [lat, lon] = stops.at(st[QStringLiteral("stop_id")]);
        // The stop's coordinates must lie within one metre of that shape point.
        EXPECT_LT(metres(lat, lon, at->second.first, at->second.second), 1.0) << trip.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 5000);
}

} // namespace
