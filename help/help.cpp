#include "help/help.h"

namespace helpscreens {

namespace {
// A help picture that cannot be read leaves the display as it was.
void showPicture(Help& h, const QString& file)
{
    h.display.loadPicture(h.folder.filePath(file));
}

void hideEntries(Help& h)
{
    for (const auto* entries : {&h.entries, &h.moreEntries})
        for (const HelpEntry& e : *entries)
            e.box->hide();
    h.more.hide();
    h.legend.hide();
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
    h.more.show();
    if (!backShown)
        h.back.show();
}

void showMoreIndexControls(Help& h)
{
    for (const HelpEntry& e : h.moreEntries)
        e.box->show();
    h.legend.show();
    h.back.show();
}

void closeHelp(Help& h)
{
    h.display.hide();
    hideEntries(h);
    h.back.hide();
    h.helpOpen = false;
    h.helpPageShown = false;
    h.moreIndexShown = false;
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

std::vector<HelpEntry> moreEntries(const MoreIndexBoxes& boxes)
{
    return {{boxes.diagram, QStringLiteral("help11.bmp")},
            {boxes.search, QStringLiteral("help12.bmp")},
            {boxes.gtfs, QStringLiteral("help13.bmp")},
            {boxes.keys, QStringLiteral("help14.bmp")},
            {boxes.date, QStringLiteral("help15.bmp")}};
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
    hideEntries(h);
    h.back.show();
}

void showMoreIndex(Help& h)
{
    h.platform.beep();
    showPicture(h, kMoreIndex);
    h.moreIndexShown = true;
    hideEntries(h);
    showMoreIndexControls(h);
}

void showLegend(Help& h)
{
    h.platform.beep();
    closeHelp(h);
    if (h.showMapLegend)
        h.showMapLegend();
}

void helpBack(Help& h)
{
    h.platform.beep();
    if (h.helpPageShown) {
        h.helpPageShown = false;
        showPicture(h, h.moreIndexShown ? kMoreIndex : kHelpIndex);
        if (h.moreIndexShown)
            showMoreIndexControls(h);
        else
            showIndexControls(h);
    } else if (h.moreIndexShown) {
        h.moreIndexShown = false;
        hideEntries(h);
        showPicture(h, kHelpIndex);
        showIndexControls(h);
    } else {
        closeHelp(h);
    }
}

} // namespace helpscreens
