// The train index: every train's name, number, picture code and calendar pattern.
#pragma once

#include "formats/records.h"
#include "mapdata/mapgeometry.h"

#include <optional>
#include <vector>

namespace stations {

using formats::kTrainIndexEntries;

// Positions 1 to 1600; position 0 exists and is never loaded.
using TrainIndex = std::vector<mapdata::TrainIndexEntry>;
inline TrainIndex emptyTrainIndex()
{
    return TrainIndex(kTrainIndexEntries + 1);
}

void loadTrainIndex(const mapdata::DataFolder& folder, TrainIndex& index);
// The lowest position whose train number matches.
std::optional<int> findTrainByNumber(const TrainIndex& index, qint16 trainNumber);
// The lowest position whose name agrees with the text in the first 7 characters.
std::optional<int> findTrainByNamePrefix(const TrainIndex& index, const QString& text);

} // namespace stations
