// Which sizes of data files and which bitmap headers start-up accepts, and the words it uses.
#include "mapdata/filecheck.h"

#include <gtest/gtest.h>

using namespace mapdata;

namespace {
// A bitmap header: 14 bytes of file header and a 40-byte info header.
QByteArray header(qint32 width, qint32 height, int bits, quint32 compression, quint32 imageBytes,
                  char magic = 'B')
{
    // 54 zero bytes: the 14-byte file header and the 40-byte info header. Fields are
    // little-endian, since put32 writes the low byte first.
    QByteArray b(54, '\0');
    const auto put32 = [&b](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char(v >> (8 * i));
    };
    // The signature; passing another magic letter gives a header that must be refused.
    b[0] = magic;
    b[1] = 'M';
    // Offset 10 is where pixels start and 14 the info header size. Then come width at 18, height
    // at 22, plane count at 26, bits per pixel at 28, compression at 30 and image byte count at
    // 34.
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(width));
    // Height is signed, and -1876 means rows stored top to bottom, which the check refuses.
    put32(22, quint32(height));
    b[26] = 1;
    b[28] = char(bits);
    put32(30, compression);
    put32(34, imageBytes);
    return b;
}

// The header with a field of `bytes` bytes at `at` set to v.
QByteArray withField(QByteArray head, int at, quint32 v, int bytes)
{
    // Overwrites bytes low byte first. So withField(..., 26, 0, 2) clears the plane count, and
    // writing 0x7fffffff at 14 sets an info header size beyond any known one.
    for (int i = 0; i < bytes; ++i)
        head[at + i] = char(v >> (8 * i));
    return head;
}

// The red, green and blue masks of a bit-field bitmap, after a 40-byte info header.
QByteArray masks(quint32 red, quint32 green, quint32 blue)
{
    // Three 4-byte masks in red, green, blue order, to be appended right after the 54-byte header.
    return withField(withField(withField(QByteArray(12, '\0'), 0, red, 4), 4, green, 4), 8, blue,
                     4);
}
} // namespace

// A rule is a name, a record length and a record count; a count of 0 accepts any nonzero whole
// number of records. For timetabl.dat, 4 × 248400 = 993,600 bytes must match exactly. For
// cartopic.dat, 3680 = 23 × 160 passes, while 161 ends one byte into a second record.
TEST(FileCheck, RecordFilesOfFixedOrVaryingLength)
{
    const RecordFileRule fixed{QStringLiteral("timetabl.dat"), 4, 248400};
    const RecordFileRule varying{QStringLiteral("cartopic.dat"), 160, 0};
    const struct {
        const RecordFileRule& rule;
        qint64 size;
        const char* problem;
    } cases[] = {
        {fixed, 993600, ""},
        {fixed, 1200, "短すぎます: 1,200 / 993,600 バイト"},
        {fixed, 0, "短すぎます: 0 / 993,600 バイト"},
        {fixed, 993604, "長すぎます: 993,604 / 993,600 バイト"},
        {varying, 160, ""},
        {varying, 3680, ""},
        {varying, 0, "空です: 0 バイト"},
        {varying, 161, "160 バイトのレコードの途中で終わっています: 161 バイト"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recordFileProblem(c.size, c.rule), QString::fromUtf8(c.problem)) << c.size;
}

// Uncompressed size follows from the dimensions: 24-bit rows of 2600 pixels are 7800 bytes,
// already a multiple of 4, so the file needs 54 + 7800 × 1876 = 14,632,854 bytes, and half of that
// is the 7,316,427 quoted. Run-length files need 54 plus the header's image byte count, so 54 +
// 4999 is one byte short of 5,054.
TEST(FileCheck, BitmapHeadersAreJudgedBeforeDecoding)
{
    const QSize map(2600, 1876);
    const qint64 full24 = 54 + qint64(7800) * 1876; // rows of 7800 bytes, already aligned
    // Compression 1 is 8-bit run-length, 2 is 4-bit run-length and 3 is bit fields. At 32 bits
    // with bit fields, a zero green mask or no masks at all is reported as missing masks.
    const struct {
        QByteArray head;
        qint64 fileSize;
        const char* problem;
    } cases[] = {
        {header(2600, 1876, 24, 0, 0), full24, ""},
        {header(2600, -1876, 24, 0, 0), full24, "行が上から下へ並んでいます（高さ -1876）"},
        {header(2600, 1876, 24, 0, 0), full24 / 2, "短すぎます: 7,316,427 / 14,632,854 バイト"},
        {header(800, 400, 24, 0, 0), 54 + 2400 * 400, "800 × 400 ピクセル、2600 × 1876 が必要です"},
        {header(8000, 4000, 8, 1, 2), 1100, "8000 × 4000 ピクセル、2600 × 1876 が必要です"},
        {header(2600, 1876, 8, 1, 5000), 54 + 5000, ""},
        {header(2600, 1876, 8, 1, 5000), 54 + 4999, "短すぎます: 5,053 / 5,054 バイト"},
        {header(2600, 1876, 8, 1, 0), 54 + 5000, "短すぎます"},
        {header(2600, 1876, 7, 0, 0), full24, "ビットマップではありません"},
        {header(2600, 1876, 24, 9, 0), full24, "ビットマップではありません"},
        {header(2600, 1876, 24, 0, 0, 'X'), full24, "ビットマップではありません"},
        {header(2600, 1876, 24, 0, 0).left(20), full24, "ビットマップではありません"},
        {QByteArray(), 0, "ビットマップではありません"},
        // Headers the decoder refuses: no planes, an info header past the known ones, run-length
        // pixels of a depth they do not come in, bit masks on 24 bits.
        {withField(header(2600, 1876, 24, 0, 0), 26, 0, 2), full24, "ビットマップではありません"},
        {withField(header(2600, 1876, 24, 0, 0), 14, 0x7fffffff, 4), full24,
         "ビットマップではありません"},
        {header(2600, 1876, 24, 1, 5000), 54 + 5000, "ビットマップではありません"},
        {header(2600, 1876, 8, 2, 5000), 54 + 5000, "ビットマップではありません"},
        {header(2600, 1876, 4, 2, 5000), 54 + 5000, ""},
        {header(2600, 1876, 24, 3, 0), full24, "ビットマップではありません"},
        {header(2600, 1876, 32, 3, 0) + masks(0xff0000, 0xff00, 0xff), 54 + qint64(10400) * 1876,
         ""},
        {header(2600, 1876, 32, 3, 0) + masks(0xff0000, 0, 0xff), 54 + qint64(10400) * 1876,
         "色のビットマスクがありません"},
        {header(2600, 1876, 32, 3, 0), 54 + qint64(10400) * 1876, "色のビットマスクがありません"},
    };
    for (const auto& c : cases) {
        const QString problem = bitmapProblem(c.head, c.fileSize, map);
        // An empty expected problem demands none. Otherwise only the start must match, since some
        // messages run on past the quoted words.
        if (*c.problem == 0)
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        else
            EXPECT_TRUE(problem.startsWith(QString::fromUtf8(c.problem))) << problem.toStdString();
    }
}

// There are ten record-file rules and two known bitmap sizes. An unknown bitmap name gives an
// invalid QSize, and groupedNumber puts a comma before each group of three digits counted from the
// right.
TEST(FileCheck, EveryFileTheProgramReadsHasARule)
{
    EXPECT_EQ(recordFileRules().size(), 10u);
    EXPECT_EQ(expectedBitmapSize(QStringLiteral("TRMBASE.BMP")), QSize(2600, 1876));
    EXPECT_EQ(expectedBitmapSize(QStringLiteral("CALENDER.BMP")), QSize(324, 118));
    EXPECT_FALSE(expectedBitmapSize(QStringLiteral("nosuch.bmp")).isValid());
    EXPECT_EQ(groupedNumber(993600), QStringLiteral("993,600"));
    EXPECT_EQ(groupedNumber(999), QStringLiteral("999"));
    EXPECT_EQ(groupedNumber(1000), QStringLiteral("1,000"));
}
