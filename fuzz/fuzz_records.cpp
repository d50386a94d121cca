// Fuzzes every record type's decoder: the input is cut into records of each type's length, and
// a record cut short at the end reads as empty.
#include "mapdata/mapgeometry.h"

#include <cstddef>
#include <cstdint>

namespace {
// Calls decode once for each slice of length bytes, starting at offset 0. A tail shorter than
// length is passed as a default Record, so every decoder also meets an empty record. For 10 bytes
// and length 4 it decodes bytes 0-3, 4-7, then an empty record for the last two.
template <typename Decode> void eachRecord(const QByteArray& bytes, int length, Decode decode)
{
    for (qsizetype offset = 0; offset < bytes.size(); offset += length) {
        const bool whole = offset + length <= bytes.size();
        decode(whole ? mapdata::Record(bytes, offset, length) : mapdata::Record());
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace mapdata;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    eachRecord(bytes, MapPoint::kLength, [](const Record& r) { (void)MapPoint::read(r); });
    eachRecord(bytes, FrameRecord::kLength, [](const Record& r) {
        const FrameRecord f = FrameRecord::read(r);
        // Even from an empty record, a frame's name decodes to at least 14 characters and its left
        // field to at least 4; anything shorter stops the run.
        if (f.name.size() < 14 || f.left.size() < 4)
            __builtin_trap();
        (void)f.contains(1990, 1300);
    });
    eachRecord(bytes, PositionRecord::kLength,
               [](const Record& r) { (void)PositionRecord::read(r); });
    eachRecord(bytes, TimeRow::kLength, [](const Record& r) { (void)TimeRow::read(r); });
    eachRecord(bytes, TrainIndexEntry::kLength,
               [](const Record& r) { (void)TrainIndexEntry::read(r); });
    eachRecord(bytes, StopTimesRecord::kLength, [](const Record& r) {
        const StopTimesRecord s = StopTimesRecord::read(r);
        // Each stop-time text decodes to at least 5 characters whatever its bytes; a shorter one
        // stops the run.
        for (const QString& t : s.stopTimes)
            if (t.size() < 5)
                __builtin_trap();
    });
    eachRecord(bytes, GuideTextRecord::kLength,
               [](const Record& r) { (void)GuideTextRecord::read(r); });
    return 0;
}
