/*
 * Turns a Document into PDF, PNG or SVG bytes and saves them. A Document is a page count and a
 * paintPage callback, with either paper and orientation or a fixed picture size. All sizes are in
 * the document's units, kUnitsPerInch to the inch. pageLayout and pageArea fix each page's
 * drawable area. paintDocument paints one page after another on a paged device. paintStacked puts
 * every page into one tall picture for the image formats. writeDocument chooses the format by the
 * file suffix, checks that the save is allowed, builds the bytes and passes them to safesave.
 */
#include "print/printdoc.h"

#include "safesave/safesave.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>
#include <optional>

namespace print {

namespace {

// Used on all four sides of paper pages; picture documents have no margin.
constexpr double kMarginMm = 10;
constexpr double kPageGap = 16; // between pages stacked in one picture
// Pixels of a PNG per unit: pages twice as sharp as the screen, a picture of a window as shown.
double imageScale(const Document& d)
{
    // Paper pages are rendered at two pixels per unit; a fixed picture keeps one pixel per unit.
    return d.pictureSize.isEmpty() ? 2 : 1;
}

// The stacked pages' size in units.
QSizeF stackSize(const Document& d)
{
    const QSizeF a = pageArea(d);
    // Three pages of height 1000 stack to 3000 + 2 × 16 = 3032 units; with no pages the gap count
    // clamps to 0.
    return QSizeF(a.width(), a.height() * d.pageCount + kPageGap * std::max(0, d.pageCount - 1));
}

void paintStacked(const Document& d, QPainter& p)
{
    const QSizeF a = pageArea(d);
    const QSizeF all = stackSize(d);
    // The grey shows only in the gaps between the white pages.
    p.fillRect(QRectF(QPointF(0, 0), all), QColor(200, 200, 200));
    for (int i = 0; i < d.pageCount; ++i) {
        p.save();
        p.translate(0, i * (a.height() + kPageGap));
        p.fillRect(QRectF(QPointF(0, 0), a), Qt::white);
        // Keeps each page's drawing out of the gaps and the neighbouring pages.
        p.setClipRect(QRectF(QPointF(0, 0), a));
        d.paintPage(p, i, QRectF(QPointF(0, 0), a));
        p.restore();
    }
}

} // namespace

QPageLayout pageLayout(const Document& d)
{
    // A picture gets a page exactly its size, converted from units to inches, with no margins.
    if (!d.pictureSize.isEmpty())
        return QPageLayout(QPageSize(d.pictureSize / kUnitsPerInch, QPageSize::Inch),
                           QPageLayout::Portrait, QMarginsF(), QPageLayout::Inch);
    return QPageLayout(QPageSize(d.paper), d.orientation,
                       QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                       QPageLayout::Millimeter);
}

QSizeF pageArea(const Document& d)
{
    if (!d.pictureSize.isEmpty())
        return d.pictureSize;
    // The paint rectangle leaves out the margins; it is converted from inches back to units.
    const QRectF r = pageLayout(d).paintRect(QPageLayout::Inch);
    return QSizeF(r.width() * kUnitsPerInch, r.height() * kUnitsPerInch);
}

QFont printFont(double units, bool bold)
{
    QFont font(QStringLiteral("IPAGothic"));
    // Rounds to the nearest whole pixel: 10.5 units become 11.
    font.setPixelSize(int(std::lround(units)));
    font.setBold(bold);
    // Kerning and hinting of the device would move text between screen, PDF and printer.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void paintDocument(const Document& d, QPagedPaintDevice& device)
{
    device.setPageLayout(pageLayout(d));
    QPainter p(&device);
    // Turns units into the device's logical pixels; with the PDF writer's resolution of three
    // times kUnitsPerInch, the scale is 3.
    const double scale = device.logicalDpiX() / kUnitsPerInch;
    const QSizeF a = pageArea(d);
    for (int i = 0; i < d.pageCount; ++i) {
        // A new page is started only between pages, because the first page already exists once
        // painting begins.
        if (i > 0)
            device.newPage();
        p.save();
        p.scale(scale, scale);
        p.setClipRect(QRectF(QPointF(0, 0), a));
        d.paintPage(p, i, QRectF(QPointF(0, 0), a));
        p.restore();
    }
}

Document joinDocuments(const std::vector<Document>& parts)
{
    // The joined document takes its title, paper and size from the first part; only the page count
    // and the painting combine all parts.
    Document d = parts.front();
    d.pageCount = 0;
    for (const Document& part : parts)
        d.pageCount += part.pageCount;
    // The parts are captured by value so the callback outlives the argument. It walks the parts to
    // turn a joined page number into a part's own page: with parts of 2 and 3 pages, page 3
    // becomes page 1 of the second part.
    d.paintPage = [parts](QPainter& p, int page, const QRectF& area) {
        for (const Document& part : parts) {
            if (page < part.pageCount) {
                part.paintPage(p, page, area);
                return;
            }
            page -= part.pageCount;
        }
    };
    return d;
}

QPageSize::PageSizeId paperOf(const QPagedPaintDevice& device)
{
    // Any paper other than A3 is reported as A4.
    return device.pageLayout().pageSize().id() == QPageSize::A3 ? QPageSize::A3 : QPageSize::A4;
}

QByteArray pdfBytes(const Document& d)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(int(kUnitsPerInch) * 3);
        writer.setTitle(d.title);
        writer.setCreator(QStringLiteral("tabikagami"));
        paintDocument(d, writer);
    }
    return bytes;
}

QByteArray pngBytes(const Document& d)
{
    const QSizeF all = stackSize(d);
    const double scale = imageScale(d);
    QImage image(int(std::ceil(all.width() * scale)), int(std::ceil(all.height() * scale)),
                 QImage::Format_RGB32);
    // Dots per metre are units per inch times the scale, divided by 0.0254 metres per inch, so the
    // PNG records the resolution it was drawn at.
    image.setDotsPerMeterX(int(std::lround(kUnitsPerInch * scale / 0.0254)));
    image.setDotsPerMeterY(image.dotsPerMeterX());
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.scale(scale, scale);
        paintStacked(d, p);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray svgBytes(const Document& d)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QSizeF all = stackSize(d);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // The size is given in whole units, while the view box keeps the exact stacked size.
    svg.setSize(all.toSize());
    svg.setViewBox(QRectF(QPointF(0, 0), all));
    svg.setResolution(int(kUnitsPerInch));
    svg.setTitle(d.title);
    {
        QPainter p(&svg);
        paintStacked(d, p);
    }
    return bytes;
}

std::optional<Format> formatOf(const QString& path)
{
    // The suffix is lowered first, so a name ending in .PDF is accepted as well.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"pdf")
        return Format::Pdf;
    if (suffix == u"png")
        return Format::Png;
    if (suffix == u"svg")
        return Format::Svg;
    return std::nullopt;
}

void writeDocument(const Document& d, const QString& path)
{
    const std::optional<Format> format = formatOf(path);
    if (!format)
        throw safesave::SaveError(
            path, QStringLiteral("名前が .pdf、.png、.svg のどれでも終わっていません"));
    // Refused before any drawing, so a save that cannot happen costs nothing.
    if (const QString why = safesave::refusal(path); !why.isEmpty())
        throw safesave::SaveError(path, why);
    // Only the chosen format is built; any format other than PDF or PNG falls to SVG.
    const QByteArray bytes = *format == Format::Pdf   ? pdfBytes(d)
                             : *format == Format::Png ? pngBytes(d)
                                                      : svgBytes(d);
    safesave::saveFile(path, bytes);
}

} // namespace print
