// What every part reads of a train: its stop labels, its picture cell and guide record, and the
// stop rows of its record.
#include "timetable/labelsets.h"
#include "timetable/picturecells.h"
#include "timetable/trainstops.h"

#include <gtest/gtest.h>

using namespace timetable;

namespace {
// Labels are compared as 14-character fields padded on the right with spaces, so each expected
// label is widened the same way before comparison.
QString pad14(const QString& s)
{
    return s.leftJustified(14, QLatin1Char(' '));
}
} // namespace

TEST(LabelSets, RangeAndParityChooseTheList)
{
    // Each row gives a train number, the labels expected in its first row and in its last used
    // row, and how many rows its set uses. For example, odd 2999 starts at 東京発 and even 3000 at
    // 盛岡発, while 0 and 11000 fall back to the 博多発 set.
    const struct {
        int train;
        const char* first;
        const char* last; // the last used row's label
        int usedRows;
    } cases[] = {
        {2999, "東京発", "博多着", 41}, {3000, "盛岡発", "東京着", 21},
        {4999, "東京発", "盛岡着", 21}, {5000, "新潟発", "東京着", 15},
        {6999, "東京発", "新潟着", 15}, {7000, "山形発", "福島着", 6},
        {7999, "福島発", "山形着", 6},  {8000, "盛岡発", "東京着", 21},
        {8999, "東京発", "盛岡着", 21}, {9000, "秋田発", "盛岡着", 6},
        {10999, "盛岡発", "秋田着", 6}, {11000, "博多発", "東京着", 41},
        {0, "博多発", "東京着", 41},    {-1, "東京発", "博多着", 41},
    };
    for (const auto& c : cases) {
        const auto labels = stopLabelsFor(qint16(c.train));
        EXPECT_EQ(labels[0], pad14(QString::fromUtf8(c.first))) << c.train;
        EXPECT_EQ(labels[std::size_t(c.usedRows - 1)], pad14(QString::fromUtf8(c.last))) << c.train;
        // The blank-row check runs only when a row past the used ones exists, which keeps the
        // index inside the label array.
        if (c.usedRows < kStopRows) {
            EXPECT_EQ(labels[std::size_t(c.usedRows)], QString(14, QLatin1Char(' '))) << c.train;
        }
    }
    // かみのやま温泉 has no 発; 大宮 is only 発 down and only 着 up.
    EXPECT_EQ(stopLabelsFor(7001)[4], pad14(QStringLiteral("かみのやま温泉")));
    EXPECT_EQ(stopLabelsFor(3001)[3], pad14(QStringLiteral("大宮発")));
    EXPECT_EQ(stopLabelsFor(3002)[17], pad14(QStringLiteral("大宮着")));
}

TEST(PictureCodes, SplitIntoCellAndGuideRecord)
{
    // The code is split into a picture number and a guide record, with the sign kept on the
    // picture. For example, -10500 gives -10 and 500, and -999 gives picture 0 and guide 999.
    const struct {
        int code, picture, guide;
    } cases[] = {
        {-10500, -10, 500}, {12005, 12, 5},   {999, 0, 999}, {-999, 0, 999},
        {5000, 5, 0},       {-10003, -10, 3}, {0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pictureNumberOf(qint16(c.code)), c.picture) << c.code;
        EXPECT_EQ(guideRecordOf(qint16(c.code)), c.guide) << c.code;
    }
    // Cells are compared by position and width only.
    const auto same = [](PictureCell a, PictureCell b) {
        return a.x == b.x && a.y == b.y && a.width == b.width;
    };
    // Numbers without a cell of their own, including 0 and negatives such as -1 and -9, all get
    // the cell at (515, 1) with width 157.
    for (int other : {0, 33, -1, -9, -13, 100})
        EXPECT_TRUE(same(pictureCell(other), {515, 1, 157})) << other;
    EXPECT_TRUE(same(pictureCell(-10), {275, 411, 236}));
    EXPECT_TRUE(same(pictureCell(13), {267, 42, 293}));
    EXPECT_TRUE(same(pictureCell(32), {1, 411, 272}));
}

TEST(StopRows, ReadEachLabelledRowAsStationTimeAndMark)
{
    // ひかり2号 runs up 博多–東京: its rows start 博多発, 小倉着, 小倉発.
    mapdata::StopTimesRecord rec;
    // "06:00" reads as 6 × 60 = 360 minutes, and "06:17" as 377.
    rec.stopTimes[0] = QStringLiteral("06:00");
    rec.stopTimes[1] = QStringLiteral("06:17");
    rec.stopTimes[2] = QStringLiteral("06:18");
    // A passed mark gives the row no minute, but passed() is true.
    rec.stopTimes[3] = mapdata::StopTimesRecord::kPassed;
    // An out-of-range time leaves the row with no minute, yet it is neither passed nor empty.
    rec.stopTimes[4] = QStringLiteral("25:99");
    const std::vector<StopRow> rows = stopRowsOf(2, rec);
    ASSERT_EQ(rows.size(), std::size_t(kStopRows));
    const struct {
        int row;
        const char* station;
        bool arrival;
        int minute; // -1: none
        bool passed, empty;
    } cases[] = {
        {0, "博多", false, 360, false, false}, {1, "小倉", true, 377, false, false},
        {2, "小倉", false, 378, false, false}, {3, "新下関", false, -1, true, false},
        {4, "小郡", false, -1, false, false},  {40, "東京", true, -1, false, true},
    };
    for (const auto& c : cases) {
        const StopRow& r = rows[std::size_t(c.row)];
        EXPECT_EQ(r.row, c.row);
        EXPECT_EQ(r.label.station, QString::fromUtf8(c.station)) << c.row;
        EXPECT_EQ(r.label.arrival, c.arrival) << c.row;
        // value_or(-1) turns a missing minute into the table's -1.
        EXPECT_EQ(r.minute.value_or(-1), c.minute) << c.row;
        EXPECT_EQ(r.passed(), c.passed) << c.row;
        EXPECT_EQ(r.empty(), c.empty) << c.row;
    }
    // A branch line's set uses 6 rows, the others have no station; かみのやま温泉 carries
    // neither 着 nor 発.
    const std::vector<StopRow> yamagata = stopRowsOf(7001, rec);
    // The same record is read through train 7001's label set, so only the labels differ from the
    // rows above.
    ASSERT_EQ(yamagata.size(), std::size_t(kStopRows));
    EXPECT_EQ(yamagata[4].label.station, QStringLiteral("かみのやま温泉"));
    EXPECT_FALSE(yamagata[4].label.arrival);
    EXPECT_EQ(yamagata[5].label.station, QStringLiteral("山形"));
    EXPECT_TRUE(yamagata[6].label.station.isEmpty());
}
