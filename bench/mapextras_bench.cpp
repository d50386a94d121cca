// The map's extras on the generated day at 08:3x: a minute's redraw with the trains in their
// services' colours and the flights in the air against the plain one, and the pointer's moves.
#include "app/mapextras.h"
#include "bench/benchapp.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {
app::AppState* g = nullptr;

// Minutes 08:31 to 08:44 share the slot loaded at 08:30, as most minutes do.
void nextMinute(int& minute)
{
    g->form1->text2.setText(QStringLiteral("08:%1").arg(minute, 2, 10, QLatin1Char('0')));
    minute = minute == 44 ? 31 : minute + 1;
}

void renderView(QImage& frame)
{
    QPainter painter(&frame);
    const QRect visible(int(-g->form1->picture1.left().value() / 15),
                        int(-g->form1->picture1.top().value() / 15), frame.width(), frame.height());
    painter.translate(-visible.topLeft());
    g->form1->picture1.paint(painter, visible);
}

void minuteRedraw(benchmark::State& state, bool extras)
{
    app::setServiceColours(*g, extras);
    app::setFlightsShown(*g, extras);
    QImage frame(1280, 800, QImage::Format_RGB32);
    int minute = 31;
    for (auto _ : state) {
        nextMinute(minute);
        renderView(frame);
    }
    app::setServiceColours(*g, false);
    app::setFlightsShown(*g, false);
}

void BM_MinuteRedrawPlain(benchmark::State& state)
{
    minuteRedraw(state, false);
}
BENCHMARK(BM_MinuteRedrawPlain)->Unit(benchmark::kMicrosecond);

void BM_MinuteRedrawColoursAndFlights(benchmark::State& state)
{
    minuteRedraw(state, true);
}
BENCHMARK(BM_MinuteRedrawColoursAndFlights)->Unit(benchmark::kMicrosecond);

// The pointer crossing the map pixel by pixel, over trains, planes, stations, airports and
// bare map: most moves stay on what they were on.
void BM_PointerSweep(benchmark::State& state)
{
    app::setFlightsShown(*g, true);
    g->form1->text2.setText(QStringLiteral("08:31"));
    int x = 0;
    for (auto _ : state) {
        app::mapPointerMoved(*g, formats::Twips(x * 15.0), formats::Twips((600 + x % 400) * 15.0));
        x = x == 2599 ? 0 : x + 1;
    }
    app::setFlightsShown(*g, false);
}
BENCHMARK(BM_PointerSweep)->Unit(benchmark::kMicrosecond);

// Every move onto something new: a train, a station and an airport in turn, each text built.
void BM_PointerNewItem(benchmark::State& state)
{
    g->form1->text2.setText(QStringLiteral("08:31"));
    const mapview::TrainHitBox& train = g->hitBoxes[0];
    const auto middle = [](const mapdata::FrameRecord& r) {
        return QPointF((r.left.toInt() + r.right.toInt()) / 2.0,
                       (r.top.toInt() + r.bottom.toInt()) / 2.0);
    };
    const QPointF points[] = {QPointF((train.x1.value() + train.x2.value()) / 2.0,
                                      (train.y1.value() + train.y2.value()) / 2.0),
                              middle(g->geometry.stationFrames[1]),
                              middle(g->geometry.airportFrames[44])};
    int turn = 0;
    for (auto _ : state) {
        const QPointF p = points[++turn % 3];
        app::mapPointerMoved(*g, formats::Twips(p.x() * 15), formats::Twips(p.y() * 15));
    }
}
BENCHMARK(BM_PointerNewItem)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    benchsupport::StartedApp run(argc, argv, 1280, 800);
    if (!run.started)
        return 1;
    g = &run.state;
    g->form1->text2.setText(QStringLiteral("08:30"));
    // The first use reads the trains' stops and the day's flights: not part of a minute.
    app::setServiceColours(*g, true);
    app::setFlightsShown(*g, true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
