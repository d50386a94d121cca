// Every text drawn on a picture: inside its picture and its box, and drawn with real glyphs.
#include "tests/pictures/drawnpictures.h"

#include <QFontInfo>
#include <QRawFont>

#include <gtest/gtest.h>

namespace picturetest {
namespace {

TEST(PictureTexts, EveryTextFitsItsBoxAndItsPicture)
{
    int texts = 0;
    for (const Picture& p : drawn()) {
        const QRectF frame(p.image.rect());
        for (const DrawnText& t : p.texts) {
            SCOPED_TRACE(p.file.toStdString() + ": " + t.text.toStdString());
            ++texts;
            EXPECT_TRUE(frame.contains(t.area));
            // Metrics are fractional; a hundredth of a pixel is rounding, not overflow.
            EXPECT_TRUE(t.area.adjusted(-0.01, -0.01, 0.01, 0.01).contains(t.bounds));
        }
    }
    EXPECT_GT(texts, 100);
}

TEST(PictureTexts, PaintedGlyphsStayInsideBoxAndPicture)
{
    for (const Picture& p : drawn()) {
        for (const DrawnText& t : p.texts) {
            SCOPED_TRACE(p.file.toStdString() + ": " + t.text.toStdString());
            const QRect ink = inkOf(t, p.image.size());
            if (t.text.trimmed().isEmpty())
                continue;
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_TRUE(p.image.rect().contains(ink));
            // Anti-aliasing may bleed one pixel past the metric box.
            EXPECT_TRUE(t.area.toAlignedRect().adjusted(-1, -1, 1, 1).contains(ink));
        }
    }
}

TEST(PictureTexts, EveryCharacterHasAGlyphInTheFontAsked)
{
    for (const Picture& p : drawn()) {
        for (const DrawnText& t : p.texts) {
            SCOPED_TRACE(p.file.toStdString() + ": " + t.text.toStdString());
            EXPECT_EQ(QFontInfo(t.font).family(), t.font.family());
            const QRawFont raw = QRawFont::fromFont(t.font);
            ASSERT_TRUE(raw.isValid());
            for (char32_t c : t.text.toUcs4()) {
                if (QChar::isSpace(c))
                    continue;
                EXPECT_TRUE(raw.supportsCharacter(c))
                    << "no glyph for U+" << std::hex << unsigned(c);
            }
        }
    }
}

} // namespace
} // namespace picturetest
