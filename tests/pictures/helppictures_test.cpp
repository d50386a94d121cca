// Help pictures: entry labels, the index's headings over their entries, the pages' subjects.
#include "tests/pictures/drawnpictures.h"

#include "tests/support/fixture.h"

#include "formats/records.h"
#include "timetable/clocktext.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace picturetest {
namespace {

// Each entry's place is computed by passing these two values to covered() along with that entry's
// own twip rectangle, so every entry in both index tests shares this origin.
constexpr int kHelpLeft = 150, kHelpTop = 2790; // Picture37, in twips

// One entry of the help index: the file of its picture, its rectangle in twips, the label that
// picture must show, and the help page it opens, whose title must be that same label.
struct Entry {
    const char* file;
    int left, top, width, height;
    const char* label;
    const char* page;
};

// entry() returns the first row whose file matches, so a repeated file name would hide the later
// row from the index tests.
const Entry kEntries[] = {
    {"f1_picture38.bmp", 330, 3570, 1290, 555, "列車走行状況と時刻表表示", "help1.bmp"},
    {"f1_picture40.bmp", 2070, 3180, 2520, 300, "実時計と疑似時計", "help3.bmp"},
    {"f1_picture41.bmp", 2070, 3480, 2520, 300, "疑似時計の時刻設定", "help4.bmp"},
    {"f1_picture42.bmp", 2070, 3810, 2520, 300, "疑似時計の刻時開始と停止", "help5.bmp"},
    {"f1_picture43.bmp", 315, 4170, 1575, 315, "空港別時刻表表示", "help6.bmp"},
    {"f1_picture44.bmp", 4920, 4530, 2520, 300, "終了させるには", "help7.bmp"},
    {"f1_picture27.bmp", 330, 3180, 1410, 330, "駅別時刻表表示", "help8.bmp"},
    {"f1_picture8.bmp", 4920, 3510, 1695, 300, "子地図ＯＮ／ＯＦ", "help9.bmp"},
    {"f1_picture25.bmp", 4920, 3180, 1335, 300, "地図位置選択", "help10.bmp"},
    {"f1_helpdiagram.bmp", 330, 3180, 2400, 300, "ダイヤ（列車運行図表）", "help11.bmp"},
    {"f1_helpsearch.bmp", 330, 3510, 2400, 300, "検索", "help12.bmp"},
    {"f1_helpgtfs.bmp", 330, 3840, 2400, 300, "GTFS書き出し", "help13.bmp"},
    {"f1_helpkeys.bmp", 2970, 3180, 2400, 300, "キー操作", "help14.bmp"},
    {"f1_helpdate.bmp", 2970, 3510, 2400, 300, "日付", "help15.bmp"},
};

// Linear search by exact file name. An unknown name throws instead of returning a reference, so a
// misspelt name in a group list ends that test with an exception.
const Entry& entry(const char* file)
{
    for (const Entry& e : kEntries)
        if (qstrcmp(e.file, file) == 0)
            return e;
    throw std::runtime_error("no entry");
}

// The entry's place in the index picture. The index test unites these places into one column per
// heading.
QRect placeOf(const Entry& e)
{
    return covered(kHelpLeft, kHelpTop, e.left, e.top, e.width, e.height);
}

// Returns the first drawn text equal to s in drawing order, or nullptr. A label split over several
// drawn texts is not found, because the whole text must match.
const DrawnText* textOf(const Picture& p, const QString& s)
{
    for (const DrawnText& t : p.texts)
        if (t.text == s)
            return &t;
    return nullptr;
}

// Each entry picture must show only its label, and the page it opens must show that same label.
TEST(Help, EntriesAndPagesShowTheirLabel)
{
    for (const Entry& e : kEntries) {
        SCOPED_TRACE(e.file);
        const QString label = QString::fromUtf8(e.label);
        // allText must equal the label exactly, so any extra text drawn on an entry picture fails
        // here.
        EXPECT_EQ(allText(picture(e.file)), label);
        const DrawnText* title = textOf(picture(e.page), label);
        ASSERT_NE(title, nullptr) << e.page;
        // A top under 10 pixels means the label is the page's title at its upper edge, not a
        // mention further down the page.
        EXPECT_LT(title->bounds.top(), 10);
    }
    // These three pictures have fixed captions and no entries of their own, so they are checked
    // apart from kEntries.
    EXPECT_EQ(allText(picture("f1_picture45.bmp")), QStringLiteral("確認"));
    EXPECT_EQ(allText(picture("f1_helpmore.bmp")), QStringLiteral("ほかの機能 ▶"));
    EXPECT_EQ(allText(picture("f1_helplegend.bmp")), QStringLiteral("地図の凡例を見る"));
}

TEST(Help, IndexHeadingsStandOverTheirEntries)
{
    // A heading of an index picture together with the entries that stand under it.
    struct Group {
        const char* index;
        const char* heading;
        std::vector<const char*> entries;
    };
    // helpm.bmp and helpm2.bmp are two separate index pictures; each group's heading is looked up
    // in its own picture.
    const Group groups[] = {
        {"helpm.bmp", "時刻表", {"f1_picture27.bmp", "f1_picture38.bmp", "f1_picture43.bmp"}},
        {"helpm.bmp", "時計", {"f1_picture40.bmp", "f1_picture41.bmp", "f1_picture42.bmp"}},
        {"helpm.bmp", "地図操作（位置選択）", {"f1_picture25.bmp", "f1_picture8.bmp"}},
        {"helpm.bmp", "終了", {"f1_picture44.bmp"}},
        {"helpm2.bmp",
         "ダイヤと検索",
         {"f1_helpdiagram.bmp", "f1_helpsearch.bmp", "f1_helpgtfs.bmp"}},
        {"helpm2.bmp", "操作と地図", {"f1_helpkeys.bmp", "f1_helpdate.bmp"}},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(g.heading);
        const Picture& index = picture(g.index);
        const DrawnText* heading = textOf(index, QString::fromUtf8(g.heading));
        ASSERT_NE(heading, nullptr);
        // A default QRect is null, and uniting a null rectangle with another gives the other.
        // After the loop, column is therefore the bounding box of the group's entries alone.
        QRect column;
        for (const char* file : g.entries)
            column |= placeOf(entry(file));
        // The heading must end at or above the column's top, and its left edge must be within 4
        // pixels of the column's left edge. For example, a column at left 20 allows a heading left
        // of 16 to 24.
        EXPECT_LE(heading->bounds.bottom(), column.top());
        EXPECT_GE(heading->bounds.left(), column.left() - 4);
        EXPECT_LE(heading->bounds.left(), column.left() + 4);
    }
    // 終了 is the lower part of the third column, under the map entries.
    const Picture& index = picture("helpm.bmp");
    EXPECT_GE(textOf(index, QStringLiteral("終了"))->bounds.top(),
              placeOf(entry("f1_picture8.bmp")).bottom());
    const DrawnText* title = textOf(index, QStringLiteral("説明"));
    ASSERT_NE(title, nullptr);
    // The title must start in the right quarter of the index. For an image 640 pixels wide, its
    // left edge must be past 480.
    EXPECT_GT(title->bounds.left(), index.image.width() * 3 / 4);
    EXPECT_LT(title->bounds.top(), 10);
}

TEST(Help, EachPageExplainsItsSubject)
{
    // Each page is listed with words that must all occur in its text. Only containment is tested,
    // not order or position.
    const std::pair<const char*, std::vector<const char*>> subjects[] = {
        {"help1.bmp",
         {"黄色", "下り", "奇数", "水色", "上り", "偶数", "列車別時刻表", "赤丸", "青丸"}},
        {"help3.bmp", {"疑似時計", "実時計", "2秒", "1分", "パソコン"}},
        {"help4.bmp", {"疑似時刻設定", "スライダー", "この時刻に設定"}},
        {"help5.bmp", {"停止", "開始", "+1分", "-1分"}},
        {"help6.bmp", {"空港時刻表", "路線", "航空機時刻表", "閉じる"}},
        {"help7.bmp", {"終了"}},
        {"help8.bmp", {"駅名", "駅別時刻表", "列車別時刻表"}},
        {"help9.bmp", {"子地図", "子地図表示OFF", "赤い枠"}},
        {"help10.bmp", {"子地図", "矢印", "中央"}},
        {"help11.bmp", {"ダイヤ", "駅", "時刻", "種別", "Ctrl+ホイール", "クリック"}},
        {"help12.bmp", {"Ctrl+F", "読み", "号", "羽田", "該当なし"}},
        {"help13.bmp", {"GTFS", "zip", "理由", "stop_times.txt"}},
        {"help14.bmp", {"矢印", "PageUp", "スペース", "N", "Esc", "Ctrl+F", "Ctrl+Q", "今"}},
        {"help15.bmp", {"8/15(金)", "その日に走る列車", "Ctrl+PageUp", "9/30", "実時計", "曜日"}},
    };
    for (const auto& [page, words] : subjects) {
        SCOPED_TRACE(page);
        // All texts of the page run together, so a word is found even if it spans two drawn texts
        // that meet.
        const QString text = allText(picture(page));
        for (const char* word : words)
            EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word;
    }
}

TEST(Help, PageTextsMustBeThere)
{
    // The generator is run here on this temporary folder.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // With nothing in the folder, drawing the pictures must throw rather than produce pages
    // without text.
    EXPECT_THROW(datagen::pictures::drawPictures(dir.path(), stationExample()), std::runtime_error);

    QFile source(testsupport::sourceDataDir() + QStringLiteral("/helppages.txt"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray text = source.readAll();
    // Only the section header is renamed, so help7.bmp's text disappears and an unknown help77.bmp
    // takes its place. The generator must still refuse to draw.
    text.replace("== help7.bmp", "== help77.bmp");
    QFile copy(dir.filePath(QStringLiteral("helppages.txt")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(text);
    // Closing flushes the bytes before the generator reads the copy.
    copy.close();
    EXPECT_THROW(datagen::pictures::drawPictures(dir.path(), stationExample()), std::runtime_error);
}

// The example is 東京's first rows of the generated day, as a terminus shows them: down trains
// only leave, up trains only arrive; names with 号 and times as hh:mm, as the program prints them.
TEST(Help, StationExampleIsTokyosFirstRowsOfTheDay)
{
    const StationExample& ex = stationExample();
    EXPECT_EQ(ex.down[0].name.trimmed(), QStringLiteral("のぞみ301号"));
    // Minute 6 * 60 = 360 is 06:00, the first down departure of the day.
    EXPECT_EQ(ex.down[0].departure.value(), 6 * 60);
    const QString text = allText(picture(QStringLiteral("help8.bmp")));
    for (const auto* rows : {&ex.down, &ex.up}) {
        const bool down = rows == &ex.down;
        SCOPED_TRACE(down ? "down" : "up");
        // Down rows are ordered by departure and up rows by arrival. Only the first two rows are
        // compared, so only the start of the order is checked.
        const formats::MinuteOfDay first = down ? (*rows)[0].departure : (*rows)[0].arrival;
        const formats::MinuteOfDay second = down ? (*rows)[1].departure : (*rows)[1].arrival;
        EXPECT_LE(first.value(), second.value());
        for (const mapdata::TimeRow& row : *rows) {
            const QString name = row.name.trimmed();
            EXPECT_TRUE(name.endsWith(QStringLiteral("号"))) << name.toStdString();
            // At this station an up row has an arrival and no departure, and a down row the
            // reverse. Each name is therefore followed by exactly one time in the picture.
            EXPECT_EQ(row.arrival.isTime(), !down) << name.toStdString();
            EXPECT_EQ(row.departure.isTime(), down) << name.toStdString();
            const QString time = timetable::minuteText(down ? row.departure : row.arrival);
            // Five characters means hh:mm, for example "06:00"; a time of "6:00" would fail here.
            EXPECT_EQ(time.size(), 5) << time.toStdString();
            // The texts run together in drawing order: a name, then its one time.
            EXPECT_TRUE(text.contains(name + time))
                << name.toStdString() << " " << time.toStdString();
        }
    }
}

// Without 東京's rows there is no example to draw: the generator stops instead of drawing blanks.
TEST(Help, StationExampleNeedsTokyosRows)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An empty folder has no station timetable file at all, so the read must throw.
    EXPECT_THROW(datagen::pictures::readStationExample(dir.path()), std::runtime_error);

    // A file of the full record count in which every record is a default, blank row. Records are
    // numbered from 1 to recordCount.
    mapdata::RecordBuffer blank(mapdata::TimeRow::kLength, formats::kStationTimetableRecords);
    for (qint64 r = 1; r <= blank.recordCount(); ++r)
        mapdata::TimeRow{}.write(blank, r);
    ASSERT_TRUE(blank.save(dir.filePath(mapdata::kStationTimetableFile)));
    // Even when the file exists, rows that are all blank give no example, so the read must throw
    // again.
    EXPECT_THROW(datagen::pictures::readStationExample(dir.path()), std::runtime_error);
}

} // namespace
} // namespace picturetest
