// Fixed-length record files: the one reader and the one writer of every data file.
#pragma once

#include "mapdata/fixedtext.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace mapdata {

// A data file that cannot be opened, or whose size does not fit what the program reads.
// Start-up reports it by name and folder, with what is wrong.
class FileError : public std::runtime_error {
  public:
    FileError(const QString& fileName, const QString& folder, const QString& problem = {});
    // The file, its folder and what is wrong, in the words every data-file message uses.
    QString message() const;
    QString fileName;
    QString folder;
    QString problem; // empty when the file cannot be opened at all
};

// What a window reports for an error while the program runs: the title word, then for a data
// file its message. The same text goes to standard error, so a log shows what the user saw.
QString reportRunningError(const std::exception& error);

// A little-endian int16 at p.
inline qint16 int16At(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return qint16(quint16(u[0]) | quint16(u[1]) << 8);
}

// One record as read. A record that lies wholly or partly beyond the end of its file is empty:
// its texts read as blanks and its numbers as 0.
class Record {
  public:
    Record() = default;
    Record(QByteArray buffer, qsizetype offset, int length);

    bool isEmpty() const { return length_ == 0; }
    qint16 int16(int offset) const;
    // FixedText(n) at the given byte offset.
    QString text(int offset, int n) const;
    QString text(int offset, int n, ShiftJisDecoder& decoder) const;

  private:
    QByteArray buffer_;
    qsizetype offset_ = 0;
    int length_ = 0;
};

// A file of fixed-length records, record r (from 1) at (r - 1) * length. Opened for reading
// when constructed; closed when destroyed. With an expected record count (0 when the length
// varies), a read that the file no longer covers throws FileError naming what is wrong, instead
// of giving empty records: a fixed file must hold every record up to its count that is read, a
// varying one must not be empty or end inside a record. Records beyond a fixed file's count, or
// beyond the end of a varying one, read as empty.
class RecordFile {
  public:
    RecordFile(const QString& path, const QString& fileName, const QString& folder,
               int recordLength, std::optional<qint64> expectedRecords = {});

    int recordLength() const { return length_; }
    qint64 size() const { return file_->size(); }
    Record read(qint64 record);
    // Records first .. first + count - 1 in one read.
    std::vector<Record> readRange(qint64 first, int count);
    // The same as raw bytes: only the whole records that the file holds, so the block may be
    // shorter than asked; a record missing from it reads as empty.
    QByteArray readBlock(qint64 first, int count);

  private:
    std::unique_ptr<QFile> file_;
    int length_;
    QString fileName_;
    QString folder_;
    std::optional<qint64> expected_;
    void checkHolds(qint64 first, int count) const;
};

// The folder the data files lie in. Every open goes through here, so a test can count them.
class DataFolder {
  public:
    explicit DataFolder(QString path = QStringLiteral(".")) : path_(std::move(path)) {}

    const QString& path() const { return path_; }
    void setPath(const QString& path) { path_ = path; }
    QString filePath(const QString& fileName) const;

    // Throws FileError when the file cannot be opened. A file that the windows read while the
    // program runs is read by the rule that start-up checks it by (recordFileRules()).
    RecordFile open(const QString& fileName, int recordLength) const;
    int openCount(const QString& fileName) const { return opens_.value(fileName); }
    // Throws the FileError for a file of this folder that cannot be read or does not fit.
    [[noreturn]] void fail(const QString& fileName, const QString& problem = {}) const;

  private:
    QString path_;
    mutable QHash<QString, int> opens_;
};

// A whole data file built in memory and written in one go; the mirror of Record.
class RecordBuffer {
  public:
    RecordBuffer(int recordLength, qint64 recordCount);

    int recordLength() const { return length_; }
    qint64 recordCount() const { return bytes_.size() / length_; }
    void setInt16(qint64 record, int offset, qint16 value);
    // Writes FixedText(n); throws std::invalid_argument when the text does not encode or fit.
    void setText(qint64 record, int offset, int n, const QString& text);
    void setBytes(qint64 record, int offset, const QByteArray& bytes);
    const QByteArray& bytes() const { return bytes_; }
    // Writes the file only when its bytes differ, so that unchanged outputs keep their times.
    // False when the file could not be written: a caller must not go on as if it had been.
    [[nodiscard]] bool save(const QString& path) const;

  private:
    char* at(qint64 record, int offset, int width);
    int length_;
    QByteArray bytes_;
};

} // namespace mapdata
