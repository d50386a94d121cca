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
    // Fixture that writes sixteen page bitmaps into a temporary folder, gives every index entry
    // its own picture box, and builds a Help wired to the fixture's boxes and flags; tests drive
    // the help functions and then read the boxes' visibility, the displayed picture's width and
    // the flags.
    testsupport::FixtureFolder dir;
    // Declared after dir because members are built in declaration order, and this reads dir's
    // path.
    mapdata::DataFolder folder{dir.path()};
    ui::Platform platform;
    // The window and every picture box take the platform, so platform has to be declared above
    // them.
    ui::Window window{platform, QStringLiteral("help")};
    ui::PictureBox display{platform, &window}, back{platform, &window};
    ui::PictureBox more{platform, &window}, legend{platform, &window};
    // Boxes are held through unique_ptr so the raw pointers handed to HelpEntry stay valid while
    // the vectors grow.
    std::vector<std::unique_ptr<ui::PictureBox>> boxes, moreBoxes;
    // Passed to Help and changed by it; the tests read them after each call to see what state Help
    // is in.
    bool helpOpen = false, helpPageShown = false, moreIndexShown = false;
    // Incremented by the callback given to Help; counts how often the legend was handed over.
    int legendsShown = 0;
    // Optional so that Help can be built at the end of the constructor, once the bitmaps and boxes
    // exist.
    std::optional<Help> h;

    HelpScreens()
    {
        // Every page is told apart by its width.
        const QStringList pages = {"helpm.bmp",  "help1.bmp",  "help3.bmp",  "help4.bmp",
                                   "help5.bmp",  "help6.bmp",  "help7.bmp",  "help8.bmp",
                                   "help9.bmp",  "help10.bmp", "helpm2.bmp", "help11.bmp",
                                   "help12.bmp", "help13.bmp", "help14.bmp", "help15.bmp"};
        for (int i = 0; i < pages.size(); ++i) {
            // Page i is 10 + i pixels wide: helpm.bmp is 10, help5.bmp is 14, helpm2.bmp is 20 and
            // help13.bmp is 23.
            QImage image(10 + i, 5, QImage::Format_RGB32);
            image.fill(Qt::white);
            image.save(dir.file(pages[i]), "BMP");
        }
        std::vector<HelpEntry> entries;
        // Nine first-index entries using pages[1] to pages[9], that is help1.bmp to help10.bmp
        // without help2.bmp.
        for (int i = 0; i < 9; ++i) {
            boxes.push_back(std::make_unique<ui::PictureBox>(platform, &window));
            entries.push_back({boxes.back().get(), pages[i + 1]});
        }
        std::vector<HelpEntry> furtherEntries;
        // The second index's entries are help11.bmp to help15.bmp; helpm2.bmp at position 10 is
        // the second index's own picture, not an entry.
        for (int i = 11; i < 16; ++i) {
            moreBoxes.push_back(std::make_unique<ui::PictureBox>(platform, &window));
            furtherEntries.push_back({moreBoxes.back().get(), pages[i]});
        }
        h.emplace(Help{platform, folder, display, back, entries, more, furtherEntries, legend,
                       [this] { ++legendsShown; }, helpOpen, helpPageShown, moreIndexShown});
    }
    // True when every second-index box, the legend and back are visible, more is hidden and the
    // display shows helpm2.bmp (width 20); the first-index boxes are not checked.
    bool moreIndexShownWhole() const
    {
        for (const auto& b : moreBoxes)
            if (!b->isVisible())
                return false;
        return legend.isVisible() && back.isVisible() && !more.isVisible() &&
               display.picture().width() == 20;
    }
    // True when the first index is fully up: all nine entries, display, back and more are visible,
    // no second-index box or legend is visible, and the display shows helpm.bmp (width 10).
    bool indexShown() const
    {
        for (const auto& b : boxes)
            if (!b->isVisible())
                return false;
        for (const auto& b : moreBoxes)
            if (b->isVisible())
                return false;
        return display.isVisible() && back.isVisible() && more.isVisible() && !legend.isVisible() &&
               display.picture().width() == 10;
    }
    // True when no entry of either index, nor more or the legend, is visible; display and back are
    // left to the caller to check.
    bool entriesHidden() const
    {
        for (const auto* list : {&boxes, &moreBoxes})
            for (const auto& b : *list)
                if (b->isVisible())
                    return false;
        return !more.isVisible() && !legend.isVisible();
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
    // The count of 2 covers both presses, so the first opening beeped as well.
    EXPECT_EQ(platform.beepCount(), 2);
    EXPECT_TRUE(indexShown());

    showHelpPage(*h, QStringLiteral("help5.bmp"));
    EXPECT_TRUE(helpPageShown);
    EXPECT_EQ(display.picture().width(), 14);
    EXPECT_TRUE(entriesHidden());
    EXPECT_TRUE(back.isVisible());
    // Pressing help while a page is up leaves that page (width 14) on the display.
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
    // Goes page, index, closed first, so that the reopening starts from a page having been shown
    // last.
    openHelp(*h); // reopening shows the index, not the last page
    EXPECT_TRUE(indexShown());
}

TEST_F(HelpScreens, APageThatCannotBeReadLeavesTheDisplayAsItWas)
{
    openHelp(*h);
    // The page file is removed, so reading it fails: the display keeps the index picture and
    // helpPageShown is still set, with no message raised.
    QFile::remove(dir.file(QStringLiteral("help7.bmp")));
    showHelpPage(*h, QStringLiteral("help7.bmp"));
    EXPECT_EQ(display.picture().width(), 10);
    EXPECT_TRUE(helpPageShown);
    EXPECT_TRUE(platform.messages().empty());
}

// The second index sits one step below the first: its pages go back to it, it goes back to the
// first, and the legend's entry closes help and hands over to the map.
TEST_F(HelpScreens, SecondIndexWalksBackThroughItsOwnIndex)
{
    openHelp(*h);
    showMoreIndex(*h);
    EXPECT_TRUE(moreIndexShownWhole());
    // Opening the second index hides every first-index entry.
    for (const auto& b : boxes)
        EXPECT_FALSE(b->isVisible());

    showHelpPage(*h, QStringLiteral("help13.bmp"));
    EXPECT_EQ(display.picture().width(), 23);
    EXPECT_TRUE(entriesHidden());
    helpBack(*h); // page -> second index
    EXPECT_TRUE(moreIndexShownWhole());
    helpBack(*h); // second index -> first index
    EXPECT_TRUE(helpOpen);
    EXPECT_FALSE(moreIndexShown);
    EXPECT_TRUE(indexShown());
    helpBack(*h); // first index -> closed
    EXPECT_FALSE(helpOpen);
    EXPECT_TRUE(entriesHidden());

    openHelp(*h);
    showMoreIndex(*h);
    // The legend entry runs the callback once and clears all three flags.
    showLegend(*h);
    EXPECT_EQ(legendsShown, 1);
    EXPECT_FALSE(helpOpen || helpPageShown || moreIndexShown);
    EXPECT_TRUE(entriesHidden());
    EXPECT_FALSE(display.isVisible() || back.isVisible());
    openHelp(*h); // help opens on the first index again
    EXPECT_TRUE(indexShown());
}
