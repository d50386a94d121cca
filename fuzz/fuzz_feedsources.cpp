// Fuzzes the exporter's readers of the data files and of realplaces.tsv. The folder holds the
// generated files (TABI_FUZZ_APP names their folder); the first byte chooses a file and whether
// the rest replaces it whole or overwrites it from an offset that the next four bytes give. Only
// the readers of the file changed run, on the places of the generated table read once: each
// reader reads whole files, so running all of them for every input would test a few a second.
#include "gtfs/feedsources.h"
#include "gtfs/gtfsfeed.h"
#include "mapdata/mapgeometry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
const QString kFiles[] = {gtfs::kRealPlacesFile,         mapdata::kTrainIndexFile,
                          mapdata::kStopTimesFile,       mapdata::kStationTimetableFile,
                          mapdata::kCalendarPatternFile, mapdata::kFlightTimetableFile};

struct Folder {
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/tabifuzz-XXXXXX")};
    std::vector<QByteArray> generatedBytes;
    gtfs::Places places;
    Folder()
    {
        const QDir app(QString::fromLocal8Bit(qgetenv("TABI_FUZZ_APP")));
        for (const QString& name : kFiles) {
            QFile in(app.filePath(name));
            generatedBytes.push_back(in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray());
            write(name, generatedBytes.back());
        }
        // Without the generated files every input would only be refused.
        try {
            places = gtfs::readPlaces(mapdata::DataFolder(dir.path()));
        } catch (const std::exception&) {
            std::abort();
        }
    }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile out(dir.filePath(name));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(bytes) != bytes.size())
            std::abort();
    }
};

const Folder& folder()
{
    static const Folder f;
    return f;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    const Folder& f = folder();
    const std::size_t which = data[0] % std::size(kFiles);
    const bool patch = data[0] / std::size(kFiles) % 2 != 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 5), qsizetype(size - 5));
    QByteArray file = bytes;
    if (patch) {
        file = f.generatedBytes[which];
        const quint32 at = quint32(data[1]) | quint32(data[2]) << 8 | quint32(data[3]) << 16 |
                           quint32(data[4]) << 24;
        const qsizetype offset = file.isEmpty() ? 0 : qsizetype(at % quint32(file.size()));
        file = file.left(offset) + bytes + file.mid(offset + bytes.size());
    }
    f.write(kFiles[which], file);

    const mapdata::DataFolder files(f.dir.path());
    const QString& name = kFiles[which];
    try {
        if (name == gtfs::kRealPlacesFile) {
            (void)gtfs::readPlaces(files);
        } else if (name == mapdata::kCalendarPatternFile) {
            (void)gtfs::readPatterns(files);
        } else if (name == mapdata::kFlightTimetableFile) {
            (void)gtfs::readFlights(files, f.places);
        } else {
            for (const gtfs::Train& t : gtfs::readTrains(files, f.places))
                for (const gtfs::Call& c : t.calls)
                    if (!c.station)
                        __builtin_trap();
        }
    } catch (const std::exception&) {
        // Damaged input is refused with a message naming the file, as the command does.
    }
    f.write(kFiles[which], f.generatedBytes[which]);
    return 0;
}
