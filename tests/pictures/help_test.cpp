// Help pictures: entry labels, the index's headings over their entries, the pages' subjects.
#include "tests/pictures/drawnpictures.h"

#include "tests/support/fixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace picturetest {
namespace {

// Corner of the help picture in the main window, in twips; every entry place is taken relative to
// it.
constexpr int kHelpLeft = 150, kHelpTop = 2790; // Picture37, in twips

// One index entry: its picture, its place in twips, the label it must show and the help page of
// that subject.
struct Entry {
    const char* file;
    int left, top, width, height;
    const char* label;
    const char* page;
};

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
};

// Lookup by C-string comparison; an unknown name throws, so a mistyped name in a group fails the
// test instead of using a wrong entry.
const Entry& entry(const char* file)
{
    for (const Entry& e : kEntries)
        if (qstrcmp(e.file, file) == 0)
            return e;
    throw std::runtime_error("no entry");
}

QRect placeOf(const Entry& e)
{
    // Entry place in pixels of the help picture: Picture27 at (330, 3180), 1410 by 330, gives x
    // from 180/15 = 12 to ceil(1590/15) - 1 = 105 and y from 390/15 = 26 to 720/15 - 1 = 47.
    return covered(kHelpLeft, kHelpTop, e.left, e.top, e.width, e.height);
}

const DrawnText* textOf(const Picture& p, const QString& s)
{
    // Returns the first text equal to s, or nullptr when none is.
    for (const DrawnText& t : p.texts)
        if (t.text == s)
            return &t;
    return nullptr;
}

TEST(Help, EntriesAndPagesShowTheirLabel)
{
    for (const Entry& e : kEntries) {
        SCOPED_TRACE(e.file);
        const QString label = QString::fromUtf8(e.label);
        // An entry picture must hold exactly its label, with all its texts run together.
        EXPECT_EQ(allText(picture(e.file)), label);
        const DrawnText* title = textOf(picture(e.page), label);
        ASSERT_NE(title, nullptr) << e.page;
        // The page shows the same label as its title, starting within the top 10 pixels.
        EXPECT_LT(title->bounds.top(), 10);
    }
    EXPECT_EQ(allText(picture("f1_picture45.bmp")), QStringLiteral("確認"));
}

TEST(Help, IndexHeadingsStandOverTheirEntries)
{
    struct Group {
        const char* heading;
        std::vector<const char*> entries;
    };
    const Group groups[] = {
        {"時刻表", {"f1_picture27.bmp", "f1_picture38.bmp", "f1_picture43.bmp"}},
        {"時計", {"f1_picture40.bmp", "f1_picture41.bmp", "f1_picture42.bmp"}},
        {"地図操作（位置選択）", {"f1_picture25.bmp", "f1_picture8.bmp"}},
        {"終了", {"f1_picture44.bmp"}},
    };
    const Picture& index = picture("helpm.bmp");
    for (const Group& g : groups) {
        SCOPED_TRACE(g.heading);
        const DrawnText* heading = textOf(index, QString::fromUtf8(g.heading));
        ASSERT_NE(heading, nullptr);
        // Union of the places of the group's entries; the first union with the empty rect yields
        // that entry's place.
        QRect column;
        for (const char* file : g.entries)
            column |= placeOf(entry(file));
        EXPECT_LE(heading->bounds.bottom(), column.top());
        // The heading's left edge must be within 4 pixels of the column's left edge, either side.
        EXPECT_GE(heading->bounds.left(), column.left() - 4);
        EXPECT_LE(heading->bounds.left(), column.left() + 4);
    }
    // 終了 is the lower part of the third column, under the map entries.
    EXPECT_GE(textOf(index, QStringLiteral("終了"))->bounds.top(),
              placeOf(entry("f1_picture8.bmp")).bottom());
    const DrawnText* title = textOf(index, QStringLiteral("説明"));
    ASSERT_NE(title, nullptr);
    // The title 説明 must start in the right quarter of the index and near its top.
    EXPECT_GT(title->bounds.left(), index.image.width() * 3 / 4);
    EXPECT_LT(title->bounds.top(), 10);
}

TEST(Help, EachPageExplainsItsSubject)
{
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
    };
    for (const auto& [page, words] : subjects) {
        SCOPED_TRACE(page);
        // Words are searched in all texts run together, so a word may also match across two drawn
        // texts.
        const QString text = allText(picture(page));
        for (const char* word : words)
            EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word;
    }
}

TEST(Help, PageTextsMustBeThere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder with none of the source data must make drawing throw.
    EXPECT_THROW(datagen::pictures::drawPictures(dir.path()), std::runtime_error);

    QFile source(testsupport::sourceDataDir() + QStringLiteral("/helppages.txt"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray text = source.readAll();
    // The copy holds the page texts with the help7.bmp header renamed; drawing from that folder
    // must still throw.
    text.replace("== help7.bmp", "== help77.bmp");
    QFile copy(dir.filePath(QStringLiteral("helppages.txt")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(text);
    copy.close();
    EXPECT_THROW(datagen::pictures::drawPictures(dir.path()), std::runtime_error);
}

} // namespace
} // namespace picturetest
