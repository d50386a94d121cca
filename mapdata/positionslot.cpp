/*
 * Turns a displayed "hh:mm" into a quarter-hour slot number and loads that slot's position records
 * from the position file into a PositionSlot with one block read. The caller's loadedSlot is the
 * shared state that saves work: a call for the slot already held, or for a time before 06:00,
 * returns without opening the file. Records fill the rows minute by minute, kSlotEntries records
 * to a row.
 */
#include "mapdata/positionslot.h"

#include "mapdata/filecheck.h"
#include "mapdata/fixedtext.h"

namespace mapdata {

int slotNumberOf(const QString& displayText)
{
    const int hh = int(textNumber(displayText.left(2)));
    if (hh < 6)
        return -1;
    const int mm = int(textNumber(displayText.right(2)));
    // Minutes 0-14, 15-29, 30-44 and 45-59 give quarters 0 to 3. For example, "07:40" gives hh 7
    // and quarter 2, so the slot is 4 * 1 + 2 = 6.
    const int quarter = mm < 15 ? 0 : mm < 30 ? 1 : mm < 45 ? 2 : 3;
    return 4 * (hh - 6) + quarter;
}

void loadPositionSlot(const DataFolder& folder, const QString& displayText, PositionSlot& slot,
                      qint32& loadedSlot)
{
    const int s = slotNumberOf(displayText);
    if (s < 0 || s == loadedSlot)
        return;
    // Because this is set before the open, a file that throws here is not tried again for the same
    // slot until the displayed quarter hour changes.
    loadedSlot = s;
    RecordFile file = folder.open(kPositionFile, PositionRecord::kLength);
    // Records s * 3450 + 1 onwards, minute after minute, in one read.
    const QByteArray block = file.readBlock(qint64(s) * kRecordsPerSlot + 1, kRecordsPerSlot);
    const int held = int(block.size() / PositionRecord::kLength);
    // A file cut short while the program runs would show an empty map: report it instead.
    if (held < kRecordsPerSlot)
        folder.fail(kPositionFile, QStringLiteral("短すぎます: %1 / %2 バイト")
                                       .arg(groupedNumber(file.size()),
                                            groupedNumber(qint64(kSlotCount) * kRecordsPerSlot *
                                                          PositionRecord::kLength)));
    for (int k = 0; k < kRecordsPerSlot; ++k) {
        // Record k goes to row k / kSlotEntries, at entry k % kSlotEntries.
        PositionRecord& r = slot.rows[std::size_t(k / kSlotEntries)][std::size_t(k % kSlotEntries)];
        if (k < held) {
            const char* p = block.constData() + k * PositionRecord::kLength;
            // Each record holds two little-endian int16 values, at bytes 0 and 2.
            r = {int16At(p), int16At(p + 2)};
        } else {
            r = {};
        }
    }
}

} // namespace mapdata
