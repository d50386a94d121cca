// Drawing helpers shared by the picture makers: fonts, the button look and text that is measured.
#pragma once

#include "tools/datagen/pictures/pictures.h"

#include <QColor>
#include <QPainter>

namespace datagen::pictures {

enum class Face { Gothic, Mincho };

// IPA fonts in pixel sizes, hinted the same way everywhere so that output is reproducible.
QFont uiFont(int pixelSize, bool bold = false, Face face = Face::Gothic);

// The one look of every button: light face, dark rim, rounded corners, dark type.
namespace look {
inline const QColor kFaceTop(252, 253, 255);
inline const QColor kFaceBottom(208, 219, 233);
inline const QColor kRim(44, 66, 98);
inline const QColor kInk(20, 40, 72);
inline const QColor kPanel(192, 192, 192);
inline const QColor kPanelLight(240, 240, 240);
inline const QColor kPanelShade(128, 128, 128);
inline const QColor kRun(196, 40, 40);  // the clock runs (the button stops it)
inline const QColor kHalt(30, 140, 60); // the clock stands (the button starts it)
inline const QColor kSimulated(222, 120, 0);
inline const QColor kReal(30, 90, 190);
inline const QColor kHeading(24, 60, 120);
inline const QColor kRule(150, 175, 210);
constexpr qreal kRadius = 4;
} // namespace look

// A picture under construction: a painter on its image and the record of its texts.
class Canvas {
  public:
    Canvas(const QString& file, int width, int height, const QColor& fill,
           QImage::Format format = QImage::Format_RGB32);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    QPainter& painter() { return painter_; }
    int width() const { return picture_.image.width(); }
    int height() const { return picture_.image.height(); }

    // Draws one line (or lines split at '\n') of text in box, aligned by flags; returns the
    // box the text takes.
    QRectF text(const QRectF& box, const QString& s, const QFont& font, const QColor& colour,
                int flags = Qt::AlignCenter);

    // Breaks a paragraph into lines of box's width from top down and draws them; returns the
    // top of the next line. Lines that do not fit are still drawn and recorded, so a check
    // of the record finds them.
    qreal paragraph(const QRectF& box, qreal top, const QString& s, const QFont& font,
                    const QColor& colour);

    // Ends painting and hands the picture over.
    Picture finish();

  private:
    Picture picture_;
    QPainter painter_;
};

// A button face filling rect, the corners outside it in surround.
void drawButtonFace(QPainter& p, const QRectF& rect, const QColor& surround);

// A strip of accent colour along the inside bottom of a button face.
void drawAccentStrip(QPainter& p, const QRectF& rect, const QColor& accent);

// A raised grey panel with a bevelled edge.
void drawPanel(QPainter& p, const QRect& rect);

// A sunken frame around rect (one pixel outside it), white inside.
void drawSunkenWell(QPainter& p, const QRect& rect);

// Small pictograms of the buttons.
void drawClockIcon(QPainter& p, const QPointF& centre, qreal radius, const QColor& colour);
void drawTriangle(QPainter& p, const QPointF& centre, qreal size, int directionDegrees,
                  const QColor& colour);

} // namespace datagen::pictures
