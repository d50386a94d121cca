// What the screen shows after each of a table of actions, saved as images or compared with a
// folder of earlier ones: a change of drawing must not change a pixel.
#include "bench/benchapp.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <vector>

namespace {
// A step of the screen tour: its name goes into the shot's file name and the printed report.
struct Action {
    const char* name;
    std::function<void(app::AppState&)> run;
};

// The middle of a station's frame on the map, in twips of the map.
std::pair<formats::Twips, formats::Twips> stationAt(const app::AppState& s, const QString& name)
{
    // Frame names are compared after trimming, so spaces around a stored name don't stop a match;
    // the first match wins.
    for (const mapdata::FrameRecord& f : s.geometry.stationFrames)
        if (f.name.trimmed() == name) {
            // Frame edges are in map pixels; times 15 gives twips. Example: left 100 and right 120
            // give x 110, which is 1650 twips.
            const double x = (mapdata::textNumber(f.left) + mapdata::textNumber(f.right)) / 2.0;
            const double y = (mapdata::textNumber(f.top) + mapdata::textNumber(f.bottom)) / 2.0;
            return {formats::Twips(x * 15), formats::Twips(y * 15)};
        }
    // A name with no frame gives the map's top-left corner.
    return {formats::Twips(0), formats::Twips(0)};
}

// A click is a press and a release at the same point, with the left button and no shift.
void clickMap(app::AppState& s, formats::Twips x, formats::Twips y)
{
    s.form1->picture1.mouseDown(ui::LeftButton, ui::NoShift, x, y);
    s.form1->picture1.mouseUp(ui::LeftButton, ui::NoShift, x, y);
}

void clickTrain(app::AppState& s, int entry)
{
    // entry must lie within hitBoxes; the click lands in the middle of that train's box.
    const mapview::TrainHitBox& b = s.hitBoxes[std::size_t(entry)];
    clickMap(s, formats::Twips((b.x1.value() + b.x2.value()) / 2 * 15),
             formats::Twips((b.y1.value() + b.y2.value()) / 2 * 15));
}

// Holds an arrow for a number of passes, then lets it go.
void holdArrow(app::AppState& s, mapview::Arrow arrow, int passes)
{
    int pass = 0;
    // The hook counts the platform's DoEvents calls while the arrow is held and releases the arrow
    // on the call after `passes`; for example, with passes 12 it releases on the 13th call.
    s.platform.setDoEventsHook([&] {
        if (++pass > passes)
            mapview::releaseArrow(*s.viewport);
    });
    mapview::holdArrow(*s.viewport, arrow);
    // The hook captures the local `pass` by reference, so it is cleared before this function
    // returns.
    s.platform.setDoEventsHook({});
}

const std::vector<Action>& actions()
{
    // Each action runs on the state the earlier ones left, so the order is part of what is shown:
    // "click-same-train" repeats entry 3 right after the first click on it, and
    // "minute-with-focus" follows the focus moves.
    static const std::vector<Action> table = {
        {"start", [](app::AppState&) {}},
        {"click-tokyo",
         [](app::AppState& s) {
             const auto [x, y] = stationAt(s, QStringLiteral("東京"));
             clickMap(s, x, y);
         }},
        {"click-train", [](app::AppState& s) { clickTrain(s, 3); }},
        {"click-same-train", [](app::AppState& s) { clickTrain(s, 3); }},
        {"click-other-train", [](app::AppState& s) { clickTrain(s, 10); }},
        {"click-empty",
         [](app::AppState& s) { clickMap(s, formats::Twips(5 * 15), formats::Twips(5 * 15)); }},
        {"click-empty-again",
         [](app::AppState& s) { clickMap(s, formats::Twips(5 * 15), formats::Twips(5 * 15)); }},
        {"minute-forward", [](app::AppState& s) { simclock::stepForward(*s.clock); }},
        {"minutes-to-quarter",
         [](app::AppState& s) {
             for (int i = 0; i < 15; ++i)
                 simclock::stepForward(*s.clock);
         }},
        {"minute-back", [](app::AppState& s) { simclock::stepBack(*s.clock); }},
        {"hold-right", [](app::AppState& s) { holdArrow(s, mapview::Arrow::Right, 12); }},
        {"hold-down", [](app::AppState& s) { holdArrow(s, mapview::Arrow::Down, 9); }},
        {"hold-left-to-edge", [](app::AppState& s) { holdArrow(s, mapview::Arrow::Left, 40); }},
        {"hold-up-to-edge", [](app::AppState& s) { holdArrow(s, mapview::Arrow::Up, 40); }},
        {"focus-next",
         [](app::AppState& s) {
             mapview::moveMapFocus(*s.mapFocus, 1);
             mapview::moveMapFocus(*s.mapFocus, 1);
         }},
        {"focus-back", [](app::AppState& s) { mapview::moveMapFocus(*s.mapFocus, -1); }},
        {"minute-with-focus", [](app::AppState& s) { simclock::stepForward(*s.clock); }},
        {"click-train-after", [](app::AppState& s) { clickTrain(s, 0); }},
        {"toggle-overview", [](app::AppState& s) { mapview::toggleOverview(*s.viewport); }},
        {"toggle-overview-back", [](app::AppState& s) { mapview::toggleOverview(*s.viewport); }},
    };
    return table;
}

void settle()
{
    // Three rounds of event processing let posted repaints be handled before the window is
    // grabbed.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The main window as the window system holds it, which shows a part left unpainted.
QImage screenNow(const QWidget* mainWindow)
{
    // The grab is taken from the screen, and both images are turned into RGB32 so that their
    // pixels compare in one format.
    return QGuiApplication::primaryScreen()
        ->grabWindow(mainWindow->winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The pixels that differ and the rectangle around them.
std::pair<int, QRect> differingPixels(const QImage& a, const QImage& b)
{
    // Images of different sizes count as differing in every pixel of `a`, with its whole
    // rectangle.
    if (a.size() != b.size())
        return {a.width() * a.height(), a.rect()};
    int n = 0;
    QRect around;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++n;
                // The union of 1×1 rectangles grows to the smallest box holding every differing
                // pixel.
                around |= QRect(x, y, 1, 1);
            }
    return {n, around};
}
} // namespace

int main(int argc, char** argv)
{
    // Exit codes: 2 for wrong arguments, 1 when start-up fails or any shot differs, and 0
    // otherwise.
    if (argc < 2) {
        std::fprintf(stderr, "usage: screen_shots OUT_DIR [REFERENCE_DIR]\n");
        return 2;
    }
    benchsupport::StartedApp started(argc, argv, 1600, 1000);
    if (!started.started)
        return 1;
    app::AppState& s = started.state;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Creates the output folder and any missing parent folders.
    QDir().mkpath(out.path());
    int changed = 0;
    int index = 0;
    for (const Action& a : actions()) {
        a.run(s);
        settle();
        const QImage shot = screenNow(s.form1->picture1.widget()->window());
        // The index is padded to two digits, so the fourth action is saved as
        // "03-click-same-train.png" and the files sort in their run order.
        const QString file = QStringLiteral("%1-%2.png")
                                 .arg(index++, 2, 10, QChar(u'0'))
                                 .arg(QString::fromLatin1(a.name));
        shot.save(out.filePath(file));
        if (argc > 2) {
            // The reference shot has the same file name in the second folder.
            const QImage before(QDir(QString::fromLocal8Bit(argv[2])).filePath(file));
            const auto [n, around] =
                differingPixels(before.convertToFormat(QImage::Format_RGB32), shot);
            if (n == 0)
                std::printf("%-24s same\n", a.name);
            else
                std::printf("%-24s %d pixels differ within %dx%d+%d+%d\n", a.name, n,
                            around.width(), around.height(), around.x(), around.y());
            // Counts the actions whose shot differs; without a reference folder it stays 0, so the
            // exit code is 0.
            changed += n != 0;
        }
    }
    if (argc > 2)
        std::printf("%d of %zu actions changed the screen\n", changed, actions().size());
    return changed == 0 ? 0 : 1;
}
