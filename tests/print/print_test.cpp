// Printed timetables and diagrams read back as a reader's tools see them: the PDF's text through
// poppler, the SVG's shapes, the pages; safe writes; the command.
#include "mapdata/airporttable.h"
#include "print/timetablepages.h"
#include "safesave/safesave.h"
#include "tests/support/fixture.h"
#include "timetable/clocktext.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// A function-local static, built on the first call and shared by every test in this file.
const mapdata::DataFolder& folder()
{
    static const mapdata::DataFolder f(testsupport::generatedAppDir());
    return f;
}

// Runs a poppler tool on the PDF; its standard output.
QString poppler(const QString& tool, const QByteArray& pdf, const QStringList& options = {})
{
    // The temporary folder, and the PDF in it, are removed when this function returns, after the
    // tool has finished.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.pdf"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pdf);
    f.close();
    QProcess p;
    QStringList args = options + QStringList{path};
    // With "-" as its output file, pdftotext writes to standard output, which is what this
    // function returns.
    if (tool == u"pdftotext")
        args << QStringLiteral("-");
    p.start(tool, args);
    // The checks are EXPECTs, so a tool that fails still returns whatever output it produced, and
    // the caller's checks go on.
    EXPECT_TRUE(p.waitForFinished(30000)) << qPrintable(tool);
    EXPECT_EQ(p.exitCode(), 0) << qPrintable(tool) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Returns the number on pdfinfo's "Pages:" line, or -1 if there is none. mid(6) skips "Pages:", so
// "Pages:   2" gives 2.
int pdfPages(const QByteArray& pdf)
{
    const QString info = poppler(QStringLiteral("pdfinfo"), pdf);
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// Every piece appears in the text, each after the one before.
void expectInOrder(const QString& text, const QStringList& pieces, const char* what)
{
    // Each search starts just after the previous match. A missing piece leaves from where it was,
    // so the pieces after it are still checked.
    qsizetype from = 0;
    for (const QString& piece : pieces) {
        const qsizetype at = text.indexOf(piece, from);
        EXPECT_GE(at, 0) << what << ": " << piece.toStdString() << " after offset " << from;
        if (at >= 0)
            from = at + piece.size();
    }
}

// Returns the first station whose trimmed name matches and whose first direction caption contains
// lineEnd, or 0 if none does. lineEnd tells apart stations that share a name.
int stationNumber(const QString& name, const QString& lineEnd)
{
    mapdata::MapGeometry g;
    mapdata::loadStationFrames(folder(), g);
    for (int n = 1; n <= formats::kStationCount; ++n)
        if (g.stationFrames[std::size_t(n)].name.trimmed() == name &&
            timetable::directionCaptions(n).first.contains(lineEnd))
            return n;
    return 0;
}

// The route number of the flights from one airport to another, by their short names.
int routeNumber(const QString& from, const QString& to)
{
    // Returns the route number of the first matching route, or -1 if none matches.
    for (const mapdata::AirportRow& row : mapdata::airportTable())
        if (QString::fromUtf16(row.shortName) == from)
            for (const mapdata::AirportRoute& r : row.routes)
                if (QString::fromUtf16(r.destination) == to)
                    return r.routeNumber;
    return -1;
}

// Returns the 1-based position of the first index entry with that name, or 0 if none has it.
int trainPosition(const QString& name)
{
    mapdata::RecordFile file =
        folder().open(mapdata::kTrainIndexFile, mapdata::TrainIndexEntry::kLength);
    for (int k = 1; k <= formats::kTrainIndexEntries; ++k)
        if (mapdata::TrainIndexEntry::read(file.read(k)).name.trimmed() == name)
            return k;
    return 0;
}

// The trains of one diagram line, loaded the way the diagram loads them. shown holds the positions
// of the trains whose patternNumber is 0.
struct LineTrains {
    const diagram::DiagramLine& line;
    std::vector<diagram::TrainPath> trains;
    std::vector<diagram::Service> services;
    std::vector<int> shown;
    explicit LineTrains(int l) : line(diagram::diagramLines()[std::size_t(l)])
    {
        // Slot 0 is left empty, so index[k] matches record k of the file.
        std::vector<mapdata::TrainIndexEntry> index(formats::kTrainIndexEntries + 1);
        mapdata::RecordFile file =
            folder().open(mapdata::kTrainIndexFile, mapdata::TrainIndexEntry::kLength);
        for (int k = 1; k <= formats::kTrainIndexEntries; ++k)
            index[std::size_t(k)] = mapdata::TrainIndexEntry::read(file.read(k));
        trains = diagram::loadLineTrains(line, index, folder(), services);
        for (std::size_t i = 0; i < trains.size(); ++i)
            if (trains[i].patternNumber == 0)
                shown.push_back(int(i));
    }
    print::DiagramSheet sheet(diagram::MinuteRange range) const
    {
        return {line, trains, shown, services, {}, true, range};
    }
};

} // namespace

TEST(PrintedPages, PdfTextReadsBackInOrderInTheScreensFont)
{
    const print::PageDay day{1};
    // The same name can occur on more than one line; 博多 picks the 東京 whose direction caption runs
    // toward it.
    const int tokyo = stationNumber(QStringLiteral("東京"), QStringLiteral("博多"));
    ASSERT_GT(tokyo, 0);
    const print::StationSheet station =
        print::readStationSheet(folder(), tokyo, QStringLiteral("東京"));
    ASSERT_GT(station.down.size(), 100u);
    const int nozomi = trainPosition(QStringLiteral("のぞみ1号"));
    ASSERT_GT(nozomi, 0);
    LineTrains tokaido(0);

    struct Case {
        const char* what;
        print::Document document;
        QStringList inOrder;
        int pages;
    } cases[] = {
        {"東京's station timetable",
         print::stationDocument(station, day),
         {QStringLiteral("東京駅"), QStringLiteral("東京 --> 博多"), QStringLiteral("1997年7月版"),
          QStringLiteral("1997年7月1日(火)"), QStringLiteral("1 / "),
          station.down[0].name.trimmed(), timetable::minuteText(station.down[0].departure),
          station.down[1].name.trimmed(), timetable::minuteText(station.down[1].departure),
          station.up[0].name.trimmed()},
         -1},
        {"のぞみ1号",
         print::trainDocument(print::readTrainSheet(folder(), nozomi), day),
         {QStringLiteral("のぞみ1号"), QStringLiteral("東京発"), QStringLiteral("07:00"),
          QStringLiteral("名古屋着"), QStringLiteral("新大阪着"), QStringLiteral("博多着"),
          QStringLiteral("12:04"), QStringLiteral("全日運行"), QStringLiteral("7月"),
          QStringLiteral("9月")},
         1},
        {"羽田–千歳",
         print::flightDocument(
             print::readFlightSheet(folder(),
                                    routeNumber(QStringLiteral("羽田"), QStringLiteral("新千歳")),
                                    QStringLiteral("東京国際空港"), QStringLiteral("新千歳空港")),
             day),
         {QStringLiteral("東京国際空港"), QStringLiteral("新千歳空港"), QStringLiteral("便名"),
          QStringLiteral("07:20"), QStringLiteral("08:50")},
         1},
        {"東海道・山陽 06:00–12:00",
         print::diagramDocument(tokaido.sheet({360, 720}), QPageSize::A4, day),
         {QStringLiteral("東海道"), QStringLiteral("06:00〜09:00"), QStringLiteral("東京"),
          QStringLiteral("名古屋"), QStringLiteral("新大阪"), QStringLiteral("博多"),
          QStringLiteral("09:00〜12:00")},
         2},
    };
    for (Case& c : cases) {
        const QByteArray pdf = print::pdfBytes(c.document);
        ASSERT_TRUE(pdf.startsWith("%PDF")) << c.what;
        expectInOrder(poppler(QStringLiteral("pdftotext"), pdf, {QStringLiteral("-raw")}),
                      c.inOrder, c.what);
        // A pages value of -1 means the document's own pageCount is expected.
        EXPECT_EQ(pdfPages(pdf), c.pages < 0 ? c.document.pageCount : c.pages) << c.what;
        // The first two lines of pdffonts' output are its header and separator rule. Only the font
        // rows are kept.
        const QString fonts = poppler(QStringLiteral("pdffonts"), pdf)
                                  .split(QLatin1Char('\n'))
                                  .mid(2)
                                  .join(QLatin1Char('\n'));
        // Every font row must begin with IPAGothic, so no substitute font is embedded.
        EXPECT_TRUE(fonts.contains(QStringLiteral("IPAGothic"))) << c.what << fonts.toStdString();
        for (const QString& line : fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            EXPECT_TRUE(line.startsWith(QStringLiteral("IPAGothic")))
                << c.what << ": " << line.toStdString();
    }
    // Both ways of the station on as many pages as the longer needs, every row once.
    const print::Document doc = print::stationDocument(station, day);
    const int perPage = print::stationRowsPerPage(doc);
    const std::size_t longest = std::max(station.down.size(), station.up.size());
    // This is ceiling division. For example, 250 rows with 60 per page give (250 + 59) / 60 = 4
    // pages.
    EXPECT_EQ(doc.pageCount, int((longest + std::size_t(perPage) - 1) / std::size_t(perPage)));
    const QString text =
        poppler(QStringLiteral("pdftotext"), print::pdfBytes(doc), {QStringLiteral("-raw")});
    for (const auto* rows : {&station.down, &station.up})
        for (const mapdata::TimeRow& r : *rows)
            EXPECT_TRUE(text.contains(r.name.trimmed())) << "row " << r.name.toStdString();
    // 東京駅 appears once on each page, so every page carries its heading.
    EXPECT_EQ(text.count(QStringLiteral("東京駅")), doc.pageCount);
}

TEST(PrintedPages, DiagramPagesForATableOfRanges)
{
    // On A4, 360–540 fits on one page and 360–541 needs a second, so a single minute past the
    // page's span adds a page.
    LineTrains tokaido(0);
    struct Case {
        int first, last;
        QPageSize::PageSizeId paper;
        int pages;
    } cases[] = {
        {360, 720, QPageSize::A4, 2},  {360, 540, QPageSize::A4, 1},  {360, 541, QPageSize::A4, 2},
        {360, 1440, QPageSize::A4, 6}, {360, 1440, QPageSize::A3, 5}, {480, 720, QPageSize::A3, 1},
    };
    for (const Case& c : cases) {
        const print::Document d = print::diagramDocument(
            tokaido.sheet({double(c.first), double(c.last)}), c.paper, print::PageDay{1});
        EXPECT_EQ(pdfPages(print::pdfBytes(d)), c.pages)
            << c.first << "-" << c.last << (c.paper == QPageSize::A3 ? " A3" : " A4");
        // Every range, on either paper size, must be printed in landscape.
        EXPECT_EQ(d.orientation, QPageLayout::Landscape);
    }
}

TEST(PrintedPages, SvgHoldsOnePathPerTrainAndRealText)
{
    for (int line : {3, 4}) {
        LineTrains t(line);
        const diagram::MinuteRange range{420, 600};
        int inRange = 0;
        for (int i : t.shown) {
            const auto& pts = t.trains[std::size_t(i)].points;
            // A train counts when its path overlaps the range. For example, one running 400–430
            // counts for 420–600, and one running 300–410 does not.
            inRange += pts.back().minute >= range.first && pts.front().minute <= range.last;
        }
        ASSERT_GT(inRange, 3) << line;
        const QByteArray svg =
            print::svgBytes(print::diagramDocument(t.sheet(range), QPageSize::A4, {1}));
        QXmlStreamReader xml(svg);
        int paths = 0;
        QString text;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement) {
                if (xml.name() == u"path")
                    ++paths;
                else if (xml.name() == u"text")
                    text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        // One path per train in range means the SVG has no other path elements.
        EXPECT_EQ(paths, inRange) << t.line.caption.toStdString();
        // Texts are gathered with their child elements, so each station name must appear as real
        // text rather than as drawn shapes.
        for (const diagram::LineStation& s : t.line.stations)
            EXPECT_TRUE(text.contains(s.name)) << s.name.toStdString();
    }
}

TEST(PrintedPages, WritesAreWholeOrNothingAndNameTheFile)
{
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old.pdf"));
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // Only the write is under test here; what the flight sheet contains does not matter.
    const print::Document doc = print::flightDocument(
        print::readFlightSheet(folder(), 8, QStringLiteral("A"), QStringLiteral("B")), {1});
    struct Case {
        const char* what;
        QString path;
        bool written;
    } cases[] = {
        {"a folder", dir.path(), false},
        {"a device", QStringLiteral("/dev/null"), false},
        {"no such folder", dir.filePath(QStringLiteral("none/x.pdf")), false},
        {"another suffix", dir.filePath(QStringLiteral("x.txt")), false},
        {"a PDF over an old file", old, true},
        {"a PNG", dir.filePath(QStringLiteral("x.png")), true},
        {"an SVG", dir.filePath(QStringLiteral("x.svg")), true},
    };
    for (const Case& c : cases) {
        // The listing includes hidden files, so a temporary file left behind by a failed write
        // would show up here.
        const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        try {
            print::writeDocument(doc, c.path);
            EXPECT_TRUE(c.written) << c.what;
        } catch (const safesave::SaveError& e) {
            EXPECT_FALSE(c.written) << c.what << ": " << e.what();
            // The message must give the path in native separators, so the user can see which file
            // failed.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QDir::toNativeSeparators(c.path)))
                << c.what << ": " << e.what();
            EXPECT_FALSE(e.reason().isEmpty()) << c.what;
            // Nothing else was written, and the old file is as it was.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before) << c.what;
        }
    }
    // The PDF case overwrote old.pdf, so it must now hold a PDF instead of "old".
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));
    // Only the three written files remain; the failed cases left nothing behind.
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList({QStringLiteral("old.pdf"), QStringLiteral("x.png"), QStringLiteral("x.svg")}));
}

// The command takes the data folder, then the output file, then what to print. Exit status 0 means
// written, 1 means refused input, and 2 means a usage error.
TEST(PrintCommand, WritesEachKindAndRefusesWhatItCannot)
{
    QTemporaryDir dir;
    const QString app = testsupport::generatedAppDir();
    struct Case {
        QStringList args;
        int status;
        const char* saysOrPrints;
    } cases[] = {
        {{QStringLiteral("s.pdf"), QStringLiteral("--station"), QStringLiteral("東京")},
         0,
         "s.pdf"},
        {{QStringLiteral("t.png"), QStringLiteral("--train"), QStringLiteral("のぞみ1号")},
         0,
         "1 ページ"},
        {{QStringLiteral("f.svg"), QStringLiteral("--flights"), QStringLiteral("羽田,千歳")},
         0,
         "f.svg"},
        {{QStringLiteral("d.pdf"), QStringLiteral("--diagram"), QStringLiteral("東海道"),
          QStringLiteral("--range"), QStringLiteral("06:00-12:00"), QStringLiteral("--paper"),
          QStringLiteral("A3")},
         0,
         "2 ページ"},
        {{QStringLiteral("x.pdf"), QStringLiteral("--station"), QStringLiteral("大宮島")},
         1,
         "大宮島"},
        {{QStringLiteral("x.pdf"), QStringLiteral("--diagram"), QStringLiteral("東海道"),
          QStringLiteral("--range"), QStringLiteral("12:00-06:00")},
         1,
         "12:00-06:00"},
        {{QStringLiteral("x.doc"), QStringLiteral("--train"), QStringLiteral("のぞみ1号")},
         1,
         "x.doc"},
        {{QStringLiteral("x.pdf")}, 2, "usage"},
    };
    for (const Case& c : cases) {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        // The application's data folder goes first; the case arguments follow.
        p.start(QStringLiteral(TABI_PRINT_COMMAND), QStringList{app} + c.args);
        ASSERT_TRUE(p.waitForFinished(30000));
        // Standard output and standard error are searched together, since the expected text can be
        // a page count or an error naming the input.
        const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), c.status) << c.args.join(u' ').toStdString() << out.toStdString();
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.saysOrPrints))) << out.toStdString();
        // The output name is relative to the working directory, and it must exist only when the
        // command succeeded.
        EXPECT_EQ(QFile::exists(dir.filePath(c.args[0])), c.status == 0) << c.args[0].toStdString();
    }
}
