// The help index, its pages and the back button.
#include "help/help.h"
#include "tests/support/fixture.h"
#include "ui/window.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using namespace helpscreens;

namespace {
struct HelpScreens : testing::Test {
    testsupport::FixtureFolder dir;
    mapdata::DataFolder folder{dir.path()};
    ui::Platform platform;
    ui::Window window{platform, QStringLiteral("help")};
    ui::PictureBox display{platform, &window}, back{platform, &window};
    std::vector<std::unique_ptr<ui::PictureBox>> boxes;
    bool helpOpen = false, helpPageShown = false;
    std::optional<Help> h;

    HelpScreens()
    {
        // Every page is told apart by its width.
        const QStringList pages = {"helpm.bmp", "help1.bmp", "help3.bmp", "help4.bmp",
                                   "help5.bmp", "help6.bmp", "help7.bmp", "help8.bmp",
                                   "help9.bmp", "help10.bmp"};
        for (int i = 0; i < pages.size(); ++i) {
            QImage image(10 + i, 5, QImage::Format_RGB32);
            image.fill(Qt::white);
            image.save(dir.file(pages[i]), "BMP");
        }
        std::vector<HelpEntry> entries;
        for (int i = 0; i < 9; ++i) {
            boxes.push_back(std::make_unique<ui::PictureBox>(platform, &window));
            entries.push_back({boxes.back().get(), pages[i + 1]});
        }
        h.emplace(Help{platform, folder, display, back, entries, helpOpen, helpPageShown});
    }
    bool indexShown() const
    {
        for (const auto& b : boxes)
            if (!b->isVisible())
                return false;
        return display.isVisible() && back.isVisible() && display.picture().width() == 10;
    }
    bool entriesHidden() const
    {
        for (const auto& b : boxes)
            if (b->isVisible())
                return false;
        return true;
    }
};
} // namespace

TEST_F(HelpScreens, WalksFromClosedToIndexToPageAndBack)
{
    openHelp(*h);
    EXPECT_TRUE(helpOpen);
    EXPECT_FALSE(helpPageShown);
    EXPECT_TRUE(indexShown());
    openHelp(*h); // a second press only beeps
    EXPECT_EQ(platform.beepCount(), 2);
    EXPECT_TRUE(indexShown());

    showHelpPage(*h, QStringLiteral("help5.bmp"));
    EXPECT_TRUE(helpPageShown);
    EXPECT_EQ(display.picture().width(), 14);
    EXPECT_TRUE(entriesHidden());
    EXPECT_TRUE(back.isVisible());
    openHelp(*h);
    EXPECT_EQ(display.picture().width(), 14);

    helpBack(*h); // page -> index
    EXPECT_FALSE(helpPageShown);
    EXPECT_TRUE(helpOpen);
    EXPECT_TRUE(indexShown());
    helpBack(*h); // index -> closed
    EXPECT_FALSE(helpOpen);
    EXPECT_TRUE(entriesHidden());
    EXPECT_FALSE(display.isVisible() || back.isVisible());

    showHelpPage(*h, QStringLiteral("help10.bmp"));
    helpBack(*h);
    helpBack(*h);
    openHelp(*h); // reopening shows the index, not the last page
    EXPECT_TRUE(indexShown());
}

TEST_F(HelpScreens, APageThatCannotBeReadLeavesTheDisplayAsItWas)
{
    openHelp(*h);
    QFile::remove(dir.file(QStringLiteral("help7.bmp")));
    showHelpPage(*h, QStringLiteral("help7.bmp"));
    EXPECT_EQ(display.picture().width(), 10);
    EXPECT_TRUE(helpPageShown);
    EXPECT_TRUE(platform.messages().empty());
}
