// The whole 東海道・山陽 day as a multi-page A4 PDF with every label and train number, against
// the floor of a QPdfWriter drawing the same paths on the same pages without any label.
#include "print/timetablepages.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainterPath>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

namespace {

// Loads the first diagram line's day once: every record of the train index is read into a vector,
// then loadLineTrains fills trains and services from it, and shown lists every train's position so
// that both benchmarks draw all of them.
struct Day {
    mapdata::DataFolder folder{QStringLiteral(TABI_APP_DIR)};
    const diagram::DiagramLine& line = diagram::diagramLines()[0];
    std::vector<diagram::TrainPath> trains;
    std::vector<diagram::Service> services;
    std::vector<int> shown;
    Day()
    {
        // One slot more than there are records, so that record k is stored at index[k] and slot 0
        // stays default.
        std::vector<mapdata::TrainIndexEntry> index(formats::kTrainIndexEntries + 1);
        mapdata::RecordFile file =
            folder.open(mapdata::kTrainIndexFile, mapdata::TrainIndexEntry::kLength);
        for (int k = 1; k <= formats::kTrainIndexEntries; ++k)
            index[std::size_t(k)] = mapdata::TrainIndexEntry::read(file.read(k));
        trains = diagram::loadLineTrains(line, index, folder, services);
        for (std::size_t i = 0; i < trains.size(); ++i)
            shown.push_back(int(i));
    }
};

const Day& day()
{
    // Built on the first call, which each benchmark makes before its timed loop, so reading the
    // files is never timed.
    static const Day d;
    return d;
}

void BM_DiagramDayPdf(benchmark::State& state)
{
    const Day& d = day();
    // Differs from the floor's sheet only in its sixth field, true here and false there.
    const print::DiagramSheet sheet{d.line,
                                    d.trains,
                                    d.shown,
                                    d.services,
                                    {},
                                    true,
                                    {diagram::kFirstMinute, diagram::kLastMinute}};
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = print::pdfBytes(print::diagramDocument(sheet, QPageSize::A4, {1})).size();
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_DiagramDayPdf)->Unit(benchmark::kMillisecond);

void BM_DiagramDayPdfFloor(benchmark::State& state)
{
    const Day& d = day();
    const print::DiagramSheet sheet{d.line,
                                    d.trains,
                                    d.shown,
                                    d.services,
                                    {},
                                    false,
                                    {diagram::kFirstMinute, diagram::kLastMinute}};
    // Built once outside the loop, only for its page layout and printable area, so that the
    // floor's pages match the full run's.
    const print::Document doc = print::diagramDocument(sheet, QPageSize::A4, {1});
    const QSizeF area = print::pageArea(doc);
    // The day's first-to-last minute range is cut into one range per page, with as many minutes
    // per page as an A4 sheet takes.
    const std::vector<diagram::MinuteRange> pages = diagram::pageRanges(
        {diagram::kFirstMinute, diagram::kLastMinute}, print::minutesPerPage(QPageSize::A4));
    qsizetype bytes = 0;
    for (auto _ : state) {
        QByteArray out;
        {
            QBuffer buffer(&out);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            // A resolution of 288 dpi with a scale of 3 makes one painter unit 3 dots, that is 96
            // units to the inch.
            writer.setResolution(288);
            writer.setPageLayout(print::pageLayout(doc));
            QPainter p(&writer);
            p.scale(3, 3);
            for (std::size_t i = 0; i < pages.size(); ++i) {
                // A new page is started only between pages, so n ranges make n pages.
                if (i > 0)
                    writer.newPage();
                const diagram::ChartGeometry g = diagram::rangeGeometry(
                    diagram::plotArea(area), d.line.length(), pages[i].first, pages[i].last);
                // Each page is clipped to its plot, so the parts of the trains outside that page's
                // minutes are cut off.
                p.setClipRect(g.plot);
                p.setRenderHint(QPainter::Antialiasing, true);
                for (int t : d.shown) {
                    const diagram::TrainPath& train = d.trains[std::size_t(t)];
                    QPainterPath path(
                        QPointF(g.x(train.points[0].minute), g.y(train.points[0].km)));
                    for (const diagram::PathPoint& pt : train.points)
                        path.lineTo(g.x(pt.minute), g.y(pt.km));
                    // A plain solid pen of width 1 in the service's colour, with no labels drawn.
                    p.setPen(QPen(d.services[std::size_t(train.service)].colour, 1));
                    p.drawPath(path);
                }
            }
        }
        bytes = out.size();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_DiagramDayPdfFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Set before QGuiApplication is constructed, because the platform is chosen there; with it the
    // benchmark runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
