// Draws the pictures once for all tests and measures them.
#include "tests/pictures/drawnpictures.h"

#include "tests/support/fixture.h"

#include <QColor>
#include <QPainter>

#include <cmath>
#include <stdexcept>

namespace picturetest {

const StationExample& stationExample()
{
    // The function-local static is built on the first call and reused by every later one, so the
    // station example is read once per test run.
    static const StationExample example =
        datagen::pictures::readStationExample(testsupport::generatedAppDir());
    return example;
}

const std::vector<Picture>& drawn()
{
    // Drawn on first use and kept for the whole run; that first call also reads the station
    // example through stationExample().
    static const std::vector<Picture> pictures =
        datagen::pictures::drawPictures(testsupport::sourceDataDir(), stationExample());
    return pictures;
}

const Picture& picture(const QString& file)
{
    // Linear search by exact file name, so case matters. An unknown name throws instead of
    // returning a reference to nothing.
    for (const Picture& p : drawn())
        if (p.file == file)
            return p;
    throw std::runtime_error("no picture " + file.toStdString());
}

QRect covered(int pictureLeft, int pictureTop, int left, int top, int width, int height)
{
    // Twips become fractional pixels at 15 per pixel, relative to the picture's corner; flooring
    // the start and ceiling the end widens to whole pixels. Example: picture at 288, control at
    // 570 with width 675 gives x0 = 282/15 = 18.8 and x1 = 63.8, so pixels 18 through 63.
    const double x0 = (left - pictureLeft) / 15.0, y0 = (top - pictureTop) / 15.0;
    const double x1 = x0 + width / 15.0, y1 = y0 + height / 15.0;
    return QRect(QPoint(int(std::floor(x0)), int(std::floor(y0))),
                 QPoint(int(std::ceil(x1)) - 1, int(std::ceil(y1)) - 1));
}

bool isPlain(const QImage& image, const QRect& rect)
{
    const QRect r = rect & image.rect();
    // The first pixel of the clipped rect is the reference colour that all others must equal.
    const QRgb first = image.pixel(r.topLeft());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

QRect inkOf(const DrawnText& text, const QSize& pictureSize)
{
    // The margin lets glyphs that overhang the recorded rect, even at negative coordinates, land
    // on the canvas; found pixels are shifted back by it into picture coordinates.
    constexpr int kMargin = 40;
    QImage canvas(pictureSize + QSize(2 * kMargin, 2 * kMargin), QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        p.translate(kMargin, kMargin);
        p.setFont(text.font);
        p.setPen(Qt::black);
        p.drawText(text.rect, text.flags, text.text);
    }
    // The painter ended with the scope above, so the canvas is complete before it is read.
    QRect ink;
    // Alpha above 40 counts as ink, which leaves out faint antialiased edges.
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (qAlpha(canvas.pixel(x, y)) > 40)
                ink |= QRect(x - kMargin, y - kMargin, 1, 1);
    return ink;
}

QImage inkImage(const DrawnText& text, const QSize& pictureSize)
{
    QImage canvas(pictureSize, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    // Unlike inkOf there is no margin, so glyphs reaching past the picture are clipped.
    QPainter p(&canvas);
    p.setFont(text.font);
    p.setPen(Qt::black);
    p.drawText(text.rect, text.flags, text.text);
    return canvas;
}

QString allText(const Picture& picture)
{
    QString all;
    for (const DrawnText& t : picture.texts)
        all += t.text;
    return all;
}

int dominantHue(const QImage& image, const QRect& rect)
{
    double sx = 0, sy = 0;
    int n = 0;
    const QRect r = rect & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = QColor::fromRgb(image.pixel(x, y));
            // Greys, whites and dark pixels carry no meaningful hue and are skipped.
            if (c.hsvSaturationF() < 0.5 || c.valueF() < 0.3)
                continue;
            // Hues are summed as unit vectors so values on either side of 0 do not cancel: 350°
            // and 10° average to 0°, not 180°.
            const double a = c.hsvHueF() * 2 * M_PI;
            sx += std::cos(a);
            sy += std::sin(a);
            ++n;
        }
    if (n == 0)
        return -1;
    const double deg = std::atan2(sy, sx) * 180 / M_PI;
    // atan2 gives -180 to 180 degrees; adding 360 and taking the remainder maps that to 0 to 359,
    // so -10 becomes 350.
    return (int(std::lround(deg)) + 360) % 360;
}

} // namespace picturetest
