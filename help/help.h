// Help: an index picture with nine entries, a page picture per entry, and a back button.
#pragma once

#include "mapdata/recordfile.h"
#include "ui/picturebox.h"

#include <vector>

namespace helpscreens {

struct HelpEntry {
    ui::PictureBox* box;
    QString page;             // the page's bitmap
    bool backFollows = false; // the index shows the back button right after this entry
};

// The nine entries of the index, each named after what its page explains.
struct HelpIndexBoxes {
    ui::PictureBox* overviewOnOff;         // 子地図ＯＮ／ＯＦ
    ui::PictureBox* trainsAndTimetables;   // 列車走行状況と時刻表表示
    ui::PictureBox* realAndSimulatedClock; // 実時計と疑似時計
    ui::PictureBox* settingTheTime;        // 疑似時計の時刻設定
    ui::PictureBox* startingAndStopping;   // 疑似時計の刻時開始と停止
    ui::PictureBox* airportTimetables;     // 空港別時刻表表示
    ui::PictureBox* endingTheProgram;      // 終了させるには
    ui::PictureBox* choosingTheMapPlace;   // 地図位置選択
    ui::PictureBox* stationTimetables;     // 駅別時刻表表示
};

// The entries in the order the index shows them, each with its page.
std::vector<HelpEntry> indexEntries(const HelpIndexBoxes& boxes);

struct Help {
    ui::Platform& platform;
    const mapdata::DataFolder& folder;
    ui::PictureBox& display;        // Picture37
    ui::PictureBox& back;           // Picture45
    std::vector<HelpEntry> entries; // in the order they are shown
    bool& helpOpen;
    bool& helpPageShown;
};

inline const QString kHelpIndex = QStringLiteral("helpm.bmp");

// The help button and the menu command.
void openHelp(Help& h);
// A click on one of the nine entries.
void showHelpPage(Help& h, const QString& page);
// The back button: from a page to the index, from the index to closed.
void helpBack(Help& h);

} // namespace helpscreens
