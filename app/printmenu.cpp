/*
 * Makes printable documents from what the station, train and flight windows show and gives each of
 * those windows three menu commands: print dialog, preview and PDF export. The main window gets
 * map exports as PNG and SVG. Every command builds its document at the moment it runs and beeps
 * when there is nothing to print. exportDocument asks for a path in the home folder, shows the
 * hourglass while writing and reports a failure in a message box.
 */
#include "app/printmenu.h"

#include "flights/flights.h"

#include <QDir>
#include <QPagedPaintDevice>

namespace app {

namespace {

using Maker = std::function<std::optional<print::Document>(AppState&)>;

// The three commands of a window's menu over the document it shows.
void addPrintCommands(AppState& s, ui::Window& window, const QString& fileName, Maker make)
{
    // Print and preview share this lambda, which holds the window by reference and calls the maker
    // each time, so the document matches the window's contents at that moment.
    const auto printIt = [&s, &window, make](ui::Platform::PrintMode mode) {
        const std::optional<print::Document> doc = make(s);
        if (!doc) {
            s.platform.beep();
            return;
        }
        s.platform.print(window.caption(), mode,
                         [&doc](QPagedPaintDevice& device) { print::paintDocument(*doc, device); });
    };
    window.addMenuCommand(kPrintCaption, [printIt] { printIt(ui::Platform::PrintMode::Dialog); });
    window.addMenuCommand(kPreviewCaption,
                          [printIt] { printIt(ui::Platform::PrintMode::Preview); });
    // The PDF command makes its own document and passes exportDocument the window's default file
    // name.
    window.addMenuCommand(kPdfCaption, [&s, fileName, make] {
        const std::optional<print::Document> doc = make(s);
        if (!doc) {
            s.platform.beep();
            return;
        }
        exportDocument(s, kPdfCaption, fileName, QStringLiteral("PDF (*.pdf)"), *doc);
    });
}

} // namespace

print::PageDay printDay(const AppState& s)
{
    // A shownDay above 0 is used as it stands; 0 or less falls back to the diagram's default day.
    return {s.shownDay > 0 ? s.shownDay : diagram::defaultDay()};
}

void exportDocument(AppState& s, const QString& caption, const QString& fileName,
                    const QString& filter, const print::Document& document)
{
    const std::optional<QString> path =
        s.platform.askSaveFileName(caption, QDir::home().filePath(fileName), filter);
    if (!path)
        return;
    s.platform.setMousePointer(ui::MousePointer::Hourglass);
    // The pointer goes back to default both on success and on any std::exception, whose text
    // follows the message's fixed first line.
    try {
        print::writeDocument(document, *path);
        s.platform.setMousePointer(ui::MousePointer::Default);
    } catch (const std::exception& e) {
        s.platform.setMousePointer(ui::MousePointer::Default);
        s.platform.messageBox(QStringLiteral("書き出せませんでした。\n") +
                              QString::fromUtf8(e.what()));
    }
}

std::optional<print::Document> stationPrint(AppState& s)
{
    const int n = s.currentStation;
    // Station numbers run from 1 to kStationCount; anything else, such as 0, prints nothing.
    if (n < 1 || n > formats::kStationCount)
        return std::nullopt;
    const QString name = s.geometry.stationFrames[std::size_t(n)].name;
    return print::stationDocument(print::readStationSheet(s.folder, n, name), printDay(s));
}

std::optional<print::Document> trainPrint(AppState& s)
{
    const QString name = s.form4->text1.text().trimmed();
    if (name.isEmpty() || !s.form4->text1.isVisible())
        return std::nullopt;
    // The train shown: the one chosen on the map or the diagram when it bears the name.
    int position = 0;
    // Index 0 and entries with train number 0 are skipped. Example: entries 5 and 9 both bear the
    // name; with train 9 selected the result is 9, otherwise it is 5, the first match.
    for (std::size_t k = 1; k < s.trainIndex.size(); ++k) {
        const mapdata::TrainIndexEntry& e = s.trainIndex[k];
        if (e.trainNumber == 0 || e.name.trimmed() != name)
            continue;
        if (position == 0 || e.trainNumber == s.selectedTrain)
            position = int(k);
    }
    if (position == 0)
        return std::nullopt;
    return print::trainDocument(print::readTrainSheet(s.folder, position), printDay(s));
}

std::optional<print::Document> flightPrint(AppState& s)
{
    const int i = s.form1->list2.listIndex();
    // listIndex below 0 means no line is selected.
    if (i < 0 || std::size_t(i) >= s.routeNumbers.size())
        return std::nullopt;
    // The destination is the selected line from its fifth character on, with ideographic spaces
    // (U+3000) removed and both ends trimmed.
    QString to = s.form1->list2.text().mid(4);
    to.remove(QChar(0x3000));
    return print::flightDocument(
        print::readFlightSheet(s.folder, s.routeNumbers[std::size_t(i)],
                               flights::nameAsWritten(s.selectedAirportName), to.trimmed()),
        printDay(s));
}

print::Document mapViewPicture(AppState& s)
{
    Form1& f = *s.form1;
    const int tx = s.platform.twipsPerPixelX();
    const int ty = s.platform.twipsPerPixelY();
    const QSize shown = f.window.surfaceSize();
    // The region starts where the map's visible part begins. Example: picture1 at left −3000 and
    // top −1500 twips at 15 twips per pixel gives an origin of (200, 100), with the window's
    // surface size as its size.
    const QRect region(int(-f.picture1.left().value() / tx), int(-f.picture1.top().value() / ty),
                       shown.width(), shown.height());
    print::Document d;
    d.title = QStringLiteral("地図");
    d.pictureSize = QSizeF(region.size());
    d.pageCount = 1;
    d.paintPage = [&s, region](QPainter& p, int, const QRectF&) {
        // Shifting by the region's corner puts its top-left at the page's origin.
        p.translate(-region.topLeft());
        s.form1->picture1.paint(p, region);
    };
    return d;
}

void wirePrintMenus(AppState& s)
{
    addPrintCommands(s, s.form3->window, QStringLiteral("station.pdf"), stationPrint);
    addPrintCommands(s, s.form4->window, QStringLiteral("train.pdf"), trainPrint);
    addPrintCommands(s, s.form5->window, QStringLiteral("flights.pdf"), flightPrint);
    s.form1->window.addMenuCommand(kMapPngCaption, [&s] {
        exportDocument(s, kMapPngCaption, QStringLiteral("map.png"), QStringLiteral("PNG (*.png)"),
                       mapViewPicture(s));
    });
    s.form1->window.addMenuCommand(kMapSvgCaption, [&s] {
        exportDocument(s, kMapSvgCaption, QStringLiteral("map.svg"), QStringLiteral("SVG (*.svg)"),
                       mapViewPicture(s));
    });
}

} // namespace app
