// The generated flight timetable: its shape, its checks, and the source tables it is built from.
#include "tests/support/fixture.h"
#include "tools/checker/flightcheck.h"
#include "tools/datagen/common/generators.h"
#include "tools/datagen/flights/flightschedule.h"

#include "mapdata/mapgeometry.h"
#include "mapdata/recordfile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using mapdata::TimeRow;

namespace {
QByteArray readAll(const QString& path)
{
    // A failed open is recorded as a test failure, and the read then yields an empty array.
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

QByteArray generatedFile()
{
    return readAll(QDir(testsupport::generatedAppDir()).filePath(mapdata::kFlightTimetableFile));
}

char* recordAt(QByteArray& bytes, qint64 record)
{
    // Record numbers start at 1 and each record is 18 bytes: record 1 sits at offset 0, record
    // 8700 at 8699 × 18.
    return bytes.data() + (record - 1) * 18;
}

void setInt16(QByteArray& bytes, qint64 record, int offset, qint16 value)
{
    // Writes the value little-endian, low byte first, at the given offset within the record.
    char* p = recordAt(bytes, record) + offset;
    p[0] = char(quint16(value) & 0xff);
    p[1] = char(quint16(value) >> 8);
}

TimeRow rowAt(const QByteArray& bytes, qint64 record)
{
    return TimeRow::read(mapdata::Record(bytes, (record - 1) * 18, 18));
}

// The flights of the block that starts at `first`: (departure, arrival) as the window shows them.
std::vector<std::pair<int, int>> flightsFrom(const QByteArray& bytes, qint64 first)
{
    std::vector<std::pair<int, int>> flights;
    // Reads from the block's first record until a record whose name is blank, taking at most 100
    // records.
    for (qint64 r = first; r < first + 100; ++r) {
        const TimeRow row = rowAt(bytes, r);
        if (row.name.trimmed().isEmpty())
            break;
        // The first element comes from the field at offset 16, which the fault cases below treat
        // as the departure time.
        flights.emplace_back(row.arrival.value(), row.departure.value()); // bytes 16-17, 14-15
    }
    return flights;
}

double meanMinutes(const std::vector<std::pair<int, int>>& flights)
{
    // An empty list divides 0 by 0 and gives NaN.
    double sum = 0;
    for (const auto& [departs, arrives] : flights)
        sum += arrives - departs;
    return sum / double(flights.size());
}
} // namespace

TEST(GeneratedFlights, PassTheChecksAndComeFromTheTablesAsTheyStand)
{
    // The checker must find nothing in the generated file, and regenerating from the source tables
    // into a fresh folder must reproduce it byte for byte.
    EXPECT_EQ(datacheck::checkFlights(testsupport::generatedAppDir(), testsupport::sourceDataDir()),
              QStringList{});
    testsupport::FixtureFolder out;
    const datagen::Network net = datagen::loadNetwork(testsupport::sourceDataDir());
    datagen::generateFlights(net, testsupport::sourceDataDir(), out.path());
    EXPECT_EQ(readAll(out.file(mapdata::kFlightTimetableFile)), generatedFile());
}

TEST(GeneratedFlights, TrunkRoutesAreBusyIslandsQuietAndWestboundSlower)
{
    const QByteArray bytes = generatedFile();
    // 56099 records: the last block, route 559's, runs from record 56000 to 56099.
    ASSERT_EQ(bytes.size(), 56099 * 18);
    const struct {
        int routeNumber; // the even one: its first block leaves from the airport listing it
        const char* pair;
        int fewest, most;
    } cases[] = {
        {86, "新千歳-羽田", 30, 49}, {234, "羽田-福岡", 30, 49}, {204, "羽田-伊丹", 24, 49},
        {248, "羽田-那覇", 12, 49},  {54, "函館-奥尻", 1, 2},    {510, "石垣-波照間", 1, 2},
        {500, "那覇-慶良間", 1, 2},  {8, "稚内-羽田", 1, 2},
    };
    for (const auto& c : cases) {
        // Route r's first block starts at record r × 100 + 100 and its reverse 100 records later:
        // route 234 gives 23500 and 23600, and route 86 gives 8700.
        const qint64 first = qint64(c.routeNumber) * 100 + 100;
        for (qint64 block : {first, first + 100}) {
            const auto flights = flightsFrom(bytes, block);
            EXPECT_GE(int(flights.size()), c.fewest) << c.pair << " block " << block;
            EXPECT_LE(int(flights.size()), c.most) << c.pair << " block " << block;
            // The day runs from about 07:00 to 21:00, every flight landing before midnight.
            for (const auto& [departs, arrives] : flights) {
                EXPECT_GE(departs, 7 * 60) << c.pair;
                EXPECT_LE(departs, 21 * 60) << c.pair;
                EXPECT_GT(arrives, departs) << c.pair;
                EXPECT_LT(arrives, 24 * 60) << c.pair;
            }
        }
    }
    // 羽田 to 福岡 flies against the westerlies: 1 h 45 against 1 h 30 on the way back.
    const auto west = flightsFrom(bytes, 23500), east = flightsFrom(bytes, 23600);
    EXPECT_NEAR(meanMinutes(west), 110, 10);
    EXPECT_NEAR(meanMinutes(east), 90, 10);
    // The island hop to 波照間 is a short commuter flight.
    EXPECT_NEAR(meanMinutes(flightsFrom(bytes, 51100)), 25, 5);
}

TEST(FlightCheck, ReportsEveryKindOfFault)
{
    const QByteArray good = generatedFile();
    // Blanking writes 14 spaces over the name and zeros over the two 2-byte times, and flightsFrom
    // stops at a blank name.
    const auto blank = [](QByteArray& b, qint64 first, qint64 last) {
        for (qint64 r = first; r <= last; ++r) {
            std::fill_n(recordAt(b, r), 14, ' ');
            std::fill_n(recordAt(b, r) + 14, 4, '\0');
        }
    };
    const auto copyRow = [](QByteArray& b, qint64 from, qint64 to) {
        std::copy_n(recordAt(b, from), 18, recordAt(b, to));
    };
    const auto rename = [](QByteArray& b, qint64 r, const char* name) {
        // The name field is padded with spaces first, so no bytes of the old name remain after the
        // new one.
        std::fill_n(recordAt(b, r), 14, ' ');
        std::copy_n(name, std::strlen(name), recordAt(b, r));
    };
    const struct {
        const char* fault;
        std::function<void(QByteArray&)> apply;
        const char* reported;
    } cases[] = {
        {"departure and arrival in each other's fields",
         [](QByteArray& b) {
             const TimeRow r = rowAt(b, 8700);
             setInt16(b, 8700, 14, r.arrival.value());
             setInt16(b, 8700, 16, r.departure.value());
         },
         "record 8700: "},
        {"a direction without flights", [&](QByteArray& b) { blank(b, 200, 299); },
         "稚内 to 利尻: no flights"},
        {"fifty flights one way",
         [&](QByteArray& b) {
             // Copies record 23537 into 23538 to 23549 under new names, so the 羽田 to 福岡 block is
             // 50 records long, one more than the 49 the route table allows.
             for (qint64 r = 23500 + 38; r < 23550; ++r) {
                 copyRow(b, 23537, r);
                 rename(b, r, QByteArray("X ").append(QByteArray::number(r)).constData());
             }
         },
         "羽田 to 福岡: 50 flights"},
        {"a name that does not decode",
         [](QByteArray& b) {
             recordAt(b, 100)[0] = '\x81';
             recordAt(b, 100)[1] = '\x20';
         },
         "record 100: the name does not encode"},
        {"the two directions swapped",
         [&](QByteArray& b) {
             // Swaps the 100-record blocks of routes 234 and 235, putting the eastbound times in
             // the westbound block.
             const QByteArray west = b.mid((23500 - 1) * 18, 100 * 18);
             std::copy_n(b.constData() + (23600 - 1) * 18, 100 * 18, recordAt(b, 23500));
             std::copy(west.begin(), west.end(), recordAt(b, 23600));
         },
         "routes 234/235: the westbound flights are faster"},
        {"a flight on a pair nobody lists",
         [&](QByteArray& b) {
             // Record 14100 is the first of route 140's block, and the route table lists no pair
             // for it.
             copyRow(b, 100, 14100);
             rename(b, 14100, "X 1");
         },
         "record 14100: routes 140 and 141 are not used"},
        {"an empty record between flights", [&](QByteArray& b) { blank(b, 8705, 8705); },
         "record 8706: a flight after an empty record"},
        {"a departure at 23:30", [](QByteArray& b) { setInt16(b, 8700, 16, 23 * 60 + 30); },
         "record 8700: departs at 23:30"},
        {"a flight landing at 福岡 after it closes at 22:00",
         [](QByteArray& b) {
             setInt16(b, 23537, 16, 20 * 60 + 45);
             setInt16(b, 23537, 14, 22 * 60 + 30);
         },
         "record 23537: 20:45 to 22:30 is outside the hours"},
        {"one flight number twice", [&](QByteArray& b) { copyRow(b, 8700, 8800); },
         "record 8800: "},
        {"a flight in the records never read",
         [&](QByteArray& b) {
             // Record 5 lies before record 100, where route 0's first block starts, so the checker
             // must also look at records that no block covers.
             copyRow(b, 100, 5);
             rename(b, 5, "X 2");
         },
         "record 5: "},
        {"a short file", [](QByteArray& b) { b.truncate(50000 * 18); },
         "routes 558/559, 女満別 to 新潟: no flights"},
    };
    for (const auto& c : cases) {
        // Each case damages its own copy of the good file in a fresh folder, and passes when some
        // reported line contains the expected text.
        QByteArray bad = good;
        c.apply(bad);
        testsupport::FixtureFolder dir;
        dir.write(mapdata::kFlightTimetableFile, bad);
        const QStringList found = datacheck::checkFlights(dir.path(), testsupport::sourceDataDir());
        EXPECT_FALSE(found.filter(QString::fromUtf8(c.reported)).isEmpty())
            << c.fault << ":\n"
            << found.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(FlightTables, RefuseRoutesTheRouteTableDoesNotHave)
{
    const QString source = testsupport::sourceDataDir();
    const datagen::Network net = datagen::loadNetwork(source);
    const QByteArray routes = readAll(source + QStringLiteral("/flightroutes.tsv"));
    const struct {
        const char* fault;
        QByteArray from, to;
        const char* reported;
    } cases[] = {
        {"the pair the other way round", "234\t羽田\t福岡\t", "234\t福岡\t羽田\t",
         "the route table lists it from 羽田 to 福岡"},
        {"an odd number", "234\t羽田\t福岡\t", "235\t羽田\t福岡\t", "keyed by their even"},
        {"a pair left out", "510\t石垣\t波照間\t2\tcommuter\t珊瑚\t石垣\n", "",
         "lacks the pair of route 510"},
        {"a carrier of no table", "\t珊瑚\t石垣\n", "\t翡翠\t石垣\n", "unknown carrier 翡翠"},
        {"more flights than the window shows", "86\t新千歳\t羽田\t45\t", "86\t新千歳\t羽田\t50\t",
         "1 to 49 flights"},
    };
    for (const auto& c : cases) {
        // The text to replace must occur in the real table; otherwise the table would load
        // unchanged and be counted as accepted.
        ASSERT_TRUE(routes.contains(c.from)) << c.fault;
        testsupport::FixtureFolder dir;
        // Copies the aircraft and carrier tables unchanged, so only the route table differs from
        // the source.
        for (const char* name : {"flightaircraft.tsv", "flightcarriers.tsv"})
            dir.write(QString::fromLatin1(name),
                      readAll(source + QLatin1Char('/') + QString::fromLatin1(name)));
        dir.write(QStringLiteral("flightroutes.tsv"), QByteArray(routes).replace(c.from, c.to));
        try {
            // loadFlightTables must throw std::runtime_error naming the fault; if it returns
            // normally, the case fails.
            datagen::loadFlightTables(net, dir.path());
            ADD_FAILURE() << c.fault << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.reported), std::string::npos)
                << c.fault << ": " << e.what();
        }
    }
}
