// Data files deleted or cut while the program runs: the window that reads one names the file and
// what is wrong, standard error gets the same text, and no window is left blank without a word.
#include "app/startup.h"
#include "mapdata/filecheck.h"
#include "mapdata/mapgeometry.h"
#include "tests/support/fixture.h"
#include "timetable/labelsets.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// CutToAThird keeps a third of the file's bytes, which may end inside a record.
// CutToWholeGuideTexts and IntoTheFourthGuideText apply to the guide texts, whose length varies
// with the day.
enum class Damage { Deleted, CutToZero, CutToAThird, CutToWholeGuideTexts, IntoTheFourthGuideText };

QByteArray cut(const QByteArray& good, Damage d)
{
    constexpr qsizetype text = mapdata::GuideTextRecord::kLength;
    switch (d) {
    case Damage::CutToWholeGuideTexts: return good.left(good.size() / 3 / text * text);
    case Damage::IntoTheFourthGuideText: return good.left(3 * text + 1);
    case Damage::CutToAThird: return good.left(good.size() / 3);
    default: return {};
    }
}

const char* damageName(Damage d)
{
    switch (d) {
    case Damage::Deleted: return "deleted";
    case Damage::CutToZero: return "cut to 0";
    case Damage::CutToAThird: return "cut to a third";
    case Damage::CutToWholeGuideTexts: return "cut to the whole texts of a third";
    case Damage::IntoTheFourthGuideText: return "cut a byte into the fourth text";
    }
    return "";
}

// The program started on a copy of the generated folder, so that its files can be damaged.
struct RunningDamage : testing::Test {
    testsupport::FixtureFolder dir;
    ui::Platform platform;
    app::AppState state{platform};

    RunningDamage()
    {
        dir.copyFromApp();
        QStringList dataFiles;
        for (const mapdata::RecordFileRule& rule : mapdata::recordFileRules())
            dataFiles << rule.name;
        dir.copyFromApp(dataFiles);
        platform.setScreen(1280, 800, 15);
        platform.captureMessages(true);
        state.appDir = dir.path();
        state.folder.setPath(dir.path());
        app::createForms(state);
        EXPECT_TRUE(app::runStartup(state));
    }
    ~RunningDamage() override { QDir::setCurrent(QDir::tempPath()); }

    QByteArray bytesOf(const QString& name) const
    {
        QFile f(dir.file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The named train whose stop times lie furthest into NEWCAR.DAX.
    int lastTrainPosition() const
    {
        for (int k = int(state.trainIndex.size()) - 1; k > 0; --k)
            if (state.trainIndex[std::size_t(k)].trainNumber != 0 &&
                !state.trainIndex[std::size_t(k)].name.trimmed().isEmpty())
                return k;
        return 0;
    }
};

bool hasDarkPixels(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

} // namespace

TEST_F(RunningDamage, EveryWindowNamesTheDamagedFileOnScreenAndOnStandardError)
{
    // Each window opens what lies beyond the first third of its file, so that a file cut to a
    // third no longer holds it.
    const int position = lastTrainPosition();
    ASSERT_GT(position, formats::kTrainIndexEntries / 3);
    const qint16 train = state.trainIndex[std::size_t(position)].trainNumber;
    int trainLine = -1;
    for (std::size_t l = 0; l < diagram::diagramLines().size(); ++l)
        if (diagram::diagramLines()[l].labelSet == timetable::labelSetOf(train))
            trainLine = int(l);
    ASSERT_GE(trainLine, 0);
    ASSERT_TRUE(state.form1->window.clickMenu(QStringLiteral("ダイヤ")));
    ASSERT_TRUE(state.form1->window.clickMenu(QStringLiteral("空港時刻表")));
    state.form1->list1.click(5);           // 女満別
    ASSERT_EQ(state.routeNumbers[2], 559); // to 新潟: the last pair of blocks in the file
    ASSERT_TRUE(platform.messages().empty());

    struct Window {
        const char* name;
        std::function<void()> open;
        std::function<bool()> saysSomething; // beyond the message box
    };
    const Window station{"station",
                         [&] { stations::showStationTimetable(*state.stationTimetable, 74); },
                         [&] { return state.form3->window.isVisible(); }};
    const Window trainWindow{"train",
                             [&] { trains::showTrainTimetable(*state.trainTimetable, train); },
                             [&] {
                                 return state.form4->window.isVisible() &&
                                        !state.form4->text1.text().trimmed().isEmpty();
                             }};
    const Window diagramWindow{"diagram", [&] { state.diagram->chooseLine(trainLine); },
                               [&] {
                                   return !state.diagram->problem().isEmpty() &&
                                          state.diagram->trains().empty() &&
                                          hasDarkPixels(state.diagram->chart.render());
                               }};
    const Window flight{"flight", [&] { state.form1->list2.click(2); },
                        [&] {
                            return state.form5->window.isVisible() &&
                                   state.form5->grid1.cellText(0, 1).contains(u"女満別");
                        }};

    const struct {
        QString file;
        Damage damage;
        const Window& window;
        // The problem the message ends with: "" when the file is gone, nullptr for no message.
        const char* problem;
    } cases[] = {
        {mapdata::kStationTimetableFile, Damage::Deleted, station, ""},
        {mapdata::kStationTimetableFile, Damage::CutToZero, station,
         "短すぎます: 0 / 809,982 バイト"},
        {mapdata::kStationTimetableFile, Damage::CutToAThird, station,
         "短すぎます: 269,994 / 809,982 バイト"},
        {mapdata::kStopTimesFile, Damage::Deleted, trainWindow, ""},
        {mapdata::kStopTimesFile, Damage::CutToZero, trainWindow, "短すぎます: 0 / 344,000 バイト"},
        {mapdata::kStopTimesFile, Damage::CutToAThird, trainWindow,
         "短すぎます: 114,666 / 344,000 バイト"},
        {mapdata::kStopTimesFile, Damage::Deleted, diagramWindow, ""},
        {mapdata::kStopTimesFile, Damage::CutToZero, diagramWindow,
         "短すぎます: 0 / 344,000 バイト"},
        {mapdata::kStopTimesFile, Damage::CutToAThird, diagramWindow,
         "短すぎます: 114,666 / 344,000 バイト"},
        {mapdata::kFlightTimetableFile, Damage::Deleted, flight, ""},
        {mapdata::kFlightTimetableFile, Damage::CutToZero, flight,
         "短すぎます: 0 / 1,009,782 バイト"},
        {mapdata::kFlightTimetableFile, Damage::CutToAThird, flight,
         "短すぎます: 336,594 / 1,009,782 バイト"},
        // The guide texts vary in length: only an empty file or one ending inside a record is
        // damaged; a record past the end is a train without a guide text.
        {mapdata::kGuideTextFile, Damage::Deleted, trainWindow, ""},
        {mapdata::kGuideTextFile, Damage::CutToZero, trainWindow, "空です: 0 バイト"},
        {mapdata::kGuideTextFile, Damage::CutToWholeGuideTexts, trainWindow, nullptr},
        {mapdata::kGuideTextFile, Damage::IntoTheFourthGuideText, trainWindow,
         "160 バイトのレコードの途中で終わっています: 481 バイト"},
    };
    for (const auto& c : cases) {
        const std::string label =
            c.file.toStdString() + " " + damageName(c.damage) + ", " + c.window.name + " window";
        const QByteArray good = bytesOf(c.file);
        ASSERT_FALSE(good.isEmpty()) << label;
        if (c.damage == Damage::Deleted)
            ASSERT_TRUE(QFile::remove(dir.file(c.file))) << label;
        else
            dir.write(c.file, cut(good, c.damage));
        const std::size_t before = platform.messages().size();

        testing::internal::CaptureStderr();
        c.window.open();
        const QString logged = QString::fromLocal8Bit(testing::internal::GetCapturedStderr());
        dir.write(c.file, good);

        if (!c.problem) {
            EXPECT_EQ(platform.messages().size(), before) << label;
            EXPECT_TRUE(logged.isEmpty()) << label;
            continue;
        }
        ASSERT_EQ(platform.messages().size(), before + 1) << label;
        const QString text = platform.messages().back().text;
        EXPECT_EQ(platform.messages().back().icon, ui::kWarningIcon) << label;
        EXPECT_TRUE(text.startsWith(u"エラー\nファイル「"_qs + c.file + u"」を読み込めません。"_qs))
            << label << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(u"\nフォルダ: "_qs + QDir::current().absolutePath())) << label;
        const QString problem = QString::fromUtf8(c.problem);
        if (problem.isEmpty())
            EXPECT_FALSE(text.contains(u"バイト"_qs)) << label << ": " << text.toStdString();
        else
            EXPECT_TRUE(text.endsWith(u"\n"_qs + problem)) << label << ": " << text.toStdString();
        EXPECT_EQ(logged, text + u"\n"_qs) << label;
        EXPECT_TRUE(c.window.saysSomething()) << label;
        EXPECT_EQ(platform.mousePointer(), ui::MousePointer::Default) << label;
    }
}
