// Start-up on a small folder of files, the layout at two display densities, and the exit.
#include "app/layout.h"
#include "app/startup.h"
#include "formats/season.h"
#include "mapdata/filecheck.h"
#include "mapdata/mapgeometry.h"
#include "mapdata/positionslot.h"
#include "tests/support/fixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

using namespace app;

namespace {
// The bitmaps and the timetable files of the build, and map and index files of our own, each
// at the full size that start-up checks. Records not written are blank.
void writeDataFiles(const testsupport::FixtureFolder& dir)
{
    // The call with no arguments copies the bitmaps. The second call copies the four timetable
    // files that the build generated.
    dir.copyFromApp();
    dir.copyFromApp({mapdata::kStationTimetableFile, mapdata::kStopTimesFile,
                     mapdata::kGuideTextFile, mapdata::kFlightTimetableFile});
    // Only record 1 is written, at (100, 200). Every other point stays blank, so point 0 reads
    // back as (0, 0). Record numbers passed to write start at 1.
    mapdata::RecordBuffer points(mapdata::MapPoint::kLength, mapdata::kMapPointCount);
    mapdata::MapPoint{100, 200}.write(points, 1);
    dir.write(mapdata::kPointFile, points.bytes());
    // Record 1 of both frame files: its edges are the texts 1990 to 2010 across and 1300 to 1310
    // down.
    mapdata::FrameRecord tokyo;
    tokyo.name = QStringLiteral("東京");
    tokyo.left = QStringLiteral("1990");
    tokyo.top = QStringLiteral("1300");
    tokyo.right = QStringLiteral("2010");
    tokyo.bottom = QStringLiteral("1310");
    // Station frames get 75 records and airport frames 90. Records 2 onward are default
    // FrameRecords, so each file has its full size.
    for (const auto& [file, count] :
         {std::pair{mapdata::kStationFrameFile, 75}, std::pair{mapdata::kAirportFrameFile, 90}}) {
        mapdata::RecordBuffer frames(mapdata::FrameRecord::kLength, count);
        tokyo.write(frames, 1);
        for (int r = 2; r <= count; ++r)
            mapdata::FrameRecord{}.write(frames, r);
        dir.write(file, frames.bytes());
    }
    // Two trains at 06:00, then the end of the minute's list; the rest of the day is empty.
    mapdata::RecordBuffer positions(mapdata::PositionRecord::kLength,
                                    qint64(mapdata::kSlotCount) * mapdata::kRecordsPerSlot);
    mapdata::PositionRecord{101, 0}.write(positions, 1);
    mapdata::PositionRecord{102, 0}.write(positions, 2);
    dir.write(mapdata::kPositionFile, positions.bytes());
    // 1600 entries. Only record 1 names a train (101), and the blank records read back as 14
    // spaces, as the first test checks.
    mapdata::RecordBuffer index(mapdata::TrainIndexEntry::kLength, 1600);
    mapdata::TrainIndexEntry{QStringLiteral("のぞみ1号"), 101, 3001, 0}.write(index, 1);
    for (int r = 2; r <= 1600; ++r)
        mapdata::TrainIndexEntry{}.write(index, r);
    dir.write(mapdata::kTrainIndexFile, index.bytes());
    // 400 patterns of 50 sixteen-bit values, 40,000 bytes in all. Setting byte 0 makes pattern 0's
    // first value 1, and everything else reads 0.
    QByteArray patterns(400 * 50 * 2, '\0');
    patterns[0] = 1;
    dir.write(mapdata::kCalendarPatternFile, patterns);
}

// Each test gets a new 640 × 480 screen at 15 twips per pixel, captured messages and a freshly
// written folder. endProgram records the status instead of ending the process; -1 means it was
// never called.
struct Startup : testing::Test {
    ui::Platform platform;
    AppState state{platform};
    testsupport::FixtureFolder dir;
    int endedWith = -1;

    Startup()
    {
        platform.setScreen(640, 480, 15);
        platform.captureMessages(true);
        writeDataFiles(dir);
        state.appDir = dir.path();
        state.folder.setPath(dir.path());
        state.endProgram = [this](int status) { endedWith = status; };
    }
    // Start-up moves the current directory into the folder, so each test leaves it in the
    // temporary directory.
    ~Startup() override { QDir::setCurrent(QDir::tempPath()); }
};
} // namespace

TEST_F(Startup, OpensInSimulatedModeAtSixWithTheClockRunning)
{
    // The clock is fixed before the forms exist, so start-up derives season day 77 from this
    // moment on every run.
    platform.setNow(QDateTime(QDate(2026, 12, 14), QTime(21, 30)));
    createForms(state);
    ASSERT_TRUE(runStartup(state));
    Form1& f = *state.form1;
    // The date the computer's gives in the season, shown before the menus: a Monday, 9/15.
    EXPECT_EQ(state.simDay, 77);
    EXPECT_EQ(state.shownDay, 77);
    EXPECT_EQ(f.window.menuNote(), QStringLiteral("9/15(月・祝)"));
    EXPECT_EQ(QDir::current().absolutePath(), QDir(dir.path()).absolutePath());
    // A quarter of a day is 360 minutes, which is the 06:00 the clock box shows.
    EXPECT_DOUBLE_EQ(state.simTime.value(), 0.25);
    EXPECT_EQ(f.text2.text(), QStringLiteral("06:00"));
    EXPECT_EQ(state.clockMode, simclock::ClockMode::Simulated);
    EXPECT_EQ(state.clockStopped, 0);
    EXPECT_TRUE(f.timer2.isEnabled());
    EXPECT_TRUE(f.timer1.isEnabled());
    EXPECT_FALSE(f.timer3.isEnabled());
    EXPECT_EQ(state.overviewShown, 1);
    EXPECT_EQ(platform.mousePointer(), ui::MousePointer::Default);
    EXPECT_TRUE(platform.messages().empty());

    // The trains of 06:00, from the one read of slot 0.
    EXPECT_EQ(state.loadedSlot, 0);
    // Start-up opens the positions file only once, for slot 0.
    EXPECT_EQ(state.folder.openCount(mapdata::kPositionFile), 1);
    EXPECT_EQ(state.hitBoxCount, 2);
    EXPECT_EQ(state.hitBoxes[0].trainNumber, 101);
    EXPECT_EQ(state.hitBoxes[1].x1.value(), 98);
    EXPECT_EQ(f.picture1.drawing().size(), 2u);
    // The view as the press on the overview at (180, 120) leaves it on a 640 x 480 screen.
    EXPECT_EQ(state.viewX.value(), 2220);
    EXPECT_EQ(state.viewY.value(), 1440);
    // Here the map picture's left and top are minus ten times viewX and viewY.
    EXPECT_EQ(f.picture1.left().value(), -22200);
    EXPECT_EQ(f.picture1.top().value(), -14400);
    EXPECT_EQ(f.picture7.drawing().size(), 1u);
    // The tables that stay for the run.
    EXPECT_EQ(state.trainIndex[1].trainNumber, 101);
    // A blank index record keeps its name field as 14 spaces, and start-up does not trim it.
    EXPECT_EQ(state.trainIndex[2].name, QString(14, QLatin1Char(' ')));
    EXPECT_EQ(state.calendarPatterns[0][0], 1);
    EXPECT_EQ(state.calendarPatterns[399][49], 0);
    EXPECT_EQ(f.picture35.picture().size(), QSize(53, 21));

    EXPECT_EQ(state.geometry.mapPoints[1].x, 100);
    EXPECT_EQ(state.geometry.mapPoints[1].y, 200);
    EXPECT_EQ(state.geometry.mapPoints[0].x, 0);
    EXPECT_EQ(state.geometry.stationFrames[1].name.trimmed(), QStringLiteral("東京"));
    // 2600 pixels wide, which matches the X range 0 to 2599 that start-up checks in the point
    // file.
    EXPECT_EQ(f.picture1.picture().size(), QSize(2600, 1876));
    EXPECT_EQ(state.form4->picture4.picture().size(), QSize(324, 118));

    // The controls of the opening screen are visible, and those of the other panels stay hidden.
    const std::vector<ui::Control*> shown = {
        &f.picture1,  &f.picture7,  &f.text2,     &f.picture13, &f.picture29, &f.picture30,
        &f.picture35, &f.picture2,  &f.picture3,  &f.picture4,  &f.picture5,  &f.picture6,
        &f.picture9,  &f.picture15, &f.picture16, &f.picture20};
    for (ui::Control* c : shown)
        EXPECT_TRUE(c->isVisible());
    const std::vector<ui::Control*> hidden = {
        &f.picture36, &f.list1,     &f.list2,     &f.picture28, &f.picture33, &f.text7, &f.dateBox,
        &f.hScroll1,  &f.picture37, &f.picture38, &f.picture45, &f.picture24, &f.grid2};
    for (ui::Control* c : hidden)
        EXPECT_FALSE(c->isVisible());
    EXPECT_TRUE(f.window.isVisible());
    EXPECT_FALSE(state.form3->window.isVisible());
    EXPECT_FALSE(state.form4->window.isVisible());
    EXPECT_FALSE(state.form5->window.isVisible());
    EXPECT_EQ(f.window.caption(), QStringLiteral("時刻表　”旅鏡”"));
    // All thirteen menu captions, in their order.
    EXPECT_EQ(
        f.window.menuCaptions(),
        QStringList({QStringLiteral("疑似時刻設定"), QStringLiteral("子地図表示OFF"),
                     QStringLiteral("空港時刻表"), QStringLiteral("説明"), QStringLiteral("終了"),
                     QStringLiteral("ダイヤ"), QStringLiteral("検索"), QStringLiteral("全列車表示"),
                     QStringLiteral("GTFS書き出し"), QStringLiteral("地図を PNG に書き出し..."),
                     QStringLiteral("地図を SVG に書き出し..."), QStringLiteral("列車色分け"),
                     QStringLiteral("飛行中の便")}));
}

TEST_F(Startup, AMissingFileIsReportedByNameAndFolder)
{
    // Each missing file gets its own folder, platform and state, so exactly one message is counted
    // per case.
    for (const QString& name : {mapdata::kAirportFrameFile, mapdata::kPositionFile,
                                mapdata::kTrainIndexFile, mapdata::kCalendarPatternFile,
                                QStringLiteral("TRMBASE.BMP"), QStringLiteral("stop.bmp")}) {
        testsupport::FixtureFolder broken;
        writeDataFiles(broken);
        QFile::remove(broken.file(name));
        ui::Platform p;
        p.captureMessages(true);
        AppState s(p);
        s.appDir = broken.path();
        s.folder.setPath(broken.path());
        createForms(s);
        // Unlike a control's picture, these files do not make createForms throw. runStartup
        // reports them itself and returns false.
        EXPECT_FALSE(runStartup(s)) << name.toStdString();
        ASSERT_EQ(p.messages().size(), 1u);
        EXPECT_TRUE(p.messages()[0].text.contains(name));
        EXPECT_TRUE(p.messages()[0].text.contains(QDir(broken.path()).absolutePath()));
        EXPECT_EQ(p.messages()[0].icon, ui::kWarningIcon);
        // The pointer is back to the default one after the refusal.
        EXPECT_EQ(p.mousePointer(), ui::MousePointer::Default);
    }
}

TEST_F(Startup, AMissingPictureOfAControlStopsBeforeTheWindowsOpen)
{
    QFile::remove(dir.file(QStringLiteral("f1_picture13.bmp")));
    // Forms that load a control's bitmap throw FileError when it is gone. Reaching FAIL means they
    // did not throw.
    try {
        createForms(state);
        FAIL() << "forms created without their pictures";
    } catch (const mapdata::FileError& e) {
        EXPECT_EQ(e.fileName, QStringLiteral("f1_picture13.bmp"));
    }
}

TEST_F(Startup, ControlsKeepTheirPixelSizesAtTwelveTwipsPerPixel)
{
    // At 12 twips per pixel the layout scales by 12 / 15 = 0.8.
    platform.setScreen(800, 600, 12);
    createForms(state);
    ASSERT_TRUE(runStartup(state));
    EXPECT_FLOAT_EQ(state.layoutScale, 0.8f);
    const ui::PictureBox& p29 = state.form1->picture29;
    EXPECT_NEAR(p29.left().value(), 768, 1e-3);
    EXPECT_NEAR(p29.top().value(), 1372.8, 1e-3);
    EXPECT_NEAR(p29.width().value(), 324, 1e-3);
    EXPECT_NEAR(p29.height().value(), 204, 1e-3);
    // Twips divided by 12 give pixels: 768 → 64, 1372.8 → 114.4, shown as 114, 324 → 27 and 204 →
    // 17.
    EXPECT_EQ(p29.widget()->geometry(), QRect(64, 114, 27, 17));
    // 88 pixels × 12 = 1056 twips, and 56 × 12 = 672.
    EXPECT_DOUBLE_EQ(state.form4->grid1.colWidth(0).value(), 1056); // 88 pixels
    EXPECT_DOUBLE_EQ(state.form4->grid1.colWidth(1).value(), 672);  // 56 pixels
}

TEST_F(Startup, EveryPictureFillsItsPlaceExactly)
{
    createForms(state);
    ASSERT_TRUE(runStartup(state));
    Form1& f = *state.form1;
    // Scaled places: the bitmap is as large as the place the layout gives its box.
    for (const ui::PictureBox* box :
         {&f.picture9, &f.picture13, &f.picture29, &f.picture30, &f.picture35, &f.picture28,
          &f.picture33, &f.picture37, &f.picture38, &f.picture40, &f.picture41, &f.picture42,
          &f.picture43, &f.picture44, &f.picture8, &f.picture25, &f.picture27, &f.picture45,
          &state.form4->picture4}) {
        // At 15 twips per pixel, a box 405 twips wide must hold a bitmap 27 pixels wide.
        EXPECT_EQ(box->picture().width() * 15, box->width().value());
        EXPECT_EQ(box->picture().height() * 15, box->height().value());
    }
    // These boxes show their bitmaps at a fixed design size, whatever room the layout gives them.
    const std::pair<const ui::PictureBox*, QSize> design[] = {
        {&f.picture7, {261, 183}}, {&f.picture2, {31, 31}},  {&f.picture6, {52, 29}},
        {&f.picture15, {38, 28}},  {&f.picture16, {38, 28}}, {&f.picture20, {27, 28}},
        {&f.picture36, {304, 115}}};
    for (const auto& [box, size] : design)
        EXPECT_EQ(box->picture().size(), size);
    EXPECT_EQ(f.pictureClip1.picture().size(), QSize(800, 480));
}

TEST_F(Startup, ExitButtonAndMenuBeepHideTheTimetablesAndEnd)
{
    createForms(state);
    ASSERT_TRUE(runStartup(state));
    // Way 0 is the exit button and way 1 the exit menu. The windows are shown again on every pass,
    // because the first pass hid them.
    for (int way = 0; way < 2; ++way) {
        state.form3->window.show();
        state.form4->window.show();
        state.form5->window.show();
        endedWith = -1;
        const int beeps = platform.beepCount();
        if (way == 0)
            state.form1->picture6.click();
        else
            ASSERT_TRUE(state.form1->window.clickMenu(QStringLiteral("終了")));
        // Each way beeps once, ends with status 0 and hides all three timetable windows.
        EXPECT_EQ(platform.beepCount(), beeps + 1);
        EXPECT_EQ(endedWith, 0);
        EXPECT_FALSE(state.form3->window.isVisible());
        EXPECT_FALSE(state.form4->window.isVisible());
        EXPECT_FALSE(state.form5->window.isVisible());
    }
}

TEST_F(Startup, AFileGoneWhileRunningEndsTheRunWithItsMessage)
{
    createForms(state);
    ASSERT_TRUE(runStartup(state));
    Form1& f = *state.form1;
    // Each tick moves the clock one minute, so 14 ticks from 06:00 give 06:14.
    for (int i = 0; i < 14; ++i)
        f.timer2.fire();
    ASSERT_EQ(f.text2.text(), QStringLiteral("06:14"));
    QFile::remove(dir.file(mapdata::kPositionFile));
    // The tick to 06:15 needs the next quarter hour, raised as the timer raises it.
    platform.dispatch([&] { f.timer2.fire(); });
    ASSERT_EQ(platform.messages().size(), 1u);
    EXPECT_TRUE(platform.messages()[0].text.contains(mapdata::kPositionFile));
    // The missing file gives status 1, and all three timers are stopped.
    EXPECT_EQ(endedWith, 1);
    EXPECT_FALSE(f.timer1.isEnabled() || f.timer2.isEnabled() || f.timer3.isEnabled());
}

// Every way out ends the run at once, whatever is held or open: no local loop keeps running,
// no timer keeps ticking, and the status tells a user's exit from an error.
TEST_F(Startup, EveryWayOutEndsTheRunWhateverIsHeldOrOpen)
{
    enum class Open { HeldArrow, TimePanel, TrainTimetable, Help, AirportLocator };
    enum class Way { ExitButton, ExitMenu, CloseBox, ErrorFromAClockTick };
    const Open opens[] = {Open::HeldArrow, Open::TimePanel, Open::TrainTimetable, Open::Help,
                          Open::AirportLocator};
    const Way ways[] = {Way::ExitButton, Way::ExitMenu, Way::CloseBox, Way::ErrorFromAClockTick};
    // Five things held or open times four ways out makes 20 runs, each on its own folder, platform
    // and state.
    for (Open open : opens)
        for (Way way : ways) {
            // Enum ordinals: "case 2/3" is an open train timetable with an error from a clock
            // tick.
            const std::string name =
                "case " + std::to_string(int(open)) + "/" + std::to_string(int(way));
            testsupport::FixtureFolder folder;
            writeDataFiles(folder);
            ui::Platform p;
            p.setScreen(640, 480, 15);
            p.captureMessages(true);
            AppState s(p);
            s.appDir = folder.path();
            s.folder.setPath(folder.path());
            int status = -1;
            s.endProgram = [&status](int code) { status = code; };
            createForms(s);
            ASSERT_TRUE(runStartup(s)) << name;
            Form1& f = *s.form1;

            // Called either directly or from inside the held arrow's loop.
            const auto takeTheWayOut = [&] {
                switch (way) {
                case Way::ExitButton: f.picture6.click(); break;
                case Way::ExitMenu: f.window.clickMenu(QStringLiteral("終了")); break;
                // Closes the main window's widget, as its close box would.
                case Way::CloseBox: f.window.widget()->close(); break;
                case Way::ErrorFromAClockTick:
                    // The next minute needs the next quarter hour, from a file that is gone.
                    for (int i = 0; i < 14; ++i)
                        f.timer2.fire();
                    QFile::remove(folder.file(mapdata::kPositionFile));
                    p.dispatch([&] { f.timer2.fire(); });
                    break;
                }
            };

            // Each kind of open panel is checked to be in place before the way out is taken. The
            // airport locator shows itself by starting timer3.
            switch (open) {
            case Open::TimePanel:
                f.picture15.click();
                ASSERT_EQ(s.timePanelShown, 1) << name;
                break;
            case Open::TrainTimetable: s.form4->window.show(); break;
            case Open::Help:
                f.picture20.click();
                ASSERT_EQ(s.helpOpen, 1) << name;
                break;
            case Open::AirportLocator:
                f.window.clickMenu(QStringLiteral("空港時刻表"));
                f.list1.click(0);
                ASSERT_TRUE(f.timer3.isEnabled()) << name;
                break;
            case Open::HeldArrow: break;
            }

            int passes = 0;
            if (open == Open::HeldArrow) {
                // The arrow is never released: only the way out can end the held loop.
                p.setDoEventsHook([&] {
                    if (++passes == 2)
                        takeTheWayOut();
                    if (passes > 50)
                        s.scrollHeld = false;
                });
                // After the press, only the error way adds a read, its failed attempt at the next
                // quarter hour. No other read follows.
                const int slotReads = s.folder.openCount(mapdata::kPositionFile);
                f.picture5.mouseDown(ui::LeftButton, 0, formats::Twips(0), formats::Twips(0));
                EXPECT_EQ(passes, 2) << name;
                // No redraw after the loop once the run is ending.
                EXPECT_EQ(s.folder.openCount(mapdata::kPositionFile),
                          slotReads + (way == Way::ErrorFromAClockTick ? 1 : 0))
                    << name;
                p.setDoEventsHook({});
            } else {
                takeTheWayOut();
            }

            // Status 1 only for the error, 0 for a user's exit. In every case the platform is
            // quitting, nothing is held and no timer runs.
            EXPECT_EQ(status, way == Way::ErrorFromAClockTick ? 1 : 0) << name;
            EXPECT_TRUE(p.quitting()) << name;
            EXPECT_FALSE(s.scrollHeld) << name;
            EXPECT_FALSE(f.timer1.isEnabled() || f.timer2.isEnabled() || f.timer3.isEnabled())
                << name;
            // A local loop started now returns at once instead of waiting for a release.
            passes = 0;
            // The hook now only counts passes. A press that would start the arrow's loop must
            // return before its first pass.
            p.setDoEventsHook([&] { ++passes; });
            f.picture2.mouseDown(ui::LeftButton, 0, formats::Twips(0), formats::Twips(0));
            EXPECT_EQ(passes, 0) << name;
            EXPECT_FALSE(s.scrollHeld) << name;
            p.setDoEventsHook({});
            // Reset inside the loop, because this run's folder goes away when the iteration ends.
            QDir::setCurrent(QDir::tempPath());
        }
}

namespace {
// A small bitmap of the given size, as the generator writes them.
QByteArray bitmapOfSize(int width, int height)
{
    // Qt writes the white 24-bit image as a BMP into memory. At 17 × 13 it differs from every size
    // the program expects.
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// A run-length bitmap of a hundred bytes that declares a huge picture.
QByteArray hugeDeclaredBitmap(qint32 width, qint32 height)
{
    // 14-byte file header, 40-byte info header, 256 palette entries of 4 bytes and 2 data bytes:
    // 1080 bytes in all. Values are written little-endian.
    QByteArray b(14 + 40 + 4 * 256 + 2, '\0');
    const auto put32 = [&b](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, quint32(b.size()));
    put32(10, 14 + 40 + 4 * 256);
    put32(14, 40);
    // By the BMP layout, offset 18 is the width, 22 the height, 26 the planes and 28 the bits per
    // pixel. Offset 30 is the compression and 34 the data size.
    put32(18, quint32(width));
    put32(22, quint32(height));
    b[26] = 1;
    b[28] = 8;    // 8 bits per pixel
    put32(30, 1); // RLE8
    put32(34, 2);
    // The last two bytes, 0 then 1, form the run-length end-of-bitmap mark. The declared 8000 ×
    // 4000 pixels are never stored, so the refusal can only come from the declared size.
    b[b.size() - 1] = 1; // end of bitmap
    return b;
}

// Record files take Missing through RandomBytes, and bitmaps take Missing through Half plus
// WrongSize and HugeDeclared.
enum class Damage { Missing, Empty, OneByte, Half, RandomBytes, WrongSize, HugeDeclared };
} // namespace

// Each damaged file stops start-up with a message naming it, its folder and what is wrong;
// only cartopic.dat may be shorter, by whole records the train index does not name.
TEST_F(Startup, DamagedFilesAreNamedAtStartUp)
{
    // Compared by address below: a case holding this pointer may still be expected to start if its
    // half ends on a record boundary.
    static const char* const kHalfOfAVaryingFile = "途中";
    struct Case {
        QString file;
        Damage damage;
        // A substring of the message. nullptr means start-up must succeed.
        const char* problem; // in the message; nullptr: the program starts
    };
    std::vector<Case> cases;
    // Random bytes of the right size break some field of every record file.
    const std::pair<Damage, const char*> recordDamage[] = {{Damage::Missing, ""},
                                                           {Damage::Empty, "バイト"},
                                                           {Damage::OneByte, "1 / "},
                                                           {Damage::Half, "短すぎ"},
                                                           {Damage::RandomBytes, "レコード"}};
    // rule.records == 0 marks a file whose length varies. For such a file, empty and one-byte
    // damage change the expected substring.
    for (const mapdata::RecordFileRule& rule : mapdata::recordFileRules())
        for (const auto& [damage, problem] : recordDamage) {
            const char* expect = problem;
            // A file whose length varies may be shorter, but not end inside a record.
            if (rule.records == 0 && damage == Damage::Half)
                expect = kHalfOfAVaryingFile;
            if (rule.records == 0 && damage == Damage::OneByte)
                expect = "途中";
            if (rule.records == 0 && damage == Damage::Empty)
                expect = "空";
            cases.push_back({rule.name, damage, expect});
        }
    // Nine bitmaps, each with six damages.
    const QString bitmaps[] = {
        QStringLiteral("TRMBASE.BMP"),     QStringLiteral("CALENDER.BMP"),
        QStringLiteral("f1_picture2.bmp"), QStringLiteral("f1_picture13.bmp"),
        QStringLiteral("stop.bmp"),        QStringLiteral("go.bmp"),
        QStringLiteral("trainsheet.bmp"),  QStringLiteral("help1.bmp"),
        QStringLiteral("f4_image1.bmp")};
    for (const QString& name : bitmaps) {
        cases.push_back({name, Damage::Missing, ""});
        cases.push_back({name, Damage::Empty, "ビットマップではありません"});
        cases.push_back({name, Damage::OneByte, "ビットマップではありません"});
        cases.push_back({name, Damage::Half, "短すぎます"});
        cases.push_back({name, Damage::WrongSize, "17 × 13 ピクセル"});
        cases.push_back({name, Damage::HugeDeclared, "8000 × 4000 ピクセル"});
    }

    // A fixed seed gives the same random bytes on every run.
    QRandomGenerator random(1997);
    for (const Case& c : cases) {
        const std::string label = c.file.toStdString() + " damage " + std::to_string(int(c.damage));
        const QString path = dir.file(c.file);
        // The good bytes are read first and written back at the end of each case.
        QFile original(path);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly)) << label;
        const QByteArray good = original.readAll();
        original.close();
        QByteArray bad;
        switch (c.damage) {
        case Damage::Missing: QFile::remove(path); break;
        // bad stays empty, so a zero-byte file is written.
        case Damage::Empty: break;
        case Damage::OneByte: bad = good.left(1); break;
        // Half of 1,009,782 bytes is 504,891.
        case Damage::Half: bad = good.left(good.size() / 2); break;
        case Damage::RandomBytes:
            bad.resize(good.size());
            for (char& ch : bad)
                ch = char(random.bounded(256));
            break;
        case Damage::WrongSize: bad = bitmapOfSize(17, 13); break;
        case Damage::HugeDeclared: bad = hugeDeclaredBitmap(8000, 4000); break;
        }
        // A missing file stays missing until the good bytes are written back.
        if (c.damage != Damage::Missing)
            dir.write(c.file, bad);
        const char* expected = c.problem;
        // If the half is a whole number of records, start-up must succeed: 4,800 bytes of 160-byte
        // records are 30 records.
        if (expected == kHalfOfAVaryingFile) {
            for (const mapdata::RecordFileRule& rule : mapdata::recordFileRules())
                if (rule.name == c.file && bad.size() % rule.recordLength == 0)
                    expected = nullptr;
        }

        ui::Platform p;
        p.setScreen(640, 480, 15);
        p.captureMessages(true);
        AppState s(p);
        s.appDir = dir.path();
        s.folder.setPath(dir.path());
        bool started = false;
        // createForms throws FileError for a control's bitmap. reportMissingFile turns that into
        // the same single message that runStartup gives.
        try {
            createForms(s);
            started = runStartup(s);
        } catch (const mapdata::FileError& e) {
            reportMissingFile(s, e);
        }
        if (expected == nullptr) {
            EXPECT_TRUE(started) << label;
            EXPECT_TRUE(p.messages().empty()) << label;
        } else {
            EXPECT_FALSE(started) << label;
            ASSERT_EQ(p.messages().size(), 1u) << label;
            const QString& text = p.messages()[0].text;
            // The file name must appear inside the Japanese corner brackets.
            EXPECT_TRUE(text.contains(QStringLiteral("「%1」").arg(c.file))) << label;
            EXPECT_TRUE(text.contains(QDir(dir.path()).absolutePath())) << label;
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << label << "\n"
                                                                    << text.toStdString();
        }
        // Restored so that the next case starts from a sound folder.
        dir.write(c.file, good);
        QDir::setCurrent(QDir::tempPath());
    }
}

namespace {
// Runs start-up on a folder: the message that refused it, or an empty text when it started.
QString refusalOf(const testsupport::FixtureFolder& folder)
{
    // A new platform and state for each call, so the returned text is the only message of that
    // start.
    ui::Platform p;
    p.setScreen(640, 480, 15);
    p.captureMessages(true);
    AppState s(p);
    s.appDir = folder.path();
    s.folder.setPath(folder.path());
    bool started = false;
    try {
        createForms(s);
        started = runStartup(s);
    } catch (const mapdata::FileError& e) {
        reportMissingFile(s, e);
    }
    // Reset before returning, whether or not the start succeeded.
    QDir::setCurrent(QDir::tempPath());
    if (started)
        return {};
    return p.messages().empty() ? QStringLiteral("refused without a message")
                                : p.messages()[0].text;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes bytes over a file's bytes from offset on.
void patch(const testsupport::FixtureFolder& dir, const QString& name, qint64 offset,
           const QByteArray& bytes)
{
    QByteArray all = readFile(dir.file(name));
    // Replaces bytes.size() bytes at the offset and keeps the file's length.
    all.replace(offset, bytes.size(), bytes);
    dir.write(name, all);
}

QByteArray int16Bytes(int v)
{
    // Little-endian two's complement: 1599 (0x063F) gives 3F 06, and -30 gives E2 FF.
    return QByteArray(1, char(v & 0xff)) + QByteArray(1, char((v >> 8) & 0xff));
}

void cut(const testsupport::FixtureFolder& dir, const QString& name, qint64 bytes)
{
    // Keeps only the first bytes, as many as given.
    dir.write(name, readFile(dir.file(name)).left(bytes));
}

// A lead byte followed by a byte that no Shift-JIS character continues with.
const QByteArray kBrokenShiftJis("\x82\x7f", 2);
} // namespace

// Every field start-up reads is checked before the window opens: a damaged one refuses the start
// with a message that names the file, the record and the field.
TEST(StartupFields, ADamagedFieldIsNamedByFileRecordAndField)
{
    using mapdata::TimeRow;
    // The season length is read once, because two calendar cases and their messages depend on it.
    const int season = formats::seasonDays();
    const struct {
        const char* what;
        std::function<void(const testsupport::FixtureFolder&)> damage;
        QString file;
        QString problem;
    } cases[] = {
        {"a station row's departure past the day",
         [](const auto& d) {
             // Records are 18 bytes and numbered from 1, so 1233 × 18 starts record 1,234. In this
             // file offset 14 is the departure, and 1599 lies past 1439, the day's last minute.
             patch(d, mapdata::kStationTimetableFile, 1233 * 18 + 14, int16Bytes(1599));
         },
         mapdata::kStationTimetableFile,
         "EKIJIKK.DAT: レコード 1,234 の発時刻 1599 は 0〜1439 の範囲外です"},
        {"a station row's negative arrival",
         [](const auto& d) {
             patch(d, mapdata::kStationTimetableFile, 44998 * 18 + 16, int16Bytes(-1));
         },
         mapdata::kStationTimetableFile,
         "EKIJIKK.DAT: レコード 44,999 の着時刻 -1 は 0〜1439 の範囲外です"},
        {"a station row's name",
         [](const auto& d) { patch(d, mapdata::kStationTimetableFile, 600 * 18, kBrokenShiftJis); },
         mapdata::kStationTimetableFile,
         "EKIJIKK.DAT: レコード 601 の名前は Shift-JIS として読めません"},
        {"the flight file cut at a record boundary",
         [](const auto& d) { cut(d, mapdata::kFlightTimetableFile, 18 * 1000); },
         mapdata::kFlightTimetableFile, "短すぎます: 18,000 / 1,009,782 バイト"},
        {"the flight file cut to one record",
         [](const auto& d) { cut(d, mapdata::kFlightTimetableFile, 18); },
         mapdata::kFlightTimetableFile, "短すぎます: 18 / 1,009,782 バイト"},
        {"a flight's departure past the day",
         [](const auto& d) {
             // In the flight file the departure is at offset 16 and the arrival at 14, the other
             // way round from the station file.
             patch(d, mapdata::kFlightTimetableFile, 99 * 18 + 16, int16Bytes(1599));
         },
         mapdata::kFlightTimetableFile,
         "portjikk.dat: レコード 100 の発時刻 1599 は 0〜1439 の範囲外です"},
        {"a flight's negative arrival",
         [](const auto& d) {
             // Record 56,099 is the flight file's last record.
             patch(d, mapdata::kFlightTimetableFile, 56098 * 18 + 14, int16Bytes(-30));
         },
         mapdata::kFlightTimetableFile,
         "portjikk.dat: レコード 56,099 の着時刻 -30 は 0〜1439 の範囲外です"},
        {"a flight's name",
         [](const auto& d) { patch(d, mapdata::kFlightTimetableFile, 18, kBrokenShiftJis); },
         mapdata::kFlightTimetableFile,
         "portjikk.dat: レコード 2 の名前は Shift-JIS として読めません"},
        {"the guide texts cut before the one the index names",
         [](const auto& d) {
             // Offset 16 of index record 1 holds the guide picture code. 3024 points to guide
             // record 24, but the file is cut to 20 records of 160 bytes, which is 3,200 bytes.
             patch(d, mapdata::kTrainIndexFile, 16, int16Bytes(3024));
             cut(d, mapdata::kGuideTextFile, 160 * 20);
         },
         mapdata::kGuideTextFile,
         "cartopic.dat: レコード 24 がありません（20 レコードで終わっています）: carindx.dat の"
         "レコード 1 の絵コード 3024 が指しています"},
        {"a guide text",
         [](const auto& d) { patch(d, mapdata::kGuideTextFile, 160 * 2 + 10, kBrokenShiftJis); },
         mapdata::kGuideTextFile, "cartopic.dat: レコード 3 の案内文は Shift-JIS として読めません"},
        {"a map point off the map",
         [](const auto& d) { patch(d, mapdata::kPointFile, 4 * 2999, int16Bytes(2600)); },
         mapdata::kPointFile,
         "pointdat.dat: レコード 3,000 の X 座標 2600 は 0〜2599 の範囲外です"},
        {"a train at a point the table lacks",
         [](const auto& d) { patch(d, mapdata::kPositionFile, 4 + 2, int16Bytes(3000)); },
         mapdata::kPositionFile,
         "timetabl.dat: レコード 2 の地点番号 3000 は 0〜2999 の範囲外です"},
        {"a train at an unused point",
         [](const auto& d) { patch(d, mapdata::kPositionFile, 4 + 2, int16Bytes(7)); },
         mapdata::kPositionFile,
         "timetabl.dat: レコード 2 の地点番号 7 の地点 (0, 0) は地図上にありません"},
        {"a station frame off the map",
         [](const auto& d) { patch(d, mapdata::kStationFrameFile, 14, QByteArray("2700")); },
         mapdata::kStationFrameFile, "ekiwaku.dat: レコード 1 の左端 2700 は 0〜2599 の範囲外です"},
        {"an airport frame off the map",
         [](const auto& d) { patch(d, mapdata::kAirportFrameFile, 26, QByteArray("9999")); },
         mapdata::kAirportFrameFile,
         "portwaku.dat: レコード 1 の下端 9999 は 1300〜1875 の範囲外です"},
        {"a station's name",
         [](const auto& d) { patch(d, mapdata::kStationFrameFile, 32 * 5, kBrokenShiftJis); },
         mapdata::kStationFrameFile, "ekiwaku.dat: レコード 6 の名前は Shift-JIS として読めません"},
        {"a train's calendar pattern past the table",
         [](const auto& d) { patch(d, mapdata::kTrainIndexFile, 18, int16Bytes(401)); },
         mapdata::kTrainIndexFile,
         "carindx.dat: レコード 1 の運転日パターン 401 は 0〜400 の範囲外です"},
        {"a train's name",
         [](const auto& d) { patch(d, mapdata::kTrainIndexFile, 20 * 1599, kBrokenShiftJis); },
         mapdata::kTrainIndexFile,
         "carindx.dat: レコード 1,600 の名前は Shift-JIS として読めません"},
        {"a running day after the season",
         [season](const auto& d) {
             // The pattern values are 2 bytes each, so offset 2 is record 2. season + 1 is one day
             // past the season.
             patch(d, mapdata::kCalendarPatternFile, 2, int16Bytes(season + 1));
         },
         mapdata::kCalendarPatternFile,
         QStringLiteral("calpatrn.dat: レコード 2 の運転日 %1 は 1〜%2 の範囲外です")
             .arg(season + 1)
             .arg(season)},
        {"a running day before the season",
         [](const auto& d) { patch(d, mapdata::kCalendarPatternFile, 0, int16Bytes(-4)); },
         mapdata::kCalendarPatternFile,
         QStringLiteral("calpatrn.dat: レコード 1 の運転日 -4 は 1〜%1 の範囲外です").arg(season)},
        {"a train's stop time past the day",
         [](const auto& d) {
             patch(d, mapdata::kStopTimesFile, 215 * 9 + 5 + 5 * 2, QByteArray("25:99"));
         },
         mapdata::kStopTimesFile,
         "NEWCAR.DAX: レコード 10 の時刻 3「25:99」は hh:mm でも空欄・通過の印でもありません"},
    };
    // Each case gets a new folder, so one damage never carries over into the next case.
    for (const auto& c : cases) {
        testsupport::FixtureFolder dir;
        writeDataFiles(dir);
        c.damage(dir);
        const QString text = refusalOf(dir);
        EXPECT_TRUE(text.contains(QStringLiteral("「%1」").arg(c.file))) << c.what << "\n"
                                                                         << text.toStdString();
        EXPECT_TRUE(text.contains(c.problem)) << c.what << "\n" << text.toStdString();
    }
}

namespace {
enum class BitmapDamage {
    TopDown,
    ZeroBitMasks,
    PaletteTooLong,
    HugeInfoHeader,
    RunLength24,
    NoPlanes
};

// A bitmap of the given size, sound but for the damage: its header is what the header check reads.
QByteArray damagedBitmap(QSize size, BitmapDamage damage)
{
    // 32 bits for the bit-mask case, 8 for the palette case and 24 for the rest.
    const int bits = damage == BitmapDamage::ZeroBitMasks     ? 32
                     : damage == BitmapDamage::PaletteTooLong ? 8
                                                              : 24;
    const int masks = damage == BitmapDamage::ZeroBitMasks ? 12 : 0;
    const int palette = bits == 8 ? 4 * 256 : 0;
    // Rows are padded to 4 bytes: 17 pixels at 24 bits need 51 bytes, and (408 + 31) / 32 × 4 =
    // 52.
    const qint64 stride = (qint64(size.width()) * bits + 31) / 32 * 4;
    const qint64 offset = 14 + 40 + masks + palette;
    // The whole buffer is filled with 0x40 and the header is written over it. The masks are zeroed
    // below.
    QByteArray b(offset + stride * size.height(), '\x40');
    const auto put32 = [&b](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char(v >> (8 * i));
    };
    const auto put16 = [&b](int at, quint16 v) {
        b[at] = char(v);
        b[at + 1] = char(v >> 8);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, quint32(b.size()));
    put32(6, 0);
    put32(10, quint32(offset));
    put32(14, damage == BitmapDamage::HugeInfoHeader ? 0x7fffffffu : 40u);
    put32(18, quint32(size.width()));
    // A negative height marks rows stored top-down in the BMP layout.
    put32(22, quint32(damage == BitmapDamage::TopDown ? -size.height() : size.height()));
    put16(26, damage == BitmapDamage::NoPlanes ? 0 : 1);
    put16(28, quint16(bits));
    // Compression 3 takes bit masks, which are left at zero here. Compression 1 is the 8-bit
    // run-length code, which does not fit 24 bits per pixel.
    put32(30, damage == BitmapDamage::ZeroBitMasks  ? 3u
              : damage == BitmapDamage::RunLength24 ? 1u
                                                    : 0u);
    put32(34, damage == BitmapDamage::RunLength24 ? quint32(stride * size.height()) : 0u);
    put32(38, 2835);
    put32(42, 2835);
    // Declares 100,000 palette colours for an 8-bit image, far more than its 256 entries.
    put32(46, damage == BitmapDamage::PaletteTooLong ? 100000u : 0u);
    put32(50, 0);
    for (int i = 54; i < 54 + masks; ++i)
        b[i] = 0;
    return b;
}
} // namespace

// Every bitmap the program may show, those shown only on a click included, is decoded before the
// window opens; a top-down one is refused, as the map's click areas assume rows stored bottom-up.
TEST(StartupBitmaps, BitmapsThatDoNotDecodeOrStandUpsideDownAreRefused)
{
    const std::pair<BitmapDamage, const char*> damages[] = {
        {BitmapDamage::TopDown, "行が上から下へ並んでいます"},
        {BitmapDamage::ZeroBitMasks, "色のビットマスクがありません"},
        {BitmapDamage::PaletteTooLong, "復号できません"},
        {BitmapDamage::HugeInfoHeader, "ビットマップではありません"},
        {BitmapDamage::RunLength24, "ビットマップではありません"},
        {BitmapDamage::NoPlanes, "ビットマップではありません"},
    };
    // expectedBitmapSize gives each bitmap its right dimensions, so only the header damage
    // differs. The list includes bitmaps the program shows only after a click.
    const QString bitmaps[] = {QStringLiteral("go.bmp"),      QStringLiteral("seuclk.bmp"),
                               QStringLiteral("ralclk.bmp"),  QStringLiteral("helpm.bmp"),
                               QStringLiteral("help10.bmp"),  QStringLiteral("f1_picture40.bmp"),
                               QStringLiteral("stop.bmp"),    QStringLiteral("CALENDER.BMP"),
                               QStringLiteral("TRMBASE.BMP"), QStringLiteral("trainsheet.bmp")};
    testsupport::FixtureFolder dir;
    writeDataFiles(dir);
    for (const QString& name : bitmaps) {
        const QByteArray good = readFile(dir.file(name));
        for (const auto& [damage, problem] : damages) {
            dir.write(name, damagedBitmap(mapdata::expectedBitmapSize(name), damage));
            const QString text = refusalOf(dir);
            const std::string label = name.toStdString() + " damage " + std::to_string(int(damage));
            EXPECT_TRUE(text.contains(QStringLiteral("「%1」").arg(name))) << label << "\n"
                                                                           << text.toStdString();
            EXPECT_TRUE(text.contains(QString::fromUtf8(problem))) << label << "\n"
                                                                   << text.toStdString();
        }
        // Each bitmap is restored before the next one is damaged. The final check proves the
        // restored folder starts again.
        dir.write(name, good);
    }
    EXPECT_TRUE(refusalOf(dir).isEmpty());
}
