// What the pointer finds on the map and what its tooltip says of a train.
#include "mapview/hover.h"

#include <gtest/gtest.h>

using namespace mapview;
using formats::MapPixels16;
using timetable::Call;

namespace {
TrainHitBox boxAround(qint16 train, int x, int y)
{
    return {train, MapPixels16(qint16(x - 2)), MapPixels16(qint16(y - 2)),
            MapPixels16(qint16(x + 2)), MapPixels16(qint16(y + 2))};
}

struct ReachCase {
    const char* what;
    int x, y;
    int expected; // train number, 0 for none
};
} // namespace

class NearestTrain : public testing::TestWithParam<ReachCase> {};

TEST_P(NearestTrain, FindsTheBoxUnderThePointElseTheNearestWithinReach)
{
    // Trains 11 and 12 overlap at (100, 100) and (103, 100); 13 stands at (113, 100), three
    // pixels clear of 12;
    // the entry after the empty one is never looked at.
    HitBoxRing boxes{};
    boxes[0] = boxAround(11, 100, 100);
    boxes[1] = boxAround(12, 103, 100);
    boxes[2] = boxAround(13, 113, 100);
    boxes[4] = boxAround(14, 200, 200);
    const ReachCase c = GetParam();
    const std::optional<int> at =
        trainAt(boxes, MapPixels16(qint16(c.x)), MapPixels16(qint16(c.y)));
    EXPECT_EQ(at ? boxes[std::size_t(*at)].trainNumber : 0, c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Points, NearestTrain,
    testing::Values(ReachCase{"on the box's edge", 98, 98, 11},
                    ReachCase{"where two boxes overlap, the first", 102, 100, 11},
                    ReachCase{"on the second box only, the first two pixels away", 104, 100, 12},
                    ReachCase{"three pixels off a box", 118, 100, 13},
                    ReachCase{"four pixels off: the edge of reach", 113, 106, 13},
                    ReachCase{"five pixels off: out of reach", 113, 107, 0},
                    ReachCase{"between two boxes, the nearer", 109, 100, 13},
                    ReachCase{"an equal way from two, the earlier", 108, 100, 12},
                    ReachCase{"a box after an empty entry", 200, 200, 0}));

namespace {
// のぞみ1号 東京 06:00 → 名古屋 07:40/07:41 → 新大阪 08:30; こだま at 22:50 runs past midnight.
TrainFacts nozomi()
{
    return {1,
            QStringLiteral("のぞみ1号"),
            QStringLiteral("300系"),
            {{QStringLiteral("東京"), {}, 360},
             {QStringLiteral("名古屋"), 460, 461},
             {QStringLiteral("新大阪"), 510, {}}},
            0};
}

struct HoverCase {
    const char* what;
    int minute;
    const char* where;
};
} // namespace

class TrainHover : public testing::TestWithParam<HoverCase> {};

TEST_P(TrainHover, NamesTheTrainItsEndsAndWhereItStands)
{
    const HoverCase c = GetParam();
    const QStringList lines = trainHoverText(nozomi(), nullptr, c.minute).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4) << c.what;
    EXPECT_EQ(lines[0], QStringLiteral("のぞみ1号"));
    EXPECT_EQ(lines[1], QStringLiteral("のぞみ・300系"));
    EXPECT_EQ(lines[2], QStringLiteral("東京 06:00発 → 新大阪 08:30着"));
    EXPECT_EQ(lines[3], QString::fromUtf8(c.where)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Minutes, TrainHover,
    testing::Values(HoverCase{"before it leaves", 358, "東京で発車待ち　06:00発"},
                    HoverCase{"between stations", 400, "次は 名古屋　07:40着"},
                    HoverCase{"standing", 460, "名古屋に停車中　07:41発まで"},
                    HoverCase{"just left", 461, "次は 新大阪　08:30着"},
                    HoverCase{"at the terminus", 510, "終点 新大阪に到着　08:30着"}));

TEST(TrainHoverText, CountsOnPastMidnightAndWritesMaxOut)
{
    const TrainFacts late{2001,
                          QStringLiteral("Mやまびこ91号"),
                          QStringLiteral("E1系"),
                          {{QStringLiteral("東京"), {}, 1420}, {QStringLiteral("仙台"), 1445, {}}},
                          0};
    const QString text = trainHoverText(late, nullptr, 3);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Maxやまびこ91号\nMaxやまびこ・E1系\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("東京 23:40発 → 仙台 00:05着")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("次は 仙台　00:05着"))) << text.toStdString();
}

namespace {
// The pair of a coupled train: main-line trains 3001 and 3003 reach 盛岡, branch trains 9001
// (which none of them carries by name) and 9045 (which runs alone as 3345 with the same name).
std::vector<TrainFacts> tohokuDay()
{
    const auto run = [](qint16 n, const char* name, std::vector<Call> calls) {
        return TrainFacts{n, QString::fromUtf8(name), {}, std::move(calls), 0};
    };
    return {run(3001, "やまびこ1号",
                {{QStringLiteral("東京"), {}, 400}, {QStringLiteral("盛岡"), 560, {}}}),
            run(3003, "やまびこ3号",
                {{QStringLiteral("東京"), {}, 420}, {QStringLiteral("盛岡"), 580, {}}}),
            run(3345, "こまち45号",
                {{QStringLiteral("東京"), {}, 430}, {QStringLiteral("盛岡"), 585, {}}}),
            run(9001, "こまち1号",
                {{QStringLiteral("盛岡"), {}, 590}, {QStringLiteral("秋田"), 690, {}}}),
            run(9045, "こまち45号",
                {{QStringLiteral("盛岡"), {}, 592}, {QStringLiteral("秋田"), 700, {}}}),
            run(9003, "こまち3号",
                {{QStringLiteral("盛岡"), {}, 650}, {QStringLiteral("秋田"), 750, {}}})};
}
} // namespace

TEST(CoupledTrains, PairEachCarriedBranchTrainWithTheMainLineTrainJustBeforeIt)
{
    TrainBook book;
    book.setTrains(tohokuDay());
    // 9001 leaves 盛岡 10 minutes after 3003 arrives, 30 after 3001: the nearer carries it.
    EXPECT_EQ(book.find(9001)->partner, 3003);
    EXPECT_EQ(book.find(3003)->partner, 9001);
    EXPECT_EQ(book.find(3001)->partner, 0);
    // One running alone onto the branch is not coupled; one 70 minutes later finds no carrier.
    EXPECT_EQ(book.find(9045)->partner, 0);
    EXPECT_EQ(book.find(3345)->partner, 0);
    EXPECT_EQ(book.find(9003)->partner, 0);

    const QString text = trainHoverText(*book.find(3003), book.find(9001), 500);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n併結：こまち1号"))) << text.toStdString();
}
