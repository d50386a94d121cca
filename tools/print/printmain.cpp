// tabikagami-print: a station's, a train's, an airport pair's or a line's diagram timetable as a
// PDF, PNG or SVG file, without a display.
#include "formats/season.h"
#include "mapdata/airporttable.h"
#include "print/timetablepages.h"
#include "safesave/safesave.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

// Caught in main, which prints the message and exits with status 1.
[[noreturn]] void fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

bool nameMatches(const QString& wanted, const QString& name)
{
    // Both forms are trimmed. The second drops every 空港 from the name, so "羽田空港" matches the text
    // "羽田".
    return name.trimmed() == wanted || name.trimmed().remove(QStringLiteral("空港")) == wanted;
}

// The airport table's row whose names hold the text: its short name, its list name, or a part.
int findAirport(const QString& text)
{
    // An exact match returns at once, even when an earlier row matched only in part. Otherwise the
    // first row whose names contain the text is used.
    const auto& table = mapdata::airportTable();
    int partial = -1;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const QString shortName = QString::fromUtf16(table[i].shortName);
        const QString listName = QString::fromUtf16(table[i].listText);
        if (nameMatches(text, shortName) || nameMatches(text, listName))
            return int(i);
        if (partial < 0 && (shortName.contains(text) || listName.contains(text)))
            partial = int(i);
    }
    if (partial < 0)
        fail(QStringLiteral("空港「%1」はありません").arg(text));
    return partial;
}

print::Document stationPages(const mapdata::DataFolder& folder, const QString& name,
                             print::PageDay day)
{
    // Station records 1 to kStationCount are searched. When several records carry the name, each
    // gives its own document, and they are joined in record order.
    mapdata::MapGeometry geometry;
    mapdata::loadStationFrames(folder, geometry);
    std::vector<print::Document> parts;
    for (int n = 1; n <= formats::kStationCount; ++n) {
        const mapdata::FrameRecord& f = geometry.stationFrames[std::size_t(n)];
        if (f.name.trimmed() == name)
            parts.push_back(print::stationDocument(print::readStationSheet(folder, n, name), day));
    }
    if (parts.empty())
        fail(QStringLiteral("駅「%1」はありません").arg(name));
    return print::joinDocuments(parts);
}

std::vector<mapdata::TrainIndexEntry> readIndex(const mapdata::DataFolder& folder)
{
    // One extra element, so that position k holds record k; element 0 stays default, as do
    // positions past the records read.
    std::vector<mapdata::TrainIndexEntry> index(formats::kTrainIndexEntries + 1);
    mapdata::RecordFile file =
        folder.open(mapdata::kTrainIndexFile, mapdata::TrainIndexEntry::kLength);
    const std::vector<mapdata::Record> records = file.readRange(1, formats::kTrainIndexEntries);
    for (std::size_t k = 0; k < records.size(); ++k)
        index[k + 1] = mapdata::TrainIndexEntry::read(records[k]);
    return index;
}

diagram::CalendarPatterns readPatterns(const mapdata::DataFolder& folder)
{
    diagram::CalendarPatterns patterns(formats::kCalendarPatterns);
    mapdata::RecordFile file =
        folder.open(mapdata::kCalendarPatternFile, mapdata::CalendarDayRecord::kLength);
    const QByteArray block = file.readBlock(1, formats::kCalendarPatterns * formats::kDaySlots);
    // The block is a flat run of 16-bit values. Value k goes to pattern k / kDaySlots, slot k %
    // kDaySlots; for example, k = kDaySlots + 3 is slot 3 of the second pattern. A trailing odd
    // byte is ignored.
    for (qsizetype k = 0; 2 * k + 1 < block.size(); ++k)
        patterns[std::size_t(k / formats::kDaySlots)][std::size_t(k % formats::kDaySlots)] =
            mapdata::int16At(block.constData() + 2 * k);
    return patterns;
}

int run(const QCommandLineParser& args)
{
    const QStringList positional = args.positionalArguments();
    // Status 2 makes main print the usage line.
    if (positional.size() != 2)
        return 2;
    const mapdata::DataFolder folder(positional[0]);
    const QString out = positional[1];
    if (!print::formatOf(out))
        fail(QStringLiteral("%1: 名前が .pdf、.png、.svg のどれでも終わっていません").arg(out));

    // The season day counts from 1 on seasonFirst, so the day after it is 2.
    print::PageDay day{diagram::defaultDay()};
    if (args.isSet(QStringLiteral("date"))) {
        const QDate d = QDate::fromString(args.value(QStringLiteral("date")), Qt::ISODate);
        if (!d.isValid() || d < formats::seasonFirst() || d > formats::seasonLast())
            fail(QStringLiteral("日付 %1 は %2 から %3 までの日ではありません")
                     .arg(args.value(QStringLiteral("date")),
                          formats::seasonFirst().toString(Qt::ISODate),
                          formats::seasonLast().toString(Qt::ISODate)));
        day.seasonDay = int(formats::seasonFirst().daysTo(d)) + 1;
    }

    // Exactly one of the four modes must be given; none or several gives a usage error.
    const int chosen =
        int(args.isSet(QStringLiteral("station"))) + int(args.isSet(QStringLiteral("train"))) +
        int(args.isSet(QStringLiteral("flights"))) + int(args.isSet(QStringLiteral("diagram")));
    if (chosen != 1)
        return 2;

    std::optional<print::Document> doc;
    // Kept alive while the diagram's pages are painted.
    std::vector<diagram::TrainPath> trains;
    std::vector<diagram::Service> services;
    std::vector<int> shown;
    if (args.isSet(QStringLiteral("station"))) {
        doc = stationPages(folder, args.value(QStringLiteral("station")), day);
    } else if (args.isSet(QStringLiteral("train"))) {
        const QString name = args.value(QStringLiteral("train"));
        const std::vector<mapdata::TrainIndexEntry> index = readIndex(folder);
        int position = 0;
        // The search stops at the first match. Records with train number 0 are skipped, so
        // placeholder entries never match. The position found is the record number passed to
        // readTrainSheet.
        for (std::size_t k = 1; k < index.size() && position == 0; ++k)
            if (index[k].trainNumber != 0 && index[k].name.trimmed() == name)
                position = int(k);
        if (position == 0)
            fail(QStringLiteral("列車「%1」はありません").arg(name));
        doc = print::trainDocument(print::readTrainSheet(folder, position), day);
    } else if (args.isSet(QStringLiteral("flights"))) {
        const QStringList pair = args.value(QStringLiteral("flights")).split(QLatin1Char(','));
        if (pair.size() != 2)
            fail(QStringLiteral("--flights は 出発,到着 の二つの空港です"));
        const int from = findAirport(pair[0].trimmed());
        const int to = findAirport(pair[1].trimmed());
        // The route is found by comparing destinations with the arrival airport's short name.
        // There is no break, so the last matching route wins.
        const QString toShort =
            QString::fromUtf16(mapdata::airportTable()[std::size_t(to)].shortName);
        const auto& routes = mapdata::airportTable()[std::size_t(from)].routes;
        int route = -1;
        for (std::size_t r = 0; r < routes.size(); ++r)
            if (QString::fromUtf16(routes[r].destination) == toShort)
                route = int(r);
        if (route < 0)
            fail(QStringLiteral("%1 と %2 の間の便はありません").arg(pair[0], pair[1]));
        const auto listName = [](int airport) {
            return QString::fromUtf16(mapdata::airportTable()[std::size_t(airport)].listText)
                .trimmed();
        };
        doc = print::flightDocument(print::readFlightSheet(folder,
                                                           routes[std::size_t(route)].routeNumber,
                                                           listName(from), listName(to)),
                                    day);
    } else {
        const QString wanted = args.value(QStringLiteral("diagram"));
        // The first line whose caption contains the text is taken, so a short text picks the
        // earliest line that holds it.
        const diagram::DiagramLine* line = nullptr;
        for (const diagram::DiagramLine& l : diagram::diagramLines())
            if (!line && l.caption.contains(wanted))
                line = &l;
        if (!line)
            fail(QStringLiteral("路線「%1」はありません").arg(wanted));
        diagram::MinuteRange range{diagram::kFirstMinute, diagram::kLastMinute};
        if (args.isSet(QStringLiteral("range"))) {
            const std::optional<diagram::MinuteRange> r =
                diagram::parseMinuteRange(args.value(QStringLiteral("range")));
            if (!r)
                fail(QStringLiteral("時間 %1 は 06:00-24:00 の中の hh:mm-hh:mm ではありません")
                         .arg(args.value(QStringLiteral("range"))));
            range = *r;
        }
        // Upper-cased, so "a3" is accepted too; the option's default is A4.
        const QString paperName = args.value(QStringLiteral("paper")).toUpper();
        if (paperName != u"A4" && paperName != u"A3")
            fail(QStringLiteral("用紙 %1 は A4 か A3 です").arg(paperName));
        const std::vector<mapdata::TrainIndexEntry> index = readIndex(folder);
        trains = diagram::loadLineTrains(*line, index, folder, services);
        diagram::TrainFilter filter;
        const QString direction = args.value(QStringLiteral("direction"));
        // Any value other than down or up, including no value, shows both directions; extras
        // likewise falls back to included.
        filter.directions = direction == u"down" ? diagram::Directions::Down
                            : direction == u"up" ? diagram::Directions::Up
                                                 : diagram::Directions::Both;
        const QString extras = args.value(QStringLiteral("extras"));
        filter.extras = extras == u"only"   ? diagram::Extras::Only
                        : extras == u"none" ? diagram::Extras::Excluded
                                            : diagram::Extras::Included;
        // --service may be repeated. When it is given, every service is hidden except those whose
        // names are listed exactly.
        const QStringList only = args.values(QStringLiteral("service"));
        if (!only.isEmpty()) {
            filter.hiddenServices.assign(services.size(), true);
            for (std::size_t k = 0; k < services.size(); ++k)
                if (only.contains(services[k].name))
                    filter.hiddenServices[k] = false;
        }
        const diagram::CalendarPatterns patterns = readPatterns(folder);
        // Extras are marked from the calendar patterns first; shownTrains then picks the trains
        // for the chosen season day through the filter.
        diagram::markExtras(trains, patterns);
        shown = diagram::shownTrains(trains, patterns, day.seasonDay, filter);
        print::DiagramSheet sheet{*line,
                                  trains,
                                  shown,
                                  services,
                                  filter.hiddenServices,
                                  args.isSet(QStringLiteral("numbers")),
                                  range};
        doc =
            print::diagramDocument(sheet, paperName == u"A3" ? QPageSize::A3 : QPageSize::A4, day);
    }
    print::writeDocument(*doc, out);
    std::printf("%s: %d ページ\n", qPrintable(out), doc->pageCount);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Without a display: the pages are drawn off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QT_QPA_PLATFORM is read when the application is built, so the offscreen default must be set
    // before this line.
    QGuiApplication app(argc, argv);
    QCommandLineParser args;
    args.setApplicationDescription(
        QStringLiteral("時刻表・ダイヤグラムを PDF、PNG、SVG に書き出します"));
    args.addHelpOption();
    args.addPositionalArgument(QStringLiteral("APP_DIR"), QStringLiteral("データのフォルダ"));
    args.addPositionalArgument(QStringLiteral("OUT"),
                               QStringLiteral("書き出すファイル (.pdf .png .svg)"));
    // Options with a value name take a value; numbers is a plain flag. Only paper has a default.
    args.addOptions({
        {QStringLiteral("station"), QStringLiteral("駅の時刻表"), QStringLiteral("駅名")},
        {QStringLiteral("train"), QStringLiteral("列車の時刻表"), QStringLiteral("列車名")},
        {QStringLiteral("flights"), QStringLiteral("二空港間の航空時刻表"),
         QStringLiteral("出発,到着")},
        {QStringLiteral("diagram"), QStringLiteral("路線のダイヤグラム"), QStringLiteral("路線")},
        {QStringLiteral("date"), QStringLiteral("運転日"), QStringLiteral("YYYY-MM-DD")},
        {QStringLiteral("range"), QStringLiteral("ダイヤの時間"), QStringLiteral("hh:mm-hh:mm")},
        {QStringLiteral("paper"), QStringLiteral("ダイヤの用紙"), QStringLiteral("A4|A3"),
         QStringLiteral("A4")},
        {QStringLiteral("numbers"), QStringLiteral("ダイヤに列車番号")},
        {QStringLiteral("direction"), QStringLiteral("ダイヤの方向"), QStringLiteral("down|up")},
        {QStringLiteral("extras"), QStringLiteral("ダイヤの臨時列車"), QStringLiteral("only|none")},
        {QStringLiteral("service"), QStringLiteral("ダイヤに描く種別 (繰り返せます)"),
         QStringLiteral("種別")},
    });
    // process() handles --help itself and ends the program on an unknown option.
    args.process(app);
    try {
        const int status = run(args);
        // Only status 2 prints the usage line; the status is returned as the exit code either way.
        if (status == 2) {
            std::fprintf(stderr, "usage: tabikagami-print APP_DIR OUT.{pdf,png,svg} "
                                 "(--station NAME | --train NAME | --flights FROM,TO | "
                                 "--diagram LINE [--range hh:mm-hh:mm] [--paper A4|A3] "
                                 "[--numbers]) [--date YYYY-MM-DD]\n");
        }
        return status;
    } catch (const std::exception& e) {
        // fail() and every other exception from run end here with exit status 1.
        std::fprintf(stderr, "tabikagami-print: %s\n", e.what());
        return 1;
    }
}
