// Fuzzes the diagram model without windows: train paths from stop-time records of any content,
// the names' services and colours, the clock's minute, the chart's geometry with its zooms, the
// hit test on the paths and the spreading of station labels.
#include "diagram/diagrammodel.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
double numberAt(const QByteArray& b, qsizetype o)
{
    double d = 0;
    if (o + qsizetype(sizeof d) <= b.size())
        std::memcpy(&d, b.constData() + o, sizeof d);
    return std::isfinite(d) ? d : 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace diagram;
    using mapdata::StopTimesRecord;
    if (size < 3)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 3), qsizetype(size - 3));
    const DiagramLine& line = diagramLines()[data[0] % diagramLines().size()];
    const qint16 number = qint16(data[1] | data[2] << 8);

    std::vector<TrainPath> trains;
    for (qsizetype o = 0; o + StopTimesRecord::kLength <= bytes.size();
         o += StopTimesRecord::kLength) {
        TrainPath t;
        t.number = qint16(number + o);
        t.points =
            pathOf(line, t.number,
                   StopTimesRecord::read(mapdata::Record(bytes, o, StopTimesRecord::kLength)));
        for (const PathPoint& p : t.points)
            if (p.km < 0 || p.km > line.length())
                __builtin_trap();
        // The line's loader leaves out trains without two points; the hit test is given only
        // what it keeps.
        if (t.points.size() >= 2)
            trains.push_back(std::move(t));
    }
    const QString text = QString::fromUtf8(bytes.left(40));
    (void)serviceColour(serviceName(text));
    (void)clockMinute(text.left(5));
    (void)line.kmOf(text);

    const QRectF plot(100, 38, 600 + numberAt(bytes, 0), 400 + numberAt(bytes, 8));
    ChartGeometry g = defaultGeometry(plot, line.length(), 240);
    g.zoomTime(std::exp(std::fmod(numberAt(bytes, 16), 8.0)), numberAt(bytes, 24), line.length());
    g.zoomDistance(std::exp(std::fmod(numberAt(bytes, 32), 8.0)), numberAt(bytes, 40),
                   line.length());
    std::vector<int> shown;
    for (std::size_t i = 0; i < trains.size(); ++i)
        shown.push_back(int(i));
    const QPointF point(numberAt(bytes, 48), numberAt(bytes, 56));
    if (const std::optional<Hit> hit = hitTest(trains, shown, g, point))
        if (hit->train < 0 || std::size_t(hit->train) >= trains.size())
            __builtin_trap();

    std::vector<double> wanted;
    for (qsizetype o = 64; o + 8 <= std::min<qsizetype>(bytes.size(), 64 + 8 * 40); o += 8)
        wanted.push_back(std::fmod(numberAt(bytes, o), 1e6));
    const std::vector<double> placed = spreadLabels(wanted, 12, plot.top(), plot.bottom());
    if (placed.size() != wanted.size())
        __builtin_trap();
    return 0;
}
