// Fonts, the shared button look and measured text for the picture makers.
#include "tools/datagen/pictures/picturecanvas.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>

namespace datagen::pictures {

// Qt matches the IPA family by name and substitutes another font when that family is absent.
QFont uiFont(int pixelSize, bool bold, Face face)
{
    QFont font(face == Face::Mincho ? QStringLiteral("IPAMincho") : QStringLiteral("IPAGothic"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    // Full hinting keeps small kanji on the pixel grid; the same setting everywhere keeps the
    // output byte for byte the same from run to run.
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// The painter stays active on the image until finish or the destructor ends it; antialiasing is on
// for everything, except where a helper turns it off inside save and restore.
Canvas::Canvas(const QString& file, int width, int height, const QColor& fill,
               QImage::Format format)
{
    picture_.file = file;
    picture_.image = QImage(width, height, format);
    picture_.image.fill(fill);
    painter_.begin(&picture_.image);
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
}

// Ends painting only when finish has not already done so, e.g. when drawing threw before finish.
Canvas::~Canvas()
{
    if (painter_.isActive())
        painter_.end();
}

QRectF Canvas::text(const QRectF& box, const QString& s, const QFont& font, const QColor& colour,
                    int flags)
{
    // Bounds are measured with the same box and flags used for drawing, and the record keeps box
    // as both rect and area, so a check can compare the measured bounds against the box.
    const QRectF bounds = QFontMetricsF(font).boundingRect(box, flags, s);
    painter_.setFont(font);
    painter_.setPen(colour);
    painter_.drawText(box, flags, s);
    picture_.texts.push_back({s, font, flags, box, box, bounds});
    return bounds;
}

qreal Canvas::paragraph(const QRectF& box, qreal top, const QString& s, const QFont& font,
                        const QColor& colour)
{
    const QFontMetricsF metrics(font);
    // QTextLayout only splits the text into lines; each line is then drawn and recorded
    // separately. The wrap mode breaks at spaces when it can and anywhere otherwise, which
    // Japanese text without spaces needs.
    QTextLayout layout(s, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        lines << s.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    // One pixel more than the font's spacing: kanji of 11 to 12 pixels touch otherwise.
    const qreal step = std::ceil(metrics.lineSpacing()) + 1;
    qreal y = top;
    for (const QString& line : lines) {
        // Each line box is one font height tall, but the record keeps the whole paragraph box as
        // area, so a line below the box's bottom shows up as bounds outside area.
        const QRectF lineBox(box.left(), y, box.width(), std::ceil(metrics.height()));
        const QRectF bounds =
            metrics.boundingRect(lineBox, Qt::AlignLeft | Qt::AlignTop, line.trimmed());
        painter_.setFont(font);
        painter_.setPen(colour);
        painter_.drawText(lineBox, Qt::AlignLeft | Qt::AlignTop, line.trimmed());
        picture_.texts.push_back(
            {line.trimmed(), font, Qt::AlignLeft | Qt::AlignTop, lineBox, box, bounds});
        y += step;
    }
    return y;
}

Picture Canvas::finish()
{
    painter_.end();
    // After this the canvas holds a moved-from picture and its painter is no longer active.
    return std::move(picture_);
}

void drawButtonFace(QPainter& p, const QRectF& rect, const QColor& surround)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Filling the whole rect with surround first makes the rounded corners show it; insetting the
    // outline by half a pixel puts the one-pixel rim on whole pixels.
    p.fillRect(rect, surround);
    const QRectF outer = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient face(outer.topLeft(), outer.bottomLeft());
    face.setColorAt(0, look::kFaceTop);
    face.setColorAt(1, look::kFaceBottom);
    p.setBrush(face);
    p.setPen(QPen(look::kRim, 1));
    p.drawRoundedRect(outer, look::kRadius, look::kRadius);
    // A light inner edge along the top gives the face its lift.
    p.setPen(QPen(QColor(255, 255, 255, 200), 1));
    p.setBrush(Qt::NoBrush);
    // The highlight starts and stops one pixel inside the corner arcs so that it stays off the
    // rim.
    const qreal r = look::kRadius - 1;
    p.drawLine(QPointF(outer.left() + r + 1, outer.top() + 1),
               QPointF(outer.right() - r - 1, outer.top() + 1));
    p.restore();
}

void drawAccentStrip(QPainter& p, const QRectF& rect, const QColor& accent)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath face;
    // Clipping to the face one pixel inside the rim keeps the 4-pixel strip off the rim and the
    // rounded corners.
    face.addRoundedRect(rect.adjusted(1, 1, -1, -1), look::kRadius - 1, look::kRadius - 1);
    p.setClipPath(face);
    p.fillRect(QRectF(rect.left(), rect.bottom() - 4, rect.width(), 4), accent);
    p.restore();
}

void drawPanel(QPainter& p, const QRect& rect)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(rect, look::kPanel);
    // QRect's right and bottom are the last pixels inside it. The edge is drawn light on top and
    // left, dark on the bottom and right, with a mid grey one pixel inside the dark edge.
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    p.setPen(look::kPanelLight);
    p.drawLine(l, t, r - 1, t);
    p.drawLine(l, t, l, b - 1);
    p.setPen(look::kPanelShade);
    p.drawLine(l + 1, b, r, b);
    p.drawLine(r, t + 1, r, b);
    p.setPen(QColor(160, 160, 160));
    p.drawLine(l + 2, b - 1, r - 1, b - 1);
    p.drawLine(r - 1, t + 2, r - 1, b - 1);
    p.restore();
}

void drawSunkenWell(QPainter& p, const QRect& rect)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // The shadow on top and left and the white on the bottom and right are offset by one pixel at
    // the corners so they do not overlap.
    const QRect outer = rect.adjusted(-1, -1, 1, 1);
    p.fillRect(rect, Qt::white);
    p.setPen(look::kPanelShade);
    p.drawLine(outer.topLeft(), outer.topRight());
    p.drawLine(outer.topLeft(), outer.bottomLeft());
    p.setPen(Qt::white);
    p.drawLine(outer.bottomLeft() + QPoint(1, 0), outer.bottomRight());
    p.drawLine(outer.topRight() + QPoint(0, 1), outer.bottomRight());
    p.restore();
}

void drawClockIcon(QPainter& p, const QPointF& centre, qreal radius, const QColor& colour)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 1.4));
    p.setBrush(Qt::white);
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(colour, 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, centre + QPointF(0, -radius * 0.7));
    p.drawLine(centre, centre + QPointF(radius * 0.55, radius * 0.15));
    p.restore();
}

void drawTriangle(QPainter& p, const QPointF& centre, qreal size, int directionDegrees,
                  const QColor& colour)
{
    // Pointing right, then turned; size is the length from the base to the tip.
    const qreal h = size / 2;
    QPolygonF tri;
    // With size 10, h is 5: the tip is at (5, 0) and the base corners at (-5, ±5.5). After
    // translating and rotating, 0 degrees points right and 90 points down, since y runs downward.
    tri << QPointF(h, 0) << QPointF(-h, -h * 1.1) << QPointF(-h, h * 1.1);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(centre);
    p.rotate(directionDegrees);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(tri);
    p.restore();
}

} // namespace datagen::pictures
