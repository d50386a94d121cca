// Help: an index picture with nine entries, a page picture per entry, and a back button.
#pragma once

#include "mapdata/recordfile.h"
#include "ui/picturebox.h"

#include <vector>

namespace help {

struct HelpEntry {
    ui::PictureBox* box;
    QString page; // the page's bitmap
};

struct Help {
    ui::Platform& platform;
    const mapdata::DataFolder& folder;
    ui::PictureBox& display;        // Picture37
    ui::PictureBox& back;           // Picture45
    std::vector<HelpEntry> entries; // in the order they are shown: Picture8, 38, 40 ... 27
    qint16& helpOpen;
    qint16& helpPageShown;
};

inline const QString kHelpIndex = QStringLiteral("helpm.bmp");

// The help button and the menu command.
void openHelp(Help& h);
// A click on one of the nine entries.
void showHelpPage(Help& h, const QString& page);
// The back button: from a page to the index, from the index to closed.
void helpBack(Help& h);

} // namespace help
