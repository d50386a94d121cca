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
// Each test gets a program started on the generated data. The screen is set and messages are
// captured before the forms are created, and endProgram is replaced by a lambda that does nothing.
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
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a fixture's
        // constructor; a failed startup still marks the test failed.
        EXPECT_TRUE(runStartup(state));
    }
    // Moves the working directory back to the system temp folder after each test, so no test
    // starts in a directory a previous one left.
    ~Accessibility() override { QDir::setCurrent(QDir::tempPath()); }

    // The accessibility interface of the control's widget; the first test asserts it is not null
    // before using it.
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
    // The expected Japanese name of each picture button, and whether it must act as a push button.
    const struct {
        ui::PictureBox* box;
        const char* name;
        bool pushButton; // the arrows have their keys instead
    } buttons[] = {
        {&f.picture15, "時刻設定", true},
        {&f.picture16, "子地図 ON/OFF", true},
        {&f.picture20, "説明", true},
        {&f.picture6, "終了", true},
        {&f.picture9, "疑似時計", true},
        {&f.picture35, "停止", true},
        {&f.picture30, "−1分", true},
        {&f.picture29, "+1分", true},
        {&f.picture2, "上へ", false},
        {&f.picture3, "左へ", false},
        {&f.picture4, "右へ", false},
        {&f.picture5, "下へ", false},
        {&f.picture33, "この時刻に設定", true},
        {&f.picture38, "列車走行状況と時刻表表示", true},
        {&f.picture40, "実時計と疑似時計", true},
        {&f.picture41, "疑似時計の時刻設定", true},
        {&f.picture42, "疑似時計の刻時開始と停止", true},
        {&f.picture43, "空港別時刻表表示", true},
        {&f.picture44, "終了させるには", true},
        {&f.picture27, "駅別時刻表表示", true},
        {&f.picture8, "子地図ＯＮ／ＯＦ", true},
        {&f.picture25, "地図位置選択", true},
        {&f.picture45, "確認", true},
    };
    for (const auto& b : buttons) {
        const QString expected = QString::fromUtf8(b.name);
        QAccessibleInterface* r = reader(*b.box);
        ASSERT_NE(r, nullptr) << b.name;
        EXPECT_EQ(r->text(QAccessible::Name), expected) << b.name;
        // Every button, arrows included, must carry a tooltip.
        EXPECT_FALSE(b.box->widget()->toolTip().isEmpty()) << b.name;
        // A push button is one the reader can press.
        EXPECT_EQ(r->role() == QAccessible::Button, b.pushButton) << b.name;
        // Role and press action must agree with the flag. An arrow must have neither the Button
        // role nor a press action, and a push button must have both.
        EXPECT_EQ(
            r->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()),
            b.pushButton)
            << b.name;
    }
    // The main window and the three other windows must each have a non-empty accessible name.
    for (ui::Window* w :
         {&f.window, &state.form3->window, &state.form4->window, &state.form5->window})
        EXPECT_FALSE(
            QAccessible::queryAccessibleInterface(w->widget())->text(QAccessible::Name).isEmpty());
}

TEST_F(Accessibility, TheClockDisplayReadsItsTimeAndButtonsFollowTheirPictures)
{
    Form1& f = *state.form1;
    EXPECT_EQ(name(f.text2), QStringLiteral("時刻"));
    // The clock display's Value is the shown time, 06:00 at startup.
    EXPECT_EQ(reader(f.text2)->text(QAccessible::Value), QStringLiteral("06:00"));
    // A left-button release on picture29 (+1分) moves the clock from 06:00 to 06:01, and the Value
    // follows.
    f.picture29.mouseUp(ui::LeftButton, 0, formats::Twips(0), formats::Twips(0));
    EXPECT_EQ(reader(f.text2)->text(QAccessible::Value), QStringLiteral("06:01"));

    // Pressed through the reader's action, as a screen-reader user presses it.
    reader(f.picture35)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press stops the clock, and the button's name turns to 開始 with its picture.
    EXPECT_EQ(state.clockStopped, 1);
    EXPECT_EQ(name(f.picture35), QStringLiteral("開始"));
    // Each later click changes the button's picture, and its name with it.
    const struct {
        ui::PictureBox* button;
        const char* nameAfter;
    } clicks[] = {{&f.picture35, "停止"}, {&f.picture9, "実時計"}, {&f.picture9, "疑似時計"}};
    for (const auto& c : clicks) {
        c.button->click();
        EXPECT_EQ(name(*c.button), QString::fromUtf8(c.nameAfter));
    }
}
