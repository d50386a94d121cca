// The help index, its nine entries and back button, the second index of the further features
// with its entries, and the help pages around their drawings.
#include "formats/controlplaces.h"
#include "formats/records.h"
#include "tools/datagen/common/network.h"
#include "tools/datagen/pictures/helpillustrations.h"
#include "tools/datagen/pictures/parts.h"

#include <QFile>
#include <QFontMetricsF>

#include <map>
#include <stdexcept>

namespace datagen::pictures {

namespace {

namespace form1 = formats::form1;

// The help display's size in pixels.
constexpr int kPageWidth = form1::kHelpDisplay.width / 15;
// Twips are 15 to a pixel, so the help display's twip size divided by 15 gives the page bitmap's
// size; integer division drops any remainder.
constexpr int kPageHeight = form1::kHelpDisplay.height / 15;

// One button picture: file is the bitmap written, place is its control's place in twips (it sets
// both the picture's size and its spot on the index), label is drawn on the button and becomes the
// title of its page, and page is the page it opens, or null when it opens none.
struct Entry {
    const char* file;
    formats::ControlPlace place; // twips of the main window
    const char16_t* label;
    const char* page;
};

// drawIndex finds six of these by file through entryOf, and drawHelpPictures takes page titles
// from here by matching page to a help page's file.
const Entry kEntries[] = {
    {"f1_picture38.bmp", form1::kHelpTrains, u"列車走行状況と時刻表表示", "help1.bmp"},
    {"f1_picture40.bmp", form1::kHelpClocks, u"実時計と疑似時計", "help3.bmp"},
    {"f1_picture41.bmp", form1::kHelpSetting, u"疑似時計の時刻設定", "help4.bmp"},
    {"f1_picture42.bmp", form1::kHelpRunStop, u"疑似時計の刻時開始と停止", "help5.bmp"},
    {"f1_picture43.bmp", form1::kHelpAirports, u"空港別時刻表表示", "help6.bmp"},
    {"f1_picture44.bmp", form1::kHelpExit, u"終了させるには", "help7.bmp"},
    {"f1_picture27.bmp", form1::kHelpStations, u"駅別時刻表表示", "help8.bmp"},
    {"f1_picture8.bmp", form1::kHelpOverview, u"子地図ＯＮ／ＯＦ", "help9.bmp"},
    {"f1_picture25.bmp", form1::kHelpMapPlace, u"地図位置選択", "help10.bmp"},
};
// The second index: the entry on the first that opens it, then its own entries. The legend's
// entry moves the map to the legend instead of showing a page.
const Entry kMore{"f1_helpmore.bmp", form1::kHelpMore, u"ほかの機能 ▶", nullptr};
// drawMoreIndex puts the left heading over the first entry's place and the right heading over the
// fourth's, so reordering this list moves the headings.
const Entry kMoreEntries[] = {
    {"f1_helpdiagram.bmp", form1::kHelpDiagram, u"ダイヤ（列車運行図表）", "help11.bmp"},
    {"f1_helpsearch.bmp", form1::kHelpSearch, u"検索", "help12.bmp"},
    {"f1_helpgtfs.bmp", form1::kHelpGtfs, u"GTFS書き出し", "help13.bmp"},
    {"f1_helpkeys.bmp", form1::kHelpKeys, u"キー操作", "help14.bmp"},
    {"f1_helpdate.bmp", form1::kHelpDate, u"日付", "help15.bmp"},
    {"f1_helplegend.bmp", form1::kHelpLegend, u"地図の凡例を見る", nullptr},
};
// The back button's place also bounds every help page's drawing area and the hint line beside it.
const Entry kBack{"f1_picture45.bmp", form1::kHelpBack, u"確認", nullptr};

// Turns an entry's place in main-window twips into pixels of the help display picture, measured
// from the display's own left and top.
QRect placeOf(const Entry& e)
{
    return coveredPixels(form1::kHelpDisplay.left, form1::kHelpDisplay.top, e.place.left,
                         e.place.top, e.place.width, e.place.height);
}

// Searches kEntries only, not kMoreEntries; an unknown file throws instead of drawing a heading at
// a wrong place.
const Entry& entryOf(const char* file)
{
    for (const Entry& e : kEntries)
        if (qstrcmp(e.file, file) == 0)
            return e;
    throw std::runtime_error(std::string("no help entry ") + file);
}

// The largest type up to maxSize in which every line fits the width.
QFont fittingFont(const QStringList& lines, qreal width, int maxSize, bool bold)
{
    // Tries sizes from maxSize down to 9; when none fits, size 8 is returned even if a line still
    // overflows. For example, maxSize 12 tries 12, 11, 10 and 9, then falls back to 8.
    for (int size = maxSize; size > 8; --size) {
        const QFont font = uiFont(size, bold);
        bool fits = true;
        for (const QString& line : lines)
            fits = fits && QFontMetricsF(font).horizontalAdvance(line) <= width;
        if (fits)
            return font;
    }
    return uiFont(8, bold);
}

Picture drawEntry(const Entry& e)
{
    // The picture is exactly the control's size in pixels.
    const int w = e.place.width / 15, h = e.place.height / 15;
    Canvas c(QString::fromLatin1(e.file), w, h, Qt::white);
    const QRectF face(0, 0, w, h);
    drawButtonFace(c.painter(), face, Qt::white);
    const QString label = QString::fromUtf16(e.label);
    // Two lines where one does not fit the height's worth of type.
    QStringList lines{label};
    // Buttons at least 34 pixels tall split the label after its seventh character, e.g.
    // 列車走行状況と時刻表表示 becomes 列車走行状況と and 時刻表表示; a label of seven or fewer characters gets an empty
    // second line.
    if (h >= 34)
        lines = QStringList{label.left(7), label.mid(7)};
    // Fitting to w - 8 while drawing in a box w - 4 wide keeps centred type at least 2 pixels
    // clear of the rim on each side.
    const QFont font = fittingFont(lines, w - 8, 12, true);
    const qreal lineHeight = std::ceil(QFontMetricsF(font).height());
    qreal y = std::round((h - lineHeight * lines.size()) / 2);
    for (const QString& line : lines) {
        c.text(QRectF(2, y, w - 4, lineHeight), line, font, look::kInk);
        y += lineHeight;
    }
    return c.finish();
}

// The back button gets one line of fixed 15-pixel bold type, without drawEntry's fitting or
// splitting.
Picture drawBack()
{
    Canvas c(QString::fromLatin1(kBack.file), kBack.place.width / 15, kBack.place.height / 15,
             Qt::white);
    const QRectF face(0, 0, kBack.place.width / 15, kBack.place.height / 15);
    drawButtonFace(c.painter(), face, Qt::white);
    c.text(face.adjusted(1, 1, -1, -1), QString::fromUtf16(kBack.label), uiFont(15, true),
           look::kInk);
    return c.finish();
}

// A heading with a rule under it, over a column of entries.
void heading(Canvas& c, const QString& s, qreal x, qreal y, qreal width)
{
    // The text takes 17 pixels from y and the one-pixel rule lies at y + 18, so anything below the
    // heading should start at y + 19 or later.
    c.text(QRectF(x, y, width, 17), s, uiFont(14, true), look::kHeading,
           Qt::AlignLeft | Qt::AlignVCenter);
    c.painter().fillRect(QRectF(x, y + 18, width, 1), look::kRule);
}

// The frame is drawn without antialiasing so it falls on whole pixels; with a one-pixel pen,
// drawRect up to width - 1 and height - 1 reaches exactly the last column and row.
void pageFrame(Canvas& c)
{
    QPainter& p = c.painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(look::kRule);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, kPageWidth - 1, kPageHeight - 1);
    p.restore();
}

// The second index: two columns under their headings.
Picture drawMoreIndex()
{
    // Headings are placed from the entries' own places, so moving an entry's control moves its
    // heading and column.
    Canvas c(QStringLiteral("helpm2.bmp"), kPageWidth, kPageHeight, Qt::white);
    pageFrame(c);
    const QRect left = placeOf(kMoreEntries[0]);
    const QRect right = placeOf(kMoreEntries[3]);
    heading(c, QStringLiteral("ダイヤと検索"), left.left(), 4, left.width());
    heading(c, QStringLiteral("操作と地図"), right.left(), 4, right.width());
    c.text(QRectF(kPageWidth - 62, 2, 56, 28), QStringLiteral("説明"),
           uiFont(24, false, Face::Mincho), look::kHeading, Qt::AlignRight | Qt::AlignVCenter);
    // The column rule runs 8 pixels left of the right column from y 6 to 116, ending above the
    // hint lines at 119 and 132.
    c.painter().fillRect(QRectF(right.left() - 8, 6, 1, 110), look::kRule);
    c.text(QRectF(left.left(), 119, right.right() - left.left(), 13),
           QStringLiteral("見たい項目をクリックしてください。"), uiFont(11), look::kInk,
           Qt::AlignLeft | Qt::AlignVCenter);
    c.text(QRectF(left.left(), 132, right.right() - left.left(), 13),
           QStringLiteral("「確認」を押すと最初の目次に戻ります。"), uiFont(11), look::kInk,
           Qt::AlignLeft | Qt::AlignVCenter);
    return c.finish();
}

// Called with two file names that produce the same drawing.
Picture drawIndex(const QString& file)
{
    Canvas c(file, kPageWidth, kPageHeight, Qt::white);
    pageFrame(c);
    const QRect station = placeOf(entryOf("f1_picture27.bmp"));
    const QRect airport = placeOf(entryOf("f1_picture43.bmp"));
    const QRect clock = placeOf(entryOf("f1_picture40.bmp"));
    const QRect map = placeOf(entryOf("f1_picture25.bmp"));
    const QRect overview = placeOf(entryOf("f1_picture8.bmp"));
    const QRect exit = placeOf(entryOf("f1_picture44.bmp"));
    // The timetable heading spans from the station entry's left edge to the airport entry's right
    // edge.
    heading(c, QStringLiteral("時刻表"), station.left(), 4, airport.right() - station.left());
    heading(c, QStringLiteral("時計"), clock.left(), 4, clock.width());
    heading(c, QStringLiteral("地図操作（位置選択）"), map.left(), 4, exit.width());
    // The exit heading sits 21 pixels above its entry: 17 for the text, the rule at 18, and a gap.
    // If that would come within 2 pixels of the overview entry's bottom, generation stops. For
    // example, overview bottom 80 and exit top 104 give 83, which is not below 82, so it passes.
    const qreal exitHeadingTop = exit.top() - 21;
    if (exitHeadingTop < overview.bottom() + 2)
        throw std::runtime_error("help index: no room for the exit heading");
    heading(c, QStringLiteral("終了"), exit.left(), exitHeadingTop, exit.width());
    c.text(QRectF(kPageWidth - 62, 2, 56, 28), QStringLiteral("説明"),
           uiFont(24, false, Face::Mincho), look::kHeading, Qt::AlignRight | Qt::AlignVCenter);
    // Column rules, stopping above the hint line.
    c.painter().fillRect(QRectF(clock.left() - 7, 6, 1, 110), look::kRule);
    c.painter().fillRect(QRectF(map.left() - 10, 6, 1, 110), look::kRule);
    c.text(QRectF(station.left(), 119, clock.right() - station.left(), 13),
           QStringLiteral("見たい項目をクリックしてください。"), uiFont(11), look::kInk,
           Qt::AlignLeft | Qt::AlignVCenter);
    c.text(QRectF(station.left(), 132, clock.right() - station.left(), 13),
           QStringLiteral("「確認」を押すと説明を閉じます。"), uiFont(11), look::kInk,
           Qt::AlignLeft | Qt::AlignVCenter);
    return c.finish();
}

// helppages.txt: "== file" starts a page, each further line is a paragraph.
std::map<QString, QStringList> readPageTexts(const QString& dataDir)
{
    QFile file(dataDir + QStringLiteral("/helppages.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + file.fileName().toStdString());
    std::map<QString, QStringList> texts;
    QString page;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1String("=="))) {
            page = line.mid(2).trimmed();
            texts[page];
            continue;
        }
        if (page.isEmpty())
            throw std::runtime_error("helppages.txt: text before the first page");
        texts[page] << line;
    }
    return texts;
}

// Paragraphs stack down the text column with 2 pixels between them, each starting at the top that
// the previous paragraph returned.
Picture drawPage(const HelpPage& page, const QString& title, const QStringList& paragraphs)
{
    Canvas c(QString::fromLatin1(page.file), kPageWidth, kPageHeight, Qt::white);
    pageFrame(c);
    c.text(QRectF(10, 3, 440, 20), title, uiFont(16, true), look::kHeading,
           Qt::AlignLeft | Qt::AlignVCenter);
    c.text(QRectF(kPageWidth - 52, 3, 44, 20), QStringLiteral("説明"),
           uiFont(14, false, Face::Mincho), look::kHeading, Qt::AlignRight | Qt::AlignVCenter);
    c.painter().fillRect(QRectF(10, 24, kPageWidth - 20, 1), look::kRule);
    // Down to the frame's line: the last line may use the bottom margin.
    const QRectF text(12, 29, page.textWidth, kPageHeight - 29 - 1);
    qreal y = text.top();
    for (const QString& paragraph : paragraphs)
        y = c.paragraph(text, y, paragraph, uiFont(12), look::kInk) + 2;
    // The drawing sits right of the text, left of the back button's column.
    const QRect back = placeOf(kBack);
    // For example, textWidth 300 puts text.right() at 312, so the area starts at 326; with the
    // back button at left 560, the area is 560 - 8 - 326 = 226 wide.
    const QRectF area(text.right() + 14, 31, back.left() - 8 - (text.right() + 14), 88);
    page.drawing(c, area);
    // The hint line is bottom-aligned with the back button and ends 6 pixels left of it.
    c.text(QRectF(area.left(), back.bottom() - 13, back.left() - 6 - area.left(), 13),
           QStringLiteral("「確認」で目次に戻ります"), uiFont(10), look::kPanelShade,
           Qt::AlignRight | Qt::AlignVCenter);
    return c.finish();
}

} // namespace

// Reads 2 * kRows records starting at 東京's first row: the first kRows form the down block and the
// next kRows the up block, and only the first two rows of each are kept. With kRows of 40, down
// comes from offsets 0 and 1 and up from 40 and 41.
StationExample readStationExample(const QString& appDir)
{
    // 東京 is the 東海道 line's first station.
    const int tokyo = firstStationNumber(Line::TokaidoSanyo);
    constexpr int kRows = formats::kStationBlockRows;
    const mapdata::DataFolder folder(appDir);
    mapdata::RecordFile file =
        folder.open(mapdata::kStationTimetableFile, mapdata::TimeRow::kLength);
    const std::vector<mapdata::Record> records =
        file.readRange(formats::firstStationRow(tokyo), 2 * kRows);
    StationExample example;
    for (std::size_t r = 0; r < 2; ++r) {
        example.down[r] = mapdata::TimeRow::read(records[r]);
        example.up[r] = mapdata::TimeRow::read(records[kRows + r]);
    }
    // A blank name in any kept row means that direction has fewer than two trains.
    for (const auto* rows : {&example.down, &example.up})
        for (const mapdata::TimeRow& row : *rows)
            if (row.name.trimmed().isEmpty())
                throw std::runtime_error("the help's station example: 東京 has fewer than two "
                                         "trains in a direction");
    return example;
}

// Pictures are appended in a fixed order. helppages.txt is read only after the indexes and buttons
// are drawn.
void drawHelpPictures(std::vector<Picture>& out, const QString& dataDir,
                      const StationExample& example)
{
    out.push_back(drawIndex(QStringLiteral("helpm.bmp")));
    out.push_back(drawIndex(QStringLiteral("f1_picture37.bmp")));
    for (const Entry& e : kEntries)
        out.push_back(drawEntry(e));
    out.push_back(drawBack());
    out.push_back(drawMoreIndex());
    out.push_back(drawEntry(kMore));
    for (const Entry& e : kMoreEntries)
        out.push_back(drawEntry(e));
    const auto texts = readPageTexts(dataDir);
    for (const HelpPage& page : helpPages(example)) {
        const auto it = texts.find(QString::fromLatin1(page.file));
        // A page whose header has no paragraphs counts as having no text.
        if (it == texts.end() || it->second.isEmpty())
            throw std::runtime_error(std::string("helppages.txt: no text for ") + page.file);
        QString title;
        // The title comes from the entry whose page matches this file; when no entry matches, the
        // title stays empty, and a match in kMoreEntries overrides one in kEntries.
        for (const Entry& e : kEntries)
            if (qstrcmp(e.page, page.file) == 0)
                title = QString::fromUtf16(e.label);
        for (const Entry& e : kMoreEntries)
            if (e.page && qstrcmp(e.page, page.file) == 0)
                title = QString::fromUtf16(e.label);
        out.push_back(drawPage(page, title, it->second));
    }
}

} // namespace datagen::pictures
