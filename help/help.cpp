#include "help/help.h"

namespace helpscreens {

namespace {
// A help picture that cannot be read leaves the display as it was.
void showPicture(Help& h, const QString& file)
{
    h.display.loadPicture(h.folder.filePath(file));
}

// The index: the entries are shown in their order, the back button after the one it follows
// (after the last when none is marked).
void showIndexControls(Help& h)
{
    bool backShown = false;
    for (const HelpEntry& e : h.entries) {
        e.box->show();
        if (e.backFollows) {
            h.back.show();
            backShown = true;
        }
    }
    if (!backShown)
        h.back.show();
}

// What the index holds, in the order it shows it. The back button sits below the entry on
// ending the program, so it is shown with that column.
struct IndexRow {
    ui::PictureBox* HelpIndexBoxes::*box;
    const char* page;
    bool backFollows;
};
constexpr IndexRow kIndexRows[] = {
    {&HelpIndexBoxes::overviewOnOff, "help9.bmp", false},
    {&HelpIndexBoxes::trainsAndTimetables, "help1.bmp", false},
    {&HelpIndexBoxes::realAndSimulatedClock, "help3.bmp", false},
    {&HelpIndexBoxes::settingTheTime, "help4.bmp", false},
    {&HelpIndexBoxes::startingAndStopping, "help5.bmp", false},
    {&HelpIndexBoxes::airportTimetables, "help6.bmp", false},
    {&HelpIndexBoxes::endingTheProgram, "help7.bmp", true},
    {&HelpIndexBoxes::choosingTheMapPlace, "help10.bmp", false},
    {&HelpIndexBoxes::stationTimetables, "help8.bmp", false},
};
} // namespace

std::vector<HelpEntry> indexEntries(const HelpIndexBoxes& boxes)
{
    std::vector<HelpEntry> entries;
    for (const IndexRow& row : kIndexRows)
        entries.push_back({boxes.*row.box, QString::fromLatin1(row.page), row.backFollows});
    return entries;
}

void openHelp(Help& h)
{
    h.platform.beep();
    if (h.helpOpen)
        return;
    h.helpOpen = true;
    showPicture(h, kHelpIndex);
    h.display.show();
    showIndexControls(h);
}

void showHelpPage(Help& h, const QString& page)
{
    h.platform.beep();
    showPicture(h, page);
    h.helpPageShown = true;
    for (HelpEntry& e : h.entries)
        e.box->hide();
    h.back.show();
}

void helpBack(Help& h)
{
    h.platform.beep();
    if (h.helpPageShown) {
        h.helpPageShown = false;
        showPicture(h, kHelpIndex);
        showIndexControls(h);
    } else {
        h.display.hide();
        for (HelpEntry& e : h.entries)
            e.box->hide();
        h.back.hide();
        h.helpOpen = false;
    }
}

} // namespace helpscreens
