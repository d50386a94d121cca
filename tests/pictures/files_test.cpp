// Every picture file: its size, what the build wrote, the start-up states and the button look.
#include "tests/pictures/drawnpictures.h"

#include "tests/support/fixture.h"
#include "tools/datagen/common/generators.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <set>

namespace picturetest {
namespace {

// One expected picture: its file name and the size of the control that holds it.
struct Size {
    const char* file;
    int width;
    int height;
};

// Sizes of the controls that hold the pictures, in twips; the sheet of train pictures is
// given in pixels.
const Size kTwips[] = {
    {"f1_picture2.bmp", 465, 465},
    {"f1_picture3.bmp", 465, 465},
    {"f1_picture4.bmp", 465, 465},
    {"f1_picture5.bmp", 465, 465},
    {"f1_picture6.bmp", 780, 435},
    {"f1_picture9.bmp", 795, 495},
    {"seuclk.bmp", 795, 495},
    {"ralclk.bmp", 795, 495},
    {"f1_picture13.bmp", 1305, 1965},
    {"f1_picture15.bmp", 570, 420},
    {"f1_picture16.bmp", 570, 420},
    {"f1_picture20.bmp", 405, 420},
    {"f1_picture29.bmp", 405, 255},
    {"f1_picture30.bmp", 405, 255},
    {"f1_picture35.bmp", 795, 315},
    {"stop.bmp", 795, 315},
    {"go.bmp", 795, 315},
    {"f1_picture28.bmp", 5325, 1455},
    {"f1_picture33.bmp", 1545, 330},
    {"f1_picture36.bmp", 4560, 1725},
    {"f1_picture37.bmp", 8190, 2220},
    {"helpm.bmp", 8190, 2220},
    {"f1_picture38.bmp", 1290, 555},
    {"f1_picture40.bmp", 2520, 300},
    {"f1_picture41.bmp", 2520, 300},
    {"f1_picture42.bmp", 2520, 300},
    {"f1_picture43.bmp", 1575, 315},
    {"f1_picture44.bmp", 2520, 300},
    {"f1_picture8.bmp", 1695, 300},
    {"f1_picture25.bmp", 1335, 300},
    {"f1_picture27.bmp", 1410, 330},
    {"f1_picture45.bmp", 735, 570},
    {"help1.bmp", 8190, 2220},
    {"help3.bmp", 8190, 2220},
    {"help4.bmp", 8190, 2220},
    {"help5.bmp", 8190, 2220},
    {"help6.bmp", 8190, 2220},
    {"help7.bmp", 8190, 2220},
    {"help8.bmp", 8190, 2220},
    {"help9.bmp", 8190, 2220},
    {"help10.bmp", 8190, 2220},
    {"helpm2.bmp", 8190, 2220},
    {"f1_helpmore.bmp", 1695, 300},
    {"f1_helpdiagram.bmp", 2400, 300},
    {"f1_helpsearch.bmp", 2400, 300},
    {"f1_helpgtfs.bmp", 2400, 300},
    {"f1_helpkeys.bmp", 2400, 300},
    {"f1_helpdate.bmp", 2400, 300},
    {"f1_helplegend.bmp", 2400, 300},
    {"help11.bmp", 8190, 2220},
    {"help12.bmp", 8190, 2220},
    {"help13.bmp", 8190, 2220},
    {"help14.bmp", 8190, 2220},
    {"help15.bmp", 8190, 2220},
    {"f4_image1.bmp", 870, 1815},
    {"CALENDER.BMP", 4860, 1770},
    {"trainsheet.bmp", 800 * 15, 480 * 15},
};

TEST(PictureFiles, EveryPictureIsDrawnOnceAtItsControlsSize)
{
    // The expected names let the drawn list be checked both ways: nothing extra here, nothing
    // missing below.
    std::set<QString> expected;
    for (const Size& s : kTwips)
        expected.insert(QString::fromLatin1(s.file));
    std::set<QString> seen;
    for (const Picture& p : drawn()) {
        // insert reports false in .second for a name already in the set, which flags a picture
        // drawn twice.
        EXPECT_TRUE(seen.insert(p.file).second) << "drawn twice: " << p.file.toStdString();
        EXPECT_TRUE(expected.count(p.file))
            << "not a picture of the program: " << p.file.toStdString();
    }
    for (const Size& s : kTwips) {
        SCOPED_TRACE(s.file);
        ASSERT_TRUE(seen.count(QString::fromLatin1(s.file)));
        // Integer division by 15 gives pixels: 465 twips make 31 and 1965 make 131; the train
        // sheet is listed as pixels times 15, so it divides back to 800 by 480.
        EXPECT_EQ(picture(QString::fromLatin1(s.file)).image.size(),
                  QSize(s.width / 15, s.height / 15));
    }
}

TEST(PictureFiles, TheBuildWritesWhatIsDrawn)
{
    const QDir app(testsupport::generatedAppDir());
    for (const Size& s : kTwips) {
        SCOPED_TRACE(s.file);
        // A null image means the file is missing or could not be read as an image.
        const QImage onDisk(app.filePath(QString::fromLatin1(s.file)));
        ASSERT_FALSE(onDisk.isNull());
        EXPECT_EQ(onDisk.size(), QSize(s.width / 15, s.height / 15));
        // Both sides are converted to RGB32 first, so only colours are compared, not the pixel
        // format or alpha of the loaded file.
        EXPECT_EQ(onDisk.convertToFormat(QImage::Format_RGB32),
                  picture(QString::fromLatin1(s.file)).image.convertToFormat(QImage::Format_RGB32));
    }
}

TEST(PictureFiles, DrawingTwiceGivesTheSamePictures)
{
    // A second, separate drawing from the same inputs; comparing index by index also requires the
    // same order.
    const std::vector<Picture> again =
        datagen::pictures::drawPictures(testsupport::sourceDataDir(), stationExample());
    ASSERT_EQ(again.size(), drawn().size());
    for (std::size_t i = 0; i < again.size(); ++i)
        EXPECT_EQ(again[i].image, drawn()[i].image) << again[i].file.toStdString();
}

// The program starts in simulated mode with the clock running, and opens help on the index.
TEST(PictureFiles, DesignPicturesShowTheStartState)
{
    // Each control's design-time picture must be the very image of the state picture it starts in,
    // pixel for pixel.
    EXPECT_EQ(picture("f1_picture9.bmp").image, picture("seuclk.bmp").image);
    EXPECT_EQ(picture("f1_picture35.bmp").image, picture("stop.bmp").image);
    EXPECT_EQ(picture("f1_picture37.bmp").image, picture("helpm.bmp").image);
}

int hueDistance(int a, int b)
{
    // Shortest way round the colour circle: 350 and 10 give d = 340, so the distance is 20.
    const int d = std::abs(a - b) % 360;
    return std::min(d, 360 - d);
}

TEST(PictureFiles, StatesToTellApartHaveDifferentColours)
{
    const std::pair<const char*, const char*> pairs[] = {
        {"stop.bmp", "go.bmp"},
        {"seuclk.bmp", "ralclk.bmp"},
    };
    for (const auto& [a, b] : pairs) {
        SCOPED_TRACE(std::string(a) + " / " + b);
        const QImage& ia = picture(a).image;
        const QImage& ib = picture(b).image;
        // Hue of the whole image; rim and text pixels take part only if they are saturated and
        // bright enough.
        const int ha = dominantHue(ia, ia.rect());
        const int hb = dominantHue(ib, ib.rect());
        // A result of -1 means the picture has no saturated colour, where a hue comparison means
        // nothing.
        ASSERT_GE(ha, 0);
        ASSERT_GE(hb, 0);
        // The two states must be at least 60 degrees apart in hue and must also show different
        // words.
        EXPECT_GE(hueDistance(ha, hb), 60);
        EXPECT_NE(allText(picture(a)), allText(picture(b)));
    }
}

TEST(PictureFiles, ButtonsShareOneRim)
{
    const char* buttons[] = {
        "f1_picture2.bmp",  "f1_picture6.bmp",  "seuclk.bmp",       "ralclk.bmp",
        "f1_picture15.bmp", "f1_picture16.bmp", "f1_picture20.bmp", "f1_picture29.bmp",
        "f1_picture30.bmp", "stop.bmp",         "go.bmp",           "f1_picture33.bmp",
        "f1_picture38.bmp", "f1_picture40.bmp", "f1_picture43.bmp", "f1_picture45.bmp",
    };
    const QImage& first = picture(buttons[0]).image;
    // The rim colour comes from the first button's left edge at mid-height; every button, the
    // first included, must show it there and in the middle of its bottom row.
    const QRgb rim = first.pixel(0, first.height() / 2);
    for (const char* file : buttons) {
        const QImage& image = picture(file).image;
        EXPECT_EQ(image.pixel(0, image.height() / 2), rim) << file;
        EXPECT_EQ(image.pixel(image.width() / 2, image.height() - 1), rim) << file;
    }
}

// Controls that the program lays over a picture; under them the picture must be plain and
// hold no text. Places in twips of the main window.
struct Overlay {
    const char* picture;
    // The picture's own place in the main window, in twips, so control places can be made relative
    // to it.
    int pictureLeft, pictureTop;
    // Used only in the trace message; some rows name a place rather than a control.
    const char* control;
    int left, top, width, height;
};

// A picture may appear in several rows, one for each control laid over it.
const Overlay kOverlays[] = {
    {"f1_picture13.bmp", 288, 540, "Text2", 570, 720, 675, 300},
    {"f1_picture13.bmp", 288, 540, "Picture9", 540, 1140, 795, 495},
    {"f1_picture13.bmp", 288, 540, "Picture29", 960, 1716, 405, 255},
    {"f1_picture13.bmp", 288, 540, "Picture30", 456, 1716, 405, 255},
    {"f1_picture13.bmp", 288, 540, "Picture35", 516, 2076, 795, 315},
    {"f1_picture28.bmp", 2592, 756, "HScroll1", 2664, 1296, 5148, 312},
    {"f1_picture28.bmp", 2592, 756, "Text7", 3348, 1716, 672, 288},
    {"f1_picture28.bmp", 2592, 756, "Picture33", 4236, 1680, 1545, 330},
    {"helpm.bmp", 150, 2790, "Picture38", 330, 3570, 1290, 555},
    {"helpm.bmp", 150, 2790, "Picture40", 2070, 3180, 2520, 300},
    {"helpm.bmp", 150, 2790, "Picture41", 2070, 3480, 2520, 300},
    {"helpm.bmp", 150, 2790, "Picture42", 2070, 3810, 2520, 300},
    {"helpm.bmp", 150, 2790, "Picture43", 315, 4170, 1575, 315},
    {"helpm.bmp", 150, 2790, "Picture44", 4920, 4530, 2520, 300},
    {"helpm.bmp", 150, 2790, "Picture8", 4920, 3510, 1695, 300},
    {"helpm.bmp", 150, 2790, "Picture25", 4920, 3180, 1335, 300},
    {"helpm.bmp", 150, 2790, "Picture27", 330, 3180, 1410, 330},
    {"helpm.bmp", 150, 2790, "Picture45", 7530, 4230, 735, 570},
    {"helpm.bmp", 150, 2790, "the second index's entry", 4920, 3870, 1695, 300},
    {"helpm2.bmp", 150, 2790, "the diagram's entry", 330, 3180, 2400, 300},
    {"helpm2.bmp", 150, 2790, "the search's entry", 330, 3510, 2400, 300},
    {"helpm2.bmp", 150, 2790, "the GTFS export's entry", 330, 3840, 2400, 300},
    {"helpm2.bmp", 150, 2790, "the keys' entry", 2970, 3180, 2400, 300},
    {"helpm2.bmp", 150, 2790, "the date's entry", 2970, 3510, 2400, 300},
    {"helpm2.bmp", 150, 2790, "the legend's entry", 2970, 3840, 2400, 300},
    {"helpm2.bmp", 150, 2790, "Picture45", 7530, 4230, 735, 570},
    {"help1.bmp", 150, 2790, "Picture45", 7530, 4230, 735, 570},
    {"help3.bmp", 150, 2790, "Picture45", 7530, 4230, 735, 570},
    {"help4.bmp", 150, 2790, "Picture45", 7530, 4230, 735, 570},
    {"help5.bmp", 150, 2790, "Picture45", 7530, 4230, 735, 570},
    {"help6.bmp", 150, 2790, "Picture45", 7530, 4230, 735, 570},
    {"help7.bmp", 150, 2790, "Picture45", 7530, 4230, 735, 570},
    {"help8.bmp", 150, 2790, "Picture45", 7530, 4230, 735, 570},
    {"help9.bmp", 150, 2790, "Picture45", 7530, 4230, 735, 570},
    {"help10.bmp", 150, 2790, "Picture45", 7530, 4230, 735, 570},
    {"help11.bmp", 150, 2790, "Picture45", 7530, 4230, 735, 570},
    {"help12.bmp", 150, 2790, "Picture45", 7530, 4230, 735, 570},
    {"help13.bmp", 150, 2790, "Picture45", 7530, 4230, 735, 570},
    {"help14.bmp", 150, 2790, "Picture45", 7530, 4230, 735, 570},
    {"help15.bmp", 150, 2790, "Picture45", 7530, 4230, 735, 570},
};

TEST(PictureFiles, ControlsLaidOverAPictureFindPlainGround)
{
    for (const Overlay& o : kOverlays) {
        SCOPED_TRACE(std::string(o.picture) + " under " + o.control);
        const Picture& p = picture(o.picture);
        // Rectangle of picture pixels the control hides.
        const QRect under = covered(o.pictureLeft, o.pictureTop, o.left, o.top, o.width, o.height);
        // The covered pixels must lie inside the picture, so a wrong place fails here instead of
        // being clipped away by isPlain.
        ASSERT_TRUE(p.image.rect().contains(under));
        EXPECT_TRUE(isPlain(p.image, under));
        // Any overlap between a text's bounds and the covered pixels fails, whether or not the
        // glyphs paint there.
        for (const DrawnText& t : p.texts)
            EXPECT_FALSE(t.bounds.intersects(QRectF(under))) << t.text.toStdString();
    }
}

} // namespace
} // namespace picturetest

namespace picturetest {

// A file the generator cannot write stops it, so the build fails instead of keeping old data.
TEST(PictureFiles, AFailedWriteIsAnErrorForEveryKindOfFile)
{
    // Three targets: a plain path in the folder, one inside a folder that does not exist, and one
    // whose parent is a regular file.
    testsupport::FixtureFolder dir;
    const QString good = dir.file(QStringLiteral("x.bin"));
    const QString inAMissingFolder = dir.file(QStringLiteral("missing/x.bin"));
    // Writing afile as a file makes afile/x.bin treat a file as a folder.
    dir.write(QStringLiteral("afile"), "x");
    const QString underAFile = dir.file(QStringLiteral("afile/x.bin"));
    const mapdata::RecordBuffer records(4, 3);
    const QImage image(5, 5, QImage::Format_RGB32);
    for (const QString& path : {good, inAMissingFolder, underAFile}) {
        const bool shouldWrite = path == good;
        if (shouldWrite) {
            EXPECT_NO_THROW(datagen::saveRecords(records, path));
            // The bitmap goes to x.bin.bmp, beside the records file rather than over it.
            EXPECT_NO_THROW(datagen::saveBitmap(image, path + QStringLiteral(".bmp")));
        } else {
            EXPECT_THROW(datagen::saveRecords(records, path), std::runtime_error);
            // Both writers must throw runtime_error on each unwritable path rather than returning
            // quietly.
            EXPECT_THROW(datagen::saveBitmap(image, path), std::runtime_error);
        }
    }
    // The records written to the good path must take exactly 12 bytes.
    EXPECT_EQ(QFileInfo(good).size(), 12);
}

} // namespace picturetest
