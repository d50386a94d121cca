/*
 * Lays out the map's fixed furniture in map pixels. The title and legend rectangles come straight
 * from the mapdata constants. Three inset outlines are stepped polygons, each paired with its
 * region, its caption text and a caption box sized in the caption font.
 */
#include "tools/datagen/map/labels.h"

#include "mapdata/mapgeometry.h"

#include <QFontMetrics>

namespace datagen::map {

MapFurniture mapFurniture()
{
    // The insets' outlines follow the warped land with a margin: Hokkaido steps up east of
    // Erimo to clear the Oki islands; the Nansei inset steps in above Okinawa to clear Boso.
    constexpr int w = mapdata::kMapWidth - 1, h = mapdata::kMapHeight - 1;
    MapFurniture f;
    f.title = QRect(mapdata::kMapTitleLeft, mapdata::kMapTitleTop, mapdata::kMapTitleWidth,
                    mapdata::kMapTitleHeight);
    f.legend = QRect(mapdata::kMapLegendLeft, mapdata::kMapLegendTop, mapdata::kMapLegendWidth,
                     mapdata::kMapLegendHeight);
    auto caption = [](QPoint at, const QString& text) {
        const QFontMetrics m(captionFont());
        // The caption box is the text's advance plus 8 pixels wide and the font height plus 4
        // pixels high.
        return QRect(at, QSize(m.horizontalAdvance(text) + 8, m.height() + 4));
    };
    const QString hokkaido = QStringLiteral("北海道"), nansei = QStringLiteral("南西諸島"),
                  daito = QStringLiteral("大東諸島");
    f.insets.push_back({Region::Hokkaido,
                        QPolygonF({QPointF(-1, -1), QPointF(1100, -1), QPointF(1100, 780),
                                   QPointF(780, 780), QPointF(780, 955), QPointF(-1, 955)}),
                        hokkaido, caption({10, 8}, hokkaido)});
    f.insets.push_back(
        {Region::Nansei,
         QPolygonF({QPointF(2100, h + 1), QPointF(2100, 1650), QPointF(2330, 1650),
                    QPointF(2330, 1415), QPointF(w + 1, 1415), QPointF(w + 1, h + 1)}),
         nansei, caption({2337, 1421}, nansei)});
    f.insets.push_back({Region::Daito,
                        QPolygonF({QPointF(2460, 1700), QPointF(w + 1, 1700), QPointF(w + 1, 1790),
                                   QPointF(2460, 1790)}),
                        daito, caption({2466, 1704}, daito)});
    return f;
}

} // namespace datagen::map
