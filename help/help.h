// Help: an index picture with nine entries and an entry to a second index of the further
// features, a page picture per entry, and a back button.
#pragma once

#include "mapdata/recordfile.h"
#include "ui/picturebox.h"

#include <functional>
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

// The second index's entries: pages on the diagram, search, the GTFS export, the keys and the
// date. Its
// legend entry has no page: it closes help and brings the map's legend into view.
struct MoreIndexBoxes {
    ui::PictureBox* diagram;
    ui::PictureBox* search;
    ui::PictureBox* gtfs;
    ui::PictureBox* keys;
    ui::PictureBox* date;
};
std::vector<HelpEntry> moreEntries(const MoreIndexBoxes& boxes);

struct Help {
    ui::Platform& platform;
    const mapdata::DataFolder& folder;
    ui::PictureBox& display;        // Picture37
    ui::PictureBox& back;           // Picture45
    std::vector<HelpEntry> entries; // in the order they are shown
    ui::PictureBox& more;           // opens the second index
    std::vector<HelpEntry> moreEntries;
    ui::PictureBox& legend; // the second index's entry for the map's legend
    std::function<void()> showMapLegend;
    bool& helpOpen;
    bool& helpPageShown;
    bool& moreIndexShown; // the second index, or a page opened from it
};

inline const QString kHelpIndex = QStringLiteral("helpm.bmp");
inline const QString kMoreIndex = QStringLiteral("helpm2.bmp");

// The help button and the menu command.
void openHelp(Help& h);
// A click on one of the nine entries.
void showHelpPage(Help& h, const QString& page);
// The entry to the second index.
void showMoreIndex(Help& h);
// The legend's entry: help closes and the map shows its legend.
void showLegend(Help& h);
// The back button: from a page to its index, from the second index to the first, from the first
// to closed.
void helpBack(Help& h);

} // namespace helpscreens
