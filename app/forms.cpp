/*
 * Sets up the four windows after their member controls are built: titles, places and sizes in
 * twips, fonts, colours, and which controls show at the start. Form1 also gives the platform to
 * its three timers and adds five menu commands by caption alone; keyboard.cpp later runs those
 * commands by the same captions. The three timetable windows lose their close box and can be
 * resized, so they are closed through the key handlers in keyboard.cpp or, for Form5, its 閉じる
 * command.
 */
#include "app/forms.h"

#include "formats/controlplaces.h"

namespace app {

using formats::Twips;

namespace {
// Two fonts shared by the controls below: bold Mincho for both list boxes, and bold Times for both
// time displays.
const ui::NamedFont kMincho12Bold{QStringLiteral("ＭＳ 明朝"), 12, true};
const ui::NamedFont kTimes12Bold{QStringLiteral("Times New Roman"), 12, true};
} // namespace

Form1::Form1(ui::Platform& p) : window(p, QStringLiteral("時刻表　”旅鏡”"))
{
    window.setPlace(Twips(2085), Twips(2100), Twips(9600), Twips(5070));
    // The timers are built with only an interval and a flag, so the platform is given to them
    // here.
    for (ui::Timer* t : {&timer1, &timer2, &timer3})
        t->setPlatform(&p);
    // Each command is added without a handler. kMenuKeys in keyboard.cpp matches these exact
    // captions, so a change to a caption has to be made in both places.
    for (const char* caption : {"疑似時刻設定", "子地図表示OFF", "空港時刻表", "説明", "終了"})
        window.addMenuCommand(QString::fromUtf8(caption));

    picture1.setFont({QStringLiteral("ＭＳ 明朝"), 9, true});
    picture1.setScrollMoves(true);
    picture7.setTop(Twips(180));
    for (ui::PictureBox* arrow : {&picture2, &picture3, &picture4, &picture5})
        arrow->setBackColor(QColor(128, 128, 0));
    picture6.move(Twips(4350), Twips(30));
    picture13.setBackColor(QColor(192, 192, 192));
    picture13.setFont({QStringLiteral("Modern"), 12, true});
    picture15.move(Twips(120), Twips(36));
    picture16.move(Twips(1860), Twips(36));
    picture20.move(Twips(3636), Twips(36));

    text2.setBorder(false);
    text2.setAlignment(Qt::AlignRight);
    text2.setColours(Qt::black, Qt::white);
    text2.setFont(kTimes12Bold);
    text2.setSize(Twips(formats::form1::kClockDisplay.width),
                  Twips(formats::form1::kClockDisplay.height));

    // The slider's top is 1440. A click in its track moves it by 50 and an arrow click by 1.
    hScroll1.setMax(1440);
    hScroll1.setLargeChange(50);
    hScroll1.setSmallChange(1);
    text7.setBorder(false);
    text7.setColours(Qt::black, Qt::white);
    // text7 has the same borderless black-on-white bold Times look as the clock display, but it is
    // disabled, so it only shows a value and cannot be typed in.
    text7.setEnabled(false);
    text7.setFont(kTimes12Bold);
    text7.setSize(Twips(formats::form1::kSettingTime.width),
                  Twips(formats::form1::kSettingTime.height));
    dateBox.setFont({QStringLiteral("ＭＳ ゴシック"), 9, false});
    // The date box starts hidden.
    dateBox.hide();

    picture36.setBackColor(QColor(192, 192, 192));
    picture36.move(Twips(1650), Twips(1230));
    // Of Form1's controls, only this one is shown here.
    picture36.show();
    picture37.setBackColor(Qt::white);

    list1.setPlace(Twips(1710), Twips(450), Twips(2535), Twips(1230));
    list1.setFont(kMincho12Bold);
    list2.setPlace(Twips(2580), Twips(1710), Twips(2475), Twips(1230));
    list2.setFont(kMincho12Bold);
}

Form3::Form3(ui::Platform& p) : window(p, QStringLiteral("駅別時刻表"))
{
    // Without a close box, Escape and the code elsewhere are the only ways to close this window.
    window.setCloseBox(false);
    window.setResizable(true);
    for (ui::TextBox* t : {&text1, &text3, &text4})
        t->show();
    nowButton.show();
}

Form4::Form4(ui::Platform& p) : window(p, QStringLiteral("列車別時刻表"))
{
    window.setCloseBox(false);
    window.setResizable(true);
    text2.setText(QStringLiteral("列車案内"));
    // Two lines of the guide show; a scroll bar appears under a line too wide for the box.
    text2.setFont({QStringLiteral("ＭＳ ゴシック"), 7.5, false});
    // The calendar caption's box is 11 pixels high: a small font without a frame fits it.
    text3.setBorder(false);
    text3.setFont({QStringLiteral("ＭＳ ゴシック"), 7, false});
    text3.setColours(Qt::black, QColor(240, 240, 240));
    // Both columns fit beside the vertical scroll bar; a horizontal one would only hide a row.
    grid1.setHorizontalScrollBar(false);
    // partnerButton is left out of this list, so it is not shown here.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&grid1, &text1, &text2, &text3,
                                                              &image1, &picture1, &picture4})
        c->show();
}

Form5::Form5(ui::Platform& p) : window(p, QStringLiteral("航空機時刻表"))
{
    window.setCloseBox(false);
    window.setResizable(true);
    window.setPlace(Twips(-120), Twips(2820), Twips(9795), Twips(2370));
    // closeTimetableWindow clicks this command by its caption instead of hiding Form5, so its
    // caption must stay the same.
    window.addMenuCommand(QStringLiteral("閉じる"));
    // The grid fills the window below its menu.
    grid1.setPlace(Twips(0), Twips(0), Twips(9600), Twips(1900));
    grid1.show();
}

} // namespace app
