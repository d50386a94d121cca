// The program's date on the generated data: the map draws the trains that run on it, and the
// windows, search and keys follow it.
#include "app/keyboard.h"
#include "app/programdate.h"
#include "app/startup.h"
#include "tests/support/startedapp.h"
#include "timetable/clocktext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

using namespace app;

namespace {
struct Dated : testsupport::StartedApp {
    Dated()
    {
        // The clock stands still: only what a test does moves it.
        state.form1->timer2.setEnabled(false);
        state.clockStopped = true;
    }
    void goTo(QDate date, const char* minute)
    {
        goToMoment(state, {.date = date,
                           .minuteOfDay = timetable::parseMinuteText(QString::fromLatin1(minute))});
    }
    // The trains the index and the calendar patterns say run at the shown minute on a day: the
    // positions file's trains of the minute, each drawn when one of its index entries runs.
    int trainsTheDataRuns(int day) const
    {
        const std::optional<int> minute = timetable::parseMinuteText(state.form1->text2.text());
        int count = 0;
        for (const mapdata::PositionRecord& r :
             state.positionSlot.rows[std::size_t(*minute % 15)]) {
            if (r.trainNumber == mapdata::PositionRecord::kEndOfList)
                break;
            if (r.trainNumber == mapdata::PositionRecord::kNoTrain || r.pointIndex < 0 ||
                r.pointIndex >= mapdata::kMapPointCount)
                continue;
            bool known = false, runs = false;
            for (std::size_t k = 1; k < state.trainIndex.size(); ++k) {
                const mapdata::TrainIndexEntry& e = state.trainIndex[k];
                if (e.trainNumber != r.trainNumber)
                    continue;
                known = true;
                const qint16 p = e.patternNumber;
                bool listed = false;
                if (p > 0)
                    for (qint16 d : state.calendarPatterns[std::size_t(p - 1)]) {
                        if (d == 0)
                            break;
                        listed = listed || d == day;
                    }
                runs = runs || p == 0 || (p <= 300 ? listed : !listed);
            }
            count += !known || runs;
        }
        return count;
    }
    int trainsInThePositionsFile() const
    {
        const std::optional<int> minute = timetable::parseMinuteText(state.form1->text2.text());
        int count = 0;
        for (const mapdata::PositionRecord& r :
             state.positionSlot.rows[std::size_t(*minute % 15)]) {
            if (r.trainNumber == mapdata::PositionRecord::kEndOfList)
                break;
            count += r.trainNumber != mapdata::PositionRecord::kNoTrain && r.pointIndex >= 0 &&
                     r.pointIndex < mapdata::kMapPointCount;
        }
        return count;
    }
    bool onTheMap(qint16 trainNumber) const
    {
        for (int i = 0; i < state.hitBoxCount; ++i)
            if (state.hitBoxes[std::size_t(i)].trainNumber == trainNumber)
                return true;
        return false;
    }
    qint16 numberOf(const QString& name) const
    {
        for (const mapdata::TrainIndexEntry& e : state.trainIndex)
            if (e.name.trimmed() == name)
                return e.trainNumber;
        return 0;
    }
};
} // namespace

TEST_F(Dated, TheMapDrawsTheTrainsThatRunOnItsDate)
{
    const QDate dates[] = {QDate(1997, 7, 2),  QDate(1997, 7, 5),  QDate(1997, 7, 6),
                           QDate(1997, 7, 21), QDate(1997, 8, 15), QDate(1997, 9, 15),
                           QDate(1997, 9, 30)};
    const char* minutes[] = {"06:30", "10:00", "17:30", "21:44"};
    int leftOut = 0;
    for (const QDate& date : dates)
        for (const char* minute : minutes) {
            goTo(date, minute);
            ASSERT_EQ(state.form1->text2.text(), QString::fromLatin1(minute));
            const int day = *timetable::seasonDayOf(date);
            ASSERT_EQ(state.shownDay, day);
            EXPECT_EQ(state.hitBoxCount, trainsTheDataRuns(day))
                << timetable::dayText(day).toStdString() << " " << minute;
            leftOut += trainsInThePositionsFile() - state.hitBoxCount;
            if (QLatin1String(minute) == QLatin1String("10:00"))
                std::cout << timetable::dayText(day).toStdString() << " 10:00: on the map "
                          << state.hitBoxCount << ", the data runs " << trainsTheDataRuns(day)
                          << ", the positions file holds " << trainsInThePositionsFile() << "\n";
        }
    // Some extra trains stay off the map on some of these days.
    EXPECT_GT(leftOut, 0);
    // 全列車表示 draws every train of the positions file, and is kept for the next run.
    state.form1->window.clickMenu(kEveryTrainCaption);
    EXPECT_TRUE(state.everyTrain);
    EXPECT_TRUE(state.form1->window.isMenuChecked(kEveryTrainCaption));
    EXPECT_EQ(state.hitBoxCount, trainsInThePositionsFile());
    state.form1->window.clickMenu(kEveryTrainCaption);
    EXPECT_EQ(state.hitBoxCount, trainsTheDataRuns(state.shownDay));
}

TEST_F(Dated, AnExtraTrainIsOnTheMapOnlyOnItsDays)
{
    const qint16 komachi45 = numberOf(QStringLiteral("こまち45号"));
    ASSERT_NE(komachi45, 0);
    goTo(QDate(1997, 8, 15), "08:31");
    EXPECT_EQ(state.form1->window.menuNote(), QStringLiteral("8/15(金)"));
    EXPECT_TRUE(onTheMap(komachi45));
    goTo(QDate(1997, 9, 2), "08:31");
    EXPECT_EQ(state.form1->window.menuNote(), QStringLiteral("9/2(火)"));
    EXPECT_FALSE(onTheMap(komachi45));
    // The day's keys: back to 9/1 and on to 9/3 keep it off; the minute stays.
    state.form1->window.keyDown(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(state.shownDay, *timetable::seasonDayOf(QDate(1997, 9, 1)));
    EXPECT_EQ(state.form1->text2.text(), QStringLiteral("08:31"));
    EXPECT_FALSE(onTheMap(komachi45));
    // The search box says so, and takes a date to go to.
    state.form1->window.clickMenu(QStringLiteral("検索"));
    state.searchBox->query.type(QStringLiteral("こまち45"));
    ASSERT_GE(state.searchBox->matches.count(), 1);
    EXPECT_TRUE(state.searchBox->matches.item(0).endsWith(QStringLiteral("　※この日は運転なし")))
        << state.searchBox->matches.item(0).toStdString();
    state.searchBox->query.type(QStringLiteral("8/10 8:31"));
    state.searchBox->choose();
    EXPECT_EQ(state.form1->window.menuNote(), QStringLiteral("8/10(日)"));
    EXPECT_EQ(state.form1->text2.text(), QStringLiteral("08:31"));
    EXPECT_TRUE(onTheMap(komachi45));
    state.form1->window.clickMenu(QStringLiteral("検索"));
    state.searchBox->query.type(QStringLiteral("こまち45"));
    EXPECT_FALSE(state.searchBox->matches.item(0).contains(QStringLiteral("運転なし")));
}

TEST_F(Dated, TheWindowsFollowTheDate)
{
    goTo(QDate(1997, 9, 2), "08:31");
    // 秋田's timetable: こまち45号's row grey on 9/2, marked as an extra train on 8/15; the text
    // stays.
    int akita = 0;
    for (int n = 1; n <= stations::kStationNumbers; ++n)
        if (state.geometry.stationFrames[std::size_t(n)].name.trimmed() == QStringLiteral("秋田"))
            akita = n;
    ASSERT_GT(akita, 0);
    stations::showStationTimetable(*state.stationTimetable, qint16(akita));
    state.form3->window.show();
    ui::Grid& grid = state.form3->grid1;
    int row = -1, col = -1;
    for (int r = 1; r < grid.rows() && row < 0; ++r)
        for (int c : {0, 3})
            if (grid.cellText(r, c).startsWith(QStringLiteral("こまち45号")))
                row = r, col = c;
    ASSERT_GT(row, 0);
    const QString text = grid.cellText(row, col);
    EXPECT_EQ(grid.cellTextColour(row, col), stations::kNotRunningColour);
    EXPECT_EQ(grid.cellTextColour(row, col + 2), stations::kNotRunningColour);
    goTo(QDate(1997, 8, 15), "08:31");
    EXPECT_EQ(grid.cellTextColour(row, col), stations::kExtraTrainColour);
    EXPECT_EQ(grid.cellText(row, col), text);
    // A daily train's row keeps the grid's own colour.
    int daily = -1;
    for (int r = 1; r < grid.rows() && daily < 0; ++r)
        if (!grid.cellText(r, 0).trimmed().isEmpty() && !grid.cellTextColour(r, 0).isValid())
            daily = r;
    EXPECT_GT(daily, 0);

    // The train window's calendar frames the date, and the frame moves with it.
    const qint16 komachi45 = numberOf(QStringLiteral("こまち45号"));
    trains::showTrainTimetable(*state.trainTimetable, komachi45);
    state.form4->window.show();
    const auto framed = [this](int day) {
        const QPoint c = formats::dayCellCentre(day);
        for (const ui::DrawnShape& d : state.form4->picture4.drawing())
            if (d.kind == ui::DrawnShape::Box && d.colour == trains::kShownDayColour &&
                std::abs((d.x1 + d.x2) / 2 - c.x() * 15) < 1 &&
                std::abs((d.y1 + d.y2) / 2 - c.y() * 15) < 1)
                return true;
        return false;
    };
    EXPECT_TRUE(framed(state.shownDay));
    const int before = state.shownDay;
    state.form1->window.keyDown(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_TRUE(framed(state.shownDay));
    EXPECT_FALSE(framed(before));

    // The diagram opens on the date, and its day chooser sets it.
    state.form1->window.clickMenu(QStringLiteral("ダイヤ"));
    ASSERT_TRUE(state.diagram);
    EXPECT_EQ(state.diagram->day(), state.shownDay);
    state.diagram->dayChooser.choose(63); // 9/2
    EXPECT_EQ(state.form1->window.menuNote(), QStringLiteral("9/2(火)"));
    EXPECT_EQ(state.form1->text2.text(), QStringLiteral("08:31"));
}
