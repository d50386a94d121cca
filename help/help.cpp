#include "help/help.h"

namespace help {

namespace {
// A help picture that cannot be read leaves the display as it was.
void showPicture(Help& h, const QString& file)
{
    h.display.loadPicture(h.folder.filePath(file));
}

// The index: the entries are shown in their order, the back button between 44 and 25.
void showIndexControls(Help& h)
{
    for (std::size_t i = 0; i < h.entries.size(); ++i) {
        h.entries[i].box->show();
        if (i == 6)
            h.back.show();
    }
}
} // namespace

void openHelp(Help& h)
{
    h.platform.beep();
    if (h.helpOpen != 0)
        return;
    h.helpOpen = 1;
    showPicture(h, kHelpIndex);
    h.display.show();
    showIndexControls(h);
}

void showHelpPage(Help& h, const QString& page)
{
    h.platform.beep();
    showPicture(h, page);
    h.helpPageShown = 1;
    for (HelpEntry& e : h.entries)
        e.box->hide();
    h.back.show();
}

void helpBack(Help& h)
{
    h.platform.beep();
    if (h.helpPageShown == 1) {
        h.helpPageShown = 0;
        showPicture(h, kHelpIndex);
        showIndexControls(h);
    } else {
        h.display.hide();
        for (HelpEntry& e : h.entries)
            e.box->hide();
        h.back.hide();
        h.helpOpen = 0;
    }
}

} // namespace help
