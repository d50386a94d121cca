// A zip archive built in memory with deflated entries, and its atomic save.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace gtfs {

class ZipWriter {
  public:
    // Adds a file of the archive, deflated.
    void add(const QString& name, const QByteArray& data);
    // The whole archive: the entries, their directory and its end record.
    QByteArray finish() const;

  private:
    struct Entry {
        QByteArray name;
        quint32 crc;
        quint32 size;
        QByteArray packed;
    };
    std::vector<Entry> entries_;
};

// Writes the bytes under a temporary name beside the path and renames it only when every byte
// is on disk, so a failed write never leaves a partial file; an old file stays as it was.
// Throws std::runtime_error naming the path.
void saveAtomically(const QString& path, const QByteArray& bytes);

} // namespace gtfs
