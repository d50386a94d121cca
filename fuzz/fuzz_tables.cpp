// Fuzzes the loaders of the tables kept in memory, and the start-up checks, on a file of any
// content. The first byte chooses the file; the rest is the file.
#include "mapdata/filecheck.h"
#include "mapdata/mapgeometry.h"
#include "mapdata/positionslot.h"
#include "stations/trainindex.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {
const QTemporaryDir& folder()
{
    static const QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tabifuzz-XXXXXX"));
    return dir;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace mapdata;
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const DataFolder files(folder().path());
    const QString names[] = {kPointFile,    kStationFrameFile, kAirportFrameFile,
                             kPositionFile, kTrainIndexFile,   QStringLiteral("picture.bmp")};
    const QString& name = names[data[0] % std::size(names)];
    QFile out(files.filePath(name));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        return 0;
    out.close();

    MapGeometry geometry;
    PositionSlot slot;
    qint32 loadedSlot = kNoSlot;
    stations::TrainIndex index;
    try {
        if (name == kPointFile) {
            loadMapPoints(files, geometry);
        } else if (name == kStationFrameFile) {
            loadStationFrames(files, geometry);
            for (const FrameRecord& f : geometry.stationFrames)
                (void)f.contains(100, 100);
        } else if (name == kAirportFrameFile) {
            loadAirportFrames(files, geometry);
        } else if (name == kPositionFile) {
            for (const char* at : {"06:00", "12:34", "23:59", "05:59"})
                loadPositionSlot(files, QString::fromLatin1(at), slot, loadedSlot);
        } else if (name == kTrainIndexFile) {
            stations::loadTrainIndex(files, index);
            (void)stations::findTrainByNumber(index, 101);
        } else {
            (void)bitmapProblem(bytes.left(kBitmapHeadBytes), bytes.size(), QSize(2600, 1876));
        }
        for (const RecordFileRule& rule : recordFileRules())
            if (rule.name == name)
                (void)recordFileProblem(bytes.size(), rule);
    } catch (const FileError&) {
        // A file too short for the slot asked is reported, as the program reports it.
    }
    QFile::remove(files.filePath(name));
    return 0;
}
