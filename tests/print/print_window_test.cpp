// Print and export from the windows on the generated data: the diagram's filters, typed range
// and legend, its print and pictures, the timetable windows' print commands, the map's picture,
// and the train window placed beside the diagram.
#include "app/featurewiring.h"
#include "app/printmenu.h"
#include "app/startup.h"
#include "diagram/diagramwindow.h"
#include "tests/support/startedapp.h"

#include <QBuffer>
#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using formats::Twips;

namespace {
struct PrintWindows : testsupport::StartedApp {
    PrintWindows() : StartedApp(1600, 1000) {}

    diagram::DiagramWindow& openDiagram()
    {
        EXPECT_TRUE(state.form1->window.clickMenu(QStringLiteral("ダイヤ")));
        return *state.diagram;
    }
};
} // namespace

TEST(TrainWindowPlace, BesideTheDiagramNeverOverItsAxis)
{
    struct Case {
        double left, width, screen, trainWidth, expected;
    } cases[] = {
        {0, 1000, 1600, 400, 1000},   // room at the right
        {700, 800, 1600, 400, 300},   // room at the left only
        {100, 1400, 1600, 400, 1200}, // neither: at the screen's right edge, clear of the axis
        {0, 1600, 1600, 400, 1200},   {0, 300, 360, 400, 0}, // a screen too narrow: its left edge
    };
    for (const Case& c : cases)
        EXPECT_EQ(diagram::besideDiagram(Twips(c.left), Twips(c.width), Twips(100),
                                         Twips(c.trainWidth), Twips(c.screen))
                      .value(),
                  c.expected)
            << c.left << " " << c.width;
}

TEST_F(PrintWindows, FiltersRangeAndLegendOfTheDiagram)
{
    diagram::DiagramWindow& d = openDiagram();
    EXPECT_TRUE(d.window.isResizable());
    const std::size_t all = d.shown().size();
    ASSERT_GT(all, 100u);

    d.directionChooser.choose(1);
    for (int i : d.shown())
        EXPECT_TRUE(d.trains()[std::size_t(i)].down());
    const std::size_t down = d.shown().size();
    d.directionChooser.choose(2);
    EXPECT_EQ(d.shown().size(), all - down);
    d.directionChooser.choose(0);
    EXPECT_EQ(d.shown().size(), all);

    // A click on a service's legend entry hides its trains; another brings them back.
    const QFontMetricsF metrics(ui::resolveFont({QStringLiteral("ＭＳ ゴシック"), 9, false}));
    const std::vector<diagram::LegendEntry> legend = diagram::legendEntries(d.picture(), metrics);
    ASSERT_GE(legend.size(), 3u);
    const int service = legend[0].service;
    const QPointF at = legend[0].box.center();
    d.press(at, ui::LeftButton);
    d.release(at, ui::LeftButton);
    for (int i : d.shown())
        EXPECT_NE(d.trains()[std::size_t(i)].service, service);
    EXPECT_LT(d.shown().size(), all);
    EXPECT_EQ(diagram::legendEntries(d.picture(), metrics).size(), legend.size());
    d.press(at, ui::LeftButton);
    d.release(at, ui::LeftButton);
    EXPECT_EQ(d.shown().size(), all);

    // A typed range shows exactly its minutes; a wrong one beeps and changes nothing.
    d.rangeBox.type(QStringLiteral("08:00-10:00"));
    d.rangeBox.onEnter();
    EXPECT_NEAR(d.geometry().firstMinute, 480, 1e-9);
    EXPECT_NEAR(d.geometry().lastMinute(), 600, 1e-9);
    EXPECT_FALSE(d.following());
    // A larger window shows the same range across its width.
    const double narrow = d.geometry().plot.width();
    d.window.resizeClient(d.window.surfaceSize() + QSize(120, 60));
    d.chart.render();
    EXPECT_GT(d.geometry().plot.width(), narrow);
    EXPECT_NEAR(d.geometry().firstMinute, 480, 1e-9);
    EXPECT_NEAR(d.geometry().lastMinute(), 600, 1e-9);
    const int beeps = platform.beepCount();
    EXPECT_FALSE(d.chooseRange(QStringLiteral("10:00-08:00")));
    EXPECT_EQ(platform.beepCount(), beeps + 1);
    EXPECT_NEAR(d.geometry().firstMinute, 480, 1e-9);
    EXPECT_EQ(d.printDocument(QPageSize::A4).pageCount, 1);
    d.chooseRange(QStringLiteral("06:00-24:00"));
    EXPECT_EQ(d.printDocument(QPageSize::A4).pageCount, 6);
    EXPECT_EQ(d.printDocument(QPageSize::A3).pageCount, 5);

    // Train numbers along the lines, none over another.
    d.window.clickMenu(diagram::DiagramWindow::kNumbersCommand);
    EXPECT_TRUE(d.trainNumbers());
    d.chooseRange(QStringLiteral("08:00-10:00"));
    const auto labels = diagram::trainNumberLabels(d.picture(), metrics);
    EXPECT_GT(labels.size(), 10u);
    EXPECT_TRUE(platform.messages().empty());
}

TEST_F(PrintWindows, PrintAndExportFromEveryWindow)
{
    QTemporaryDir dir;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter printer(&buffer);
    platform.capturePrints(&printer);
    platform.captureSaveQuestions(true);

    diagram::DiagramWindow& d = openDiagram();
    d.chooseRange(QStringLiteral("06:00-12:00"));
    EXPECT_TRUE(d.window.clickMenu(diagram::DiagramWindow::kPrintCommand));
    ASSERT_EQ(platform.printRequests().size(), 1u);

    const QString png = dir.filePath(QStringLiteral("view.png"));
    platform.answerSaveFileName(png);
    d.window.clickMenu(diagram::DiagramWindow::kPngCommand);
    EXPECT_EQ(QImage(png).size(), d.chart.pixelSize());
    const QString pdf = dir.filePath(QStringLiteral("d.pdf"));
    platform.answerSaveFileName(pdf);
    d.window.clickMenu(diagram::DiagramWindow::kPdfCommand);
    EXPECT_TRUE(QFile::exists(pdf));

    // A failure names the file and why, and writes nothing.
    platform.answerSaveFileName(dir.path());
    d.window.clickMenu(diagram::DiagramWindow::kSvgCommand);
    ASSERT_EQ(platform.messages().size(), 1u);
    EXPECT_TRUE(platform.messages()[0].text.contains(QDir::toNativeSeparators(dir.path())));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // The timetable windows print what they show; nothing shown, nothing printed.
    EXPECT_FALSE(app::stationPrint(state));
    EXPECT_TRUE(state.form3->window.clickMenu(app::kPrintCaption));
    EXPECT_EQ(platform.printRequests().size(), 1u);
    state.currentStation = 1;
    const std::optional<print::Document> station = app::stationPrint(state);
    ASSERT_TRUE(station);
    EXPECT_EQ(station->title,
              state.geometry.stationFrames[1].name.trimmed() + QStringLiteral("駅 時刻表"));
    EXPECT_TRUE(state.form3->window.clickMenu(app::kPreviewCaption));
    EXPECT_EQ(platform.printRequests().size(), 2u);

    // A train clicked on the diagram opens beside it and prints as that train.
    d.chooseRange(QStringLiteral("08:00-10:00"));
    const diagram::TrainPath& t = d.trains()[std::size_t(d.shown()[0])];
    app::openTrainFromDiagram(state, t.number);
    EXPECT_TRUE(state.form4->window.left() >= d.window.left() + d.window.width() ||
                state.form4->window.left() + state.form4->window.width() <= d.window.left() ||
                state.form4->window.left() >= d.window.left() + Twips(100 * 15));
    const std::optional<print::Document> train = app::trainPrint(state);
    ASSERT_TRUE(train);
    EXPECT_EQ(train->title, t.name + QStringLiteral(" 列車時刻表"));

    const QString map = dir.filePath(QStringLiteral("map.svg"));
    platform.answerSaveFileName(map);
    state.form1->window.clickMenu(app::kMapSvgCaption);
    QFile svg(map);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("<image"));
}
