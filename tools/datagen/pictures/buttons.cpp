// The buttons and panels of the main window, the start-up picture and the train window's side
// picture.
#include "formats/controlplaces.h"
#include "tools/datagen/common/editioncalendar.h"
#include "tools/datagen/pictures/parts.h"
#include "tools/datagen/pictures/trainsheetpicture.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <stdexcept>

namespace datagen::pictures {

// Gives the pixel rectangle of a control on a picture, rounded outwards: the floor of the start
// and the ceiling of the end, so a pixel only partly under the control still counts. With both
// origins 0, left 30 and width 40 give x0 = 2 and x1 = 4.67, so pixels 2 to 4, a width of 3.
QRect coveredPixels(int pictureLeft, int pictureTop, int left, int top, int width, int height)
{
    const double x0 = (left - pictureLeft) / 15.0;
    const double y0 = (top - pictureTop) / 15.0;
    const double x1 = x0 + width / 15.0;
    const double y1 = y0 + height / 15.0;
    const int l = int(std::floor(x0));
    const int t = int(std::floor(y0));
    return QRect(l, t, int(std::ceil(x1)) - l, int(std::ceil(y1)) - t);
}

namespace {

const QColor kOlive(128, 128, 0);

namespace form1 = formats::form1;

// The pixels of a control on a panel picture.
QRect controlPixels(const formats::ControlPlace& panel, const formats::ControlPlace& control)
{
    // Both positions are in the same units, so the control is placed relative to the panel's top
    // left corner.
    return coveredPixels(panel.left, panel.top, control.left, control.top, control.width,
                         control.height);
}

using Content = std::function<void(Canvas&, const QRectF& face)>;

// One row of the button table: the picture's file name, its size in pixels, the colour round the
// face and the callback that draws the face's contents.
struct ButtonDesign {
    const char* file;
    int width;
    int height;
    QColor surround;
    Content content;
};

// Centred lines of text in the face, each line with its own font.
void lines(Canvas& c, const QRectF& face, std::initializer_list<std::pair<QString, QFont>> rows,
           const QColor& ink = look::kInk, qreal bottomInset = 0)
{
    // Each row's height is rounded up, and the block is centred as a whole. Rows 14 and 12 high in
    // a face 28 high leave an inner box 26 high, so the first row starts at y = 1.
    qreal total = 0;
    for (const auto& row : rows)
        total += std::ceil(QFontMetricsF(row.second).height());
    // One pixel is kept clear on every side, plus bottomInset at the bottom.
    const QRectF inner = face.adjusted(1, 1, -1, -1 - bottomInset);
    qreal y = std::round(inner.top() + (inner.height() - total) / 2);
    for (const auto& row : rows) {
        const qreal h = std::ceil(QFontMetricsF(row.second).height());
        c.text(QRectF(inner.left(), y, inner.width(), h), row.first, row.second, ink);
        y += h;
    }
}

// A pictogram followed by a text, centred together in box.
void iconAndText(Canvas& c, const QRectF& box, qreal iconWidth, const QString& s, const QFont& font,
                 const QColor& ink, const std::function<void(QPainter&, const QPointF&)>& icon)
{
    // Icon, 2-pixel gap and text are centred as one block. In a box 49 wide with a 7-wide icon and
    // text 24 wide, left is box.left() + 8 and the icon's centre is box.left() + 11.5.
    const qreal textWidth = std::ceil(QFontMetricsF(font).horizontalAdvance(s));
    const qreal gap = 2;
    const qreal left = std::round(box.left() + (box.width() - iconWidth - gap - textWidth) / 2);
    icon(c.painter(), QPointF(left + iconWidth / 2, box.center().y()));
    // The text box is one pixel wider than the measured advance and is left-aligned from the
    // icon's right.
    c.text(QRectF(left + iconWidth + gap, box.top(), textWidth + 1, box.height()), s, font, ink,
           Qt::AlignLeft | Qt::AlignVCenter);
}

void stopIcon(QPainter& p, const QPointF& centre)
{
    // stopIcon uses look::kRun and goIcon uses look::kHalt, the same colours as the accent strip
    // of the state each is shown in.
    p.fillRect(QRectF(centre.x() - 3.5, centre.y() - 3.5, 7, 7), look::kRun);
}

void goIcon(QPainter& p, const QPointF& centre)
{
    drawTriangle(p, centre, 8, 0, look::kHalt);
}

// The run/stop button: the run state shows how to stop, the stop state how to start.
void runStop(Canvas& c, const QRectF& face, bool running)
{
    // The content box keeps 2 pixels clear at the sides and top and 5 at the bottom.
    const QRectF box(face.left() + 2, face.top() + 2, face.width() - 4, face.height() - 7);
    if (running)
        iconAndText(c, box, 7, QStringLiteral("停止"), uiFont(12, true), look::kInk, stopIcon);
    else
        iconAndText(c, box, 8, QStringLiteral("開始"), uiFont(12, true), look::kInk, goIcon);
    drawAccentStrip(c.painter(), face, running ? look::kRun : look::kHalt);
}

// The clock-mode button shows the clock now in use.
void clockMode(Canvas& c, const QRectF& face, bool simulated)
{
    const QColor accent = simulated ? look::kSimulated : look::kReal;
    const QFont title = uiFont(11, true);
    const QFont note = uiFont(10);
    // The title row is as high as its font; the note row runs from there to 5 pixels above the
    // face's bottom.
    const qreal titleHeight = std::ceil(QFontMetricsF(title).height());
    const QRectF top(face.left() + 2, face.top() + 3, face.width() - 4, titleHeight);
    c.text(top, simulated ? QStringLiteral("疑似時計") : QStringLiteral("実時計"), title,
           look::kInk);
    const QRectF bottom(face.left() + 2, top.bottom(), face.width() - 4,
                        face.bottom() - 5 - top.bottom());
    // The clock icon takes the accent colour too, so icon, note and strip all match the clock in
    // use.
    iconAndText(c, bottom, 9, simulated ? QStringLiteral("2秒=1分") : QStringLiteral("PC時刻"),
                note, accent,
                [&](QPainter& p, const QPointF& centre) { drawClockIcon(p, centre, 4, accent); });
    drawAccentStrip(c.painter(), face, accent);
}

void arrow(Canvas& c, const QRectF& face, int degrees)
{
    drawTriangle(c.painter(), face.center(), 13, degrees, look::kInk);
}

void helpIcon(Canvas& c, const QRectF& face)
{
    QPainter& p = c.painter();
    // The circle of radius 6 sits 9 pixels below the top. The question mark is centred in the 12
    // by 12 square around it, and the caption row starts at 15.
    const QPointF centre(face.center().x(), face.top() + 9);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(look::kReal);
    p.drawEllipse(centre, 6, 6);
    p.restore();
    c.text(QRectF(centre.x() - 6, centre.y() - 6, 12, 12), QStringLiteral("?"), uiFont(10, true),
           Qt::white);
    c.text(QRectF(face.left() + 1, face.top() + 15, face.width() - 2, 11), QStringLiteral("説明"),
           uiFont(10, true), look::kInk);
}

const std::vector<ButtonDesign>& buttonDesigns()
{
    const QColor grey = look::kPanel;
    // The table is built once, on the first call, and drawButtonPicture looks designs up by its
    // file names. f1_picture9.bmp and seuclk.bmp share one design, as do f1_picture35.bmp and
    // stop.bmp.
    static const std::vector<ButtonDesign> designs = {
        {"f1_picture2.bmp", 31, 31, kOlive, [](Canvas& c, const QRectF& f) { arrow(c, f, -90); }},
        {"f1_picture3.bmp", 31, 31, kOlive, [](Canvas& c, const QRectF& f) { arrow(c, f, 180); }},
        {"f1_picture4.bmp", 31, 31, kOlive, [](Canvas& c, const QRectF& f) { arrow(c, f, 0); }},
        {"f1_picture5.bmp", 31, 31, kOlive, [](Canvas& c, const QRectF& f) { arrow(c, f, 90); }},
        {"f1_picture6.bmp", 52, 29, grey,
         [](Canvas& c, const QRectF& f) {
             lines(c, f, {{QStringLiteral("終了"), uiFont(13, true)}});
         }},
        {"f1_picture9.bmp", 53, 33, grey,
         [](Canvas& c, const QRectF& f) { clockMode(c, f, true); }},
        {"seuclk.bmp", 53, 33, grey, [](Canvas& c, const QRectF& f) { clockMode(c, f, true); }},
        {"ralclk.bmp", 53, 33, grey, [](Canvas& c, const QRectF& f) { clockMode(c, f, false); }},
        {"f1_picture15.bmp", 38, 28, grey,
         [](Canvas& c, const QRectF& f) {
             lines(c, f,
                   {{QStringLiteral("時刻"), uiFont(11, true)},
                    {QStringLiteral("設定"), uiFont(11, true)}});
         }},
        {"f1_picture16.bmp", 38, 28, grey,
         [](Canvas& c, const QRectF& f) {
             lines(c, f,
                   {{QStringLiteral("子地図"), uiFont(11, true)},
                    {QStringLiteral("ON/OFF"), uiFont(9)}});
         }},
        {"f1_picture20.bmp", 27, 28, grey, [](Canvas& c, const QRectF& f) { helpIcon(c, f); }},
        {"f1_picture29.bmp", 27, 17, grey,
         [](Canvas& c, const QRectF& f) {
             lines(c, f, {{QStringLiteral("+1分"), uiFont(10, true)}});
         }},
        {"f1_picture30.bmp", 27, 17, grey,
         [](Canvas& c, const QRectF& f) {
             lines(c, f, {{QStringLiteral("-1分"), uiFont(10, true)}});
         }},
        {"f1_picture35.bmp", 53, 21, grey, [](Canvas& c, const QRectF& f) { runStop(c, f, true); }},
        {"stop.bmp", 53, 21, grey, [](Canvas& c, const QRectF& f) { runStop(c, f, true); }},
        {"go.bmp", 53, 21, grey, [](Canvas& c, const QRectF& f) { runStop(c, f, false); }},
        {"f1_picture33.bmp", 103, 22, grey,
         [](Canvas& c, const QRectF& f) {
             lines(c, f, {{QStringLiteral("この時刻に設定"), uiFont(12, true)}});
         }},
    };
    return designs;
}

Picture drawButton(const ButtonDesign& design)
{
    Canvas c(QString::fromLatin1(design.file), design.width, design.height, design.surround);
    const QRectF face(0, 0, design.width, design.height);
    // The face is drawn first and the contents after, so the contents lie on top.
    drawButtonFace(c.painter(), face, design.surround);
    design.content(c, face);
    return c.finish();
}

// An etched line across a panel, dark above light.
void groove(QPainter& p, int x0, int x1, int y)
{
    // Two one-pixel rows, running from x0 up to but not including x1.
    p.fillRect(QRect(x0, y, x1 - x0, 1), look::kPanelShade);
    p.fillRect(QRect(x0, y + 1, x1 - x0, 1), look::kPanelLight);
}

// The panel under the clock display and its buttons: the display sits in a sunken well,
// the buttons on plain grey.
Picture drawClockPanel()
{
    Canvas c(QStringLiteral("f1_picture13.bmp"), 87, 131, look::kPanel);
    QPainter& p = c.painter();
    drawPanel(p, QRect(0, 0, 87, 131));
    const QRect display = controlPixels(form1::kClockPanel, form1::kClockDisplay);
    // The well is one pixel larger than the display on every side, so the control sits inside its
    // frame.
    drawSunkenWell(p, display.adjusted(-1, -1, 1, 1));
    // A groove at y = 36, 5 pixels in from each side of the 87-wide panel.
    groove(p, 5, 82, 36);
    return c.finish();
}

Picture drawSettingPanel()
{
    Canvas c(QStringLiteral("f1_picture28.bmp"), 355, 97, look::kPanel);
    QPainter& p = c.painter();
    drawPanel(p, QRect(0, 0, 355, 97));
    c.text(QRectF(8, 3, 200, 16), QStringLiteral("疑似時計の時刻設定"), uiFont(13, true),
           look::kHeading, Qt::AlignLeft | Qt::AlignVCenter);
    c.text(QRectF(8, 20, 340, 13),
           QStringLiteral("スライダーで時刻を選び、下のボタンで疑似時計を合わせます"), uiFont(11),
           look::kInk, Qt::AlignLeft | Qt::AlignVCenter);
    const QRect time = controlPixels(form1::kSettingPanel, form1::kSettingTime);
    drawSunkenWell(p, time.adjusted(-1, -1, 1, 1));
    // The label is right-aligned in a box that runs from x = 4 to 5 pixels left of the time field.
    c.text(QRectF(4, time.top(), time.left() - 9, time.height()), QStringLiteral("時刻"),
           uiFont(11, true), look::kInk, Qt::AlignRight | Qt::AlignVCenter);
    const QRect set = controlPixels(form1::kSettingPanel, form1::kSettingButton);
    // The notes start 8 pixels right of the set button and stop at x = 350.
    const qreal right = set.right() + 8;
    c.text(QRectF(right, 62, 350 - right, 12), QStringLiteral("左端 0:00 〜 右端 24:00"),
           uiFont(10), look::kInk, Qt::AlignLeft | Qt::AlignVCenter);
    c.text(QRectF(right, 75, 350 - right, 12), QStringLiteral("矢印で1分、溝で50分動く"),
           uiFont(10), look::kInk, Qt::AlignLeft | Qt::AlignVCenter);
    return c.finish();
}

Picture drawStartPicture(const Edition& edition)
{
    Canvas c(QStringLiteral("f1_picture36.bmp"), 304, 115, look::kPanel);
    QPainter& p = c.painter();
    drawPanel(p, QRect(0, 0, 304, 115));
    c.text(QRectF(4, 4, 296, 32), QStringLiteral("時刻表　”旅鏡”"), uiFont(26, false, Face::Mincho),
           look::kHeading);
    c.text(QRectF(4, 37, 296, 15), QStringLiteral("新幹線と国内線航空の時刻表"), uiFont(13),
           look::kInk);
    c.text(QRectF(4, 53, 296, 16), edition.title, uiFont(13, true), look::kInk);
    // A sunken strip one cell high holds a sample train cell.
    const QRect strip(7, 72, 290, kCellHeight);
    drawSunkenWell(p, strip);
    drawTrainCell(c, strip, 4);
    return c.finish();
}

// The train window's side picture: a Shinkansen coming head-on down the track.
Picture drawTrainWindowSide()
{
    Canvas c(QStringLiteral("f4_image1.bmp"), 58, 121, Qt::white);
    QPainter& p = c.painter();
    // A sky gradient fills the top 84 rows and ground fills the rest; y = 84 is the horizon, where
    // the track's far end sits.
    QLinearGradient sky(0, 0, 0, 84);
    sky.setColorAt(0, QColor(150, 190, 235));
    sky.setColorAt(1, QColor(232, 242, 252));
    p.fillRect(QRect(0, 0, 58, 84), sky);
    p.fillRect(QRect(0, 84, 58, 37), QColor(150, 160, 120));
    // Ballast and rails running towards the viewer.
    QPolygonF bed;
    // The bed narrows from the full width at the bottom to 14 pixels at the horizon, which gives
    // the perspective.
    bed << QPointF(22, 84) << QPointF(36, 84) << QPointF(58, 121) << QPointF(0, 121);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 150, 125));
    p.drawPolygon(bed);
    p.setPen(QPen(QColor(90, 90, 100), 1.5));
    p.drawLine(QPointF(25, 84), QPointF(9, 121));
    p.drawLine(QPointF(33, 84), QPointF(49, 121));
    p.setPen(QPen(QColor(120, 100, 80), 1));
    for (int i = 0; i < 5; ++i) {
        // Sleepers spread out towards the viewer: i = 0, 1 and 2 give y = 88, 92.7 and 101.8.
        // Their half-widths grow with depth, 8.2 at y = 88.
        const qreal y = 88 + i * i * 1.7 + i * 3;
        const qreal half = 6 + (y - 84) * 0.55;
        p.drawLine(QPointF(29 - half, y), QPointF(29 + half, y));
    }
    // The train's face: white hood, dark windscreen, the round nose light, blue skirt.
    QPainterPath face;
    // The hood's outline has straight sides from y = 88 up to 62, then two cubic curves that meet
    // at the top centre (29, 34).
    face.moveTo(9, 88);
    face.lineTo(9, 62);
    face.cubicTo(9, 40, 16, 34, 29, 34);
    face.cubicTo(42, 34, 49, 40, 49, 62);
    face.lineTo(49, 88);
    face.closeSubpath();
    p.setPen(QPen(QColor(110, 115, 125), 1));
    p.setBrush(QColor(250, 250, 250));
    p.drawPath(face);
    p.save();
    // The skirt is a full-width band clipped to the hood, so it follows the hood's outline.
    p.setClipPath(face);
    p.fillRect(QRectF(0, 70, 58, 20), QColor(0, 70, 160));
    p.restore();
    QPainterPath screen;
    screen.moveTo(15, 52);
    screen.cubicTo(17, 43, 23, 41, 29, 41);
    screen.cubicTo(35, 41, 41, 43, 43, 52);
    screen.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 34, 84));
    p.drawPath(screen);
    // A one-pixel white divider runs down the middle of the windscreen.
    p.fillRect(QRectF(28.5, 41, 1, 11), QColor(250, 250, 250));
    p.setBrush(QColor(255, 250, 220));
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.drawEllipse(QPointF(29, 61), 4.5, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 230, 120));
    // Two headlights, placed symmetrically about x = 29.
    p.drawEllipse(QPointF(16, 77), 3, 2);
    p.drawEllipse(QPointF(42, 77), 3, 2);
    c.text(QRectF(0, 4, 58, 18), QStringLiteral("旅鏡"), uiFont(14, false, Face::Mincho),
           QColor(20, 40, 90));
    return c.finish();
}

} // namespace

Picture drawButtonPicture(const QString& file)
{
    // Searches the table by exact file name, in order; an unknown name throws std::runtime_error.
    for (const ButtonDesign& design : buttonDesigns())
        if (file == QLatin1String(design.file))
            return drawButton(design);
    throw std::runtime_error("no button " + file.toStdString());
}

void drawWindowPictures(std::vector<Picture>& out, const Edition& edition)
{
    // Appends the buttons in table order, then the clock panel, the setting panel, the start
    // picture and the train window's side picture.
    for (const ButtonDesign& design : buttonDesigns())
        out.push_back(drawButton(design));
    out.push_back(drawClockPanel());
    out.push_back(drawSettingPanel());
    out.push_back(drawStartPicture(edition));
    out.push_back(drawTrainWindowSide());
}

} // namespace datagen::pictures
