#include "stations/stationtimetable.h"

#include "timetable/clocktext.h"

#include <cmath>

namespace stations {

std::pair<QString, QString> directionCaptions(int n)
{
    if (n <= 18)
        return {QStringLiteral("東京 --> 盛岡"), QStringLiteral("盛岡 --> 東京")};
    if (n <= 29)
        return {QStringLiteral("東京 --> 新潟"), QStringLiteral("新潟 --> 東京")};
    if (n <= 35)
        return {QStringLiteral("福島 --> 山形"), QStringLiteral("山形 --> 福島")};
    if (n <= 68)
        return {QStringLiteral("東京 --> 博多"), QStringLiteral("博多 --> 東京")};
    return {QStringLiteral("盛岡 --> 秋田"), QStringLiteral("秋田 --> 盛岡")};
}

void hitTestStations(StationTimetable& s, formats::MapPixels16 x, formats::MapPixels16 y)
{
    for (int n = 1; n <= kStationNumbers; ++n) {
        const mapdata::FrameRecord& frame = s.geometry.stationFrames[std::size_t(n)];
        if (frame.contains(x.value(), y.value())) {
            s.platform.beep();
            s.title.setText(frame.name + QStringLiteral("駅"));
            showStationTimetable(s, qint16(n));
            return;
        }
    }
}

namespace {
void writeCell(ui::Grid& grid, int row, int col, const QString& text)
{
    grid.setRow(row);
    grid.setCol(col);
    grid.setText(text);
}

void writeTime(ui::Grid& grid, int row, int col, formats::MinuteOfDay minute)
{
    writeCell(grid, row, col,
              minute.isTime() ? timetable::minuteText(minute) : QStringLiteral(" "));
}
} // namespace

void showStationTimetable(StationTimetable& s, qint16 n)
{
    s.currentStation = n;
    s.window.show();
    s.grid.show();
    const int widths[] = {110, 50, 50, 110, 50, 50};
    const char16_t* headers[] = {u"下り列車名", u"着", u"発", u"上り列車名", u"着", u"発"};
    for (int c = 0; c < 6; ++c) {
        s.grid.setColWidth(
            c, formats::Twips(std::round(widths[c] * double(s.platform.twipsPerPixelX()))));
        writeCell(s.grid, 0, c, QString::fromUtf16(headers[c]));
    }
    s.platform.setMousePointer(ui::MousePointer::Hourglass);
    try {
        const auto [down, up] = directionCaptions(n);
        s.downCaption.setText(down);
        s.upCaption.setText(up);
        {
            mapdata::RecordFile file =
                s.folder.open(mapdata::kStationTimetableFile, mapdata::TimeRow::kLength);
            const qint64 first = formats::firstStationRow(n);
            const std::vector<mapdata::Record> records = file.readRange(first, 2 * kStationRows);
            mapdata::ShiftJisDecoder decoder;
            for (int i = 0; i < kStationRows; ++i) {
                s.downRows[std::size_t(i)] =
                    mapdata::TimeRow::read(records[std::size_t(i)], decoder);
                s.upRows[std::size_t(i)] =
                    mapdata::TimeRow::read(records[std::size_t(kStationRows + i)], decoder);
            }
        }
        for (int r = 1; r < kStationRows; ++r) {
            const mapdata::TimeRow& d = s.downRows[std::size_t(r - 1)];
            const mapdata::TimeRow& u = s.upRows[std::size_t(r - 1)];
            writeCell(s.grid, r, 0, d.name);
            writeTime(s.grid, r, 1, d.arrival);
            writeTime(s.grid, r, 2, d.departure);
            writeCell(s.grid, r, 3, u.name);
            writeTime(s.grid, r, 4, u.arrival);
            writeTime(s.grid, r, 5, u.departure);
        }
    } catch (const std::exception& e) {
        s.platform.messageBox(mapdata::reportRunningError(e), ui::kWarningIcon);
    }
    s.platform.setMousePointer(ui::MousePointer::Default);
}

} // namespace stations
