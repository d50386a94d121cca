// The train diagram of the longest line: opening it, and redrawing it after a clock minute,
// against the floor of the same polylines drawn with a bare QPainter on a same-size image.
// Also one keystroke of the search box.
#include "app/startup.h"
#include "bench/benchapp.h"
#include "diagram/diagramwindow.h"
#include "timetable/labelsets.h"
#include "timetable/trainstops.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {
// The started viewer's state, set by main before any benchmark runs; every benchmark reaches the
// windows, the train index and the data folder through it.
app::AppState* g = nullptr;

// Dereferenced without a check, so it may only be called after main has set g.
diagram::DiagramWindow& chart()
{
    return *g->diagram;
}

// Loading the line's trains from the files and painting the whole window's chart once.
void BM_DiagramOpen(benchmark::State& state)
{
    // The frame is made once, outside the timed loop, so each iteration counts only choosing the
    // line and painting it.
    QImage frame(chart().chart.pixelSize(), QImage::Format_RGB32);
    for (auto _ : state) {
        chart().chooseLine(0);
        QPainter painter(&frame);
        chart().chart.onPaint(painter, frame.size());
    }
    // The count of trains shown after the last iteration, reported beside the time.
    state.counters["trains"] = double(chart().shown().size());
}
BENCHMARK(BM_DiagramOpen)->Unit(benchmark::kMicrosecond);

// The same opening in its plainest form: the stop-times file read in one piece, each row's
// kilometre known from a table made once per direction, "hh:mm" read from the bytes, and the
// polylines painted on a white image.
void BM_DiagramOpenFloor(benchmark::State& state)
{
    const diagram::DiagramLine& line = diagram::diagramLines()[0];
    const diagram::ChartGeometry& geo = chart().geometry();
    QImage frame(chart().chart.pixelSize(), QImage::Format_RGB32);
    // Indexed [runs down][row]; a row whose station is not on the line holds -1 and is skipped
    // when drawing.
    std::array<std::array<double, timetable::kStopRows>, 2> kmOfRow{};
    std::vector<std::pair<int, bool>> trains; // index position, runs down
    // Position 0 of the index is skipped, as are entries with train number 0; only trains of the
    // line's label set are kept.
    for (std::size_t k = 1; k < g->trainIndex.size(); ++k) {
        const qint16 n = g->trainIndex[k].trainNumber;
        if (n != 0 && timetable::labelSetOf(n) == line.labelSet)
            trains.emplace_back(int(k), timetable::isDown(n));
    }
    for (const bool down : {false, true}) {
        // The first train of this direction supplies the row labels, so the table assumes every
        // train of a direction has the same rows; with no such train the labels come from number
        // 0.
        const qint16 sample = [&] {
            for (const auto& [k, d] : trains)
                if (d == down)
                    return g->trainIndex[std::size_t(k)].trainNumber;
            return qint16(0);
        }();
        const auto labels = timetable::stopLabelsFor(sample);
        for (std::size_t r = 0; r < labels.size(); ++r)
            kmOfRow[down][r] = line.kmOf(timetable::stopLabelOf(labels[r]).station).value_or(-1);
    }
    const QString path = g->folder.path() + QStringLiteral("/") + mapdata::kStopTimesFile;
    std::vector<QPointF> points;
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        QPainter painter(&frame);
        painter.fillRect(frame.rect(), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(Qt::blue, diagram::kTrainLine));
        for (const auto& [k, down] : trains) {
            // Position k is record k-1 of 215 bytes; row r's time is the five bytes at 5 + 5r, so
            // row 2 is bytes 15 to 19.
            const char* record = bytes.constData() + qsizetype(k - 1) * 215;
            points.clear();
            for (int r = 0; r < timetable::kStopRows; ++r) {
                const char* f = record + 5 + 5 * r;
                // A row whose third byte is not ':' has no time and adds no point.
                if (kmOfRow[down][std::size_t(r)] < 0 || f[2] != ':')
                    continue;
                // For "08:30": (0*10 + 8)*60 + 3*10 + 0 = 510.
                const int minute =
                    ((f[0] - '0') * 10 + f[1] - '0') * 60 + (f[3] - '0') * 10 + f[4] - '0';
                points.emplace_back(geo.x(minute), geo.y(kmOfRow[down][std::size_t(r)]));
            }
            painter.drawPolyline(points.data(), int(points.size()));
        }
    }
    state.counters["trains"] = double(trains.size());
}
BENCHMARK(BM_DiagramOpenFloor)->Unit(benchmark::kMicrosecond);

// The reading part of the opening alone: the line's trains from the index and the stop times.
void BM_DiagramLoadLine(benchmark::State& state)
{
    std::vector<diagram::Service> services;
    for (auto _ : state)
        benchmark::DoNotOptimize(diagram::loadLineTrains(diagram::diagramLines()[0], g->trainIndex,
                                                         g->folder, services));
}
BENCHMARK(BM_DiagramLoadLine)->Unit(benchmark::kMicrosecond);

// Each iteration moves the clock to the next minute of hour eight and repaints, so the chart sees
// a new time every pass: 08:01, 08:02, ... 08:59, then 08:00.
void BM_DiagramMinuteRedraw(benchmark::State& state)
{
    QImage frame(chart().chart.pixelSize(), QImage::Format_RGB32);
    int minute = 0;
    for (auto _ : state) {
        minute = (minute + 1) % 60;
        g->form1->text2.setText(QStringLiteral("08:%1").arg(minute, 2, 10, QLatin1Char('0')));
        QPainter painter(&frame);
        chart().chart.onPaint(painter, frame.size());
    }
}
BENCHMARK(BM_DiagramMinuteRedraw)->Unit(benchmark::kMicrosecond);

// Everything but the painting is done once before the loop: points in pixels and each train's
// colour, for the trains the window shows.
void BM_DiagramRedrawFloor(benchmark::State& state)
{
    QImage frame(chart().chart.pixelSize(), QImage::Format_RGB32);
    const diagram::ChartGeometry& geo = chart().geometry();
    std::vector<std::vector<QPointF>> lines;
    std::vector<QColor> colours;
    for (int i : chart().shown()) {
        const diagram::TrainPath& t = chart().trains()[std::size_t(i)];
        // A train whose path ends before the chart's first minute or starts after its last is not
        // drawn; this reads the first and last points, so each path must have at least one.
        if (t.points.back().minute < geo.firstMinute || t.points.front().minute > geo.lastMinute())
            continue;
        lines.emplace_back();
        for (const diagram::PathPoint& p : t.points)
            lines.back().emplace_back(geo.x(p.minute), geo.y(p.km));
        colours.push_back(diagram::serviceColour(diagram::serviceName(t.name)));
    }
    for (auto _ : state) {
        QPainter painter(&frame);
        painter.fillRect(frame.rect(), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing, true);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            painter.setPen(QPen(colours[i], diagram::kTrainLine));
            painter.drawPolyline(lines[i].data(), int(lines[i].size()));
        }
    }
    state.counters["lines"] = double(lines.size());
}
BENCHMARK(BM_DiagramRedrawFloor)->Unit(benchmark::kMicrosecond);

// The box's candidates are fetched once; each keystroke runs only the match.
void BM_SearchKeystroke(benchmark::State& state)
{
    const std::vector<search::Candidate>& candidates = g->searchBox->candidates();
    const QString typed = QStringLiteral("こまち45号");
    int n = 0;
    for (auto _ : state) {
        // n runs 1, 2, ... 6 and back to 1, so the prefixes of the name are typed in turn.
        n = n % typed.size() + 1;
        benchmark::DoNotOptimize(search::findMatches(candidates, typed.left(n)));
    }
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    benchsupport::StartedApp run(argc, argv, 1600, 1000);
    // Exit status 1 when start-up refused the data; no benchmark runs.
    if (!run.started)
        return 1;
    app::AppState& state = run.state;
    g = &state;
    // The clock is set and both windows opened before the benchmarks, so the chart and the search
    // box exist and the chart has a minute to show.
    state.form1->text2.setText(QStringLiteral("08:00"));
    state.form1->window.clickMenu(QStringLiteral("ダイヤ"));
    state.form1->window.clickMenu(QStringLiteral("検索"));
    // Called after the application is built, so QApplication has already taken its own options
    // from argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
