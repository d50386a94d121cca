// The train diagram of the longest line: opening it, and redrawing it after a clock minute,
// against the floor of the same polylines drawn with a bare QPainter on a same-size image.
// Also one keystroke of the search box.
#include "app/startup.h"
#include "bench/benchapp.h"
#include "diagram/diagramwindow.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {
app::AppState* g = nullptr;

diagram::DiagramWindow& chart()
{
    return *g->diagram;
}

// Loading the line's trains from the files and painting the whole window's chart once.
void BM_DiagramOpen(benchmark::State& state)
{
    QImage frame(chart().chart.pixelSize(), QImage::Format_RGB32);
    for (auto _ : state) {
        chart().chooseLine(0);
        QPainter painter(&frame);
        chart().chart.onPaint(painter, frame.size());
    }
    state.counters["trains"] = double(chart().shown().size());
}
BENCHMARK(BM_DiagramOpen)->Unit(benchmark::kMicrosecond);

// The reading part of the opening alone: the line's trains from the index and the stop times.
void BM_DiagramLoadLine(benchmark::State& state)
{
    std::vector<diagram::Service> services;
    for (auto _ : state)
        benchmark::DoNotOptimize(diagram::loadLineTrains(diagram::diagramLines()[0], g->trainIndex,
                                                         g->folder, services));
}
BENCHMARK(BM_DiagramLoadLine)->Unit(benchmark::kMicrosecond);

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

void BM_DiagramRedrawFloor(benchmark::State& state)
{
    QImage frame(chart().chart.pixelSize(), QImage::Format_RGB32);
    const diagram::ChartGeometry& geo = chart().geometry();
    std::vector<std::vector<QPointF>> lines;
    std::vector<QColor> colours;
    for (int i : chart().shown()) {
        const diagram::TrainPath& t = chart().trains()[std::size_t(i)];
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

void BM_SearchKeystroke(benchmark::State& state)
{
    const std::vector<search::Candidate>& candidates = g->searchBox->candidates();
    const QString typed = QStringLiteral("こまち45号");
    int n = 0;
    for (auto _ : state) {
        n = n % typed.size() + 1;
        benchmark::DoNotOptimize(search::findMatches(candidates, typed.left(n)));
    }
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    benchsupport::StartedApp run(argc, argv, 1600, 1000);
    if (!run.started)
        return 1;
    app::AppState& state = run.state;
    g = &state;
    state.form1->text2.setText(QStringLiteral("08:00"));
    state.form1->window.clickMenu(QStringLiteral("ダイヤ"));
    state.form1->window.clickMenu(QStringLiteral("検索"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
