// The main window's menu command GTFS書き出し on the generated data: the dialog's answer decides
// where the feed goes, and nothing else is written.
#include "app/gtfsmenu.h"
#include "app/startup.h"
#include "tests/support/fixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

struct MenuCase {
    const char* what;
    const char* answer; // relative to a fresh folder; nullptr = the user cancels
    bool written;
    int icon; // of the message; 0 = no message
    const char* says;
};

class GtfsMenu : public testing::TestWithParam<MenuCase> {};

TEST_P(GtfsMenu, WritesWhereTheUserSaid)
{
    const MenuCase& c = GetParam();
    ui::Platform platform;
    platform.setScreen(1280, 800, 15);
    platform.captureMessages(true);
    platform.captureSaveQuestions(true);
    app::AppState state{platform};
    state.appDir = testsupport::generatedAppDir();
    state.folder.setPath(state.appDir);
    app::createForms(state);
    ASSERT_TRUE(app::runStartup(state));
    const QStringList appFiles = QDir(state.appDir).entryList(QDir::Files);

    testsupport::FixtureFolder out;
    const QString path = c.answer ? out.file(QString::fromUtf8(c.answer)) : QString();
    platform.answerSaveFileName(c.answer ? std::optional(path) : std::nullopt);
    ASSERT_TRUE(state.form1->window.clickMenu(app::kGtfsMenuCaption));

    ASSERT_EQ(platform.saveQuestions().size(), 1u);
    EXPECT_EQ(platform.saveQuestions().front(), app::kGtfsMenuCaption);
    EXPECT_EQ(c.answer && QFile::exists(path), c.written) << c.what;
    if (c.icon == 0) {
        EXPECT_TRUE(platform.messages().empty()) << c.what;
    } else {
        ASSERT_EQ(platform.messages().size(), 1u) << c.what;
        EXPECT_EQ(platform.messages().front().icon, c.icon) << c.what;
        EXPECT_TRUE(platform.messages().front().text.contains(QString::fromUtf8(c.says)))
            << platform.messages().front().text.toStdString();
    }
    // The program writes nothing else: not in its own folder, not beside the feed.
    EXPECT_EQ(QDir(state.appDir).entryList(QDir::Files), appFiles);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), c.written ? 1 : 0) << c.what;
    EXPECT_EQ(platform.mousePointer(), ui::MousePointer::Default);
    QDir::setCurrent(QDir::tempPath());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, GtfsMenu,
    testing::Values(MenuCase{"saved", "day.zip", true, ui::kInformationIcon, "day.zip"},
                    MenuCase{"cancelled", nullptr, false, 0, ""},
                    MenuCase{"a folder that is not there", "gone/day.zip", false, ui::kWarningIcon,
                             "gone/day.zip"}),
    [](const testing::TestParamInfo<MenuCase>& info) { return std::to_string(info.index); });

} // namespace
