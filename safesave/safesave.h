// Saving a file the user named: whole or not at all, never over a device, a pipe or a folder.
#pragma once

#include <QByteArray>
#include <QString>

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

// Writes the bytes to a temporary file in the target's folder, syncs it to disk and renames it
// over the target, so the target is either the old file or the whole new one. The temporary is
// removed on failure. A symlink keeps pointing where it did; a replaced file keeps its mode.
// Throws SaveError with the refusal or the system's reason.
void saveFile(const QString& path, const QByteArray& bytes);

} // namespace safesave
