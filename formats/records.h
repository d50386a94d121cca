// How many records each data file holds and how they are grouped: the numbers the program reads
// by, the generator writes by and the checker checks by.
#pragma once

#include <QtGlobal>

namespace formats {

// pointdat.dat, ekiwaku.dat, portwaku.dat and the fixed airport table.
constexpr int kMapPointCount = 3000;
constexpr int kStationFrameCount = 75;
constexpr int kAirportFrameCount = 90;
constexpr int kAirportCount = 81;

// The stations 1..74 and their timetable blocks in EKIJIKK.DAT: each direction has a block of
// 300 rows, of which the station window shows rows 0..298.
constexpr int kStationCount = 74;
constexpr int kStationBlockRows = 300;
constexpr int kStationRowsShown = 299;
// EKIJIKK.DAT ends after the last row that station 74's down block reads (rows 600 n to 600 n +
// 599).
constexpr qint64 kStationTimetableRecords = qint64(kStationCount + 1) * 2 * kStationBlockRows - 1;
// The first row of a station's block of one direction: the down block, then the up block.
constexpr qint64 firstStationRow(int station, bool up = false)
{
    return qint64(station) * 2 * kStationBlockRows + (up ? kStationBlockRows : 0);
}

// carindx.dat: the train index.
constexpr int kTrainIndexEntries = 1600;

// NEWCAR.DAX: the stop rows of a train's timetable.
constexpr int kStopRows = 41;

// calpatrn.dat: running-day patterns of 50 day slots.
constexpr int kCalendarPatterns = 400;
constexpr int kDaySlots = 50;
constexpr qint64 kCalendarDayRecords = qint64(kCalendarPatterns) * kDaySlots;

// timetabl.dat: every minute from 06:00 to 23:59 holds 230 position entries, read a quarter
// hour at a time.
constexpr int kFirstMapMinute = 6 * 60;
constexpr int kMapMinutes = 18 * 60;
constexpr int kSlotMinutes = 15;
constexpr int kSlotEntries = 230;
constexpr int kRecordsPerSlot = kSlotMinutes * kSlotEntries; // 3450
constexpr int kSlotCount = kMapMinutes / kSlotMinutes;       // 72
// The map tests clicks against the boxes of this many trains of a minute.
constexpr int kHitBoxesTested = 200;

// portjikk.dat: each direction of an airport pair has a block of 100 records, the first 49 of
// them shown; the file ends after the last record of the last block.
constexpr int kFlightBlockRecords = 100;
constexpr int kShownFlights = 49;
constexpr qint64 kFlightRecords = 56099;

} // namespace formats
