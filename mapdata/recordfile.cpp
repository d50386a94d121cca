/*
 * Reads and writes the fixed-length record files. DataFolder::open counts each open and gives a
 * file that the windows read while running its expected record count from recordFileRules().
 * RecordFile::readBlock checks that count first, then seeks and keeps only whole records, and
 * readRange wraps that block in Records that index into it. Every failure to open or to fit is
 * reported as a FileError, which reportRunningError turns into the user's text. RecordBuffer works
 * the other way: it builds a whole file in memory, and save writes it only when its bytes differ.
 */
#include "mapdata/recordfile.h"

#include "mapdata/filecheck.h"
#include "mapdata/fixedtext.h"
#include "mapdata/mapgeometry.h"

#include <QDir>
#include <QSaveFile>

#include <cstdio>

namespace mapdata {

// what() carries a plain English summary, with "cannot read" when no problem is given; message()
// builds the Japanese text that users see.
FileError::FileError(const QString& fileName_, const QString& folder_, const QString& problem_)
    : std::runtime_error((problem_.isEmpty()
                              ? QStringLiteral("cannot read %1 in %2").arg(fileName_, folder_)
                              : QStringLiteral("%1 in %2: %3").arg(fileName_, folder_, problem_))
                             .toStdString()),
      fileName(fileName_), folder(folder_), problem(problem_)
{
}

QString FileError::message() const
{
    QString text =
        QStringLiteral("ファイル「%1」を読み込めません。\nフォルダ: %2").arg(fileName, folder);
    if (!problem.isEmpty())
        text += QLatin1Char('\n') + problem;
    return text;
}

QString reportRunningError(const std::exception& error)
{
    QString text = QStringLiteral("エラー");
    // Only a FileError adds details; any other exception reports just the title word.
    if (const auto* file = dynamic_cast<const FileError*>(&error))
        text += QLatin1Char('\n') + file->message();
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    return text;
}

// Each Record holds the shared block from readRange together with its own offset into it. A
// default Record has length 0 and reads as empty.
Record::Record(QByteArray buffer, qsizetype offset, int length)
    : buffer_(std::move(buffer)), offset_(offset), length_(length)
{
}

qint16 Record::int16(int offset) const
{
    // A field that runs past the record's length reads as 0, the same as a field of an empty
    // record.
    if (isEmpty() || offset + 2 > length_)
        return 0;
    return int16At(buffer_.constData() + offset_ + offset);
}

QString Record::text(int offset, int n) const
{
    if (isEmpty() || offset + n > length_)
        return QString(n, QLatin1Char(' '));
    return decodeFixedText(buffer_.constData() + offset_ + offset, n);
}

QString Record::text(int offset, int n, ShiftJisDecoder& decoder) const
{
    if (isEmpty() || offset + n > length_)
        return QString(n, QLatin1Char(' '));
    return decoder.decode(buffer_.constData() + offset_ + offset, n);
}

RecordFile::RecordFile(const QString& path, const QString& fileName, const QString& folder,
                       int recordLength, std::optional<qint64> expectedRecords)
    : file_(std::make_unique<QFile>(path)), length_(recordLength), fileName_(fileName),
      folder_(folder), expected_(expectedRecords)
{
    if (!file_->open(QIODevice::ReadOnly))
        throw FileError(fileName, folder);
}

Record RecordFile::read(qint64 record)
{
    // readRange always returns one element for a count of 1, so front() is valid even past the end
    // of the file, where it is an empty Record.
    std::vector<Record> one = readRange(record, 1);
    return one.front();
}

void RecordFile::checkHolds(qint64 first, int count) const
{
    if (!expected_)
        return;
    // A file cut while the program runs would otherwise show blank rows without a word.
    const qint64 size = file_->size();
    bool damaged = false;
    if (*expected_ > 0) {
        // The check is clipped at the expected count. With 100 expected records of 20 bytes,
        // reading from 99 with a count of 5 needs at least 2000 bytes. Reading from 101 gives
        // first > last, so nothing is checked and the records read as empty.
        const qint64 last = std::min(first + count - 1, *expected_);
        damaged = first <= last && size < last * length_;
    } else {
        // An expected count of 0 means the length varies: the file must not be empty and must not
        // end partway through a record.
        damaged = size == 0 || size % length_ != 0;
    }
    if (damaged)
        throw FileError(fileName_, folder_,
                        recordFileProblem(size, RecordFileRule{fileName_, length_, *expected_}));
}

QByteArray RecordFile::readBlock(qint64 first, int count)
{
    if (first < 1 || count <= 0)
        return {};
    checkHolds(first, count);
    // Record numbers start at 1. With a length of 20, record 3 starts at byte 40.
    const qint64 start = (first - 1) * length_;
    QByteArray block;
    // A start at or past the end leaves the block empty without seeking.
    if (start < file_->size() && file_->seek(start))
        block = file_->read(qint64(count) * length_);
    // A trailing partial record is dropped. For example, 50 bytes read at a length of 20 keep 40.
    block.truncate(block.size() / length_ * length_);
    return block;
}

std::vector<Record> RecordFile::readRange(qint64 first, int count)
{
    // The vector always has count slots, and slots past the whole records in the block stay empty
    // Records. A negative count gives an empty vector.
    std::vector<Record> records(std::size_t(std::max(count, 0)));
    const QByteArray block = readBlock(first, count);
    const qsizetype whole = block.size() / length_;
    for (qsizetype i = 0; i < whole; ++i)
        records[std::size_t(i)] = Record(block, i * length_, length_);
    return records;
}

QString DataFolder::filePath(const QString& fileName) const
{
    return QDir(path_).filePath(fileName);
}

RecordFile DataFolder::open(const QString& fileName, int recordLength) const
{
    // opens_ is mutable, so this const method can still count opens.
    ++opens_[fileName];
    // The files the windows read while the program runs; the others are read whole at start-up,
    // right after its check, or (timetabl.dat) report their own end.
    const bool readWhileRunning = fileName == kStationTimetableFile || fileName == kStopTimesFile ||
                                  fileName == kGuideTextFile || fileName == kFlightTimetableFile;
    std::optional<qint64> expected;
    // A rule applies only when both its name and its record length match. If more than one rule
    // matches, the last one wins.
    for (const RecordFileRule& rule : recordFileRules())
        if (readWhileRunning && rule.name == fileName && rule.recordLength == recordLength)
            expected = rule.records;
    return RecordFile(filePath(fileName), fileName, QDir(path_).absolutePath(), recordLength,
                      expected);
}

void DataFolder::fail(const QString& fileName, const QString& problem) const
{
    throw FileError(fileName, QDir(path_).absolutePath(), problem);
}

// The buffer starts zero-filled, recordLength * recordCount bytes long.
RecordBuffer::RecordBuffer(int recordLength, qint64 recordCount)
    : length_(recordLength), bytes_(recordLength * recordCount, '\0')
{
}

char* RecordBuffer::at(qint64 record, int offset, int width)
{
    // Records are numbered from 1, and the field must lie wholly inside one record.
    if (record < 1 || record > recordCount() || offset < 0 || offset + width > length_)
        throw std::out_of_range("record field outside the file");
    return bytes_.data() + (record - 1) * length_ + offset;
}

void RecordBuffer::setInt16(qint64 record, int offset, qint16 value)
{
    char* p = at(record, offset, 2);
    // Low byte first, mirroring int16At. For example, -2 becomes 0xFFFE and is stored as FE FF.
    p[0] = char(quint16(value) & 0xff);
    p[1] = char(quint16(value) >> 8);
}

void RecordBuffer::setText(qint64 record, int offset, int n, const QString& text)
{
    QByteArray encoded;
    // When the text does not encode or fit, the exception is thrown before any byte of the buffer
    // is touched.
    if (!encodeFixedText(text, n, encoded))
        throw std::invalid_argument(
            QStringLiteral("text does not fit %1 bytes: %2").arg(n).arg(text).toStdString());
    setBytes(record, offset, encoded);
}

void RecordBuffer::setBytes(qint64 record, int offset, const QByteArray& bytes)
{
    char* p = at(record, offset, int(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), p);
}

bool RecordBuffer::save(const QString& path) const
{
    QFile old(path);
    // An identical file is left untouched and counts as saved.
    if (old.open(QIODevice::ReadOnly) && old.size() == bytes_.size() && old.readAll() == bytes_)
        return true;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile replaces the target only on commit. A short write returns false before commit, so
    // the old file stays in place.
    return out.write(bytes_) == bytes_.size() && out.commit();
}

} // namespace mapdata
