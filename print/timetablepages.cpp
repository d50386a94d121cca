/*
 * Reads station, train and flight timetables from the data folder into sheets, and turns sheets
 * and diagram charts into print Documents whose paintPage lambdas draw a shared heading and then
 * tables, a picture, a calendar or a chart below it. Station, train and flight documents copy
 * their rows into the lambda, so the sheet may go out of scope once the document is built.
 * diagramDocument copies a DiagramSheet, whose members are mostly references, and chartDocument
 * keeps a reference to its chart, so in both cases the referenced data must outlive the document.
 * Only station and diagram documents span several pages: stations by the rows a page area holds,
 * diagrams by the minutes a paper holds.
 */
#include "print/timetablepages.h"

#include "formats/season.h"
#include "timetable/clocktext.h"
#include "timetable/labelsets.h"
#include "timetable/picturecells.h"
#include "timetable/season.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace print {

namespace {

constexpr double kTitleSize = 20;
constexpr double kTextSize = 12;
constexpr double kRowHeight = 17;
// Sizes in units of 1/96 inch. The heading holds a 28-high title row and a 22-high line row (50 in
// all), its rule at 54, and the content from 58.
constexpr double kHeadingHeight = 58;

const QColor kRuleColour(120, 120, 120);
const QColor kStripeColour(240, 240, 240);

// Empty for a minute that is not a time, so the cell prints blank.
QString timeText(formats::MinuteOfDay m)
{
    return m.isTime() ? timetable::minuteText(m) : QString();
}

// The heading of every page: the title and its line at the left; the edition, the day and the
// page at the right; a rule under them. Returns where the page's content starts.
double paintHeading(QPainter& p, const QRectF& area, const QString& title, const QString& line,
                    PageDay day, int page, int pages)
{
    p.setPen(Qt::black);
    p.setFont(printFont(kTitleSize, true));
    p.drawText(QRectF(area.left(), area.top(), area.width() * 0.6, 28),
               Qt::AlignLeft | Qt::AlignVCenter, title);
    p.setFont(printFont(kTextSize));
    p.drawText(QRectF(area.left(), area.top() + 28, area.width() * 0.6, 22),
               Qt::AlignLeft | Qt::AlignVCenter, line);
    // The left texts take the left 60% and the right texts the right 60%, so the two overlap in
    // the middle fifth and rely on their alignments to keep apart.
    p.drawText(QRectF(area.left() + area.width() * 0.4, area.top(), area.width() * 0.6, 28),
               Qt::AlignRight | Qt::AlignVCenter,
               formats::editionTitle() + QStringLiteral("　") + day.text());
    p.drawText(QRectF(area.left() + area.width() * 0.4, area.top() + 28, area.width() * 0.6, 22),
               Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("%1 / %2 ページ").arg(page + 1).arg(pages));
    p.setPen(QPen(kRuleColour, 1));
    p.drawLine(QPointF(area.left(), area.top() + kHeadingHeight - 4),
               QPointF(area.right(), area.top() + kHeadingHeight - 4));
    return area.top() + kHeadingHeight;
}

// In every table built here the shares add up to 1 (0.56+0.22+0.22, 0.62+0.38, 0.5+0.25+0.25), so
// the columns fill the box exactly.
struct Column {
    QString header;
    double share; // of the table's width
    Qt::Alignment align;
};

// A table with a header row and rows first..first + count of cells, striped every other row.
void paintTable(QPainter& p, const QRectF& box, const QString& caption,
                const std::vector<Column>& columns, const std::vector<QStringList>& rows,
                std::size_t first, std::size_t count)
{
    p.setFont(printFont(kTextSize, true));
    p.setPen(Qt::black);
    p.drawText(QRectF(box.left(), box.top(), box.width(), kRowHeight + 4), Qt::AlignCenter,
               caption);
    // The caption takes kRowHeight + 4 and a gap of 2 follows, so the header row starts 23 below
    // the box's top.
    double y = box.top() + kRowHeight + 6;
    const auto cells = [&](const QStringList& texts, double at) {
        double x = box.left();
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const double w = box.width() * columns[c].share;
            p.drawText(QRectF(x + 4, at, w - 8, kRowHeight), columns[c].align | Qt::AlignVCenter,
                       texts.value(qsizetype(c)));
            x += w;
        }
    };
    QStringList headers;
    for (const Column& c : columns)
        headers << c.header;
    cells(headers, y);
    y += kRowHeight;
    p.setPen(QPen(kRuleColour, 1));
    p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    p.setFont(printFont(kTextSize));
    // The min stops at the last row, so a page slice past the end of a short list paints fewer
    // rows or none.
    for (std::size_t r = first; r < std::min(rows.size(), first + count); ++r) {
        // Stripes count from first, so each page starts with an unstriped row whatever slice it
        // shows.
        if ((r - first) % 2 == 1)
            p.fillRect(QRectF(box.left(), y, box.width(), kRowHeight), kStripeColour);
        // The pen goes back to black each row because the header's rule left it grey.
        p.setPen(Qt::black);
        cells(rows[r], y);
        y += kRowHeight;
    }
}

// Rows of a table under its caption and header in a height.
int tableRows(double height)
{
    // Subtracts the caption and header rows and 8 for the gaps: a height of 600 gives (600 - 34 -
    // 8) / 17 = 32.8, so 32 rows; a tiny height still gives 1.
    return std::max(1, int((height - 2 * kRowHeight - 8) / kRowHeight));
}

// arrivalFirst puts the arrival field in the second cell and the departure field in the third;
// every caller here passes true.
std::vector<QStringList> timeRows(const std::vector<mapdata::TimeRow>& rows, bool arrivalFirst)
{
    std::vector<QStringList> out;
    for (const mapdata::TimeRow& r : rows)
        out.push_back({r.name.trimmed(), timeText(arrivalFirst ? r.arrival : r.departure),
                       timeText(arrivalFirst ? r.departure : r.arrival)});
    return out;
}

// Scans records first..first + count, stopping at the end of records; rows with a blank name are
// dropped, so the result can be shorter than count. One decoder serves every record.
std::vector<mapdata::TimeRow> namedRows(const std::vector<mapdata::Record>& records,
                                        std::size_t first, std::size_t count)
{
    std::vector<mapdata::TimeRow> out;
    mapdata::ShiftJisDecoder decoder;
    for (std::size_t i = first; i < first + count && i < records.size(); ++i) {
        mapdata::TimeRow row = mapdata::TimeRow::read(records[i], decoder);
        if (!row.name.trimmed().isEmpty())
            out.push_back(std::move(row));
    }
    return out;
}

} // namespace

QString PageDay::text() const
{
    const QDate d = formats::dateOfSeasonDay(seasonDay);
    // The year comes from the season date and the rest of the text from dayCaption.
    return QStringLiteral("%1年").arg(d.year()) + diagram::dayCaption(seasonDay);
}

StationSheet readStationSheet(const mapdata::DataFolder& folder, int n, const QString& name)
{
    StationSheet s;
    s.name = name.trimmed();
    std::tie(s.downCaption, s.upCaption) = timetable::directionCaptions(n);
    mapdata::RecordFile file =
        folder.open(mapdata::kStationTimetableFile, mapdata::TimeRow::kLength);
    constexpr int kRows = formats::kStationBlockRows;
    // One block of 2 * kRows consecutive records from the station's first row: the first kRows are
    // the down rows and the next kRows the up rows.
    const std::vector<mapdata::Record> records =
        file.readRange(formats::firstStationRow(qint16(n)), 2 * kRows);
    // The last row of each way is never shown, as in the window.
    s.down = namedRows(records, 0, kRows - 1);
    s.up = namedRows(records, kRows, kRows - 1);
    return s;
}

int stationRowsPerPage(const Document& d)
{
    // Depends on the document's paper and orientation through pageArea, less the heading.
    return tableRows(pageArea(d).height() - kHeadingHeight);
}

Document stationDocument(const StationSheet& s, PageDay day)
{
    Document d;
    d.title = s.name + QStringLiteral("駅 時刻表");
    // Taken from d's default paper and orientation as they are here and captured by the lambda, so
    // the pages are cut for that layout.
    const std::size_t perPage = std::size_t(stationRowsPerPage(d));
    const std::size_t longest = std::max(s.down.size(), s.up.size());
    // Rounds up over the longer way: 70 rows at 32 per page give (70 + 31) / 32 = 3 pages; with no
    // rows at all the max keeps one page.
    d.pageCount = std::max(1, int((longest + perPage - 1) / perPage));
    const std::vector<QStringList> down = timeRows(s.down, true);
    const std::vector<QStringList> up = timeRows(s.up, true);
    d.paintPage = [=](QPainter& p, int page, const QRectF& area) {
        const double top =
            paintHeading(p, area, s.name + QStringLiteral("駅"),
                         s.downCaption + QStringLiteral("　／　") + s.upCaption, day, page,
                         int((std::max(down.size(), up.size()) + perPage - 1) / perPage));
        const std::vector<Column> columns = {{QStringLiteral("列車名"), 0.56, Qt::AlignLeft},
                                             {QStringLiteral("着"), 0.22, Qt::AlignHCenter},
                                             {QStringLiteral("発"), 0.22, Qt::AlignHCenter}};
        // Two tables side by side with a 24-unit gutter; both take the same slice page * perPage,
        // so the shorter way simply ends early.
        const double half = (area.width() - 24) / 2;
        const double h = area.bottom() - top;
        paintTable(p, QRectF(area.left(), top, half, h), QStringLiteral("下り　") + s.downCaption,
                   columns, down, std::size_t(page) * perPage, perPage);
        paintTable(p, QRectF(area.left() + half + 24, top, half, h),
                   QStringLiteral("上り　") + s.upCaption, columns, up, std::size_t(page) * perPage,
                   perPage);
    };
    return d;
}

TrainSheet readTrainSheet(const mapdata::DataFolder& folder, int position)
{
    TrainSheet t;
    mapdata::TrainIndexEntry entry;
    {
        mapdata::RecordFile index =
            folder.open(mapdata::kTrainIndexFile, mapdata::TrainIndexEntry::kLength);
        // Each record file is scoped to its own block, so each file is open only while its one
        // record is read.
        entry = mapdata::TrainIndexEntry::read(index.read(position));
    }
    t.name = entry.name.trimmed();
    t.patternNumber = entry.patternNumber;
    mapdata::StopTimesRecord times;
    {
        mapdata::RecordFile file =
            folder.open(mapdata::kStopTimesFile, mapdata::StopTimesRecord::kLength);
        times = mapdata::StopTimesRecord::read(file.read(position));
    }
    // Labels and stop times pair by index r; a blank label drops its time with it.
    const auto labels = timetable::stopLabelsFor(entry.trainNumber);
    for (std::size_t r = 0; r < labels.size(); ++r) {
        const QString label = labels[r].trimmed();
        if (label.isEmpty())
            continue;
        // The kNoTime marker becomes an empty time, so the stop prints with a blank time cell.
        const QString time = times.stopTimes[r] == mapdata::StopTimesRecord::kNoTime
                                 ? QString()
                                 : times.stopTimes[r].trimmed();
        t.stops.push_back({label, time});
    }
    const timetable::PictureCell cell =
        timetable::pictureCell(timetable::pictureNumberOf(entry.pictureCode));
    const QImage sheet(folder.filePath(QStringLiteral("trainsheet.bmp")));
    if (sheet.isNull())
        folder.fail(QStringLiteral("trainsheet.bmp"));
    // The picture is cut from the shared sheet at the cell the picture code chooses, always
    // kPictureCellHeight high.
    t.picture = sheet.copy(cell.x, cell.y, cell.width, timetable::kPictureCellHeight);
    // A guide record of 0 means the train has no guide text.
    if (const int g = timetable::guideRecordOf(entry.pictureCode); g != 0) {
        mapdata::RecordFile file =
            folder.open(mapdata::kGuideTextFile, mapdata::GuideTextRecord::kLength);
        t.guide = mapdata::GuideTextRecord::read(file.read(g)).trimmed();
    }
    if (t.patternNumber != 0) {
        mapdata::RecordFile file =
            folder.open(mapdata::kCalendarPatternFile, mapdata::CalendarDayRecord::kLength);
        // Pattern p's days start at record 1 + (p - 1) * kDaySlots: pattern 3 starts at 1 + 2 *
        // kDaySlots.
        const QByteArray block = file.readBlock(
            1 + qint64(t.patternNumber - 1) * formats::kDaySlots, formats::kDaySlots);
        // Days are 16-bit values read in pairs of bytes; the list ends at the first 0, at
        // kDaySlots entries or where the block runs out of whole pairs.
        for (int j = 0; j < formats::kDaySlots && 2 * j + 1 < block.size(); ++j) {
            const qint16 day = mapdata::int16At(block.constData() + 2 * j);
            if (day == 0)
                break;
            t.listedDays.push_back(day);
        }
    }
    return t;
}

namespace {

// The season's months, a grid each, with the listed days ringed.
void paintCalendar(QPainter& p, const QRectF& box, const TrainSheet& t)
{
    // Patterns up to kLastRunningDayPattern list running days; later ones list the days the train
    // does not run. Pattern 0 lists none and reads as every day.
    const bool running = t.patternNumber <= timetable::kLastRunningDayPattern;
    p.setFont(printFont(kTextSize, true));
    p.setPen(Qt::black);
    p.drawText(QRectF(box.left(), box.top(), box.width(), kRowHeight), Qt::AlignLeft,
               t.patternNumber == 0 ? QStringLiteral("運転日：全日運行")
               : running            ? QStringLiteral("運転日：丸印の日")
                                    : QStringLiteral("運転日：丸印の日は運休"));
    const QDate first = formats::seasonFirst();
    const QDate last = formats::seasonLast();
    constexpr double kCell = 19;
    const char16_t* const kWeekdays[] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
    double x = box.left();
    // Months run left to right from the season's first month to its last, each 7 * 19 = 133 wide
    // plus a 14 gap.
    for (QDate month(first.year(), first.month(), 1); month <= last; month = month.addMonths(1)) {
        double y = box.top() + kRowHeight + 6;
        p.setFont(printFont(kTextSize, true));
        p.setPen(Qt::black);
        p.drawText(QRectF(x, y, 7 * kCell, kCell), Qt::AlignCenter,
                   QStringLiteral("%1月").arg(month.month()));
        y += kCell;
        p.setFont(printFont(kTextSize - 2));
        for (int w = 0; w < 7; ++w)
            p.drawText(QRectF(x + w * kCell, y, kCell, kCell), Qt::AlignCenter,
                       QString::fromUtf16(kWeekdays[w]));
        y += kCell;
        int row = 0;
        for (QDate d = month; d.month() == month.month(); d = d.addDays(1)) {
            // Qt numbers Monday 1 to Sunday 7, so % 7 puts Sunday in column 0 under 日, matching
            // kWeekdays.
            const int column = d.dayOfWeek() % 7;
            const QRectF cell(x + column * kCell, y + row * kCell, kCell, kCell);
            // Days of the month outside the season print grey and are never ringed.
            const bool inSeason = d >= first && d <= last;
            p.setPen(inSeason ? Qt::black : Qt::lightGray);
            p.drawText(cell, Qt::AlignCenter, QString::number(d.day()));
            // The season's first day is day 1, matching the numbers in listedDays.
            const int seasonDay = int(first.daysTo(d)) + 1;
            if (inSeason && std::find(t.listedDays.begin(), t.listedDays.end(), seasonDay) !=
                                t.listedDays.end()) {
                // Red rings mark running days, blue ones days without a train.
                p.setPen(QPen(running ? QColor(220, 0, 0) : QColor(0, 0, 220), 1.5));
                p.drawEllipse(cell.adjusted(1.5, 1.5, -1.5, -1.5));
            }
            // A new row starts after each Saturday.
            if (column == 6)
                ++row;
        }
        x += 7 * kCell + 14;
    }
}

} // namespace

Document trainDocument(const TrainSheet& t, PageDay day)
{
    Document d;
    d.title = t.name + QStringLiteral(" 列車時刻表");
    d.pageCount = 1;
    std::vector<QStringList> rows;
    for (const TrainSheet::Stop& s : t.stops)
        rows.push_back({s.label, s.time});
    d.paintPage = [=](QPainter& p, int page, const QRectF& area) {
        const double top =
            paintHeading(p, area, t.name, QStringLiteral("列車時刻表"), day, page, 1);
        // The stop table takes the left 36%; the picture, guide and calendar share the rest after
        // a 24 gap.
        const double left = area.width() * 0.36;
        paintTable(p, QRectF(area.left(), top, left, area.bottom() - top),
                   QStringLiteral("停車駅と時刻"),
                   {{QStringLiteral("駅"), 0.62, Qt::AlignLeft},
                    {QStringLiteral("時刻"), 0.38, Qt::AlignHCenter}},
                   rows, 0, rows.size());
        const QRectF right(area.left() + left + 24, top, area.width() - left - 24,
                           area.bottom() - top);
        double y = right.top();
        if (!t.picture.isNull()) {
            // Fits the picture to the right column's width but enlarges it at most twice: a
            // 150-wide picture in a 400-wide column scales by 2, not 2.67.
            const double scale = std::min(2.0, right.width() / t.picture.width());
            const QRectF box(right.left(), y, t.picture.width() * scale,
                             t.picture.height() * scale);
            p.drawImage(box, t.picture);
            y = box.bottom() + 14;
        }
        if (!t.guide.isEmpty()) {
            p.setFont(printFont(kTextSize + 1));
            p.setPen(Qt::black);
            const QRectF guideBox(right.left(), y, right.width(), 200);
            QRectF used;
            // The guide wraps within a 200-high box, and used gives the bottom its text actually
            // reached, so the calendar sits just under it.
            p.drawText(guideBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, t.guide, &used);
            y = used.bottom() + 18;
        }
        paintCalendar(p, QRectF(right.left(), y, right.width(), 200), t);
    };
    return d;
}

FlightSheet readFlightSheet(const mapdata::DataFolder& folder, int routeNumber, const QString& from,
                            const QString& to)
{
    FlightSheet f;
    f.from = from;
    f.to = to;
    // Both route numbers of a pair name the same two blocks; the odd one leaves from the first.
    qint64 m = qint64(routeNumber) + 1;
    const bool firstOutbound = m % 2 != 0;
    if (!firstOutbound)
        m -= 1;
    mapdata::RecordFile file =
        folder.open(mapdata::kFlightTimetableFile, mapdata::TimeRow::kLength);
    constexpr int kBlock = formats::kFlightBlockRecords;
    const std::vector<mapdata::Record> first = file.readRange(kBlock * m, kBlock);
    const std::vector<mapdata::Record> second = file.readRange(kBlock * m + kBlock, kBlock);
    f.outbound = namedRows(firstOutbound ? first : second, 0, formats::kShownFlights);
    f.inbound = namedRows(firstOutbound ? second : first, 0, formats::kShownFlights);
    return f;
}

Document flightDocument(const FlightSheet& f, PageDay day)
{
    Document d;
    d.title = f.from + QStringLiteral("–") + f.to + QStringLiteral(" 航空時刻表");
    d.pageCount = 1;
    // The file keeps each flight's departure in its arrival field and the other way round.
    const std::vector<QStringList> out = timeRows(f.outbound, true);
    const std::vector<QStringList> in = timeRows(f.inbound, true);
    // One page holding every flight, with no split across pages.
    d.paintPage = [=](QPainter& p, int page, const QRectF& area) {
        const double top = paintHeading(p, area, f.from + QStringLiteral("　⇔　") + f.to,
                                        QStringLiteral("航空時刻表"), day, page, 1);
        const std::vector<Column> columns = {{QStringLiteral("便名"), 0.5, Qt::AlignLeft},
                                             {QStringLiteral("発"), 0.25, Qt::AlignHCenter},
                                             {QStringLiteral("着"), 0.25, Qt::AlignHCenter}};
        const double half = (area.width() - 24) / 2;
        const double h = area.bottom() - top;
        paintTable(p, QRectF(area.left(), top, half, h), f.from + QStringLiteral(" → ") + f.to,
                   columns, out, 0, out.size());
        paintTable(p, QRectF(area.left() + half + 24, top, half, h),
                   f.to + QStringLiteral(" → ") + f.from, columns, in, 0, in.size());
    };
    return d;
}

diagram::DayMinute minutesPerPage(QPageSize::PageSizeId paper)
{
    // An A3 page shows 240 minutes of the diagram, any other paper 180.
    return paper == QPageSize::A3 ? 240 : 180;
}

Document diagramDocument(const DiagramSheet& s, QPageSize::PageSizeId paper, PageDay day)
{
    Document d;
    d.title = s.line.caption + QStringLiteral(" ダイヤグラム");
    d.paper = paper;
    d.orientation = QPageLayout::Landscape;
    const std::vector<diagram::MinuteRange> pages =
        diagram::pageRanges(s.range, minutesPerPage(paper));
    d.pageCount = int(pages.size());
    // s is copied, but its line, trains, shown and services are references, so what they name must
    // outlive the document.
    d.paintPage = [s, pages, day](QPainter& p, int page, const QRectF& area) {
        const double top = paintHeading(
            p, area, s.line.caption,
            QStringLiteral("ダイヤグラム　%1〜%2")
                .arg(timetable::minuteText(int(pages[std::size_t(page)].first)),
                     timetable::minuteText(int(pages[std::size_t(page)].last) % (24 * 60))),
            day, page, int(pages.size()));
        const QSizeF size(area.width(), area.bottom() - top);
        const diagram::ChartGeometry g =
            diagram::rangeGeometry(diagram::plotArea(size), s.line.length(),
                                   pages[std::size_t(page)].first, pages[std::size_t(page)].last);
        const diagram::ChartPicture chart{
            s.line,         s.trains,        s.shown, s.services,   g,
            printFont(12),  std::nullopt,    -1,      std::nullopt, QPointF(),
            s.trainNumbers, s.hiddenServices};
        // The save and restore keep this page's translation and clip from reaching anything
        // painted after it.
        p.save();
        p.translate(area.left(), top);
        p.setClipRect(QRectF(QPointF(0, 0), size));
        diagram::paintChart(p, size, chart);
        p.restore();
    };
    return d;
}

Document chartDocument(const diagram::ChartPicture& chart, QSizeF size)
{
    Document d;
    d.title = chart.line.caption + QStringLiteral(" ダイヤグラム");
    d.pictureSize = size;
    d.pageCount = 1;
    // The chart is held by reference, so it must outlive the document; the page area is ignored
    // and the chart is painted from the origin at the given size.
    d.paintPage = [&chart, size](QPainter& p, int, const QRectF&) {
        diagram::paintChart(p, size, chart);
    };
    return d;
}

} // namespace print
