// Which quarter hour of the position timetable is read, and when.
#include "mapdata/positionslot.h"
#include "tests/support/fixture.h"

#include <gtest/gtest.h>

using namespace mapdata;

namespace {
// A full position file whose every record names its own record number (modulo 30000).
struct Positions : testing::Test {
    // Owns a temporary folder holding a full position file. slot receives one quarter hour's rows,
    // and loadedSlot, starting at kNoSlot, records which quarter hour is held.
    testsupport::FixtureFolder dir;
    DataFolder folder{dir.path()};
    PositionSlot slot;
    qint32 loadedSlot = kNoSlot;

    // Record r stores r % 30000 as its train number and r / 30000 as its point index, so recordAt
    // rebuilds r: record 244951 holds 4951 and 8.
    Positions()
    {
        RecordBuffer file(PositionRecord::kLength, qint64(kSlotCount) * kRecordsPerSlot);
        for (qint64 r = 1; r <= file.recordCount(); ++r)
            PositionRecord{qint16(r % 30000), qint16(r / 30000)}.write(file, r);
        dir.write(kPositionFile, file.bytes());
    }
    qint64 recordAt(int minute, int entry) const
    {
        const PositionRecord& p = slot.rows[std::size_t(minute)][std::size_t(entry)];
        return qint64(p.pointIndex) * 30000 + p.trainNumber;
    }
};
} // namespace

// The slot is (hour − 6) × 4 + minute / 15; for example 23:59 gives 17 × 4 + 3 = 71. Slot s starts
// at record s × 3450 + 1, and minute m, entry e of a slot is its first record + m × 230 + e. So
// (14, 229) is the slot's last record, first + 3449.
TEST_F(Positions, TheDisplayedQuarterHourSelectsItsRecords)
{
    const struct {
        const char* display;
        int slot;
        qint64 firstRecord;
    } cases[] = {
        {"06:00", 0, 1},
        {"06:14", 0, 1},
        {"07:07", 4, 4 * 3450 + 1},
        {"10:14", 16, 16 * 3450 + 1},
        {"10:15", 17, 17 * 3450 + 1},
        {"23:59", 71, 244951},
    };
    for (const auto& c : cases) {
        // Forces a read in every case; a quarter hour already held is not read again.
        loadedSlot = kNoSlot;
        loadPositionSlot(folder, QString::fromLatin1(c.display), slot, loadedSlot);
        EXPECT_EQ(loadedSlot, c.slot) << c.display;
        EXPECT_EQ(recordAt(0, 0), c.firstRecord) << c.display;
        EXPECT_EQ(recordAt(14, 229), c.firstRecord + 3449) << c.display;
        EXPECT_EQ(recordAt(1, 0), c.firstRecord + 230) << c.display;
    }
}

// 06:14 shares slot 0 with 06:00, and times before six leave the held slot as it is, so the file
// opens only once. 07:00 and then 06:59 each change the slot and open the file again.
TEST_F(Positions, ReadsOnlyWhenTheQuarterHourChangesAndNeverBeforeSix)
{
    loadPositionSlot(folder, QStringLiteral("06:00"), slot, loadedSlot);
    loadPositionSlot(folder, QStringLiteral("06:14"), slot, loadedSlot);
    EXPECT_EQ(folder.openCount(kPositionFile), 1);
    for (const char* early : {"05:59", "00:00"}) {
        loadPositionSlot(folder, QString::fromLatin1(early), slot, loadedSlot);
        EXPECT_EQ(loadedSlot, 0);
    }
    EXPECT_EQ(folder.openCount(kPositionFile), 1);
    loadPositionSlot(folder, QStringLiteral("07:00"), slot, loadedSlot);
    loadPositionSlot(folder, QStringLiteral("06:59"), slot, loadedSlot);
    EXPECT_EQ(loadedSlot, 3);
    EXPECT_EQ(recordAt(14, 0), 3 * 3450 + 14 * 230 + 1);
    EXPECT_EQ(folder.openCount(kPositionFile), 3);
}

// The slot number is stored even when the read throws: 06:30 leaves 2, and a missing file at 08:00
// leaves 8. The error uses the same size words as the file check.
TEST_F(Positions, TheSlotIsTakenBeforeReadingAndAFileCutShortIsReported)
{
    // Cut while the program runs: the slot past the end is reported, not drawn as an empty map.
    dir.write(kPositionFile, QByteArray(1200, '\1'));
    try {
        loadPositionSlot(folder, QStringLiteral("06:30"), slot, loadedSlot);
        FAIL() << "a slot past the end was read as empty";
    } catch (const FileError& e) {
        EXPECT_EQ(e.fileName, kPositionFile);
        EXPECT_EQ(e.problem, QStringLiteral("短すぎます: 1,200 / 993,600 バイト"));
    }
    EXPECT_EQ(loadedSlot, 2);

    testsupport::FixtureFolder empty;
    DataFolder missing(empty.path());
    qint32 held = kNoSlot;
    EXPECT_THROW(loadPositionSlot(missing, QStringLiteral("08:00"), slot, held), FileError);
    EXPECT_EQ(held, 8);
}
