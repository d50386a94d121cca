// Building the map files from the source tables: the generator's slowest part.
#include "tools/datagen/map/mapgen.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {
void BM_BuildMap(benchmark::State& state)
{
    // The network is loaded once, outside the loop, so each iteration times only building the map
    // files.
    const datagen::Network net = datagen::loadNetwork(QStringLiteral(TABI_DATA_DIR));
    for (auto _ : state) {
        datagen::map::MapFiles files = datagen::map::buildMap(net);
        benchmark::DoNotOptimize(files.points->bytes().data());
    }
}
// Three fixed iterations, each a whole build, timed in milliseconds.
BENCHMARK(BM_BuildMap)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

int main(int argc, char** argv)
{
    // Set before the QGuiApplication is made, which is when the platform is chosen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
