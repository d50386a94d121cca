// The timetable windows' print commands: 印刷, 印刷プレビュー and PDF に書き出し for the station,
// train and flight windows, the diagram's placing of the train window beside it, and the map
// view as a PNG or SVG picture.
#pragma once

#include "app/appstate.h"

namespace app {

inline const QString kPrintCaption = QStringLiteral("印刷...");
inline const QString kPreviewCaption = QStringLiteral("印刷プレビュー...");
inline const QString kPdfCaption = QStringLiteral("PDF に書き出し...");
inline const QString kMapPngCaption = QStringLiteral("地図を PNG に書き出し...");
inline const QString kMapSvgCaption = QStringLiteral("地図を SVG に書き出し...");

// The documents of what each window shows now; none while it shows nothing to print.
std::optional<print::Document> stationPrint(AppState& state);
std::optional<print::Document> trainPrint(AppState& state);
std::optional<print::Document> flightPrint(AppState& state);
// The main window's map view as one picture, trains and all.
print::Document mapViewPicture(AppState& state);

// The day printed pages show: the program's date.
print::PageDay printDay(const AppState& state);

// Asks for a file and writes the document there; a failure names the file and why.
void exportDocument(AppState& state, const QString& caption, const QString& fileName,
                    const QString& filter, const print::Document& document);

void wirePrintMenus(AppState& state);

} // namespace app
