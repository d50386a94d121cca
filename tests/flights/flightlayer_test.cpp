// Where a flight is drawn at a minute, and what its plane and its airport say under the pointer.
#include "flights/flightlayer.h"
#include "mapdata/airporttable.h"

#include <gtest/gtest.h>

using namespace flights;

namespace {
// Scans the shared airport table and returns the first row whose UTF-16 short name equals the
// UTF-8 argument. An unknown name records a test failure and falls back to row 0, so the test goes
// on and fails where it compares.
int airport(const char* shortName)
{
    const auto& table = mapdata::airportTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (QString::fromUtf16(table[i].shortName) == QString::fromUtf8(shortName))
            return int(i);
    ADD_FAILURE() << shortName;
    return 0;
}

QPointF placeOf(int index)
{
    // The index must lie inside the table. The caller only passes indexes that airport() returned.
    const mapdata::AirportRow& a = mapdata::airportTable()[std::size_t(index)];
    return {double(a.x), double(a.y)};
}

// One minute asked of a 羽田 to 伊丹 flight, with its departure and arrival given as minutes of the
// day.
struct PlaceCase {
    const char* what;
    int departure, arrival, minute;
    double share; // of the way from origin to destination; negative: not in the air
};
} // namespace

class PlanePlace : public testing::TestWithParam<PlaceCase> {};

TEST_P(PlanePlace, LiesAlongTheRouteByTheShareOfTimeFlown)
{
    const PlaceCase c = GetParam();
    const int from = airport("羽田");
    const int to = airport("伊丹");
    const Flight f{from, to, 0, 1, QStringLiteral("瑞穂 101"), c.departure, c.arrival};
    const std::optional<QPointF> at = planePlace(f, c.minute);
    if (c.share < 0) {
        EXPECT_FALSE(at) << c.what;
        return;
    }
    ASSERT_TRUE(at) << c.what;
    // The expected point is a straight interpolation. In the mid-flight case, 480 to 540 asked at
    // 500 gives 20 of 60 minutes, so the plane is a third of the way along the vector from origin
    // to destination.
    const QPointF expected = placeOf(from) + (placeOf(to) - placeOf(from)) * c.share;
    EXPECT_NEAR(at->x(), expected.x(), 1e-9) << c.what;
    EXPECT_NEAR(at->y(), expected.y(), 1e-9) << c.what;
}

// Departure counts as airborne at share 0, while the arrival minute already counts as landed. When
// arrival is below departure the flight crosses midnight, so 1410 to 30 lasts 60 minutes; minute
// 15 is then 45 minutes in, a share of 0.75. A flight that takes no time is never shown.
INSTANTIATE_TEST_SUITE_P(
    Minutes, PlanePlace,
    testing::Values(PlaceCase{"before departure", 480, 540, 479, -1},
                    PlaceCase{"at departure, at its airport", 480, 540, 480, 0},
                    PlaceCase{"mid-flight", 480, 540, 500, 1.0 / 3},
                    PlaceCase{"landed", 480, 540, 540, -1},
                    PlaceCase{"after arrival", 480, 540, 600, -1},
                    PlaceCase{"past midnight, before it", 1410, 30, 1425, 0.25},
                    PlaceCase{"past midnight, after it", 1410, 30, 15, 0.75},
                    PlaceCase{"past midnight, landed", 1410, 30, 30, -1},
                    PlaceCase{"a daytime flight at night", 480, 540, 180, -1},
                    PlaceCase{"no time in the air", 480, 480, 480, -1}));

TEST(FlightTexts, NameCarrierNumberEndsAndTimes)
{
    const int haneda = airport("羽田");
    const int itami = airport("伊丹");
    const std::vector<Flight> day{
        {haneda, itami, 0, 1, QStringLiteral("瑞穂 101"), 480, 545},
        {haneda, itami, 0, 2, QStringLiteral("扶桑 103"), 420, 485},
        {haneda, itami, 0, 3, QStringLiteral("扶桑 105"), 500, 565},
        {itami, haneda, 1, 1, QStringLiteral("瑞穂 102"), 490, 555},
    };
    // Minutes 480 and 545 print as 08:00 and 09:05. The expected text widens the carrier 瑞穂 to
    // 瑞穂航空 and puts 便 after the number.
    EXPECT_EQ(flightHoverText(day[0]),
              QStringLiteral("瑞穂航空 101便\n羽田 08:00発 → 伊丹 09:05着"));
    // The next departures of the airport in time order, from the minute on.
    const QStringList lines = airportHoverText(day, haneda, 450).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("東京国際空港"))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("08:00発 瑞穂 101便 伊丹行"));
    EXPECT_EQ(lines[2], QStringLiteral("08:20発 扶桑 105便 伊丹行"));
    // By 600 (10:00) every departure from 羽田 has left, so the text closes with the no-departures
    // line.
    EXPECT_TRUE(
        airportHoverText(day, haneda, 600).endsWith(QStringLiteral("本日の出発便はありません")));
    EXPECT_NE(carrierColour(QStringLiteral("瑞穂")), carrierColour(QStringLiteral("扶桑")));
}
