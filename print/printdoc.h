// Printed documents: pages painted in one unit on any paged device (a printer, a PDF), or
// stacked into one PNG or SVG picture, and written to a file whole or not at all.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QPagedPaintDevice;

namespace print {

// Every page is painted in units of 1/96 inch, as the screen's pixels, so a page shows what a
// window of its size shows.
constexpr double kUnitsPerInch = 96;

struct Document {
    QString title;
    QPageSize::PageSizeId paper = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int pageCount = 0;
    // A picture rather than paper: pages of this size in units, without margins.
    QSizeF pictureSize;
    // Paints page (from 0) in area, whose corner is (0, 0).
    std::function<void(QPainter& painter, int page, const QRectF& area)> paintPage;
};

// The paintable area of the document's pages, in its units: the paper less a margin.
QSizeF pageArea(const Document& document);
QPageLayout pageLayout(const Document& document);

// The font of printed text: the screen's gothic at a size in units, so it scales with the page.
QFont printFont(double units, bool bold = false);

// The pages of several documents of the same paper, one after another.
Document joinDocuments(const std::vector<Document>& parts);

// Paints every page on a paged device (a printer or a PDF writer), setting its page layout.
void paintDocument(const Document& document, QPagedPaintDevice& device);

// The paper a device's page layout names, A3 or else A4: a printer's chosen paper.
QPageSize::PageSizeId paperOf(const QPagedPaintDevice& device);

// The document as the bytes of a PDF (text as text, fonts embedded), a PNG or an SVG (the
// pages one under another).
QByteArray pdfBytes(const Document& document);
QByteArray pngBytes(const Document& document);
QByteArray svgBytes(const Document& document);

// The output formats a file name's suffix chooses.
enum class Format { Pdf, Png, Svg };
// The format of a path by its suffix (case ignored); none for another suffix.
std::optional<Format> formatOf(const QString& path);

// Writes the document to path in the format its suffix names, whole or not at all. Throws
// safesave::SaveError naming the file and the reason.
void writeDocument(const Document& document, const QString& path);

} // namespace print
