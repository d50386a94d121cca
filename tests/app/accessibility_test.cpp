// What assistive technology reads: every picture button and window named in Japanese, the
// clock display's text, and names that follow the picture a button shows.
#include "app/startup.h"
#include "tests/support/fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace app;

namespace {
struct Accessibility : testing::Test {
    ui::Platform platform;
    AppState state{platform};

    Accessibility()
    {
        platform.setScreen(1280, 800, 15);
        platform.captureMessages(true);
        state.appDir = testsupport::generatedAppDir();
        state.folder.setPath(state.appDir);
        state.endProgram = [](int) {};
        createForms(state);
        EXPECT_TRUE(runStartup(state));
    }
    ~Accessibility() override { QDir::setCurrent(QDir::tempPath()); }

    static QAccessibleInterface* reader(const ui::Control& c)
    {
        return QAccessible::queryAccessibleInterface(c.widget());
    }
    static QString name(const ui::Control& c) { return reader(c)->text(QAccessible::Name); }
};
} // namespace

TEST_F(Accessibility, PictureButtonsAreNamedButtonsWithTooltips)
{
    Form1& f = *state.form1;
    const struct {
        ui::PictureBox* box;
        const char* name;
    } buttons[] = {
        {&f.picture15, "時刻設定"},
        {&f.picture16, "子地図 ON/OFF"},
        {&f.picture20, "説明"},
        {&f.picture6, "終了"},
        {&f.picture9, "疑似時計"},
        {&f.picture35, "停止"},
        {&f.picture30, "−1分"},
        {&f.picture29, "+1分"},
        {&f.picture2, "上へ"},
        {&f.picture3, "左へ"},
        {&f.picture4, "右へ"},
        {&f.picture5, "下へ"},
        {&f.picture33, "この時刻に設定"},
        {&f.picture38, "列車走行状況と時刻表表示"},
        {&f.picture40, "実時計と疑似時計"},
        {&f.picture41, "疑似時計の時刻設定"},
        {&f.picture42, "疑似時計の刻時開始と停止"},
        {&f.picture43, "空港別時刻表表示"},
        {&f.picture44, "終了させるには"},
        {&f.picture27, "駅別時刻表表示"},
        {&f.picture8, "子地図ＯＮ／ＯＦ"},
        {&f.picture25, "地図位置選択"},
        {&f.picture45, "確認"},
    };
    for (const auto& b : buttons) {
        const QString expected = QString::fromUtf8(b.name);
        QAccessibleInterface* r = reader(*b.box);
        ASSERT_NE(r, nullptr) << b.name;
        EXPECT_EQ(r->text(QAccessible::Name), expected) << b.name;
        EXPECT_FALSE(b.box->widget()->toolTip().isEmpty()) << b.name;
        // The arrows have their keys; every other button is a push button the reader can press.
        const bool arrow = b.box == &f.picture2 || b.box == &f.picture3 || b.box == &f.picture4 ||
                           b.box == &f.picture5;
        EXPECT_EQ(r->role() == QAccessible::Button, !arrow) << b.name;
        EXPECT_EQ(
            r->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()),
            !arrow)
            << b.name;
    }
    for (ui::Window* w :
         {&f.window, &state.form3->window, &state.form4->window, &state.form5->window})
        EXPECT_FALSE(
            QAccessible::queryAccessibleInterface(w->widget())->text(QAccessible::Name).isEmpty());
}

TEST_F(Accessibility, TheClockDisplayReadsItsTimeAndButtonsFollowTheirPictures)
{
    Form1& f = *state.form1;
    EXPECT_EQ(name(f.text2), QStringLiteral("時刻"));
    EXPECT_EQ(reader(f.text2)->text(QAccessible::Value), QStringLiteral("06:00"));
    f.picture29.mouseUp(ui::LeftButton, 0, formats::Twips(0), formats::Twips(0));
    EXPECT_EQ(reader(f.text2)->text(QAccessible::Value), QStringLiteral("06:01"));

    // Pressed through the reader's action, as a screen-reader user presses it.
    reader(f.picture35)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(state.clockStopped, 1);
    EXPECT_EQ(name(f.picture35), QStringLiteral("開始"));
    f.picture35.click();
    EXPECT_EQ(name(f.picture35), QStringLiteral("停止"));
    f.picture9.click();
    EXPECT_EQ(name(f.picture9), QStringLiteral("実時計"));
    f.picture9.click();
    EXPECT_EQ(name(f.picture9), QStringLiteral("疑似時計"));
}
