// The save chooser: what it lists, what it accepts, and what it refuses without ever opening a
// file (the folder holds a pipe that no one writes to: opening it would hang the test).
#include "ui/platform.h"
#include "ui/savechooser.h"

#include "tests/support/fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

struct ChooserFolder : testing::Test {
    testsupport::FixtureFolder dir;
    void SetUp() override
    {
        QDir(dir.path()).mkdir(QStringLiteral("sub"));
        dir.write(QStringLiteral("a.zip"), "old");
        dir.write(QStringLiteral("notes.txt"), "");
        ASSERT_EQ(
            ::mkfifo(QFile::encodeName(dir.file(QStringLiteral("pipe.zip"))).constData(), 0644), 0);
    }
};

TEST_F(ChooserFolder, ListsFoldersAndMatchingFilesOnly)
{
    ui::SaveChooser chooser(QStringLiteral("GTFS書き出し"), dir.file(QStringLiteral("day.zip")),
                            QStringLiteral("GTFS (*.zip)"));
    EXPECT_EQ(chooser.folder(), QDir(dir.path()).absolutePath());
    EXPECT_EQ(chooser.name(), QStringLiteral("day.zip"));
    EXPECT_EQ(chooser.entries(), (QStringList{QStringLiteral("../"), QStringLiteral("sub/"),
                                              QStringLiteral("a.zip")}));
    chooser.chooseEntry(QStringLiteral("sub/"));
    EXPECT_EQ(chooser.folder(), QDir(dir.file(QStringLiteral("sub"))).absolutePath());
    EXPECT_EQ(chooser.entries(), QStringList{QStringLiteral("../")});
    chooser.chooseEntry(QStringLiteral("../"));
    chooser.chooseEntry(QStringLiteral("a.zip"));
    EXPECT_EQ(chooser.folder(), QDir(dir.path()).absolutePath());
    EXPECT_EQ(chooser.name(), QStringLiteral("a.zip"));
}

struct SaveCase {
    const char* what;
    const char* typed;
    int presses;          // of 保存
    const char* chosen;   // relative to the folder, or absolute; nullptr = still open
    const char* says;     // a part of the message below the field
    const char* inFolder; // where the chooser then is, relative to the fixture
};

class ChooserSave : public ChooserFolder, public testing::WithParamInterface<SaveCase> {};

TEST_P(ChooserSave, AcceptsOnlyWhatMayBeWritten)
{
    const SaveCase& c = GetParam();
    ui::SaveChooser chooser({}, dir.file(QStringLiteral("day.zip")), QStringLiteral("(*.zip)"));
    chooser.setName(QString::fromUtf8(c.typed));
    bool accepted = false;
    for (int i = 0; i < c.presses; ++i)
        accepted = chooser.trySave();
    EXPECT_EQ(accepted, c.chosen != nullptr) << c.what;
    if (c.chosen) {
        const QString chosen = QString::fromUtf8(c.chosen);
        EXPECT_EQ(chooser.chosenPath(),
                  chosen.startsWith(u'/') ? chosen : QDir(dir.path()).absoluteFilePath(chosen));
    }
    EXPECT_TRUE(chooser.problem().contains(QString::fromUtf8(c.says)))
        << c.what << ": " << chooser.problem().toStdString();
    EXPECT_EQ(chooser.folder(), QDir(dir.file(QString::fromUtf8(c.inFolder))).absolutePath());
    // Nothing in the folder was touched: the old file still holds its bytes.
    QFile old(dir.file(QStringLiteral("a.zip")));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
}

INSTANTIATE_TEST_SUITE_P(
    Names, ChooserSave,
    testing::Values(SaveCase{"a new name", "day.zip", 1, "day.zip", "", "."},
                    SaveCase{"a folder's name enters it", "sub", 1, nullptr, "", "sub"},
                    SaveCase{"a path into a folder", "sub/day.zip", 1, "sub/day.zip", "", "."},
                    SaveCase{"a device", "/dev/null", 1, nullptr, "デバイス", "."},
                    SaveCase{"a device twice", "/dev/full", 2, nullptr, "デバイス", "."},
                    SaveCase{"a pipe in the list", "pipe.zip", 2, nullptr, "名前付きパイプ", "."},
                    SaveCase{"an old file asks first", "a.zip", 1, nullptr, "すでにあります", "."},
                    SaveCase{"an old file on the second press", "a.zip", 2, "a.zip", "", "."},
                    SaveCase{"nothing typed", "  ", 1, nullptr, "", "."}),
    [](const testing::TestParamInfo<SaveCase>& info) { return std::to_string(info.index); });

// The platform's question opens the chooser; the user's answer comes back as the path.
TEST_F(ChooserFolder, PlatformAsksThroughTheChooser)
{
    ui::Platform platform;
    QTimer::singleShot(0, [] {
        auto* chooser = dynamic_cast<ui::SaveChooser*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        chooser->setName(QStringLiteral("/dev/null"));
        EXPECT_FALSE(chooser->trySave());
        chooser->setName(QStringLiteral("day.zip"));
        EXPECT_TRUE(chooser->trySave());
    });
    EXPECT_EQ(platform.askSaveFileName(QStringLiteral("GTFS書き出し"),
                                       dir.file(QStringLiteral("x.zip")),
                                       QStringLiteral("GTFS (*.zip)")),
              QDir(dir.path()).absoluteFilePath(QStringLiteral("day.zip")));
    platform.beginQuit(); // an ending program opens no dialog
    EXPECT_EQ(platform.askSaveFileName({}, {}, {}), std::nullopt);
}

} // namespace
