// The work of one minute, one scroll pass, one click and one timetable opening, each against
// the floor of the same work done straight with Qt.
#include "app/startup.h"
#include "bench/benchapp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QTableWidget>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {
const QString kAppDir = QStringLiteral(TABI_APP_DIR);
app::AppState* g = nullptr;
constexpr int kTrains = 200;

// 200 trains on every minute of the slot held, spread over the track points.
void fillSlot()
{
    for (auto& row : g->positionSlot.rows)
        for (int j = 0; j < mapdata::kSlotEntries; ++j)
            row[std::size_t(j)] = j < kTrains
                                      ? mapdata::PositionRecord{qint16(j + 1), qint16(j * 7)}
                                      : mapdata::PositionRecord{};
}

QRect visibleMapRect()
{
    const app::Form1& f = *g->form1;
    return QRect(int(-f.picture1.left().value() / 15), int(-f.picture1.top().value() / 15),
                 g->platform.screenWidthPixels(), g->platform.screenHeightPixels());
}

void renderVisibleMap(QImage& frame)
{
    QPainter painter(&frame);
    const QRect visible = visibleMapRect();
    painter.translate(-visible.topLeft());
    g->form1->picture1.paint(painter, visible);
}

void BM_MinuteRedrawFloor(benchmark::State& state)
{
    const QPixmap map = QPixmap::fromImage(g->form1->picture1.picture());
    QImage frame(visibleMapRect().size(), QImage::Format_RGB32);
    const QRect visible = visibleMapRect();
    for (auto _ : state) {
        QPainter painter(&frame);
        painter.drawPixmap(QPoint(0, 0), map, visible);
        for (int j = 0; j < kTrains; ++j) {
            const mapdata::MapPoint& p = g->geometry.mapPoints[std::size_t(j * 7 + 1)];
            painter.setPen(j % 2 ? QColor(255, 250, 0) : QColor(0, 252, 248));
            painter.drawRect(p.x - visible.x() - 3, p.y - visible.y() - 2, 5, 3);
        }
    }
}
BENCHMARK(BM_MinuteRedrawFloor)->Unit(benchmark::kMicrosecond);

void BM_MinuteRedraw(benchmark::State& state)
{
    QImage frame(visibleMapRect().size(), QImage::Format_RGB32);
    int minute = 1;
    for (auto _ : state) {
        g->form1->text2.setText(QStringLiteral("06:%1").arg(minute, 2, 10, QLatin1Char('0')));
        minute = minute == 14 ? 1 : minute + 1;
        renderVisibleMap(frame);
    }
}
BENCHMARK(BM_MinuteRedraw)->Unit(benchmark::kMicrosecond);

void BM_SlotLoadFloor(benchmark::State& state)
{
    for (auto _ : state) {
        QFile f(kAppDir + QStringLiteral("/timetabl.dat"));
        f.open(QIODevice::ReadOnly);
        f.seek(13800 * 20);
        benchmark::DoNotOptimize(f.read(13800));
    }
}
BENCHMARK(BM_SlotLoadFloor)->Unit(benchmark::kMicrosecond);

void BM_SlotLoad(benchmark::State& state)
{
    mapdata::PositionSlot slot;
    for (auto _ : state) {
        qint32 loaded = mapdata::kNoSlot;
        mapdata::loadPositionSlot(g->folder, QStringLiteral("11:00"), slot, loaded);
    }
}
BENCHMARK(BM_SlotLoad)->Unit(benchmark::kMicrosecond);

void BM_ScrollPassFloor(benchmark::State& state)
{
    QWidget* map = g->form1->picture1.widget();
    QImage frame(visibleMapRect().size(), QImage::Format_RGB32);
    int step = 4;
    for (auto _ : state) {
        map->move(map->x() + step, map->y());
        step = -step;
        QPainter painter(&frame);
        map->render(&painter, QPoint(), QRegion(visibleMapRect()));
    }
}
BENCHMARK(BM_ScrollPassFloor)->Unit(benchmark::kMicrosecond);

void BM_ScrollPass(benchmark::State& state)
{
    QImage frame(visibleMapRect().size(), QImage::Format_RGB32);
    QImage overview(261, 183, QImage::Format_RGB32);
    int pass = 0;
    int iteration = 0;
    g->platform.setDoEventsHook([&] {
        if (++pass % 2 == 0)
            mapview::releaseArrow(*g->viewport);
    });
    for (auto _ : state) {
        // One pass and the closing redraw, as a short press does; left and right in turn.
        pass = 0;
        mapview::holdArrow(*g->viewport,
                           ++iteration % 2 ? mapview::Arrow::Left : mapview::Arrow::Right);
        QPainter painter(&frame);
        g->form1->picture1.widget()->render(&painter, QPoint(), QRegion(visibleMapRect()));
        QPainter overviewPainter(&overview);
        g->form1->picture7.paint(overviewPainter, overview.rect());
    }
    g->platform.setDoEventsHook({});
}
BENCHMARK(BM_ScrollPass)->Unit(benchmark::kMicrosecond);

constexpr int kHeldPasses = 20;

// A held arrow: twenty passes that each move the map a step and let the window system's paints
// run, then the release; left and right in turn, so that the map never reaches an edge.
void BM_HeldArrow(benchmark::State& state)
{
    int pass = 0;
    int iteration = 0;
    g->platform.setDoEventsHook([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        if (++pass > kHeldPasses)
            mapview::releaseArrow(*g->viewport);
    });
    for (auto _ : state) {
        pass = 0;
        mapview::holdArrow(*g->viewport,
                           ++iteration % 2 ? mapview::Arrow::Left : mapview::Arrow::Right);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    g->platform.setDoEventsHook({});
}
BENCHMARK(BM_HeldArrow)->Unit(benchmark::kMicrosecond);

// The same in its plainest form: a window of the screen's size whose map widget paints the map
// pixmap from an offset and is moved by QWidget::scroll, under the same controls (each a label
// showing what the control shows, at its place); the release paints the map once.
class ScrolledMap : public QWidget {
  public:
    ScrolledMap(const QPixmap& map, QWidget* parent) : QWidget(parent), map_(map)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    QPoint offset;

  protected:
    void paintEvent(QPaintEvent* e) override
    {
        QPainter painter(this);
        for (const QRect& r : e->region())
            painter.drawPixmap(r, map_, r.translated(offset));
    }

  private:
    QPixmap map_;
};

void BM_HeldArrowFloor(benchmark::State& state)
{
    QWidget* ourMap = g->form1->picture1.widget();
    QWidget window;
    window.resize(visibleMapRect().size());
    ScrolledMap map(QPixmap::fromImage(g->form1->picture1.picture()), &window);
    map.setGeometry(window.rect());
    map.offset = visibleMapRect().topLeft();
    bool above = false;
    for (QObject* child : ourMap->parentWidget()->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        above = above || control == ourMap;
        if (!above || !control || control == ourMap || !control->isVisible() ||
            !control->geometry().intersects(ourMap->geometry()))
            continue;
        auto* label = new QLabel(&window);
        label->setPixmap(control->grab());
        label->setGeometry(control->geometry());
    }
    window.show();
    QCoreApplication::processEvents();
    int iteration = 0;
    for (auto _ : state) {
        const int step = ++iteration % 2 ? 4 : -4;
        for (int pass = 0; pass < kHeldPasses; ++pass) {
            map.offset -= QPoint(step, 0);
            map.scroll(step, 0);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        }
        map.update();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    state.counters["controls"] = double(window.children().size() - 1);
}
BENCHMARK(BM_HeldArrowFloor)->Unit(benchmark::kMicrosecond);

void BM_TrainLayerRedraw(benchmark::State& state)
{
    for (auto _ : state)
        g->drawTrainLayer();
}
BENCHMARK(BM_TrainLayerRedraw)->Unit(benchmark::kMicrosecond);

void BM_ClickDispatchFloor(benchmark::State& state)
{
    // The same press in its plainest form: the trains' hit boxes, the station and airport frames
    // as numbers read once, and the train layer's boxes built again.
    struct Frame {
        int left, top, right, bottom;
    };
    std::vector<Frame> frames;
    for (const auto* table : {&g->geometry.stationFrames, &g->geometry.airportFrames})
        for (std::size_t k = 1; k < table->size(); ++k) {
            const mapdata::FrameRecord& f = (*table)[k];
            frames.push_back({int(mapdata::textNumber(f.left)), int(mapdata::textNumber(f.top)),
                              int(mapdata::textNumber(f.right)),
                              int(mapdata::textNumber(f.bottom))});
        }
    std::vector<QRect> drawn;
    drawn.reserve(kTrains);
    for (auto _ : state) {
        int found = 0;
        for (int i = 0; i < kTrains; ++i) {
            const auto& b = g->hitBoxes[std::size_t(i)];
            const formats::MapPixels16 p(5);
            if (b.trainNumber == 0 || (p >= b.x1 && p >= b.y1 && p <= b.x2 && p <= b.y2)) {
                found = b.trainNumber;
                break;
            }
        }
        for (const Frame& f : frames)
            if (5 >= f.left && 5 <= f.right && 5 >= f.top && 5 <= f.bottom)
                ++found;
        drawn.clear();
        for (int j = 0; j < kTrains; ++j) {
            const mapdata::MapPoint& p = g->geometry.mapPoints[std::size_t(j * 7 + 1)];
            drawn.emplace_back(p.x - 3, p.y - 2, 6, 4);
        }
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(drawn.data());
        // Nothing on the screen changes: the window has nothing to paint.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
}
BENCHMARK(BM_ClickDispatchFloor)->Unit(benchmark::kMicrosecond);

void BM_ClickDispatch(benchmark::State& state)
{
    // A press where no train, station or airport is: the full dispatch and the redraw, with the
    // window's paint that it asks for.
    for (auto _ : state) {
        mapview::mapMouseDown(*g->mapClick, formats::Twips(5 * 15), formats::Twips(5 * 15));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
}
BENCHMARK(BM_ClickDispatch)->Unit(benchmark::kMicrosecond);

void BM_StationTimetableFloor(benchmark::State& state)
{
    // The same opening in its plainest form: one read of the station's 600 rows, one converter
    // for their names, and each of the 1,794 cells written once.
    QTableWidget table(299, 6);
    for (int r = 0; r < 299; ++r)
        for (int c = 0; c < 6; ++c)
            table.setItem(r, c, new QTableWidgetItem);
    const auto timeText = [](qint16 m) {
        return m == 0 ? QString()
                      : QStringLiteral("%1:%2")
                            .arg(m / 60 % 24, 2, 10, QLatin1Char('0'))
                            .arg(m % 60, 2, 10, QLatin1Char('0'));
    };
    for (auto _ : state) {
        QFile f(kAppDir + QStringLiteral("/EKIJIKK.DAT"));
        f.open(QIODevice::ReadOnly);
        f.seek(18 * (600 * 36 - 1));
        const QByteArray bytes = f.read(18 * 600);
        QStringDecoder decoder("Shift_JIS");
        for (int r = 0; r < 299; ++r)
            for (int half = 0; half < 2; ++half) {
                const char* row = bytes.constData() + 18 * (r + 300 * half);
                table.item(r, 3 * half)->setText(decoder.decode(QByteArrayView(row, 14)));
                table.item(r, 3 * half + 1)->setText(timeText(mapdata::int16At(row + 16)));
                table.item(r, 3 * half + 2)->setText(timeText(mapdata::int16At(row + 14)));
            }
    }
}
BENCHMARK(BM_StationTimetableFloor)->Unit(benchmark::kMicrosecond);

void BM_StationTimetable(benchmark::State& state)
{
    for (auto _ : state)
        stations::showStationTimetable(*g->stationTimetable, 36);
}
BENCHMARK(BM_StationTimetable)->Unit(benchmark::kMicrosecond);

void BM_TrainTimetableFloor(benchmark::State& state)
{
    QTableWidget table(41, 2);
    for (int r = 0; r < 41; ++r)
        for (int c = 0; c < 2; ++c)
            table.setItem(r, c, new QTableWidgetItem);
    // The name and the guide text go into the same kinds of box as in the window.
    QLineEdit name;
    QPlainTextEdit guideText;
    int turn = 0;
    for (auto _ : state) {
        name.setText(QString::number(++turn));
        guideText.setPlainText(QStringLiteral("案内 %1\n").arg(turn).leftJustified(160));
        QFile f(kAppDir + QStringLiteral("/NEWCAR.DAX"));
        f.open(QIODevice::ReadOnly);
        f.seek(215 * 10);
        const QByteArray bytes = f.read(215);
        QFile guide(kAppDir + QStringLiteral("/cartopic.dat"));
        guide.open(QIODevice::ReadOnly);
        guide.seek(160);
        benchmark::DoNotOptimize(guide.read(160));
        for (int r = 0; r < 41; ++r) {
            table.item(r, 0)->setText(QString::number(r));
            table.item(r, 1)->setText(QStringLiteral(" "));
            table.item(r, 1)->setText(QString::fromLatin1(bytes.mid(5 + 5 * r, 5)));
        }
    }
}
BENCHMARK(BM_TrainTimetableFloor)->Unit(benchmark::kMicrosecond);

void BM_TrainTimetable(benchmark::State& state)
{
    // Two trains in turn, so that every text changes as it does between two openings.
    const qint16 trains[] = {g->trainIndex[11].trainNumber, g->trainIndex[12].trainNumber};
    int turn = 0;
    for (auto _ : state)
        trains::showTrainTimetable(*g->trainTimetable, trains[++turn % 2]);
}
BENCHMARK(BM_TrainTimetable)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    benchsupport::StartedApp run(argc, argv, 1280, 800);
    if (!run.started)
        return 1;
    app::AppState& state = run.state;
    g = &state;
    fillSlot();
    state.form1->text2.setText(QStringLiteral("06:01"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
