// The timetable windows on the generated data: larger windows and the sizes kept between runs,
// the station window's way to the map's minute, and the train window opened at a station's stop.
#include "app/layout.h"
#include "app/windowsizes.h"
#include "app/wiring.h"
#include "tests/support/startedapp.h"
#include "timetable/clocktext.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace app;

namespace {
// Each test gets its own temporary directory, and the window sizes file points into it, so sizes
// written by one test cannot reach another; the directory and everything in it go away with the
// fixture.
struct Windows : testsupport::StartedApp {
    QTemporaryDir keep;
    Windows() { state.windowSizesFile = keep.filePath(QStringLiteral("windows.conf")); }

    // Finds a station by its frame name with surrounding spaces trimmed, scanning frames 1 through
    // 74, and returns 0 when no name matches.
    qint16 station(const QString& name) const
    {
        for (std::size_t n = 1; n <= 74; ++n)
            if (state.geometry.stationFrames[n].name.trimmed() == name)
                return qint16(n);
        return 0;
    }
    // Puts the station name with 駅 appended into the station window's text box before showing that
    // station's timetable.
    void openStation(const QString& name)
    {
        state.form3->text1.setText(name + QStringLiteral("駅"));
        stations::showStationTimetable(*state.stationTimetable, station(name));
    }
};

// Converts a pixel count to twips with the platform's horizontal ratio; at 15 twips per pixel, 300
// pixels gives 4500.0.
double twipsX(const ui::Platform& p, int pixels)
{
    return double(pixels) * p.twipsPerPixelX();
}
} // namespace

TEST_F(Windows, LargerWindowsGrowTheirListsAndKeepTheirSizeForTheNextRun)
{
    // Opening all three windows first means each one has a placed size and laid-out controls
    // before any resize.
    openStation(QStringLiteral("仙台"));
    trains::showTrainTimetable(*state.trainTimetable, 1);
    state.form5->window.show();
    // Each case names the settings group the window's size is stored under, together with the
    // controls expected to grow.
    const struct {
        const char* key;
        ui::Window* window;
        ui::Control* grown;  // the list that takes the room
        ui::Control* grown2; // a second control that does, or null
    } cases[] = {
        {"station", &state.form3->window, &state.form3->grid1, nullptr},
        {"train", &state.form4->window, &state.form4->grid1, &state.form4->text2},
        {"flight", &state.form5->window, &state.form5->grid1, nullptr},
    };
    std::map<std::string, QSize> kept;
    for (const auto& c : cases) {
        ui::Window& w = *c.window;
        // The size the window opened at; every later expectation is measured from it.
        const QSize placed = w.clientSize();
        const formats::Twips gridWidth = c.grown->width(), gridHeight = c.grown->height();
        ASSERT_TRUE(w.isResizable()) << c.key;
        // Smaller than placed is refused; larger grows the list by as much.
        w.resizeClient(placed - QSize(50, 50));
        EXPECT_EQ(w.clientSize(), placed) << c.key;
        w.resizeClient(placed + QSize(300, 200));
        EXPECT_EQ(w.clientSize(), placed + QSize(300, 200)) << c.key;
        // The list grows by the added 200 pixels of height, converted to twips with the vertical
        // ratio.
        EXPECT_EQ(c.grown->height().value(), gridHeight.value() + 200 * platform.twipsPerPixelY())
            << c.key;
        // In the train window the stop list keeps its width and the second control takes the added
        // 300 pixels of width instead.
        if (c.grown == &state.form4->grid1) {
            EXPECT_EQ(c.grown->width(), gridWidth); // the picture stays beside the stops
            EXPECT_EQ(c.grown2->width().value(), 4875.0 + twipsX(platform, 300));
        } else {
            EXPECT_EQ(c.grown->width().value(), gridWidth.value() + twipsX(platform, 300)) << c.key;
        }
        // The file is reopened after each resize, so the size must already be written when the
        // resize returns.
        const QSettings settings(state.windowSizesFile, QSettings::IniFormat);
        EXPECT_EQ(settings.value(QString::fromUtf8(c.key) + QStringLiteral("/size")).toSize(),
                  placed + QSize(300, 200))
            << c.key;
        // Records the expected size under the same key for the check in the second run.
        kept[c.key] = placed + QSize(300, 200);
    }
    // The station window's name columns take the room.
    EXPECT_GT(state.form3->grid1.colWidth(0).value(), twipsX(platform, 110 + 100));

    // The next run opens the windows at those sizes, placed where they were.
    ui::Platform again;
    again.setScreen(1280, 800, 15);
    again.captureMessages(true);
    // A second state built on a new platform, sharing the app directory and the sizes file, stands
    // for the next run.
    AppState next(again);
    next.appDir = state.appDir;
    next.folder.setPath(next.appDir);
    next.windowSizesFile = state.windowSizesFile;
    createForms(next);
    ASSERT_TRUE(runStartup(next));
    // A key missing from kept gives a default QSize, so any window whose size was not stored fails
    // this check.
    for (const auto& [window, key] : timetableWindows(next))
        EXPECT_EQ(window->clientSize(), kept[key.toStdString()]) << key.toStdString();
    EXPECT_EQ(next.form3->window.left().value(), 1770);

    // Back at the placed size, nothing is kept for that window.
    state.form3->window.resizeClient(QSize(1, 1));
    // The resize to 1 by 1 is held at the placed size, as the first resize in the loop showed, and
    // reaching the placed size removes the station entry while the train entry stays.
    const QSettings settings(state.windowSizesFile, QSettings::IniFormat);
    EXPECT_FALSE(settings.contains(QStringLiteral("station/size")));
    EXPECT_TRUE(settings.contains(QStringLiteral("train/size")));
}

TEST_F(Windows, WithoutAFileNoSizeIsKept)
{
    // An empty path means sizes are not stored anywhere, although resizing still lays the window
    // out.
    state.windowSizesFile.clear();
    openStation(QStringLiteral("仙台"));
    state.form3->window.resizeClient(state.form3->window.clientSize() + QSize(100, 100));
    EXPECT_GT(state.form3->grid1.width().value(), twipsX(platform, 455));
    EXPECT_FALSE(QFile::exists(keep.filePath(QStringLiteral("windows.conf"))));
}

TEST_F(Windows, TheStationWindowGoesToTheMapsMinuteAndOpensTrainsAtItsStop)
{
    const struct {
        const char* station;
        const char* clock;
        // True presses N in the station window; false clicks its 今 button instead.
        bool byKey; // N, or the window's 今 button
    } cases[] = {
        {"名古屋", "09:00", true}, {"名古屋", "17:31", false}, {"仙台", "12:00", true},
        {"福島", "07:15", false},  {"角館", "10:00", true},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.station);
        openStation(name);
        state.form1->text2.setText(QString::fromUtf8(c.clock));
        // The clock text is parsed the same way the grid's cell text is, so the two minute values
        // can be compared directly.
        const int now = *timetable::parseMinuteText(QString::fromUtf8(c.clock));
        if (c.byKey)
            EXPECT_TRUE(state.form3->window.keyDown(Qt::Key_N));
        else
            state.form3->nowButton.click();
        const stations::NextDepartures next =
            stations::nextDepartures(*state.stationTimetable, now);
        ui::Grid& g = state.form3->grid1;
        for (const auto& [row, col, rows] :
             {std::tuple{next.down, 2, &state.downRows}, std::tuple{next.up, 5, &state.upRows}}) {
            ASSERT_GT(row, 0) << c.station << c.clock;
            EXPECT_EQ(g.rowMark(row), stations::kNextDepartureColour);
            const int leaves = *timetable::parseMinuteText(g.cellText(row, col));
            EXPECT_GE(leaves, now) << c.station << c.clock;
            // No other row leaves between the clock and the marked one.
            for (int r = 1; r < stations::kStationRows; ++r) {
                const formats::MinuteOfDay d = (*rows)[std::size_t(r - 1)].departure;
                if (d.isTime() && d.value() >= now) {
                    EXPECT_GE(d.value(), leaves) << c.station << " row " << r;
                }
            }
        }
        // The grid scrolls so that the earlier of the two marked rows sits one row below the top,
        // never above row 1.
        EXPECT_EQ(g.topRow(), std::max(1, std::min(next.down, next.up) - 1)) << c.station;

        // The marked down train opens at this station's stop, marked and in view.
        g.clickCell(next.down, 0);
        ASSERT_TRUE(state.form4->window.isVisible());
        ui::Grid& stops = state.form4->grid1;
        int first = -1;
        // A row is marked exactly when its label is this station's arrival or departure, and the
        // first such row must be selected and scrolled to one row below the top.
        for (int r = 0; r < stops.rows(); ++r) {
            const QString label = stops.cellText(r, 0).trimmed();
            const bool here =
                label == name + QStringLiteral("着") || label == name + QStringLiteral("発");
            EXPECT_EQ(stops.rowMark(r).isValid(), here) << c.station << " " << r;
            if (here && first < 0)
                first = r;
        }
        ASSERT_GE(first, 0) << c.station;
        EXPECT_EQ(stops.selectedRow(), first);
        EXPECT_EQ(stops.topRow(), std::max(0, first - 1)) << c.station;
    }
    // Opened from the map, a train starts at its first stop with nothing marked.
    trains::showTrainTimetable(*state.trainTimetable, 1);
    // With no station stop to show, the list starts at row 0 and no row is selected.
    EXPECT_EQ(state.form4->grid1.topRow(), 0);
    EXPECT_EQ(state.form4->grid1.selectedRow(), -1);
    for (int r = 0; r < state.form4->grid1.rows(); ++r)
        EXPECT_FALSE(state.form4->grid1.rowMark(r).isValid()) << r;
}

TEST_F(Windows, TheGuideTextShowsAScrollBarOnlyForALineWiderThanItsBox)
{
    trains::showTrainTimetable(*state.trainTimetable, 1);
    auto* guide = qobject_cast<QAbstractScrollArea*>(state.form4->text2.widget());
    ASSERT_NE(guide, nullptr);
    const struct {
        QString text;
        bool bar;
    } cases[] = {
        {QStringLiteral("列車案内"), false},
        {QStringLiteral("短い行\n二行目"), false},
        {QString(200, QChar(0x65B0)), true},
    };
    for (const auto& c : cases) {
        state.form4->text2.setText(c.text);
        // Processing events lets the text box lay out the new text before the scroll bar's
        // visibility is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(guide->horizontalScrollBar()->isVisible(), c.bar) << c.text.size();
    }
}
