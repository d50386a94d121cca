// Opens the program's train and flight windows on an application folder for a sample of trains
// and routes and prints what they show as JSON, for the GTFS round trip of scripts/ci-gtfs.sh.
#include "app/startup.h"
#include "mapdata/airporttable.h"
#include "stations/trainindex.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    if (qt.arguments().size() != 2) {
        std::fprintf(stderr, "usage: gtfs_window_sample APP_DIR\n");
        return 2;
    }
    ui::Platform platform;
    platform.setScreen(1280, 800, 15);
    platform.captureMessages(true);
    app::AppState state{platform};
    state.appDir = QDir(qt.arguments()[1]).absolutePath();
    state.folder.setPath(state.appDir);
    app::createForms(state);
    if (!app::runStartup(state))
        return 1;

    // Every fifth train, and every train of the branch lines, whose trips join two entries.
    QJsonArray trains;
    int seen = 0;
    for (int k = 1; k <= stations::kTrainIndexEntries; ++k) {
        const qint16 number = state.trainIndex[std::size_t(k)].trainNumber;
        if (number == 0 || (seen++ % 5 != 0 && number < 7000))
            continue;
        trains::showTrainTimetable(*state.trainTimetable, number);
        QJsonArray rows;
        for (int r = 0; r < 41; ++r)
            rows.append(QJsonArray{state.form4->grid1.cellText(r, 0).trimmed(),
                                   state.form4->grid1.cellText(r, 1).trimmed()});
        trains.append(QJsonObject{{QStringLiteral("number"), number},
                                  {QStringLiteral("name"), state.form4->text1.text().trimmed()},
                                  {QStringLiteral("rows"), rows}});
    }

    // Every route of every seventh airport, chosen from the lists as the user does.
    QJsonArray flights;
    state.form1->window.clickMenu(QStringLiteral("空港時刻表"));
    for (int a = 0; a < mapdata::kAirportCount; a += 7) {
        state.form1->list1.click(a);
        for (int i = 0; i < state.form1->list2.count(); ++i) {
            state.form1->list2.click(i);
            for (int half = 0; half < 2; ++half)
                for (int r = 1; r < 50; ++r) {
                    const QString name = state.form5->grid1.cellText(r, 3 * half).trimmed();
                    if (name.isEmpty())
                        continue;
                    flights.append(
                        QJsonObject{{QStringLiteral("name"), name},
                                    {QStringLiteral("departure"),
                                     state.form5->grid1.cellText(r, 3 * half + 1).trimmed()},
                                    {QStringLiteral("arrival"),
                                     state.form5->grid1.cellText(r, 3 * half + 2).trimmed()}});
                }
        }
    }
    if (!platform.messages().empty()) {
        std::fprintf(stderr, "the windows reported an error\n");
        return 1;
    }
    const QByteArray json = QJsonDocument(QJsonObject{{QStringLiteral("trains"), trains},
                                                      {QStringLiteral("flights"), flights}})
                                .toJson(QJsonDocument::Compact);
    std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout);
    return 0;
}
