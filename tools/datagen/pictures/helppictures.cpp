// The help index, its nine entries and back button, and the nine help pages.
#include "formats/clocktext.h"
#include "formats/controlplaces.h"
#include "formats/records.h"
#include "formats/trainmarks.h"
#include "tools/datagen/common/network.h"
#include "tools/datagen/pictures/parts.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainterPath>

#include <functional>
#include <map>
#include <stdexcept>

namespace datagen::pictures {

namespace {

namespace form1 = formats::form1;

// The help display's size in pixels.
constexpr int kPageWidth = form1::kHelpDisplay.width / 15;
constexpr int kPageHeight = form1::kHelpDisplay.height / 15;

struct Entry {
    const char* file;
    formats::ControlPlace place; // twips of the main window
    const char16_t* label;
    const char* page;
};

const Entry kEntries[] = {
    {"f1_picture38.bmp", form1::kHelpTrains, u"列車走行状況と時刻表表示", "help1.bmp"},
    {"f1_picture40.bmp", form1::kHelpClocks, u"実時計と疑似時計", "help3.bmp"},
    {"f1_picture41.bmp", form1::kHelpSetting, u"疑似時計の時刻設定", "help4.bmp"},
    {"f1_picture42.bmp", form1::kHelpRunStop, u"疑似時計の刻時開始と停止", "help5.bmp"},
    {"f1_picture43.bmp", form1::kHelpAirports, u"空港別時刻表表示", "help6.bmp"},
    {"f1_picture44.bmp", form1::kHelpExit, u"終了させるには", "help7.bmp"},
    {"f1_picture27.bmp", form1::kHelpStations, u"駅別時刻表表示", "help8.bmp"},
    {"f1_picture8.bmp", form1::kHelpOverview, u"子地図ＯＮ／ＯＦ", "help9.bmp"},
    {"f1_picture25.bmp", form1::kHelpMapPlace, u"地図位置選択", "help10.bmp"},
};
const Entry kBack{"f1_picture45.bmp", form1::kHelpBack, u"確認", nullptr};

QRect placeOf(const Entry& e)
{
    return coveredPixels(form1::kHelpDisplay.left, form1::kHelpDisplay.top, e.place.left,
                         e.place.top, e.place.width, e.place.height);
}

const Entry& entryOf(const char* file)
{
    for (const Entry& e : kEntries)
        if (qstrcmp(e.file, file) == 0)
            return e;
    throw std::runtime_error(std::string("no help entry ") + file);
}

// The largest type up to maxSize in which every line fits the width.
QFont fittingFont(const QStringList& lines, qreal width, int maxSize, bool bold)
{
    for (int size = maxSize; size > 8; --size) {
        const QFont font = uiFont(size, bold);
        bool fits = true;
        for (const QString& line : lines)
            fits = fits && QFontMetricsF(font).horizontalAdvance(line) <= width;
        if (fits)
            return font;
    }
    return uiFont(8, bold);
}

Picture drawEntry(const Entry& e)
{
    const int w = e.place.width / 15, h = e.place.height / 15;
    Canvas c(QString::fromLatin1(e.file), w, h, Qt::white);
    const QRectF face(0, 0, w, h);
    drawButtonFace(c.painter(), face, Qt::white);
    const QString label = QString::fromUtf16(e.label);
    // Two lines where one does not fit the height's worth of type.
    QStringList lines{label};
    if (h >= 34)
        lines = QStringList{label.left(7), label.mid(7)};
    const QFont font = fittingFont(lines, w - 8, 12, true);
    const qreal lineHeight = std::ceil(QFontMetricsF(font).height());
    qreal y = std::round((h - lineHeight * lines.size()) / 2);
    for (const QString& line : lines) {
        c.text(QRectF(2, y, w - 4, lineHeight), line, font, look::kInk);
        y += lineHeight;
    }
    return c.finish();
}

Picture drawBack()
{
    Canvas c(QString::fromLatin1(kBack.file), kBack.place.width / 15, kBack.place.height / 15,
             Qt::white);
    const QRectF face(0, 0, kBack.place.width / 15, kBack.place.height / 15);
    drawButtonFace(c.painter(), face, Qt::white);
    c.text(face.adjusted(1, 1, -1, -1), QString::fromUtf16(kBack.label), uiFont(15, true),
           look::kInk);
    return c.finish();
}

// A heading with a rule under it, over a column of entries.
void heading(Canvas& c, const QString& s, qreal x, qreal y, qreal width)
{
    c.text(QRectF(x, y, width, 17), s, uiFont(14, true), look::kHeading,
           Qt::AlignLeft | Qt::AlignVCenter);
    c.painter().fillRect(QRectF(x, y + 18, width, 1), look::kRule);
}

void pageFrame(Canvas& c)
{
    QPainter& p = c.painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(look::kRule);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, kPageWidth - 1, kPageHeight - 1);
    p.restore();
}

Picture drawIndex(const QString& file)
{
    Canvas c(file, kPageWidth, kPageHeight, Qt::white);
    pageFrame(c);
    const QRect station = placeOf(entryOf("f1_picture27.bmp"));
    const QRect airport = placeOf(entryOf("f1_picture43.bmp"));
    const QRect clock = placeOf(entryOf("f1_picture40.bmp"));
    const QRect map = placeOf(entryOf("f1_picture25.bmp"));
    const QRect overview = placeOf(entryOf("f1_picture8.bmp"));
    const QRect exit = placeOf(entryOf("f1_picture44.bmp"));
    heading(c, QStringLiteral("時刻表"), station.left(), 4, airport.right() - station.left());
    heading(c, QStringLiteral("時計"), clock.left(), 4, clock.width());
    heading(c, QStringLiteral("地図操作（位置選択）"), map.left(), 4, exit.width());
    const qreal exitHeadingTop = exit.top() - 21;
    if (exitHeadingTop < overview.bottom() + 2)
        throw std::runtime_error("help index: no room for the exit heading");
    heading(c, QStringLiteral("終了"), exit.left(), exitHeadingTop, exit.width());
    c.text(QRectF(kPageWidth - 62, 2, 56, 28), QStringLiteral("説明"),
           uiFont(24, false, Face::Mincho), look::kHeading, Qt::AlignRight | Qt::AlignVCenter);
    // Column rules, stopping above the hint line.
    c.painter().fillRect(QRectF(clock.left() - 7, 6, 1, 110), look::kRule);
    c.painter().fillRect(QRectF(map.left() - 10, 6, 1, 110), look::kRule);
    c.text(QRectF(station.left(), 119, clock.right() - station.left(), 13),
           QStringLiteral("見たい項目をクリックしてください。"), uiFont(11), look::kInk,
           Qt::AlignLeft | Qt::AlignVCenter);
    c.text(QRectF(station.left(), 132, clock.right() - station.left(), 13),
           QStringLiteral("「確認」を押すと説明を閉じます。"), uiFont(11), look::kInk,
           Qt::AlignLeft | Qt::AlignVCenter);
    return c.finish();
}

// ---- Help pages ----------------------------------------------------------------

using Drawing = std::function<void(Canvas&, const QRectF& area)>;

struct Page {
    const char* file;
    int textWidth;
    Drawing drawing;
};

void drawImage(Canvas& c, const QPointF& at, const QString& button)
{
    c.painter().drawImage(at, drawButtonPicture(button).image);
}

void caption(Canvas& c, const QRectF& box, const QString& s, int flags = Qt::AlignCenter,
             int size = 11)
{
    c.text(box, s, uiFont(size), look::kInk, flags);
}

void arrowRight(QPainter& p, const QPointF& from, const QPointF& to)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(look::kHeading, 1.5));
    p.drawLine(from, to - QPointF(3, 0));
    p.restore();
    drawTriangle(p, to - QPointF(3, 0), 6, 0, look::kHeading);
}

void arrowDown(QPainter& p, const QPointF& from, const QPointF& to)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(look::kHeading, 1.5));
    p.drawLine(from, to - QPointF(0, 3));
    p.restore();
    drawTriangle(p, to - QPointF(0, 3), 6, 90, look::kHeading);
}

const QColor kMapLand(196, 214, 170);
const QColor kMapSea(150, 190, 230);
const QColor kTrack(90, 90, 90);
const QColor& kDown = formats::kDownTrainColour;
const QColor& kUp = formats::kUpTrainColour;

void trainBox(QPainter& p, const QPointF& centre, bool down)
{
    // Twice the map's size: 4 x 6 pixels for down trains, 6 x 4 for up trains.
    const QSizeF size = down ? QSizeF(8, 12) : QSizeF(12, 8);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(down ? kDown : kUp);
    p.drawRect(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size));
    p.restore();
}

void drawTrainsLegend(Canvas& c, const QRectF& a)
{
    QPainter& p = c.painter();
    const QRectF map(a.left(), a.top(), 40, 66);
    p.fillRect(map, kMapLand);
    p.fillRect(QRectF(map.center().x() - 1, map.top(), 2, map.height()), kTrack);
    trainBox(p, QPointF(map.center().x(), map.top() + 10), true);
    trainBox(p, QPointF(map.center().x(), map.top() + 31), false);
    trainBox(p, QPointF(map.center().x(), map.top() + 52), true);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kDown, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(map.center().x(), map.top() + 52), 11, 11);
    p.restore();
    const qreal x = map.right() + 6;
    const qreal w = a.right() - x;
    caption(c, QRectF(x, map.top() + 3, w, 14), QStringLiteral("下り（奇数）"),
            Qt::AlignLeft | Qt::AlignVCenter);
    caption(c, QRectF(x, map.top() + 24, w, 14), QStringLiteral("上り（偶数）"),
            Qt::AlignLeft | Qt::AlignVCenter);
    caption(c, QRectF(x, map.top() + 45, w, 14), QStringLiteral("選んだ列車"),
            Qt::AlignLeft | Qt::AlignVCenter);
    // The calendar's rings.
    const qreal y = map.bottom() + 11;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 0, 0), 1));
    p.drawEllipse(QPointF(a.left() + 8, y), 7, 7);
    p.setPen(QPen(QColor(0, 0, 255), 1));
    p.drawEllipse(QPointF(a.left() + 72, y), 7, 7);
    p.restore();
    c.text(QRectF(a.left() + 1, y - 7, 15, 15), QStringLiteral("12"), uiFont(10),
           QColor(40, 40, 40));
    c.text(QRectF(a.left() + 65, y - 7, 15, 15), QStringLiteral("13"), uiFont(10),
           QColor(40, 40, 40));
    caption(c, QRectF(a.left() + 18, y - 7, 46, 15), QStringLiteral("運転日"),
            Qt::AlignLeft | Qt::AlignVCenter);
    caption(c, QRectF(a.left() + 82, y - 7, a.right() - a.left() - 82, 15),
            QStringLiteral("運休日"), Qt::AlignLeft | Qt::AlignVCenter);
}

void drawClockModes(Canvas& c, const QRectF& a)
{
    QPainter& p = c.painter();
    const qreal left = a.left() + 4, right = a.right() - 57;
    drawImage(c, QPointF(left, a.top() + 10), QStringLiteral("seuclk.bmp"));
    drawImage(c, QPointF(right, a.top() + 10), QStringLiteral("ralclk.bmp"));
    caption(c, QRectF(left - 4, a.top() + 46, 62, 13), QStringLiteral("起動時"));
    caption(c, QRectF(right - 4, a.top() + 46, 62, 13), QStringLiteral("PCの時計"));
    // Each press switches to the other clock.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(look::kHeading, 1.5));
    const qreal x0 = left + 58, x1 = right - 5;
    p.drawLine(QPointF(x0, a.top() + 21), QPointF(x1 - 3, a.top() + 21));
    p.drawLine(QPointF(x0 + 3, a.top() + 31), QPointF(x1, a.top() + 31));
    p.restore();
    drawTriangle(p, QPointF(x1 - 3, a.top() + 21), 6, 0, look::kHeading);
    drawTriangle(p, QPointF(x0 + 3, a.top() + 31), 6, 180, look::kHeading);
    caption(c, QRectF(a.left(), a.top() + 64, a.width(), 13),
            QStringLiteral("押すたびに切り替わる"));
}

void drawSetting(Canvas& c, const QRectF& a)
{
    QPainter& p = c.painter();
    drawImage(c, QPointF(a.left(), a.top()), QStringLiteral("f1_picture15.bmp"));
    caption(c, QRectF(a.left() + 42, a.top() + 1, a.width() - 42, 26),
            QStringLiteral("またはメニュー\n「疑似時刻設定」"), Qt::AlignLeft | Qt::AlignVCenter,
            10);
    // The slider, at 10:01.
    const QRectF track(a.left(), a.top() + 36, a.width(), 14);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(look::kPanelShade);
    p.setBrush(QColor(225, 225, 225));
    p.drawRect(track.adjusted(0, 0, -1, -1));
    p.setBrush(look::kPanel);
    p.drawRect(QRectF(track.left(), track.top(), 13, 13));
    p.drawRect(QRectF(track.right() - 14, track.top(), 13, 13));
    p.drawRect(QRectF(track.left() + 14 + (track.width() - 42) * 601 / 1440, track.top(), 13, 13));
    p.restore();
    drawTriangle(p, QPointF(track.left() + 6.5, track.center().y()), 5, 180, look::kInk);
    drawTriangle(p, QPointF(track.right() - 7.5, track.center().y()), 5, 0, look::kInk);
    drawImage(c, QPointF(a.left(), a.top() + 56), QStringLiteral("f1_picture33.bmp"));
}

void drawRunStop(Canvas& c, const QRectF& a)
{
    const qreal x0 = a.left() + 2, x1 = a.right() - 55;
    drawImage(c, QPointF(x0, a.top() + 4), QStringLiteral("stop.bmp"));
    drawImage(c, QPointF(x1, a.top() + 4), QStringLiteral("go.bmp"));
    arrowRight(c.painter(), QPointF(x0 + 58, a.top() + 14), QPointF(x1 - 4, a.top() + 14));
    caption(c, QRectF(x0 - 5, a.top() + 27, 64, 13), QStringLiteral("動いている"), Qt::AlignCenter,
            10);
    caption(c, QRectF(x1 - 5, a.top() + 27, 64, 13), QStringLiteral("止まっている"),
            Qt::AlignCenter, 10);
    drawImage(c, QPointF(x0 + 12, a.top() + 50), QStringLiteral("f1_picture30.bmp"));
    drawImage(c, QPointF(x1 + 14, a.top() + 50), QStringLiteral("f1_picture29.bmp"));
    caption(c, QRectF(x0 - 5, a.top() + 69, 64, 13), QStringLiteral("1分戻す"), Qt::AlignCenter,
            10);
    caption(c, QRectF(x1 - 5, a.top() + 69, 64, 13), QStringLiteral("1分進める"), Qt::AlignCenter,
            10);
}

// A small list box with one entry chosen.
void listBox(Canvas& c, const QRectF& box, const QStringList& rows, int chosen)
{
    QPainter& p = c.painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(look::kPanelShade);
    p.setBrush(Qt::white);
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.restore();
    const QFont font = uiFont(10);
    for (int i = 0; i < rows.size(); ++i) {
        const QRectF row(box.left() + 1, box.top() + 1 + i * 12, box.width() - 2, 12);
        QColor ink = look::kInk;
        if (i == chosen) {
            p.fillRect(row, QColor(0, 0, 128));
            ink = Qt::white;
        }
        c.text(row.adjusted(2, 0, 0, 0), rows[i], font, ink, Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void drawAirports(Canvas& c, const QRectF& a)
{
    QPainter& p = c.painter();
    c.text(QRectF(a.left(), a.top(), 62, 14), QStringLiteral("空港時刻表"), uiFont(10, true),
           look::kInk, Qt::AlignCenter);
    p.save();
    p.setPen(look::kPanelShade);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(a.left() + 0.5, a.top() + 0.5, 61, 13));
    p.restore();
    arrowDown(p, QPointF(a.left() + 30, a.top() + 15), QPointF(a.left() + 30, a.top() + 24));
    listBox(c, QRectF(a.left(), a.top() + 25, 62, 38),
            {QStringLiteral("稚内空港"), QStringLiteral("旭川空港"), QStringLiteral("女満別空港")},
            0);
    arrowRight(p, QPointF(a.left() + 63, a.top() + 44), QPointF(a.left() + 74, a.top() + 44));
    listBox(c, QRectF(a.left() + 75, a.top() + 25, 66, 38),
            {QStringLiteral("<-->新千歳"), QStringLiteral("<-->丘珠"), QStringLiteral("<-->羽田")},
            2);
    arrowDown(p, QPointF(a.left() + 108, a.top() + 64), QPointF(a.left() + 108, a.top() + 73));
    c.text(QRectF(a.left() + 60, a.top() + 74, 96, 14), QStringLiteral("航空機時刻表"),
           uiFont(11, true), look::kHeading);
}

void drawExit(Canvas& c, const QRectF& a)
{
    QPainter& p = c.painter();
    // The menu bar, its last command picked.
    const QRectF bar(a.left(), a.top() + 2, a.width(), 16);
    p.fillRect(bar, QColor(236, 236, 236));
    // Only the end of the bar: the commands before 空港時刻表 stand for themselves as "…".
    const QStringList menus{QStringLiteral("…"), QStringLiteral("空港時刻表"),
                            QStringLiteral("説明"), QStringLiteral("終了")};
    const QFont font = uiFont(11);
    qreal x = bar.left() + 3;
    for (int i = 0; i < menus.size(); ++i) {
        const qreal w = std::ceil(QFontMetricsF(font).horizontalAdvance(menus[i])) + 6;
        const QRectF item(x, bar.top() + 1, w, bar.height() - 2);
        QColor ink = look::kInk;
        if (i + 1 == menus.size()) {
            p.fillRect(item, QColor(0, 0, 128));
            ink = Qt::white;
        }
        c.text(item, menus[i], font, ink);
        x += w;
    }
    caption(c, QRectF(a.left(), a.top() + 24, a.width(), 13), QStringLiteral("または"));
    drawImage(c, QPointF(a.center().x() - 26, a.top() + 42), QStringLiteral("f1_picture6.bmp"));
}

QString timeCell(formats::MinuteOfDay minute)
{
    return minute.isTime() ? formats::minuteText(minute) : QString();
}

void drawStationTable(Canvas& c, const QRectF& a, const StationExample& example)
{
    QPainter& p = c.painter();
    const QFont font = uiFont(9);
    const qreal widths[] = {58, 29, 29, 58, 29, 29};
    const QStringList head{QStringLiteral("下り列車名"), QStringLiteral("着"),
                           QStringLiteral("発"),         QStringLiteral("上り列車名"),
                           QStringLiteral("着"),         QStringLiteral("発")};
    QStringList rows[2];
    for (std::size_t r = 0; r < 2; ++r) {
        const mapdata::TimeRow& d = example.down[r];
        const mapdata::TimeRow& u = example.up[r];
        rows[r] = {d.name.trimmed(), timeCell(d.arrival), timeCell(d.departure),
                   u.name.trimmed(), timeCell(u.arrival), timeCell(u.departure)};
    }
    qreal total = 0;
    for (qreal w : widths)
        total += w;
    const qreal left = a.left();
    const qreal top = a.top() + 14;
    c.text(QRectF(left, a.top(), total, 13), QStringLiteral("東京駅"), uiFont(11, true),
           look::kHeading, Qt::AlignLeft | Qt::AlignVCenter);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRectF(left, top, total, 13), look::kPanel);
    p.fillRect(QRectF(left, top + 26, total, 13), QColor(0, 0, 128));
    p.setPen(look::kPanelShade);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(left, top, total - 1, 39 - 1));
    qreal x = left;
    for (qreal w : widths) {
        p.drawLine(QPointF(x + w - 1, top), QPointF(x + w - 1, top + 38));
        x += w;
    }
    p.drawLine(QPointF(left, top + 13), QPointF(left + total - 1, top + 13));
    p.drawLine(QPointF(left, top + 26), QPointF(left + total - 1, top + 26));
    p.restore();
    for (int r = 0; r < 3; ++r) {
        const QStringList& cells = r == 0 ? head : rows[r - 1];
        x = left;
        for (int i = 0; i < 6; ++i) {
            const QColor ink = r == 2 ? QColor(Qt::white) : look::kInk;
            if (!cells[i].isEmpty())
                c.text(QRectF(x, top + r * 13, widths[i] - 1, 13), cells[i], font, ink);
            x += widths[i];
        }
    }
    caption(c, QRectF(left, top + 42, total, 13), QStringLiteral("行をクリック → 列車別時刻表"),
            Qt::AlignLeft | Qt::AlignVCenter);
}

// A map of Japan's main islands, simplified to a few lines, in an overview-sized box.
void overviewMap(QPainter& p, const QRectF& box)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(box, kMapSea);
    p.setClipRect(box);
    p.translate(box.topLeft());
    p.scale(box.width() / 100.0, box.height() / 70.0);
    p.setPen(Qt::NoPen);
    p.setBrush(kMapLand);
    // The program's map puts Hokkaido in an inset at the upper left.
    const auto island = [&](std::initializer_list<QPointF> points) {
        p.drawPolygon(QPolygonF(QList<QPointF>(points)));
    };
    island({{86, 2},  {92, 6},  {94, 14}, {92, 24}, {88, 32}, {86, 38}, {80, 42},
            {74, 46}, {66, 48}, {58, 52}, {52, 50}, {44, 54}, {34, 56}, {22, 60},
            {20, 56}, {30, 50}, {40, 47}, {50, 43}, {56, 39}, {58, 32}, {62, 36},
            {68, 33}, {72, 29}, {78, 22}, {80, 12}, {82, 4}});
    island({{36, 58}, {52, 56}, {50, 62}, {38, 62}});
    island({{12, 60}, {22, 62}, {20, 70}, {10, 70}, {8, 64}});
    island({{4, 4}, {14, 2}, {26, 6}, {22, 14}, {12, 16}, {6, 12}});
    p.setPen(QPen(kTrack, 1.2));
    p.setBrush(Qt::NoBrush);
    QPolygonF line;
    line << QPointF(87, 14) << QPointF(87, 28) << QPointF(80, 40) << QPointF(66, 46)
         << QPointF(54, 49) << QPointF(34, 54) << QPointF(17, 63);
    p.drawPolyline(line);
    p.drawLine(QPointF(80, 40), QPointF(72, 31));
    p.restore();
    p.save();
    p.setPen(look::kPanelShade);
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.adjusted(-0.5, -0.5, 0.5, 0.5));
    p.restore();
}

void viewFrame(QPainter& p, const QRectF& frame)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(255, 0, 0), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame);
    p.restore();
}

void drawOverviewToggle(Canvas& c, const QRectF& a)
{
    QPainter& p = c.painter();
    const QRectF box(a.left(), a.top() + 2, 100, 70);
    overviewMap(p, box);
    viewFrame(p, QRectF(box.left() + 46, box.top() + 30, 24, 18));
    caption(c, QRectF(box.left(), box.bottom() + 2, box.width(), 13),
            QStringLiteral("子地図と赤い枠"), Qt::AlignCenter, 10);
    drawImage(c, QPointF(box.right() + 10, a.top() + 8), QStringLiteral("f1_picture16.bmp"));
    caption(c, QRectF(box.right() + 2, a.top() + 40, a.right() - box.right() - 2, 26),
            QStringLiteral("押すたびに\n切り替え"), Qt::AlignCenter, 10);
}

void drawPositioning(Canvas& c, const QRectF& a)
{
    QPainter& p = c.painter();
    const QRectF box(a.left(), a.top() + 2, 100, 70);
    overviewMap(p, box);
    const QPointF click(box.left() + 30, box.top() + 52);
    viewFrame(p, QRectF(click.x() - 12, click.y() - 9, 24, 18));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // A mouse pointer at the clicked place.
    QPolygonF pointer;
    pointer << QPointF(0, 0) << QPointF(0, 11) << QPointF(3, 8) << QPointF(5.5, 12.5)
            << QPointF(7, 11.7) << QPointF(4.7, 7.5) << QPointF(8, 7.5);
    pointer.translate(click);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPolygon(pointer);
    p.restore();
    caption(c, QRectF(box.left(), box.bottom() + 2, box.width(), 13),
            QStringLiteral("クリックで移動"), Qt::AlignCenter, 10);
    // The four arrows as a cross, at a smaller scale.
    const qreal s = 18;
    const QPointF centre(box.right() + 14 + 1.5 * s, a.top() + 4 + 1.5 * s);
    const std::pair<const char*, QPointF> arrows[] = {
        {"f1_picture2.bmp", QPointF(0, -1)},
        {"f1_picture3.bmp", QPointF(-1, 0)},
        {"f1_picture4.bmp", QPointF(1, 0)},
        {"f1_picture5.bmp", QPointF(0, 1)},
    };
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const auto& [file, dir] : arrows) {
        const QRectF target(centre.x() + dir.x() * s - s / 2, centre.y() + dir.y() * s - s / 2, s,
                            s);
        p.drawImage(target, drawButtonPicture(QString::fromLatin1(file)).image);
    }
    p.restore();
    caption(c, QRectF(box.right() + 2, a.top() + 4 + 3 * s + 2, a.right() - box.right() - 2, 13),
            QStringLiteral("押している間"), Qt::AlignCenter, 10);
}

std::vector<Page> pages(const StationExample& example)
{
    const auto drawExample = [&example](Canvas& c, const QRectF& a) {
        drawStationTable(c, a, example);
    };
    return {
        {"help1.bmp", 318, drawTrainsLegend}, {"help3.bmp", 330, drawClockModes},
        {"help4.bmp", 330, drawSetting},      {"help5.bmp", 330, drawRunStop},
        {"help6.bmp", 318, drawAirports},     {"help7.bmp", 300, drawExit},
        {"help8.bmp", 262, drawExample},      {"help9.bmp", 300, drawOverviewToggle},
        {"help10.bmp", 290, drawPositioning},
    };
}

// helppages.txt: "== file" starts a page, each further line is a paragraph.
std::map<QString, QStringList> readPageTexts(const QString& dataDir)
{
    QFile file(dataDir + QStringLiteral("/helppages.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + file.fileName().toStdString());
    std::map<QString, QStringList> texts;
    QString page;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1String("=="))) {
            page = line.mid(2).trimmed();
            texts[page];
            continue;
        }
        if (page.isEmpty())
            throw std::runtime_error("helppages.txt: text before the first page");
        texts[page] << line;
    }
    return texts;
}

Picture drawPage(const Page& page, const QString& title, const QStringList& paragraphs)
{
    Canvas c(QString::fromLatin1(page.file), kPageWidth, kPageHeight, Qt::white);
    pageFrame(c);
    c.text(QRectF(10, 3, 440, 20), title, uiFont(16, true), look::kHeading,
           Qt::AlignLeft | Qt::AlignVCenter);
    c.text(QRectF(kPageWidth - 52, 3, 44, 20), QStringLiteral("説明"),
           uiFont(14, false, Face::Mincho), look::kHeading, Qt::AlignRight | Qt::AlignVCenter);
    c.painter().fillRect(QRectF(10, 24, kPageWidth - 20, 1), look::kRule);
    // Down to the frame's line: the last line may use the bottom margin.
    const QRectF text(12, 29, page.textWidth, kPageHeight - 29 - 1);
    qreal y = text.top();
    for (const QString& paragraph : paragraphs)
        y = c.paragraph(text, y, paragraph, uiFont(12), look::kInk) + 2;
    // The drawing sits right of the text, left of the back button's column.
    const QRect back = placeOf(kBack);
    const QRectF area(text.right() + 14, 31, back.left() - 8 - (text.right() + 14), 88);
    page.drawing(c, area);
    c.text(QRectF(area.left(), back.bottom() - 13, back.left() - 6 - area.left(), 13),
           QStringLiteral("「確認」で目次に戻ります"), uiFont(10), look::kPanelShade,
           Qt::AlignRight | Qt::AlignVCenter);
    return c.finish();
}

} // namespace

StationExample readStationExample(const QString& appDir)
{
    // 東京 is the 東海道 line's first station.
    const int tokyo = firstStationNumber(Line::TokaidoSanyo);
    constexpr int kRows = formats::kStationBlockRows;
    const mapdata::DataFolder folder(appDir);
    mapdata::RecordFile file =
        folder.open(mapdata::kStationTimetableFile, mapdata::TimeRow::kLength);
    const std::vector<mapdata::Record> records =
        file.readRange(formats::firstStationRow(tokyo), 2 * kRows);
    StationExample example;
    for (std::size_t r = 0; r < 2; ++r) {
        example.down[r] = mapdata::TimeRow::read(records[r]);
        example.up[r] = mapdata::TimeRow::read(records[kRows + r]);
    }
    for (const auto* rows : {&example.down, &example.up})
        for (const mapdata::TimeRow& row : *rows)
            if (row.name.trimmed().isEmpty())
                throw std::runtime_error("the help's station example: 東京 has fewer than two "
                                         "trains in a direction");
    return example;
}

void drawHelpPictures(std::vector<Picture>& out, const QString& dataDir,
                      const StationExample& example)
{
    out.push_back(drawIndex(QStringLiteral("helpm.bmp")));
    out.push_back(drawIndex(QStringLiteral("f1_picture37.bmp")));
    for (const Entry& e : kEntries)
        out.push_back(drawEntry(e));
    out.push_back(drawBack());
    const auto texts = readPageTexts(dataDir);
    for (const Page& page : pages(example)) {
        const auto it = texts.find(QString::fromLatin1(page.file));
        if (it == texts.end() || it->second.isEmpty())
            throw std::runtime_error(std::string("helppages.txt: no text for ") + page.file);
        QString title;
        for (const Entry& e : kEntries)
            if (qstrcmp(e.page, page.file) == 0)
                title = QString::fromUtf16(e.label);
        out.push_back(drawPage(page, title, it->second));
    }
}

} // namespace datagen::pictures
