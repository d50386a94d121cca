// The data generator: builds every data file and bitmap of the program from the source tables.
#include "tools/datagen/common/generators.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <stdexcept>

int main(int argc, char** argv)
{
    // Text is rendered without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QT_QPA_PLATFORM has to be set before this constructor reads it.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The exit code is 2 for wrong usage and 1 when a generator or the data fails.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: datagen DATA_DIR OUT_DIR\n");
        return 2;
    }
    const QString dataDir = args[1];
    const QString outDir = args[2];
    try {
        if (!QDir().mkpath(outDir))
            throw std::runtime_error("cannot create " + outDir.toStdString());
        // The network is loaded once and shared by every generator.
        const datagen::Network net = datagen::loadNetwork(dataDir);
        // generateTimetable takes what generateMap returns, so the map is generated first.
        const auto track = datagen::generateMap(net, outDir);
        datagen::generateTimetable(net, *track, dataDir, outDir);
        datagen::generateFlights(net, dataDir, outDir);
        datagen::generateRealPlaces(net, dataDir, outDir);
        datagen::generatePictures(dataDir, outDir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "datagen: %s\n", e.what());
        return 1;
    }
    return 0;
}
