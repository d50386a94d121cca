// The flight timetable window: both directions of an airport pair side by side.
#include "flights/flights.h"

#include "timetable/clocktext.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace flights {

namespace {
constexpr int kDestinationChars = 4;
const int kColWidthPixels[kFlightGridCols] = {120, 90, 90, 120, 90, 90};
const QString kFlightNameHeader = QStringLiteral("　　便名    ");
const QString kDeparts = QStringLiteral("発");
const QString kArrives = QStringLiteral("着");

void setCell(ui::Grid& grid, int row, int col, const QString& text)
{
    grid.setRow(row);
    grid.setCol(col);
    grid.setText(text);
}

QString timeCell(formats::MinuteOfDay minute)
{
    return minute.isTime() ? timetable::minuteText(minute) : QStringLiteral(" ");
}

// One direction in columns first..first + 2. The file's two minute fields are shown crosswise:
// bytes 16-17 (`arrival`) under the departure header, bytes 14-15 (`departure`) under the
// arrival header.
void fillHalf(ui::Grid& grid, const std::vector<mapdata::TimeRow>& block, int firstCol)
{
    for (int r = 1; r <= kShownFlights; ++r) {
        const mapdata::TimeRow& row = block[std::size_t(r - 1)];
        setCell(grid, r, firstCol, row.name);
        setCell(grid, r, firstCol + 1, timeCell(row.arrival));
        setCell(grid, r, firstCol + 2, timeCell(row.departure));
    }
}

// A column narrower than its longest text grows to show it whole.
void fitColumns(ui::Grid& grid)
{
    for (int c = 0; c < kFlightGridCols; ++c)
        grid.setColWidth(c, std::max(grid.colWidth(c), grid.contentWidth(c)));
}

std::vector<mapdata::TimeRow> readBlock(mapdata::RecordFile& file, qint64 first)
{
    // Room for rows 0..100; rows 0..99 come from the block's records.
    std::vector<mapdata::TimeRow> rows(kBlockRecords + 1);
    const std::vector<mapdata::Record> records = file.readRange(first, kBlockRecords);
    mapdata::ShiftJisDecoder decoder;
    for (int j = 0; j < kBlockRecords; ++j)
        rows[std::size_t(j)] = mapdata::TimeRow::read(records[std::size_t(j)], decoder);
    return rows;
}
} // namespace

void chooseRoute(Flights& f)
{
    f.flightWindow.show();
    const int i = f.routeList.listIndex();
    showFlightTimetable(f, qint32(f.routeNumbers.at(std::size_t(i))) + 1);
}

void showFlightTimetable(Flights& f, qint32 m)
{
    // Both route numbers of a pair come to the same m = 2q + 1; the parity says which block
    // leaves from the chosen airport.
    const bool firstBlockOutbound = m % 2 != 0;
    if (!firstBlockOutbound)
        m -= 1;
    const QString chosenText = f.routeList.text();
    const QString destination = chosenText.right(kDestinationChars);

    f.flightWindow.show();
    f.flightGrid.show();
    const int tx = f.platform.twipsPerPixelX();
    for (int c = 0; c < kFlightGridCols; ++c)
        f.flightGrid.setColWidth(c,
                                 formats::Twips(std::nearbyint(double(kColWidthPixels[c]) * tx)));

    // The frame's name keeps its blanks up to 14 characters; the header shows the name whole,
    // right before 発 and 着.
    const QString origin = nameAsWritten(f.selectedAirportName);
    const QString headers[kFlightGridCols] = {kFlightNameHeader,      origin + kDeparts,
                                              destination + kArrives, kFlightNameHeader,
                                              destination + kDeparts, origin + kArrives};
    for (int c = 0; c < kFlightGridCols; ++c)
        setCell(f.flightGrid, 0, c, headers[c]);

    f.platform.setMousePointer(ui::MousePointer::Hourglass);
    try {
        std::vector<mapdata::TimeRow> first, second;
        {
            mapdata::RecordFile file =
                f.folder.open(mapdata::kFlightTimetableFile, mapdata::TimeRow::kLength);
            first = readBlock(file, qint64(kBlockRecords) * m);
            second = readBlock(file, qint64(kBlockRecords) * m + kBlockRecords);
        }
        fillHalf(f.flightGrid, firstBlockOutbound ? first : second, 0);
        fillHalf(f.flightGrid, firstBlockOutbound ? second : first, 3);
        fitColumns(f.flightGrid);
        f.platform.setMousePointer(ui::MousePointer::Default);
    } catch (const std::exception& e) {
        fitColumns(f.flightGrid);
        f.platform.messageBox(mapdata::reportRunningError(e), ui::kWarningIcon);
        f.platform.setMousePointer(ui::MousePointer::Default);
    }
}

void closeFlightTimetable(Flights& f)
{
    f.locator.setEnabled(false);
    f.airportBlink = false;
    f.flightWindow.hide();
    f.airportList.hide();
    f.routeList.hide();
}

} // namespace flights
