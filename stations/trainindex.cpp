/*
 * Reads the train index from the data folder into a vector addressed from 1, and looks trains up
 * in it by number or by the first seven characters of a name. Both lookups scan upward from
 * position 1 and return the lowest matching position, or nothing.
 */
#include "stations/trainindex.h"

namespace stations {

void loadTrainIndex(const mapdata::DataFolder& folder, TrainIndex& index)
{
    // Sized one past the entry count, so record k-1 of the file is stored at position k and
    // position 0 is never filled.
    index.resize(kTrainIndexEntries + 1);
    mapdata::RecordFile file =
        folder.open(mapdata::kTrainIndexFile, mapdata::TrainIndexEntry::kLength);
    const std::vector<mapdata::Record> records = file.readRange(1, kTrainIndexEntries);
    mapdata::ShiftJisDecoder decoder;
    for (int k = 1; k <= kTrainIndexEntries; ++k)
        index[std::size_t(k)] =
            mapdata::TrainIndexEntry::read(records[std::size_t(k - 1)], decoder);
}

std::optional<int> findTrainByNumber(const TrainIndex& index, qint16 trainNumber)
{
    for (int k = 1; k < int(index.size()); ++k)
        if (index[std::size_t(k)].trainNumber == trainNumber)
            return k;
    return std::nullopt;
}

std::optional<int> findTrainByNamePrefix(const TrainIndex& index, const QString& text)
{
    const QString key = text.left(7);
    for (int k = 1; k < int(index.size()); ++k)
        if (index[std::size_t(k)].name.left(7) == key)
            return k;
    return std::nullopt;
}

} // namespace stations
