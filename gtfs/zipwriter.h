// A zip archive built in memory with deflated entries, and its atomic save.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace safesave {
class Temporaries;
}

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

// Saves the archive whole or not at all, never over a device, a pipe or a folder (see
// safesave::saveFile), its temporary file held in temporaries when given. Throws
// safesave::SaveError, a std::runtime_error, with the reason.
void saveAtomically(const QString& path, const QByteArray& bytes,
                    safesave::Temporaries* temporaries = nullptr);

} // namespace gtfs
