/*
 * Converts each record type of the data files to and from its byte layout, field by field at fixed
 * offsets, and fills the map geometry tables. Each read takes a Record, and each write puts the
 * same fields back into a RecordBuffer at a record number, mirroring its read's offsets. loadTable
 * opens a file with the type's record length, reads records 1 to count in one range and stores
 * record r at table index r. FrameRecord keeps its edges as text and caches their numeric values
 * for contains.
 */
#include "mapdata/mapgeometry.h"

#include "mapdata/fixedtext.h"

namespace mapdata {

MapPoint MapPoint::read(const Record& r)
{
    return {r.int16(0), r.int16(2)};
}

void MapPoint::write(RecordBuffer& b, qint64 record) const
{
    b.setInt16(record, 0, x);
    b.setInt16(record, 2, y);
}

FrameRecord FrameRecord::read(const Record& r)
{
    FrameRecord f;
    // Each record is 32 bytes: the name at 0–13, then left, top, right and bottom as 4-character
    // texts at 14, 18, 22 and 26.
    f.name = r.text(0, 14);
    f.left = r.text(14, 4);
    f.top = r.text(18, 4);
    f.right = r.text(22, 4);
    f.bottom = r.text(26, 4);
    return f;
}

void FrameRecord::write(RecordBuffer& b, qint64 record) const
{
    b.setText(record, 0, 14, name);
    b.setText(record, 14, 4, left);
    b.setText(record, 18, 4, top);
    b.setText(record, 22, 4, right);
    b.setText(record, 26, 4, bottom);
    // Bytes 30 and 31 are not kept by read; write fills them from an empty text.
    b.setText(record, 30, 2, QString());
}

// Stores each edge's number together with the string it came from, which contains compares
// against.
void FrameRecord::readEdges() const
{
    const QString* texts[] = {&left, &top, &right, &bottom};
    for (int i = 0; i < 4; ++i) {
        readEdge_[i] = textNumber(*texts[i]);
        readFrom_[i] = *texts[i];
    }
}

// Once a new edge text is assigned, its string no longer shares data with readFrom_, so all four
// edges are read again before the test.
bool FrameRecord::contains(int x, int y) const
{
    // A string shared with the one read holds the same characters: a change would have
    // detached it.
    if (!left.isSharedWith(readFrom_[0]) || !top.isSharedWith(readFrom_[1]) ||
        !right.isSharedWith(readFrom_[2]) || !bottom.isSharedWith(readFrom_[3]))
        readEdges();
    // Both axes are inclusive: with left 100, top 50, right 120 and bottom 60, the point (120, 60)
    // is inside and (121, 55) is not.
    return readEdge_[0] <= x && x <= readEdge_[2] && readEdge_[1] <= y && y <= readEdge_[3];
}

PositionRecord PositionRecord::read(const Record& r)
{
    return {r.int16(0), r.int16(2)};
}

void PositionRecord::write(RecordBuffer& b, qint64 record) const
{
    b.setInt16(record, 0, trainNumber);
    b.setInt16(record, 2, pointIndex);
}

TimeRow TimeRow::read(const Record& r)
{
    // The name at 0–13, then departure at 14 and arrival at 16, two bytes each, for 18 bytes.
    return {r.text(0, 14), formats::MinuteOfDay(r.int16(14)), formats::MinuteOfDay(r.int16(16))};
}

TimeRow TimeRow::read(const Record& r, ShiftJisDecoder& decoder)
{
    return {r.text(0, 14, decoder), formats::MinuteOfDay(r.int16(14)),
            formats::MinuteOfDay(r.int16(16))};
}

void TimeRow::write(RecordBuffer& b, qint64 record) const
{
    b.setText(record, 0, 14, name);
    b.setInt16(record, 14, departure.value());
    b.setInt16(record, 16, arrival.value());
}

TrainIndexEntry TrainIndexEntry::read(const Record& r)
{
    // Uses a decoder of its own for one record; the two-argument read lets a reader of a whole
    // file share one.
    ShiftJisDecoder decoder;
    return read(r, decoder);
}

TrainIndexEntry TrainIndexEntry::read(const Record& r, ShiftJisDecoder& decoder)
{
    // The name at 0–13, then train number, picture code and pattern number at 14, 16 and 18, for
    // 20 bytes.
    return {r.text(0, 14, decoder), r.int16(14), r.int16(16), r.int16(18)};
}

void TrainIndexEntry::write(RecordBuffer& b, qint64 record) const
{
    b.setText(record, 0, 14, name);
    b.setInt16(record, 14, trainNumber);
    b.setInt16(record, 16, pictureCode);
    b.setInt16(record, 18, patternNumber);
}

StopTimesRecord StopTimesRecord::read(const Record& r)
{
    StopTimesRecord s;
    s.head = r.text(0, 5);
    for (int e = 0; e < kTimes; ++e)
        s.stopTimes[std::size_t(e)] = r.text(5 + 5 * e, 5);
    return s;
}

void StopTimesRecord::write(RecordBuffer& b, qint64 record) const
{
    b.setText(record, 0, 5, head);
    for (int e = 0; e < kTimes; ++e)
        b.setText(record, 5 + 5 * e, 5, stopTimes[std::size_t(e)]);
}

namespace {
template <typename T>
void loadTable(const DataFolder& folder, const QString& fileName, std::vector<T>& table, int count)
{
    RecordFile file = folder.open(fileName, T::kLength);
    // Records are numbered from 1, so record r sits at records[r - 1] and goes to table index r.
    // Index 0 is left as constructed, and the table must hold count + 1 elements, as MapGeometry's
    // tables do.
    const std::vector<Record> records = file.readRange(1, count);
    for (int r = 1; r <= count; ++r)
        table[std::size_t(r)] = T::read(records[std::size_t(r - 1)]);
}
} // namespace

void loadMapPoints(const DataFolder& folder, MapGeometry& g)
{
    loadTable(folder, kPointFile, g.mapPoints, kMapPointCount);
}

void loadStationFrames(const DataFolder& folder, MapGeometry& g)
{
    loadTable(folder, kStationFrameFile, g.stationFrames, kStationFrameCount);
}

void loadAirportFrames(const DataFolder& folder, MapGeometry& g)
{
    loadTable(folder, kAirportFrameFile, g.airportFrames, kAirportFrameCount);
}

} // namespace mapdata
