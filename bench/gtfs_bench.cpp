// Writing the generated day as a GTFS feed: reading the files and building the feed, then the
// same with its zip written to disk. The aim is the whole run in under a second.
#include "gtfs/gtfsfeed.h"
#include "gtfs/zipwriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QString kAppDir = QStringLiteral(TABI_APP_DIR);

void BM_BuildFeed(benchmark::State& state)
{
    const mapdata::DataFolder folder(kAppDir);
    for (auto _ : state)
        benchmark::DoNotOptimize(gtfs::buildFeed(folder));
}
BENCHMARK(BM_BuildFeed)->Unit(benchmark::kMillisecond);

void BM_ExportFeed(benchmark::State& state)
{
    const mapdata::DataFolder folder(kAppDir);
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("day.zip"));
    for (auto _ : state)
        benchmark::DoNotOptimize(gtfs::exportFeed(folder, zip));
}
BENCHMARK(BM_ExportFeed)->Unit(benchmark::kMillisecond);

// The floor of the export: the finished files, built once, zipped and written to disk.
void BM_ExportFeedFloor(benchmark::State& state)
{
    const gtfs::Feed feed = gtfs::buildFeed(mapdata::DataFolder(kAppDir));
    QTemporaryDir dir;
    QFile out(dir.filePath(QStringLiteral("day.zip")));
    for (auto _ : state) {
        gtfs::ZipWriter zip;
        for (const auto& [name, bytes] : feed.files)
            zip.add(name, bytes);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(zip.finish());
        out.close();
    }
}
BENCHMARK(BM_ExportFeedFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
