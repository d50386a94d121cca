// The diagram on the generated data: each line's trains, and the window opened from the menu.
#include "app/startup.h"
#include "diagram/diagramwindow.h"
#include "tests/support/startedapp.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

using namespace app;

namespace {
// Fixture that starts the application with the two sizes given to StartedApp, so each test acts on
// the program's own state object.
struct GeneratedDiagram : testsupport::StartedApp {
    GeneratedDiagram() : StartedApp(1600, 1000) {}

    // Clicks the ダイヤ menu item on form1's window and hands back the diagram window held in state.
    diagram::DiagramWindow& openDiagram()
    {
        EXPECT_TRUE(state.form1->window.clickMenu(QStringLiteral("ダイヤ")));
        return *state.diagram;
    }
};
} // namespace

TEST_F(GeneratedDiagram, EachLineHasEveryTrainOfItsNumbersInTheIndex)
{
    // For each line, counts the index entries that belong to it, then checks that loadLineTrains
    // returns that many paths and that each path agrees with a fresh read of its stop-times
    // record.
    for (const diagram::DiagramLine& line : diagram::diagramLines()) {
        int inIndex = 0;
        // Counting starts at entry 1, so entry 0 is not counted. An entry counts only if it has a
        // nonzero train number, a name that is not blank after trimming, and a number whose label
        // set is the line's.
        for (std::size_t k = 1; k < state.trainIndex.size(); ++k) {
            const mapdata::TrainIndexEntry& e = state.trainIndex[k];
            if (e.trainNumber != 0 && !e.name.trimmed().isEmpty() &&
                timetable::labelSetOf(e.trainNumber) == line.labelSet)
                ++inIndex;
        }
        // loadLineTrains fills services as it loads; each path's service field is an index into
        // this vector, used below.
        std::vector<diagram::Service> services;
        const std::vector<diagram::TrainPath> paths =
            diagram::loadLineTrains(line, state.trainIndex, state.folder, services);
        EXPECT_GT(inIndex, 0) << line.caption.toStdString();
        EXPECT_EQ(int(paths.size()), inIndex) << line.caption.toStdString();
        bool partLine = false;
        mapdata::RecordFile times =
            state.folder.open(mapdata::kStopTimesFile, mapdata::StopTimesRecord::kLength);
        // For each path: minutes never go backwards, a down train's last km exceeds its first, and
        // its service's name is the one serviceName derives from the train name.
        for (const diagram::TrainPath& t : paths) {
            for (std::size_t i = 1; i < t.points.size(); ++i)
                ASSERT_GE(t.points[i].minute, t.points[i - 1].minute) << t.name.toStdString();
            const double from = t.points.front().km;
            const double to = t.points.back().km;
            EXPECT_EQ(from < to, timetable::isDown(t.number)) << t.name.toStdString();
            // A path counts as part-line when its lowest km is above 0 or its highest is below the
            // line's length, e.g. a path running from km 100 to km 160 on a longer line.
            if (std::min(from, to) > 0 || std::max(from, to) < line.length())
                partLine = true;
            EXPECT_EQ(services[std::size_t(t.service)].name, diagram::serviceName(t.name));
            // The opening reads times from the file's bytes: the same points as the record
            // reader's texts give.
            const std::vector<diagram::PathPoint> read = diagram::pathOf(
                line, t.number, mapdata::StopTimesRecord::read(times.read(t.position)));
            ASSERT_EQ(t.points.size(), read.size()) << t.name.toStdString();
            for (std::size_t i = 0; i < read.size(); ++i) {
                EXPECT_EQ(t.points[i].minute, read[i].minute) << t.name.toStdString();
                EXPECT_EQ(t.points[i].km, read[i].km) << t.name.toStdString();
            }
        }
        // Every line but the two short ones has trains that run on part of it only.
        if (line.stations.size() > 6) {
            EXPECT_TRUE(partLine) << line.caption.toStdString();
        }
    }
}

TEST_F(GeneratedDiagram, OpensOnTheFirstLineAndFollowsTheClock)
{
    // Opening shows the first line on the program's shown day; the shown trains are a non-empty
    // subset of the loaded ones.
    diagram::DiagramWindow& d = openDiagram();
    EXPECT_TRUE(d.window.isVisible());
    EXPECT_EQ(d.line().caption, diagram::diagramLines()[0].caption);
    EXPECT_EQ(d.day(), state.shownDay); // the program's date
    EXPECT_FALSE(d.shown().empty());
    EXPECT_LE(d.shown().size(), d.trains().size());

    // Setting form1's text2 moves the clock the diagram follows: 08:00 is minute 480, drawn at the
    // fraction kClockPlace across the plot.
    state.form1->text2.setText(QStringLiteral("08:00"));
    ASSERT_TRUE(d.clock());
    const diagram::ChartGeometry& g = d.geometry();
    EXPECT_NEAR(g.x(*d.clock()), g.plot.left() + diagram::kClockPlace * g.plot.width(), 1e-6);
    state.form1->text2.setText(QStringLiteral("08:01"));
    // After 08:01, minute 481 (8 × 60 + 1) must stand where 480 stood, so the view has moved one
    // minute with the clock.
    EXPECT_NEAR(d.geometry().x(481), g.plot.left() + diagram::kClockPlace * g.plot.width(), 1e-6);

    // Dragging the view away stops the following; the menu brings it back.
    const QPointF mid = g.plot.center();
    // A 300-pixel drag with the left button from the plot's centre pans the view and ends
    // following; a later clock change must then leave firstMinute where the drag put it.
    d.press(mid, ui::LeftButton);
    d.moveTo(mid + QPointF(300, 0), ui::LeftButton);
    d.release(mid + QPointF(300, 0), ui::LeftButton);
    EXPECT_FALSE(d.following());
    const double first = d.geometry().firstMinute;
    state.form1->text2.setText(QStringLiteral("08:02"));
    EXPECT_EQ(d.geometry().firstMinute, first);
    // The 現在時刻へ menu item resumes following and brings the clock's minute, 482 for 08:02, back to
    // the kClockPlace position.
    d.window.clickMenu(QStringLiteral("現在時刻へ"));
    EXPECT_TRUE(d.following());
    EXPECT_NEAR(d.geometry().x(482), g.plot.left() + diagram::kClockPlace * g.plot.width(), 1e-6);

    // The rendered image must have the chart's stated pixel size, and no message may have been
    // raised at any point in the test.
    const QImage image = d.chart.render();
    EXPECT_EQ(image.size(), d.chart.pixelSize());
    EXPECT_TRUE(platform.messages().empty());
}

TEST_F(GeneratedDiagram, AClickOnALineOpensThatTrainsTimetable)
{
    diagram::DiagramWindow& d = openDiagram();
    state.form1->text2.setText(QStringLiteral("08:00"));
    // A train running at 08:00, clicked half way between two of its points.
    const diagram::ChartGeometry& g = d.geometry();
    // Searches the shown trains for a segment that starts at or before minute 480, ends after it
    // and changes km, so the click lands on a running line rather than a standing stretch; the
    // midpoint is used only if it falls inside the rendered image.
    int chosen = -1;
    QPointF point;
    for (int i : d.shown()) {
        const auto& p = d.trains()[std::size_t(i)].points;
        for (std::size_t s = 0; s + 1 < p.size() && chosen < 0; ++s)
            if (p[s].minute <= 480 && p[s + 1].minute > 480 && p[s].km != p[s + 1].km) {
                // E.g. points at minutes 470 and 490 give m = 480, but in general the midpoint
                // need not be 480.
                const double m = (p[s].minute + p[s + 1].minute) / 2;
                const double km = (p[s].km + p[s + 1].km) / 2;
                point = QPointF(g.x(m), g.y(km));
                if (d.chart.render().rect().contains(point.toPoint()))
                    chosen = i;
            }
        if (chosen >= 0)
            break;
    }
    ASSERT_GE(chosen, 0);
    // Moving with no button sets the hover, and the hover text must start with that train's name.
    d.moveTo(point, 0);
    ASSERT_TRUE(d.hover());
    const diagram::TrainPath& t = d.trains()[std::size_t(d.hover()->train)];
    EXPECT_TRUE(d.hoverText().startsWith(t.name));
    const int beeps = platform.beepCount();
    // A left click on the hovered line selects it, opens form4 showing that train's name, sets
    // state.selectedTrain to its number and beeps exactly once.
    d.press(point, ui::LeftButton);
    d.release(point, ui::LeftButton);
    EXPECT_EQ(d.selected(), d.hover()->train);
    EXPECT_TRUE(state.form4->window.isVisible());
    EXPECT_EQ(state.form4->text1.text().trimmed(), t.name);
    EXPECT_EQ(state.selectedTrain, t.number);
    EXPECT_EQ(platform.beepCount(), beeps + 1);

    // Another day leaves out the trains that do not run then, and never more.
    for (int day = 1; day <= diagram::seasonDays(); ++day) {
        // dayChooser entries are 0-based, so entry day − 1 selects day; each shown train must run
        // on that day by its calendar pattern.
        d.dayChooser.choose(day - 1);
        EXPECT_EQ(d.day(), day);
        for (int i : d.shown())
            EXPECT_TRUE(diagram::runsOnDay(state.calendarPatterns,
                                           d.trains()[std::size_t(i)].patternNumber, day));
    }
    // Every line opens from the chooser.
    for (int l = 0; l < int(diagram::diagramLines().size()); ++l) {
        // Choosing each entry of the line chooser in turn must show that line with at least one
        // train.
        d.lineChooser.choose(l);
        EXPECT_EQ(d.line().caption, diagram::diagramLines()[std::size_t(l)].caption);
        EXPECT_FALSE(d.shown().empty());
    }
    EXPECT_TRUE(platform.messages().empty());
}
