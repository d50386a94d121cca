/*
 * Colours each train by its service through the train book and the timetable's service styles,
 * paints a legend of every styled service, and rings the chosen train on the map. The legend's
 * size and its painting share the row, margin and column constants, so a painter sized by
 * serviceLegendSize fits every entry that paintServiceLegend draws. The legend fills one column of
 * rows before it starts the next to its right. The ring is placed from the hit boxes that the
 * train layer wrote in its last pass.
 */
#include "mapview/servicecolours.h"

#include "timetable/servicestyle.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace mapview {

namespace {
// A column holds this many services before the next column begins.
constexpr int kRows = 8;
constexpr int kRowHeight = 16;
constexpr int kMargin = 6;
constexpr int kSwatch = 10;
constexpr int kColumnWidth = 112;
const QColor kLegendBack(255, 255, 255, 235);

QFont legendFont()
{
    QFont f(QStringLiteral("IPAGothic"));
    f.setPixelSize(12);
    return f;
}
} // namespace

std::optional<QColor> serviceColourOf(const TrainBook& book, qint16 trainNumber)
{
    const TrainFacts* t = book.find(trainNumber);
    if (!t)
        return std::nullopt;
    return QColor::fromRgb(timetable::serviceStyle(timetable::serviceName(t->name)).rgb);
}

QSize serviceLegendSize()
{
    const int services = int(timetable::styledServices().size());
    // Rounds the column count up: 9 services give (9 + 7) / 8 = 2 columns, so the legend is 12 +
    // 224 = 236 by 12 + 128 = 140 pixels. The height is always eight rows, even with fewer
    // services.
    const int columns = (services + kRows - 1) / kRows;
    return {2 * kMargin + columns * kColumnWidth, 2 * kMargin + kRows * kRowHeight};
}

void paintServiceLegend(QPainter& p, QSize size)
{
    p.fillRect(QRect(QPoint(0, 0), size), kLegendBack);
    p.setPen(Qt::darkGray);
    // Shrunk by one pixel so that the outline's right and bottom edges fall inside the filled
    // area.
    p.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
    p.setFont(legendFont());
    const std::vector<QString>& services = timetable::styledServices();
    for (std::size_t i = 0; i < services.size(); ++i) {
        // Services run down a column first: entry 9 lands in column 1, row 1, at x = 6 + 112 = 118
        // and y = 6 + 16 = 22.
        const int x = kMargin + int(i) / kRows * kColumnWidth;
        const int y = kMargin + int(i) % kRows * kRowHeight;
        const QColor colour = QColor::fromRgb(timetable::serviceStyle(services[i]).rgb);
        // Centres the swatch in its row, (16 - 10) / 2 = 3 pixels below the row's top.
        p.fillRect(x, y + (kRowHeight - kSwatch) / 2, kSwatch, kSwatch, colour);
        p.setPen(Qt::black);
        p.drawText(QRect(x + kSwatch + 4, y, kColumnWidth - kSwatch - 4, kRowHeight),
                   Qt::AlignVCenter | Qt::AlignLeft, readableName(services[i]));
    }
}

void drawChosenMark(ui::PictureBox& map, const HitBoxRing& boxes, int drawnBoxes,
                    qint16 chosenTrain)
{
    // Train 0 marks empty hit-box entries, so no train chosen must return before it could match
    // one.
    if (chosenTrain == 0)
        return;
    // Only the boxes written by this pass are searched, and never more than the tested entries.
    for (int i = 0; i < std::min(drawnBoxes, kHitBoxesTested); ++i) {
        const TrainHitBox& b = boxes[std::size_t(i)];
        if (b.trainNumber != chosenTrain)
            continue;
        const formats::TwipsPerPixel px = map.platform().pixelWidth();
        const formats::TwipsPerPixel py = map.platform().pixelHeight();
        // The box's centre in map pixels, for example x1 = 98 and x2 = 102 give 100, converted
        // with the map's pixel width.
        const formats::Twips X =
            formats::toTwips(formats::MapPixels((b.x1.value() + b.x2.value()) / 2.0), px);
        const formats::Twips Y =
            formats::toTwips(formats::MapPixels((b.y1.value() + b.y2.value()) / 2.0), py);
        // Rings of 7 to 10 pixels: black, white, white, black.
        const QColor rings[] = {Qt::black, Qt::white, Qt::white, Qt::black};
        for (int k = 0; k < 4; ++k)
            map.circle(X, Y, formats::Twips(double((7 + k) * px.value)), rings[k]);
        // Only the first box of the chosen train gets the rings.
        return;
    }
}

} // namespace mapview
