/*
 * Builds a zip archive in memory. add takes each entry's CRC-32 and deflates it at once, and keeps
 * the name, the plain size and the packed bytes. finish writes each entry's local header and data
 * while it gathers the matching directory records, then appends the directory and the end record
 * that points to it. Every entry gets the same fixed stamp, so the same input gives the same
 * bytes. saveAtomically hands the bytes to safesave.
 */
#include "gtfs/zipwriter.h"

#include "safesave/safesave.h"

#include <stdexcept>

#include <zlib.h>

namespace gtfs {

namespace {

// Zip numbers are little-endian: low byte first.
void put16(QByteArray& b, quint32 v)
{
    b.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
}
void put32(QByteArray& b, quint32 v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

// Every entry carries the same stamp, so that one day's data gives the same archive.
constexpr quint32 kDosTime = 0;                                   // 00:00:00
constexpr quint32 kDosDate = ((1997 - 1980) << 9) | (7 << 5) | 1; // 1997-07-01
constexpr quint32 kVersion = 20;                                  // deflate
// General-purpose flag bit 11 marks the names as UTF-8, as add encodes them.
constexpr quint32 kUtf8Names = 1u << 11;

QByteArray deflateRaw(const QByteArray& data)
{
    // Zero-initialised, zlib uses its default allocators.
    z_stream s{};
    // Negative window bits: a bare deflate stream, as zip entries hold it.
    if (deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw std::runtime_error("zip: cannot start compressing");
    // deflateBound gives the most output this input can need, so a single Z_FINISH call must
    // finish the stream; anything other than Z_STREAM_END throws.
    QByteArray out(qsizetype(deflateBound(&s, uLong(data.size()))), Qt::Uninitialized);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    const int result = deflate(&s, Z_FINISH);
    // The stream is ended before the check, so its state is freed on failure too.
    deflateEnd(&s);
    if (result != Z_STREAM_END)
        throw std::runtime_error("zip: cannot compress an entry");
    out.truncate(qsizetype(s.total_out));
    return out;
}

} // namespace

void ZipWriter::add(const QString& name, const QByteArray& data)
{
    // The CRC covers the uncompressed bytes. Sizes and offsets are written as 32-bit values and
    // entry counts as 16-bit ones.
    const quint32 crc =
        quint32(crc32(0L, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
    entries_.push_back({name.toUtf8(), crc, quint32(data.size()), deflateRaw(data)});
}

QByteArray ZipWriter::finish() const
{
    QByteArray out, directory;
    for (const Entry& e : entries_) {
        // Recorded before the local header is written, so the directory record points at its
        // start.
        const quint32 offset = quint32(out.size());
        // The fields that the local header and the directory record share, in the same order in
        // both.
        const auto common = [&e](QByteArray& b) {
            put16(b, kVersion);
            put16(b, kUtf8Names);
            put16(b, Z_DEFLATED);
            put16(b, kDosTime);
            put16(b, kDosDate);
            put32(b, e.crc);
            put32(b, quint32(e.packed.size()));
            put32(b, e.size);
            put16(b, quint32(e.name.size()));
            put16(b, 0); // no extra field
        };
        put32(out, 0x04034b50);
        common(out);
        out.append(e.name).append(e.packed);

        put32(directory, 0x02014b50);
        put16(directory, (3 << 8) | kVersion); // made on Unix, so the mode below counts
        common(directory);
        put16(directory, 0);                      // comment
        put16(directory, 0);                      // disk
        put16(directory, 0);                      // internal attributes
        // The high 16 bits of the external attributes hold the Unix file mode.
        put32(directory, quint32(0100644) << 16); // a plain file, rw-r--r--
        put32(directory, offset);
        directory.append(e.name);
    }
    const quint32 directoryOffset = quint32(out.size());
    out.append(directory);
    // End record: both disk numbers 0, the entry count on this disk and in all, the directory's
    // size and offset, and no comment.
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint32(entries_.size()));
    put16(out, quint32(entries_.size()));
    put32(out, quint32(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

void saveAtomically(const QString& path, const QByteArray& bytes,
                    safesave::Temporaries* temporaries)
{
    safesave::saveFile(path, bytes, temporaries);
}

} // namespace gtfs
