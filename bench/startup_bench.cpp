// Start-up against its floor: a plain window showing the map with the 06:00 trains and the clock,
// its files read as start-up reads them.
#include "app/startup.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {
const QString kAppDir = QStringLiteral(TABI_APP_DIR);

void BM_StartupFloor(benchmark::State& state)
{
    // The plainest program that shows the same: a window of the screen's size with the map, the
    // 06:00 trains' boxes on it and the clock, its files read as start-up reads them. The widgets
    // are made outside the timing, as the benchmark of ours makes its forms outside it.
    const QStringList files = {QStringLiteral("pointdat.dat"), QStringLiteral("ekiwaku.dat"),
                               QStringLiteral("portwaku.dat"), QStringLiteral("CALENDER.BMP"),
                               QStringLiteral("stop.bmp"),     QStringLiteral("carindx.dat"),
                               QStringLiteral("calpatrn.dat")};
    const QSize screen = QGuiApplication::primaryScreen()->size();
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<QWidget>();
        window->resize(screen);
        auto* map = new QLabel(window.get());
        map->setGeometry(window->rect());
        auto* clock = new QLabel(window.get());
        clock->setGeometry(10, 10, 60, 20);
        state.ResumeTiming();
        QPixmap picture(kAppDir + QStringLiteral("/TRMBASE.BMP"));
        QByteArray points;
        for (const QString& name : files) {
            QFile f(kAppDir + QLatin1Char('/') + name);
            f.open(QIODevice::ReadOnly);
            if (name == files.first())
                points = f.readAll();
            else
                benchmark::DoNotOptimize(f.readAll());
        }
        // One quarter hour of the position timetable, and the first minute's boxes.
        QFile slot(kAppDir + QStringLiteral("/timetabl.dat"));
        slot.open(QIODevice::ReadOnly);
        const QByteArray positions = slot.read(13800);
        {
            QPainter painter(&picture);
            for (qsizetype k = 0; k + 4 <= positions.size() && k < 230 * 4; k += 4) {
                const qint16 train = mapdata::int16At(positions.constData() + k);
                if (train == 0)
                    break;
                const qsizetype at = qsizetype(mapdata::int16At(positions.constData() + k + 2)) * 4;
                if (train == 9999 || at + 4 > points.size())
                    continue;
                painter.setPen(train % 2 ? Qt::cyan : Qt::yellow);
                painter.drawRect(mapdata::int16At(points.constData() + at) - 3,
                                 mapdata::int16At(points.constData() + at + 2) - 2, 5, 3);
            }
        }
        map->setPixmap(picture);
        clock->setText(QStringLiteral("06:00"));
        window->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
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
        // The map with its trains painted, as the floor's window is.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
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
