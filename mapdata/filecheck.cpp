/*
 * Decides whether each data file and bitmap the program needs is fit to start with. Record files
 * are judged from their size alone, and bitmaps from their first kBitmapHeadBytes plus their
 * length. recordFileRules and bitmapRules hold the expected record counts and pixel sizes.
 * recordFileProblem and bitmapProblem turn a size or header into a message, empty when it fits,
 * and checkRecordFile and checkBitmap open the file and pass any message to the folder's fail.
 * decodeBitmap runs the header check before decoding the whole picture, so a bitmap of another
 * size is refused without being read in full.
 */
#include "mapdata/filecheck.h"

#include "mapdata/mapgeometry.h"
#include "mapdata/positionslot.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

namespace mapdata {

namespace {
using formats::kCalendarDayRecords;
using formats::kStationTimetableRecords;
using formats::kTrainIndexEntries;

// The 14-byte file header plus the 40-byte basic info header; width, height, planes, depth,
// compression and the pixel byte count all lie within these bytes.
constexpr int kInfoHeadBytes = 54;
constexpr int kFileHeaderBytes = 14;

// Little-endian, built from unsigned bytes so that high bytes do not sign-extend. There is no
// bounds check: bitmapProblem reads offsets 10 and 14 only after checking for 18 bytes, offsets up
// to 34 after checking kInfoHeadBytes, and 54 to 62 after checking kBitmapHeadBytes.
quint32 uint32At(const QByteArray& b, int offset)
{
    const auto* u = reinterpret_cast<const unsigned char*>(b.constData() + offset);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}
// The two bytes as int16At reads them, taken unsigned so that no value reads as negative.
quint16 uint16At(const QByteArray& b, int offset)
{
    return quint16(int16At(b.constData() + offset));
}
} // namespace

// Commas go into the magnitude's digits from the right, every three places, which keeps the
// earlier positions valid. For 1234567 the digits number 7, so commas go in at 4 and then 1,
// giving 1,234,567; a minus sign is put back in front afterwards.
QString groupedNumber(qint64 n)
{
    QString digits = QString::number(n < 0 ? -n : n);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

// Built once, on first use. The position file holds every slot's records, and the stop-times file
// holds one record per train index entry. cartopic.dat has 0 records, the mark of a length that
// varies.
const std::vector<RecordFileRule>& recordFileRules()
{
    static const std::vector<RecordFileRule> rules = {
        {kPointFile, MapPoint::kLength, kMapPointCount},
        {kStationFrameFile, FrameRecord::kLength, kStationFrameCount},
        {kAirportFrameFile, FrameRecord::kLength, kAirportFrameCount},
        {kPositionFile, PositionRecord::kLength, qint64(kSlotCount) * kRecordsPerSlot},
        {kStationTimetableFile, TimeRow::kLength, kStationTimetableRecords},
        {kTrainIndexFile, TrainIndexEntry::kLength, kTrainIndexEntries},
        {kStopTimesFile, StopTimesRecord::kLength, kTrainIndexEntries},
        {kGuideTextFile, GuideTextRecord::kLength, 0},
        {kCalendarPatternFile, CalendarDayRecord::kLength, kCalendarDayRecords},
        {kFlightTimetableFile, TimeRow::kLength, formats::kFlightRecords},
    };
    return rules;
}

const std::vector<BitmapRule>& bitmapRules()
{
    // The map, the calendar, the pictures of the buttons and panels at their layout sizes, the
    // sheet of train pictures, and the help pages.
    static const std::vector<BitmapRule> rules = {
        {QStringLiteral("TRMBASE.BMP"), {kMapWidth, kMapHeight}},
        {QStringLiteral("CALENDER.BMP"), {324, 118}},
        {QStringLiteral("stop.bmp"), {53, 21}},
        {QStringLiteral("go.bmp"), {53, 21}},
        {QStringLiteral("seuclk.bmp"), {53, 33}},
        {QStringLiteral("ralclk.bmp"), {53, 33}},
        {QStringLiteral("trainsheet.bmp"), {800, 480}},
        {QStringLiteral("f4_image1.bmp"), {58, 121}},
        {QStringLiteral("f1_picture2.bmp"), {31, 31}},
        {QStringLiteral("f1_picture3.bmp"), {31, 31}},
        {QStringLiteral("f1_picture4.bmp"), {31, 31}},
        {QStringLiteral("f1_picture5.bmp"), {31, 31}},
        {QStringLiteral("f1_picture6.bmp"), {52, 29}},
        {QStringLiteral("f1_picture7.bmp"), {261, 183}},
        {QStringLiteral("f1_picture8.bmp"), {113, 20}},
        {QStringLiteral("f1_picture9.bmp"), {53, 33}},
        {QStringLiteral("f1_picture13.bmp"), {87, 131}},
        {QStringLiteral("f1_picture15.bmp"), {38, 28}},
        {QStringLiteral("f1_picture16.bmp"), {38, 28}},
        {QStringLiteral("f1_picture20.bmp"), {27, 28}},
        {QStringLiteral("f1_picture25.bmp"), {89, 20}},
        {QStringLiteral("f1_picture27.bmp"), {94, 22}},
        {QStringLiteral("f1_picture28.bmp"), {355, 97}},
        {QStringLiteral("f1_picture29.bmp"), {27, 17}},
        {QStringLiteral("f1_picture30.bmp"), {27, 17}},
        {QStringLiteral("f1_picture33.bmp"), {103, 22}},
        {QStringLiteral("f1_picture35.bmp"), {53, 21}},
        {QStringLiteral("f1_picture36.bmp"), {304, 115}},
        {QStringLiteral("f1_picture37.bmp"), {546, 148}},
        {QStringLiteral("f1_picture38.bmp"), {86, 37}},
        {QStringLiteral("f1_picture40.bmp"), {168, 20}},
        {QStringLiteral("f1_picture41.bmp"), {168, 20}},
        {QStringLiteral("f1_picture42.bmp"), {168, 20}},
        {QStringLiteral("f1_picture43.bmp"), {105, 21}},
        {QStringLiteral("f1_picture44.bmp"), {168, 20}},
        {QStringLiteral("f1_picture45.bmp"), {49, 38}},
        {QStringLiteral("helpm.bmp"), {546, 148}},
        {QStringLiteral("help1.bmp"), {546, 148}},
        {QStringLiteral("help3.bmp"), {546, 148}},
        {QStringLiteral("help4.bmp"), {546, 148}},
        {QStringLiteral("help5.bmp"), {546, 148}},
        {QStringLiteral("help6.bmp"), {546, 148}},
        {QStringLiteral("help7.bmp"), {546, 148}},
        {QStringLiteral("help8.bmp"), {546, 148}},
        {QStringLiteral("help9.bmp"), {546, 148}},
        {QStringLiteral("help10.bmp"), {546, 148}},
        {QStringLiteral("helpm2.bmp"), {546, 148}},
        {QStringLiteral("help11.bmp"), {546, 148}},
        {QStringLiteral("help12.bmp"), {546, 148}},
        {QStringLiteral("help13.bmp"), {546, 148}},
        {QStringLiteral("help14.bmp"), {546, 148}},
        {QStringLiteral("help15.bmp"), {546, 148}},
        {QStringLiteral("f1_helpmore.bmp"), {113, 20}},
        {QStringLiteral("f1_helpdiagram.bmp"), {160, 20}},
        {QStringLiteral("f1_helpsearch.bmp"), {160, 20}},
        {QStringLiteral("f1_helpgtfs.bmp"), {160, 20}},
        {QStringLiteral("f1_helpkeys.bmp"), {160, 20}},
        {QStringLiteral("f1_helpdate.bmp"), {160, 20}},
        {QStringLiteral("f1_helplegend.bmp"), {160, 20}},
    };
    return rules;
}

// A linear search by exact, case-sensitive name; the first rule that matches wins.
QSize expectedBitmapSize(const QString& name)
{
    for (const BitmapRule& r : bitmapRules())
        if (r.name == name)
            return r.size;
    // An empty QSize for a name that has no rule.
    return {};
}

QString recordFileProblem(qint64 fileSize, const RecordFileRule& rule)
{
    // Fixed layout: the size must equal the record count times the record length exactly, neither
    // more nor less.
    if (rule.records > 0) {
        const qint64 want = rule.records * rule.recordLength;
        if (fileSize < want)
            return QStringLiteral("短すぎます: %1 / %2 バイト")
                .arg(groupedNumber(fileSize), groupedNumber(want));
        if (fileSize > want)
            return QStringLiteral("長すぎます: %1 / %2 バイト")
                .arg(groupedNumber(fileSize), groupedNumber(want));
        return {};
    }
    // Varying length: an empty file is refused here, before the remainder test, which 0 would
    // pass.
    if (fileSize == 0)
        return QStringLiteral("空です: 0 バイト");
    // A partial last record is refused. For cartopic.dat's 160-byte records, 320 bytes pass, while
    // 330 leave 10 bytes over.
    if (fileSize % rule.recordLength != 0)
        return QStringLiteral("%1 バイトのレコードの途中で終わっています: %2 バイト")
            .arg(rule.recordLength)
            .arg(groupedNumber(fileSize));
    return {};
}

void checkRecordFile(const DataFolder& folder, const RecordFileRule& rule)
{
    QFile file(folder.filePath(rule.name));
    // A file that does not open is reported with its name only; a size problem is reported with
    // its text.
    if (!file.open(QIODevice::ReadOnly))
        folder.fail(rule.name);
    // Only the size is judged here; the fields themselves are checked by the field checks of
    // fieldcheck.h.
    const QString problem = recordFileProblem(file.size(), rule);
    if (!problem.isEmpty())
        folder.fail(rule.name, problem);
}

QString bitmapProblem(const QByteArray& head, qint64 fileSize, QSize expected)
{
    const QString notABitmap = QStringLiteral("ビットマップではありません");
    // At least 18 bytes are needed: enough for the pixel offset at 10 and the info header size at
    // 14, after the BM signature.
    if (head.size() < kFileHeaderBytes + 4 || head[0] != 'B' || head[1] != 'M')
        return notABitmap;
    const quint32 pixelOffset = uint32At(head, 10);
    const quint32 infoSize = uint32At(head, kFileHeaderBytes);
    // Only the Windows info headers (40 bytes and their later extensions, up to 124) are ours.
    if (infoSize < 40 || infoSize > 124 || head.size() < kInfoHeadBytes)
        return notABitmap;
    // Width and height are signed 32-bit fields, and a negative height marks rows stored top-down.
    // Its magnitude is compared with the expected size first and the direction checked after, so a
    // picture of the right size gets the more exact message.
    const qint64 width = qint32(uint32At(head, 18));
    const qint64 signedHeight = qint32(uint32At(head, 22));
    const qint64 height = signedHeight < 0 ? -signedHeight : signedHeight;
    const int planes = uint16At(head, 26);
    const int bitsPerPixel = uint16At(head, 28);
    const quint32 compression = uint32At(head, 30);
    // A negative width never equals an expected width, so it is refused here.
    if (width != expected.width() || height != expected.height())
        return QStringLiteral("%1 × %2 ピクセル、%3 × %4 が必要です")
            .arg(width)
            .arg(height)
            .arg(expected.width())
            .arg(expected.height());
    // The map's click areas are laid out for rows stored bottom-up; a top-down picture would
    // show the map upside down under them.
    if (signedHeight < 0)
        return QStringLiteral(
                   "行が上から下へ並んでいます（高さ %1）: 下から上へ並んだビットマップが必要です")
            .arg(signedHeight);
    const bool knownDepth = bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 ||
                            bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
    // Run-length pixels come in 8 or 4 bits, bit masks with 16 or 32.
    const bool depthFitsCompression =
        compression == 0 || (compression == 1 && bitsPerPixel == 8) ||
        (compression == 2 && bitsPerPixel == 4) ||
        (compression == 3 && (bitsPerPixel == 16 || bitsPerPixel == 32));
    // One plane, a known depth, and a compression of 0 to 3 that suits that depth; anything else
    // gets the same not-a-bitmap message.
    if (planes != 1 || !knownDepth || compression > 3 || !depthFitsCompression)
        return notABitmap;
    // Masks of no bits decode to a black picture.
    if (compression == 3 && (head.size() < kBitmapHeadBytes || uint32At(head, 54) == 0 ||
                             uint32At(head, 58) == 0 || uint32At(head, 62) == 0))
        return QStringLiteral("色のビットマスクがありません");
    // Uncompressed rows are padded to 4 bytes: a file cut short would decode with a black part.
    if (compression == 0 || compression == 3) {
        // Each row takes width × depth bits, rounded up to whole 4-byte words. For stop.bmp, 53 ×
        // 21 at 24 bits, that is 1272 bits, and (1272 + 31) / 32 = 40 words, or 160 bytes a row.
        // With pixels at offset 54, the file needs 54 + 160 × 21 = 3414 bytes.
        const qint64 stride = (width * bitsPerPixel + 31) / 32 * 4;
        const qint64 want = qint64(pixelOffset) + stride * height;
        if (fileSize < want)
            return QStringLiteral("短すぎます: %1 / %2 バイト")
                .arg(groupedNumber(fileSize), groupedNumber(want));
    } else {
        // Run-length pixels: the header's byte count must lie within the file.
        const qint64 want = qint64(pixelOffset) + uint32At(head, 34);
        // A declared count of 0 is refused as well, since it promises no pixels at all.
        if (uint32At(head, 34) == 0 || fileSize < want)
            return QStringLiteral("短すぎます: %1 / %2 バイト")
                .arg(groupedNumber(fileSize), groupedNumber(want));
    }
    return {};
}

void checkBitmap(const DataFolder& folder, const QString& name, QSize expected)
{
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        folder.fail(name);
    // A file shorter than kBitmapHeadBytes yields a shorter head; bitmapProblem's size tests
    // refuse it rather than read past its end.
    const QString problem = bitmapProblem(file.read(kBitmapHeadBytes), file.size(), expected);
    if (!problem.isEmpty())
        folder.fail(name, problem);
}

QImage decodeBitmap(const DataFolder& folder, const QString& name, QSize expected)
{
    checkBitmap(folder, name, expected);
    QImageReader reader(folder.filePath(name), "BMP");
    QImage image = reader.read();
    // A header that passed can still fail to decode; the reader's own reason goes into the message
    // through undecodableBitmap.
    if (image.isNull())
        folder.fail(name, undecodableBitmap(reader.errorString()));
    return image;
}

QString undecodableBitmap(const QString& reason)
{
    return QStringLiteral("ビットマップとして復号できません: %1").arg(reason);
}

} // namespace mapdata
