// The whole program on the generated data: clicks from the map to the timetables.
#include "app/startup.h"
#include "mapdata/fixedtext.h"
#include "tests/support/startedapp.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace app;

namespace {
// Adds two helpers to the started program: a press on a station's map frame, and a search of the
// station window's grid.
struct Generated : testsupport::StartedApp {

    // A press on the middle of a station's frame, in twips of the map.
    void clickStation(int n)
    {
        const mapdata::FrameRecord& f = state.geometry.stationFrames[std::size_t(n)];
        // The midpoint of the frame's edges is rounded and scaled by 15 into the Twips the press
        // takes. For example, left 100 and right 200 give 150, so the press lands at 2250.
        const double x = (mapdata::textNumber(f.left) + mapdata::textNumber(f.right)) / 2;
        const double y = (mapdata::textNumber(f.top) + mapdata::textNumber(f.bottom)) / 2;
        state.form1->picture1.mouseDown(ui::LeftButton, 0, formats::Twips(std::round(x) * 15),
                                        formats::Twips(std::round(y) * 15));
    }
    int firstRowStartingWith(const QString& prefix, int column)
    {
        // Rows 1 to 299 are searched, since row 0 is the header. The result is -1 if no row
        // matches, which the callers' ASSERT_GT stops on.
        for (int r = 1; r < 300; ++r)
            if (state.form3->grid1.cellText(r, column).startsWith(prefix))
                return r;
        return -1;
    }
};
} // namespace

TEST_F(Generated, ABranchStationsRowOpensTheBranchTimetable)
{
    clickStation(72); // 角館, on the 盛岡–秋田 line
    EXPECT_TRUE(state.form3->window.isVisible());
    EXPECT_EQ(state.currentStation, 72);
    EXPECT_TRUE(state.form3->text1.text().startsWith(QStringLiteral("角館")));
    EXPECT_EQ(state.form3->text3.text(), QStringLiteral("盛岡 --> 秋田"));
    const int row = firstRowStartingWith(QStringLiteral("こまち"), 0);
    ASSERT_GT(row, 0);
    // Clicking the time column of a down-direction row opens the train window for that row's
    // train.
    state.form3->grid1.clickCell(row, 2);
    EXPECT_TRUE(state.form4->window.isVisible());
    // The train window's title must agree with the clicked name in the first 7 characters, the
    // same length that findTrainByNamePrefix compares.
    EXPECT_EQ(state.form4->text1.text().left(7), state.form3->grid1.cellText(row, 0).left(7));
    EXPECT_EQ(state.form4->grid1.cellText(0, 0).trimmed(), QStringLiteral("盛岡発"));
    EXPECT_EQ(state.form4->grid1.cellText(5, 0).trimmed(), QStringLiteral("秋田着"));
    // No message was raised along the whole path.
    EXPECT_TRUE(platform.messages().empty());
}

TEST_F(Generated, AYamagataStationsRowOpensTheBranchTimetable)
{
    clickStation(35); // 山形
    // Column 3 holds the up direction's names, and column 4 is its time column.
    const int row = firstRowStartingWith(QStringLiteral("つばさ"), 3);
    ASSERT_GT(row, 0);
    state.form3->grid1.clickCell(row, 4);
    EXPECT_EQ(state.form4->grid1.cellText(0, 0).trimmed(), QStringLiteral("山形発"));
    EXPECT_TRUE(platform.messages().empty());
}

TEST_F(Generated, EveryStationOpensWithoutAnError)
{
    // Stations 1 to 74 are each pressed in turn. Each one must become the current station and show
    // text in the first row's name column.
    for (int n = 1; n <= 74; ++n) {
        clickStation(n);
        EXPECT_EQ(state.currentStation, n);
        EXPECT_NE(state.form3->grid1.cellText(1, 0).trimmed(), QString()) << n;
    }
    EXPECT_TRUE(platform.messages().empty());
}
