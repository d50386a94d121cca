/*
 * Asks where to save and then writes the GTFS feed there. An hourglass pointer shows while it
 * works, and a message box then reports the trip counts or the error text.
 */
#include "app/gtfsmenu.h"

#include "gtfs/gtfsfeed.h"

#include <QDir>

namespace app {

void exportGtfsFromMenu(AppState& s)
{
    s.platform.beep();
    const std::optional<QString> path = s.platform.askSaveFileName(
        kGtfsMenuCaption, QDir::home().filePath(QStringLiteral("tabikagami-gtfs.zip")),
        QStringLiteral("GTFS (*.zip)"));
    // If the dialog is cancelled, nothing is written and no message appears.
    if (!path)
        return;
    s.platform.setMousePointer(ui::MousePointer::Hourglass);
    QString message;
    int icon = ui::kInformationIcon;
    try {
        // Passing unfinishedSaves lets an immediate end of the program remove this save's
        // temporary file.
        const gtfs::FeedCounts c = gtfs::exportFeed(s.folder, *path, &s.unfinishedSaves).counts;
        message = QStringLiteral("GTFSを書き出しました。\n%1\n列車 %2本、航空便 %3便")
                      .arg(QDir::toNativeSeparators(*path))
                      .arg(c.trainTrips)
                      .arg(c.flightTrips);
    } catch (const std::exception& e) {
        message =
            QStringLiteral("GTFSを書き出せませんでした。\n%1").arg(QString::fromUtf8(e.what()));
        icon = ui::kWarningIcon;
    }
    // The pointer is restored on both the success path and the catch path. Only std::exception is
    // caught.
    s.platform.setMousePointer(ui::MousePointer::Default);
    s.platform.messageBox(message, icon);
}

} // namespace app
