// The train timetable window with its labels, times, picture, guide text and calendar.
#include "tests/support/fixture.h"
#include "trains/traintimetable.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace trains;

namespace {
// Pads a name on the right with spaces to 14 characters. leftJustified does not cut longer text by
// default. Index names and expected labels are compared in this padded form.
QString pad14(const QString& s)
{
    return s.leftJustified(14, QLatin1Char(' '));
}

// The TrainTimetable t is built from the members declared above it, and members are initialised in
// declaration order. So the folder, window, controls, sheet, index, patterns and flag must stay
// above t.
struct Trains : testing::Test {
    testsupport::FixtureFolder dir;
    mapdata::DataFolder folder{dir.path()};
    ui::Platform platform;
    ui::Window window{platform, QStringLiteral("列車別時刻表")};
    ui::TextBox name{platform, &window}, guide{platform, &window, true}, caption{platform, &window};
    // Rows 0 to 40 are read below, one per stop-time slot of a record, with the label in column 0
    // and the time in column 1.
    ui::Grid grid{platform, &window, 41, 2, 0};
    ui::PictureBox picture{platform, &window}, calendarBox{platform, &window};
    ui::PictureClip sheet;
    // Six entries, with slot 0 left default; the lookup below starts at 1.
    std::vector<mapdata::TrainIndexEntry> index = std::vector<mapdata::TrainIndexEntry>(6);
    // Filled only after t is built, in the constructor. The tests fill more rows later still, such
    // as patterns[9], and expect drawRunningDayCalendar to see them.
    CalendarPatterns patterns = emptyCalendarPatterns();
    // Read back after each show: true after pattern 5's running days, false after pattern 301's
    // days without service.
    bool marksRunningDays = false;
    TrainTimetable t{
        .platform = platform,
        .folder = folder,
        .window = window,
        .name = name,
        .grid = grid,
        .picture = {.folder = folder, .sheet = sheet, .picture = picture, .guide = guide},
        .calendar = {.calendar = calendarBox,
                     .caption = caption,
                     .patterns = patterns,
                     .calendarMarksRunningDays = marksRunningDays},
        .trainIndex = index,
        .findTrainByNumber = [this](qint16 n) -> std::optional<int> {
            // A linear search from entry 1, where the first entry holding the number wins. A
            // number no entry holds, such as 4242, gives nullopt.
            for (int k = 1; k < int(index.size()); ++k)
                if (index[std::size_t(k)].trainNumber == n)
                    return k;
            return std::nullopt;
        }};

    Trains()
    {
        // Messages are captured, so the tests can count them and no box opens.
        platform.captureMessages(true);
        // Pictures are cut from this 800 x 480 white sheet; the expected sizes 265 x 39 and 236 x
        // 39 below come from it.
        QImage sheetImage(800, 480, QImage::Format_RGB32);
        sheetImage.fill(Qt::white);
        sheet.setPicture(sheetImage);
        // Each entry holds a padded name, a train number, a picture-and-guide value and a pattern
        // number. Entry k pairs with stop-time record k, so のぞみ1号 reads record 1.
        index[1] = {pad14(QStringLiteral("のぞみ1号")), 1, 3002, 0};
        index[2] = {pad14(QStringLiteral("つばさ101号")), 7101, -10500, 5};
        index[3] = {pad14(QStringLiteral("ひかり391号")), 391, 12000, 301};
        index[4] = {pad14(QStringLiteral("こだま401号")), 401, 0, 401};
        // Full length: a read that the file does not hold is a damaged file, not a blank train.
        mapdata::RecordBuffer stops(mapdata::StopTimesRecord::kLength, formats::kTrainIndexEntries);
        // Record 1 sets rows 0, 1, 2 and 40; its other slots keep the record's default.
        mapdata::StopTimesRecord hakata;
        hakata.stopTimes[0] = QStringLiteral("06:00");
        hakata.stopTimes[1] = QStringLiteral("ﾚ    ");
        hakata.stopTimes[2] = QStringLiteral("     ");
        hakata.stopTimes[40] = QStringLiteral("10:50");
        hakata.write(stops, 1);
        mapdata::StopTimesRecord yamagata;
        yamagata.stopTimes[0] = QStringLiteral("09:00");
        yamagata.stopTimes[7] = QStringLiteral("99:99"); // past the labels, still shown
        yamagata.write(stops, 2);
        // Records 3 to the last are written blank, so the file holds every record the index can
        // name.
        for (int r = 3; r <= formats::kTrainIndexEntries; ++r)
            mapdata::StopTimesRecord{}.write(stops, r);
        dir.write(mapdata::kStopTimesFile, stops.bytes());
        // Two guide records of 160 characters each: record 1 blank, record 2 two lines of text.
        mapdata::RecordBuffer guides(mapdata::GuideTextRecord::kLength, 2);
        guides.setText(1, 0, 160, QString());
        guides.setText(2, 0, 160, QStringLiteral("300系のぞみ。\n最高270km/h。"));
        dir.write(mapdata::kGuideTextFile, guides.bytes());
        // Patterns are stored one below their number, so row 4 is pattern 5, listing days 1 and
        // 50, and row 300 is pattern 301, listing day 7.
        patterns[4][0] = 1;
        patterns[4][1] = 50;
        patterns[300][0] = 7;
    }
};
} // namespace

TEST_F(Trains, OpeningFillsNameLabelsTimesPictureAndGuide)
{
    showTrainTimetable(t, 1);
    EXPECT_TRUE(window.isVisible() && name.isVisible() && grid.isVisible());
    EXPECT_EQ(name.text(), pad14(QStringLiteral("のぞみ1号")));
    EXPECT_EQ(grid.cellText(0, 0), pad14(QStringLiteral("東京発")));
    EXPECT_EQ(grid.cellText(0, 1), QStringLiteral("06:00"));
    EXPECT_EQ(grid.cellText(1, 1), QStringLiteral("ﾚ    "));
    EXPECT_EQ(grid.cellText(2, 1), QStringLiteral("     ")); // five blanks stay five blanks
    EXPECT_EQ(grid.cellText(3, 1), QStringLiteral(" "));     // "0    " leaves one blank
    EXPECT_EQ(grid.cellText(40, 1), QStringLiteral("10:50"));
    // The selection ends on row 40 of column 0.
    EXPECT_EQ(grid.selEndCol(), 0);
    EXPECT_EQ(grid.selEndRow(), 40);
    EXPECT_EQ(picture.picture().size(), QSize(265, 39)); // cell 3
    EXPECT_TRUE(guide.text().startsWith(QStringLiteral("300系のぞみ。\n最高270km/h。   ")));
    // The guide keeps all 160 characters read from its record, trailing blanks included.
    EXPECT_EQ(guide.text().size(), 160); // as read, blanks and all
    // Pattern 0 means running every day, so no day list is drawn and the caption says so.
    EXPECT_EQ(caption.text(), QStringLiteral("全日運行"));
    EXPECT_TRUE(platform.messages().empty());
    EXPECT_EQ(platform.mousePointer(), ui::MousePointer::Default);

    // A Yamagata train after a Hakata one: rows 6 to 40 keep nothing of the first.
    showTrainTimetable(t, 7101);
    EXPECT_EQ(grid.cellText(0, 0), pad14(QStringLiteral("福島発")));
    // The Yamagata train has labels only for rows 0 to 5, so row 6's label is blanked rather than
    // left from the Hakata train.
    EXPECT_EQ(grid.cellText(6, 0), QString(14, QLatin1Char(' ')));
    EXPECT_EQ(grid.cellText(7, 1), QStringLiteral("99:99"));
    // Row 40 held 10:50 for the first train and is reset to one blank.
    EXPECT_EQ(grid.cellText(40, 1), QStringLiteral(" "));
    EXPECT_EQ(picture.picture().size(), QSize(236, 39)); // cell -10
}

TEST_F(Trains, CalendarMarksRunningDaysOrDaysWithoutService)
{
    // The four points fit six days to a column, 15 pixels apart. For day 50, x = 11 + 15 × ((50 −
    // 1) / 6) = 11 + 15 × 8 = 131 and y = 30 + 15 × ((50 − 1) % 6) = 30 + 15 = 45.
    EXPECT_EQ(dayCellCentre(1), QPoint(11, 30));
    EXPECT_EQ(dayCellCentre(6), QPoint(11, 105));
    EXPECT_EQ(dayCellCentre(7), QPoint(26, 30));
    EXPECT_EQ(dayCellCentre(50), QPoint(131, 45));

    showTrainTimetable(t, 7101); // pattern 5: days 1 and 50, running days
    // Two circles for the two listed days, in red for running days.
    ASSERT_EQ(calendarBox.drawing().size(), 2u);
    const ui::DrawnShape first = calendarBox.drawing()[0];
    EXPECT_EQ(first.colour, QColor(255, 0, 0));
    // The first circle's centre is day 1's cell centre (11, 30) times 15 twips per pixel, so 165,
    // 450. x2 holds its radius, 105 twips, which is 7 pixels.
    EXPECT_EQ(std::make_pair(first.x1, first.y1), std::make_pair(165.0, 450.0));
    EXPECT_EQ(first.x2, 105);
    EXPECT_EQ(caption.text(), QStringLiteral("丸印・・運転日"));
    EXPECT_TRUE(marksRunningDays);

    showTrainTimetable(t, 391); // pattern 301: days without service
    // Pattern 301 lists one day, so one circle, in blue for a day without service.
    ASSERT_EQ(calendarBox.drawing().size(), 1u);
    EXPECT_EQ(calendarBox.drawing()[0].colour, QColor(0, 0, 255));
    EXPECT_EQ(caption.text(), QStringLiteral("丸印・・運休日"));
    EXPECT_FALSE(marksRunningDays);
    EXPECT_EQ(guide.text(), QString()); // 12000: picture 12, no guide text

    // A full pattern draws 50 circles; an empty one none and keeps the caption.
    RunningDayCalendar& c = t.calendar;
    // Every slot of pattern 10 holds day 3. Fifty circles means one is drawn per slot, even when
    // slots repeat a day.
    patterns[9].fill(3);
    drawRunningDayCalendar(c, 10);
    EXPECT_EQ(calendarBox.drawing().size(), 50u);
    // Pattern 12 lists no day: the circles are cleared and the caption stays as the last listed
    // pattern left it.
    drawRunningDayCalendar(c, 12);
    EXPECT_TRUE(calendarBox.drawing().empty());
    EXPECT_EQ(caption.text(), QStringLiteral("丸印・・運転日"));
    drawRunningDayCalendar(c, 0);
    EXPECT_EQ(caption.text(), QStringLiteral("全日運行"));
    // Drawing pattern 301 right after 300 still gives blue circles.
    drawRunningDayCalendar(c, 300);
    drawRunningDayCalendar(c, 301);
    EXPECT_EQ(calendarBox.drawing()[0].colour, QColor(0, 0, 255));
}

TEST_F(Trains, FailuresAreReportedAndTheWindowStays)
{
    showTrainTimetable(t, 7101);
    showTrainTimetable(t, 401); // pattern 401 names no pattern
    ASSERT_EQ(platform.messages().size(), 1u);
    EXPECT_EQ(platform.messages()[0].text, QStringLiteral("エラー"));
    EXPECT_EQ(platform.messages()[0].icon, ui::kWarningIcon);
    // The failure comes after the earlier circles were cleared, so none of 7101's remain.
    EXPECT_TRUE(calendarBox.drawing().empty()); // the previous train's circles are gone
    // The name is still filled from the entry before the failure is reported.
    EXPECT_EQ(name.text(), pad14(QStringLiteral("こだま401号")));
    EXPECT_EQ(platform.mousePointer(), ui::MousePointer::Default);

    // A number that no entry holds: an empty window and the message.
    showTrainTimetable(t, 4242);
    EXPECT_EQ(platform.messages().size(), 2u);
    EXPECT_TRUE(window.isVisible());
    // Every part is reset: a 14-blank name, one-blank times and no picture.
    EXPECT_EQ(name.text(), QString(14, QLatin1Char(' ')));
    EXPECT_EQ(grid.cellText(0, 1), QStringLiteral(" "));
    EXPECT_TRUE(picture.picture().isNull());

    // No stop-time file: labels and blank times, then the message.
    QFile::remove(dir.file(mapdata::kStopTimesFile));
    // The stop times cannot be read, so the labels come from the entry while every time is one
    // blank, and one more message is kept.
    showTrainTimetable(t, 1);
    EXPECT_EQ(platform.messages().size(), 3u);
    EXPECT_EQ(grid.cellText(0, 0), pad14(QStringLiteral("東京発")));
    EXPECT_EQ(grid.cellText(0, 1), QStringLiteral(" "));
}
