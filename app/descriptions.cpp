/*
 * Gives each control of the four windows the name a screen reader reads and, where there is one, a
 * tooltip. describeControls walks one table of fixed texts covering the main, station, train and
 * flight windows, then hands over to describeClockButtons and describeMap, whose texts depend on
 * the state. Those two set a description only when they run, so they must run again after the
 * clock mode, the stopped flag or the map's focus changes. Every function dereferences the forms,
 * so they must exist before any call.
 */
#include "app/descriptions.h"

namespace app {

void describeControls(AppState& s)
{
    Form1& f = *s.form1;
    // A null tooltip gives the control a name and an empty QString as its tooltip.
    const struct {
        ui::Control* control;
        const char* name;
        const char* toolTip;
    } main[] = {
        {&f.picture7, "子地図", "クリックした所を地図に表示"},
        {&f.text2, "時刻", nullptr},
        {&f.picture15, "時刻設定", "疑似時計の時刻設定 (Ctrl+T)"},
        {&f.picture16, "子地図 ON/OFF", "子地図の表示・非表示 (Ctrl+M)"},
        {&f.picture20, "説明", "説明 (F1)"},
        {&f.picture6, "終了", "終了 (Ctrl+Q)"},
        {&f.picture29, "+1分", "疑似時計を1分進める (+)"},
        {&f.picture30, "−1分", "疑似時計を1分戻す (−)"},
        {&f.picture2, "上へ", "押している間、地図を上へ動かす (↑)"},
        {&f.picture3, "左へ", "押している間、地図を左へ動かす (←)"},
        {&f.picture4, "右へ", "押している間、地図を右へ動かす (→)"},
        {&f.picture5, "下へ", "押している間、地図を下へ動かす (↓)"},
        {&f.hScroll1, "設定する時刻", nullptr},
        {&f.text7, "設定する時刻", nullptr},
        {&f.dateBox, "設定する日付", "日付を 8/15 のように入れて Enter"},
        {&f.picture33, "この時刻に設定", nullptr},
        {&f.list1, "空港", "空港を選ぶと路線を表示"},
        {&f.list2, "路線", "路線を選ぶと航空機時刻表を表示"},
        {&f.picture37, "説明", nullptr},
        {&f.picture38, "列車走行状況と時刻表表示", nullptr},
        {&f.picture40, "実時計と疑似時計", nullptr},
        {&f.picture41, "疑似時計の時刻設定", nullptr},
        {&f.picture42, "疑似時計の刻時開始と停止", nullptr},
        {&f.picture43, "空港別時刻表表示", nullptr},
        {&f.picture44, "終了させるには", nullptr},
        {&f.picture27, "駅別時刻表表示", nullptr},
        {&f.picture8, "子地図ＯＮ／ＯＦ", nullptr},
        {&f.picture25, "地図位置選択", nullptr},
        {&f.picture45, "確認", "確認 (Esc)"},
        {&f.helpMore, "ほかの機能", nullptr},
        {&f.helpDiagram, "ダイヤ（列車運行図表）", nullptr},
        {&f.helpSearch, "検索", nullptr},
        {&f.helpGtfs, "GTFS書き出し", nullptr},
        {&f.helpKeys, "キー操作", nullptr},
        {&f.helpDate, "日付", nullptr},
        {&f.helpLegend, "地図の凡例を見る", nullptr},
        {&f.picture36, "時刻表　旅鏡", nullptr},
        {&s.form3->grid1, "駅別時刻表", "行を選ぶとその列車の時刻表を表示"},
        {&s.form3->nowButton, "現在時刻へ", "現在時刻へ：次の発車に印 (N)"},
        {&s.form4->grid1, "停車駅と時刻", nullptr},
        {&s.form4->picture1, "車両の写真", nullptr},
        {&s.form4->text2, "列車案内", nullptr},
        {&s.form4->picture4, "運転日", nullptr},
        {&s.form5->grid1, "航空機時刻表", nullptr},
    };
    for (const auto& d : main)
        d.control->setDescription(QString::fromUtf8(d.name),
                                  d.toolTip ? QString::fromUtf8(d.toolTip) : QString());
    // The two clock buttons are left out of the table because their texts follow clockMode and
    // clockStopped. The map starts with an empty focused name, so it is named plainly.
    describeClockButtons(s);
    describeMap(s, QString());
}

void describeMap(AppState& s, const QString& focusedName)
{
    const QString toolTip =
        QStringLiteral("列車・駅・空港をクリックすると時刻表を表示 (N, P で選んで Enter)");
    // An empty name gives just 地図; a focused name such as 東京 gives 地図：東京. The tooltip stays the
    // same in both cases.
    s.form1->picture1.setDescription(focusedName.isEmpty() ? QStringLiteral("地図")
                                                           : QStringLiteral("地図：") + focusedName,
                                     toolTip);
}

void describeClockButtons(AppState& s)
{
    Form1& f = *s.form1;
    // The name states the mode now in force, and the tooltip says that a press switches to the
    // other one.
    if (s.clockMode == simclock::ClockMode::Simulated)
        f.picture9.setDescription(QStringLiteral("疑似時計"),
                                  QStringLiteral("疑似時計: 押すと実時計に切り替え"));
    else
        f.picture9.setDescription(QStringLiteral("実時計"),
                                  QStringLiteral("実時計: 押すと疑似時計に切り替え"));
    // The button is named 停止 while the clock runs and 開始 while it is stopped, so the name always
    // gives the action a press takes.
    if (!s.clockStopped)
        f.picture35.setDescription(QStringLiteral("停止"),
                                   QStringLiteral("疑似時計を止める (Space)"));
    else
        f.picture35.setDescription(QStringLiteral("開始"),
                                   QStringLiteral("疑似時計を動かす (Space)"));
}

} // namespace app
