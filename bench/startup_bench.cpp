// Start-up against its floor: loading the map bitmap and reading every file start-up reads.
#include "app/startup.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {
const QString kAppDir = QStringLiteral(TABI_APP_DIR);

void BM_StartupFloor(benchmark::State& state)
{
    const QStringList files = {QStringLiteral("pointdat.dat"), QStringLiteral("ekiwaku.dat"),
                               QStringLiteral("portwaku.dat"), QStringLiteral("CALENDER.BMP"),
                               QStringLiteral("stop.bmp"),     QStringLiteral("carindx.dat"),
                               QStringLiteral("calpatrn.dat")};
    for (auto _ : state) {
        QPixmap map(kAppDir + QStringLiteral("/TRMBASE.BMP"));
        benchmark::DoNotOptimize(map);
        for (const QString& name : files) {
            QFile f(kAppDir + QLatin1Char('/') + name);
            f.open(QIODevice::ReadOnly);
            benchmark::DoNotOptimize(f.readAll());
        }
        // One quarter hour of the position timetable.
        QFile slot(kAppDir + QStringLiteral("/timetabl.dat"));
        slot.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(slot.read(13800));
    }
}
BENCHMARK(BM_StartupFloor)->Unit(benchmark::kMillisecond);

void BM_Startup(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ui::Platform platform;
        auto app = std::make_unique<app::AppState>(platform);
        app->appDir = kAppDir;
        app->folder.setPath(kAppDir);
        app::createForms(*app);
        state.ResumeTiming();
        if (!app::runStartup(*app))
            state.SkipWithError("start-up failed");
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond);

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    {
        ui::Platform platform;
        app::AppState app(platform);
        app.appDir = kAppDir;
        app.folder.setPath(kAppDir);
        app::createForms(app);
        app::runStartup(app);
        std::printf("resident memory after start-up: %.1f MB\n", residentKiB() / 1024.0);
    }
    return 0;
}
