// The position timetable: one quarter hour of train positions, loaded when the display's
// quarter hour changes.
#pragma once

#include "formats/records.h"
#include "mapdata/mapgeometry.h"

#include <array>

namespace mapdata {

using formats::kRecordsPerSlot;
using formats::kSlotCount;
using formats::kSlotEntries;
using formats::kSlotMinutes;
constexpr qint32 kNoSlot = 99;

struct PositionSlot {
    std::array<std::array<PositionRecord, kSlotEntries>, kSlotMinutes> rows{};
};

// The quarter-hour slot of a displayed "hh:mm", or -1 before 06:00.
int slotNumberOf(const QString& displayText);

// Reads the slot of the displayed time unless it is held already; nothing before 06:00.
// loadedSlot changes before any record is read. Throws FileError when the file cannot be opened.
void loadPositionSlot(const DataFolder& folder, const QString& displayText, PositionSlot& slot,
                      qint32& loadedSlot);

} // namespace mapdata
