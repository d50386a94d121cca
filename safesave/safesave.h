// Saving a file the user named: whole or not at all, never over a device, a pipe or a folder.
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <atomic>
#include <climits>
#include <stdexcept>

namespace safesave {

// A save that did not happen; what() is the whole message in UTF-8, as the command prints it.
class SaveError : public std::runtime_error {
  public:
    SaveError(const QString& path, const QString& reason);
    const QString& path() const { return path_; }
    const QString& reason() const { return reason_; }

  private:
    QString path_;
    QString reason_;
};

// The system's reason for an errno value, in the words the messages use.
QString systemReason(int errorNumber);

// The file a save to this path writes: the path itself, or for a symlink the file it points to
// (resolved once, relative to the link's folder).
QString saveTarget(const QString& path);

// Why nothing may be saved at this path (a device, a pipe, a socket, a folder, a symlink to one
// of these or to another symlink), or empty when a save may try: the path names a regular file
// or nothing yet.
QString refusal(const QString& path);

// The temporary files of the saves under way, for a way out that cannot wait for them to end:
// the termination watchdog's _exit while a save is stuck in a write. removeAll() takes no lock
// and allocates nothing, so it may run on any thread, or in a signal handler, while a save holds
// its place.
class Temporaries {
  public:
    // Holds a temporary file's encoded name; the place, or -1 when all are taken or the name is
    // too long (the save goes on, only without the cleanup).
    int hold(const QByteArray& encodedName) noexcept;
    // The file was renamed over its target or removed: nothing for removeAll() to do.
    void release(int place) noexcept;
    // Removes every temporary file still held, waiting 200 ms at most; a place once cleared is
    // not used again.
    void removeAll() noexcept;

  private:
    enum State : int { kFree, kFilling, kHeld, kRemoved };
    struct Place {
        std::atomic<int> state{kFree};
        char name[PATH_MAX];
    };
    std::array<Place, 4> places_;
};

// Writes the bytes to a temporary file in the target's folder, syncs it to disk and renames it
// over the target, so the target is either the old file or the whole new one. The temporary is
// removed on failure, and held in temporaries (when given) while it exists. A symlink keeps
// pointing where it did; a replaced file keeps its mode. Throws SaveError with the refusal or
// the system's reason.
void saveFile(const QString& path, const QByteArray& bytes, Temporaries* temporaries = nullptr);

} // namespace safesave
