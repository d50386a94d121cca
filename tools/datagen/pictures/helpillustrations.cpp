// The drawings beside the help pages' texts: what each page explains, shown as the program
// shows it.
#include "tools/datagen/pictures/helpillustrations.h"

#include "formats/trainmarks.h"
#include "timetable/clocktext.h"
#include "timetable/servicestyle.h"
#include "tools/datagen/pictures/parts.h"

#include <QFontMetricsF>

#include <cmath>

namespace datagen::pictures {

namespace {

// The button picture is drawn at its own size, with its top-left corner at at.
void drawImage(Canvas& c, const QPointF& at, const QString& button)
{
    c.painter().drawImage(at, drawButtonPicture(button).image);
}

// Captions are centred and 11 points unless stated, always in the plain ink.
void caption(Canvas& c, const QRectF& box, const QString& s, int flags = Qt::AlignCenter,
             int size = 11)
{
    c.text(box, s, uiFont(size), look::kInk, flags);
}

// An arrow to the right along a row, or down a column, whose head ends at to.
void arrow(QPainter& p, const QPointF& from, const QPointF& to)
{
    // Equal x means the arrow points down. Any other pair is drawn as pointing right.
    const bool down = from.x() == to.x();
    // The shaft stops 3 pixels short of the tip, so its end is hidden under the triangle head
    // drawn at head.
    const QPointF head = to - (down ? QPointF(0, 3) : QPointF(3, 0));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(look::kHeading, 1.5));
    p.drawLine(from, head);
    p.restore();
    drawTriangle(p, head, 6, down ? 90 : 0, look::kHeading);
}

const QColor kMapLand(196, 214, 170);
const QColor kMapSea(150, 190, 230);
const QColor kTrack(90, 90, 90);
const QColor& kDown = formats::kDownTrainColour;
const QColor& kUp = formats::kUpTrainColour;

// Antialiasing is off so the black one-pixel border lands on whole pixels.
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
    // The map is a 40 by 66 strip of land with a 2-pixel track down its centre. The trains sit at
    // y 10, 31 and 52, and the 14-high captions at 3, 24 and 45 put their centres on those same
    // rows.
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
    // The ring around the third train marks it as the chosen one.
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
    // The upper shaft points right and the lower one points left; each is shortened by 3 pixels at
    // the end where its head is drawn.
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
    // The thumb can travel track width minus 42 pixels: two end buttons and the thumb itself. 601
    // of 1440 minutes is 10:01. With a width of 330, the travel is 288 and the thumb's left edge
    // is 134.2 pixels in from the track.
    p.drawRect(QRectF(track.left() + 14 + (track.width() - 42) * 601 / 1440, track.top(), 13, 13));
    p.restore();
    // The triangles are centred on the end buttons, pointing outward.
    drawTriangle(p, QPointF(track.left() + 6.5, track.center().y()), 5, 180, look::kInk);
    drawTriangle(p, QPointF(track.right() - 7.5, track.center().y()), 5, 0, look::kInk);
    drawImage(c, QPointF(a.left(), a.top() + 56), QStringLiteral("f1_picture33.bmp"));
}

void drawRunStop(Canvas& c, const QRectF& a)
{
    const qreal x0 = a.left() + 2, x1 = a.right() - 55;
    // The two button pictures are drawn side by side. The arrow between them runs from 58 pixels
    // right of the first to 4 pixels short of the second.
    drawImage(c, QPointF(x0, a.top() + 4), QStringLiteral("stop.bmp"));
    drawImage(c, QPointF(x1, a.top() + 4), QStringLiteral("go.bmp"));
    arrow(c.painter(), QPointF(x0 + 58, a.top() + 14), QPointF(x1 - 4, a.top() + 14));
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
        // Rows are 12 pixels high inside the one-pixel border, so a 38-high box fits three rows. A
        // chosen index outside the rows highlights nothing.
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
    // The arrows lead from the menu title to the airport list, then to the route list, then to the
    // timetable's title.
    arrow(p, QPointF(a.left() + 30, a.top() + 15), QPointF(a.left() + 30, a.top() + 24));
    listBox(c, QRectF(a.left(), a.top() + 25, 62, 38),
            {QStringLiteral("稚内空港"), QStringLiteral("旭川空港"), QStringLiteral("女満別空港")},
            0);
    arrow(p, QPointF(a.left() + 63, a.top() + 44), QPointF(a.left() + 74, a.top() + 44));
    listBox(c, QRectF(a.left() + 75, a.top() + 25, 66, 38),
            {QStringLiteral("<-->新千歳"), QStringLiteral("<-->丘珠"), QStringLiteral("<-->羽田")},
            2);
    arrow(p, QPointF(a.left() + 108, a.top() + 64), QPointF(a.left() + 108, a.top() + 73));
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
        // Each item is its text's advance, rounded up, plus 6 pixels of padding. The x position
        // accumulates, so the items sit edge to edge.
        const qreal w = std::ceil(QFontMetricsF(font).horizontalAdvance(menus[i])) + 6;
        const QRectF item(x, bar.top() + 1, w, bar.height() - 2);
        QColor ink = look::kInk;
        // Only the last item, the exit command, is highlighted.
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
    // A minute that is not a time gives an empty string, and the table then leaves that cell
    // blank.
    return minute.isTime() ? timetable::minuteText(minute) : QString();
}

void drawStationTable(Canvas& c, const QRectF& a, const StationExample& example)
{
    QPainter& p = c.painter();
    const QFont font = uiFont(9);
    // The columns add up to 232 pixels: a name, an arrival and a departure for each direction.
    const qreal widths[] = {58, 29, 29, 58, 29, 29};
    const QStringList head{QStringLiteral("下り列車名"), QStringLiteral("着"),
                           QStringLiteral("発"),         QStringLiteral("上り列車名"),
                           QStringLiteral("着"),         QStringLiteral("発")};
    QStringList rows[2];
    // Only the first two rows of example.down and example.up are read, so each must hold at least
    // two.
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
    // The third band, the second data row, is filled navy and drawn in white ink at r == 2, as a
    // chosen row.
    p.fillRect(QRectF(left, top + 26, total, 13), QColor(0, 0, 128));
    p.setPen(look::kPanelShade);
    p.setBrush(Qt::NoBrush);
    // The frame is 39 high: a header and two rows of 13 pixels each.
    p.drawRect(QRectF(left, top, total - 1, 39 - 1));
    qreal x = left;
    for (qreal w : widths) {
        // Each column rule sits on its cell's last pixel, which is why the text boxes are one
        // pixel narrower than the column.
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
            // Empty cells are skipped rather than drawn as empty text.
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
    // Everything up to the restore is drawn in a 100 by 70 unit space, scaled to the box. The clip
    // keeps the land inside the sea.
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
    // The track is one polyline plus a branch leaving it at (80, 40).
    p.setPen(QPen(kTrack, 1.2));
    p.setBrush(Qt::NoBrush);
    QPolygonF line;
    line << QPointF(87, 14) << QPointF(87, 28) << QPointF(80, 40) << QPointF(66, 46)
         << QPointF(54, 49) << QPointF(34, 54) << QPointF(17, 63);
    p.drawPolyline(line);
    p.drawLine(QPointF(80, 40), QPointF(72, 31));
    p.restore();
    // The border is drawn after the restore, so it is neither clipped nor scaled. It is offset
    // half a pixel outward to sit just outside the box.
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
    // The red frame, 24 by 18, marks the part of the 100 by 70 map on show.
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
    // The frame is centred on the click point.
    viewFrame(p, QRectF(click.x() - 12, click.y() - 9, 24, 18));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // A mouse pointer at the clicked place.
    QPolygonF pointer;
    // The pointer's tip is at the origin, so translating the polygon puts the tip on the click
    // point.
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
    // The cross spans 3s in each direction, so its top-left corner sits 14 pixels right of the map
    // and 4 below the area's top. With s of 18, the up arrow's square starts 9 pixels left of the
    // centre and 27 above it.
    const QPointF centre(box.right() + 14 + 1.5 * s, a.top() + 4 + 1.5 * s);
    const std::pair<const char*, QPointF> arrows[] = {
        {"f1_picture2.bmp", QPointF(0, -1)},
        {"f1_picture3.bmp", QPointF(-1, 0)},
        {"f1_picture4.bmp", QPointF(1, 0)},
        {"f1_picture5.bmp", QPointF(0, 1)},
    };
    p.save();
    // Smooth transformation is used because each button picture is scaled into an 18-pixel square.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const auto& [file, dir] : arrows) {
        const QRectF target(centre.x() + dir.x() * s - s / 2, centre.y() + dir.y() * s - s / 2, s,
                            s);
        p.drawImage(target, drawButtonPicture(QString::fromLatin1(file)).image);
    }
    p.restore();
    // The caption sits 2 pixels below the cross, whose height is 3s from a.top() + 4.
    caption(c, QRectF(box.right() + 2, a.top() + 4 + 3 * s + 2, a.right() - box.right() - 2, 13),
            QStringLiteral("押している間"), Qt::AlignCenter, 10);
}

// A small chart: three stations down, time across, three services' lines in their colours.
void drawDiagram(Canvas& c, const QRectF& a)
{
    QPainter& p = c.painter();
    const QRectF plot(a.left() + 26, a.top() + 4, a.width() - 30, 62);
    const char* stations[] = {"東京", "名古屋", "新大阪"};
    for (int k = 0; k < 3; ++k) {
        // The three stations lie at the top, middle and bottom of the 62-high plot: 0, 31 and 62.
        const qreal y = plot.top() + k * plot.height() / 2;
        p.fillRect(QRectF(plot.left(), y, plot.width(), 1), look::kRule);
        caption(c, QRectF(a.left(), y - 7, 25, 14), QString::fromUtf8(stations[k]),
                Qt::AlignLeft | Qt::AlignVCenter, 8);
    }
    const struct {
        const char16_t* service;
        // Each line starts at start times the width along the top and moves slope times the width
        // by the bottom. For a 100-wide plot, こだま runs from x 15 to x 95.
        qreal start, slope; // fraction of the plot's width, width per height
    } lines[] = {{u"のぞみ", 0.05, 0.45}, {u"ひかり", 0.3, 0.55}, {u"こだま", 0.15, 0.8}};
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (const auto& l : lines) {
        const timetable::ServiceStyle style =
            timetable::serviceStyle(QString::fromUtf16(l.service));
        // The colour and width come from the service's style, with the width scaled by 1.5.
        p.setPen(QPen(QColor::fromRgb(QRgb(style.rgb)), 1.5 * style.width));
        const qreal x0 = plot.left() + l.start * plot.width();
        p.drawLine(QPointF(x0, plot.top()), QPointF(x0 + l.slope * plot.width(), plot.bottom()));
    }
    p.restore();
    caption(c, QRectF(plot.left(), plot.bottom() + 4, plot.width(), 13), QStringLiteral("時刻 →"),
            Qt::AlignRight | Qt::AlignVCenter, 10);
}

// The search box with a typed reading and the station it finds.
void drawSearch(Canvas& c, const QRectF& a)
{
    QPainter& p = c.painter();
    const QRectF box(a.left() + 4, a.top() + 4, a.width() - 8, 18);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(look::kRule);
    p.setBrush(Qt::white);
    p.drawRect(box);
    const QRectF list(box.left(), box.bottom() + 4, box.width(), 32);
    p.drawRect(list);
    // The first row of the list is tinted as the match shown.
    p.fillRect(QRectF(list.left() + 1, list.top() + 1, list.width() - 1, 15),
               QColor(200, 220, 245));
    p.restore();
    caption(c, box.adjusted(4, 0, -4, 0), QStringLiteral("はかた"),
            Qt::AlignLeft | Qt::AlignVCenter);
    caption(c, QRectF(list.left() + 4, list.top() + 1, list.width() - 8, 15),
            QStringLiteral("駅　博多"), Qt::AlignLeft | Qt::AlignVCenter, 10);
    caption(c, QRectF(list.left(), list.bottom() + 4, list.width(), 13),
            QStringLiteral("選ぶと時刻表へ"), Qt::AlignCenter, 10);
}

// The feed's zip and the tables in it.
void drawGtfs(Canvas& c, const QRectF& a)
{
    QPainter& p = c.painter();
    const QRectF zip(a.left() + 4, a.top() + 6, 34, 44);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(look::kInk);
    p.setBrush(QColor(250, 236, 180));
    p.drawRect(zip);
    p.restore();
    caption(c, zip, QStringLiteral("zip"), Qt::AlignCenter, 10);
    const char* tables[] = {"stops.txt", "routes.txt", "trips.txt", "stop_times.txt",
                            "calendar.txt"};
    // The five table names are stacked at a 13-pixel pitch beside the zip box.
    for (int k = 0; k < 5; ++k)
        caption(c, QRectF(zip.right() + 8, a.top() + 2 + 13 * k, a.right() - zip.right() - 8, 13),
                QString::fromLatin1(tables[k]), Qt::AlignLeft | Qt::AlignVCenter, 10);
}

// The menu commands' Ctrl keys, as a table beside the text.
void drawKeys(Canvas& c, const QRectF& a)
{
    const struct {
        const char* key;
        const char16_t* command;
    } rows[] = {{"Ctrl+T", u"疑似時刻設定"}, {"Ctrl+M", u"子地図"}, {"Ctrl+K", u"空港時刻表"},
                {"Ctrl+F", u"検索"},         {"Ctrl+H", u"説明"},   {"Ctrl+Q", u"終了"}};
    // The rows are 13 pixels apart, with the key in a 44-pixel column and the command beside it.
    qreal y = a.top();
    for (const auto& r : rows) {
        caption(c, QRectF(a.left(), y, 44, 13), QString::fromLatin1(r.key),
                Qt::AlignLeft | Qt::AlignVCenter, 10);
        caption(c, QRectF(a.left() + 46, y, a.width() - 46, 13), QString::fromUtf16(r.command),
                Qt::AlignLeft | Qt::AlignVCenter, 10);
        y += 13;
    }
}

// The date as the menu bar shows it: a weekday, a Saturday, a Sunday or holiday in red.
void drawDates(Canvas& c, const QRectF& a)
{
    const struct {
        const char16_t* date;
        QColor colour;
    } rows[] = {{u"8/15(金)", look::kInk},
                {u"8/16(土)", QColor(0, 0, 200)},
                {u"9/15(月・祝)", QColor(210, 0, 0)}};
    // The dates are 20 pixels apart, and the caption follows 2 pixels below the last one.
    qreal y = a.top() + 4;
    for (const auto& r : rows) {
        c.text(QRectF(a.left() + 6, y, a.width() - 6, 16), QString::fromUtf16(r.date), uiFont(12),
               r.colour, Qt::AlignLeft | Qt::AlignVCenter);
        y += 20;
    }
    caption(c, QRectF(a.left(), y + 2, a.width(), 13), QStringLiteral("メニューの左端"),
            Qt::AlignLeft | Qt::AlignVCenter, 10);
}

} // namespace

std::vector<HelpPage> helpPages(const StationExample& example)
{
    // The lambda holds example by reference, so it must only run while example still exists.
    const auto drawExample = [&example](Canvas& c, const QRectF& a) {
        drawStationTable(c, a, example);
    };
    // Each page pairs a file name and a number with the function that draws its picture.
    return {
        {"help1.bmp", 318, drawTrainsLegend}, {"help3.bmp", 330, drawClockModes},
        {"help4.bmp", 330, drawSetting},      {"help5.bmp", 330, drawRunStop},
        {"help6.bmp", 318, drawAirports},     {"help7.bmp", 300, drawExit},
        {"help8.bmp", 262, drawExample},      {"help9.bmp", 300, drawOverviewToggle},
        {"help10.bmp", 290, drawPositioning}, {"help11.bmp", 318, drawDiagram},
        {"help12.bmp", 330, drawSearch},      {"help13.bmp", 330, drawGtfs},
        {"help14.bmp", 318, drawKeys},        {"help15.bmp", 330, drawDates},
    };
}

} // namespace datagen::pictures
