// Where the overview map and the arrow buttons sit: against the main window's right and bottom.
#pragma once

#include "ui/picturebox.h"
#include "ui/window.h"

namespace mapview {

struct PlacementControls {
    ui::Window& form1;
    ui::PictureBox& overview; // Picture7
    ui::PictureBox& up;       // Picture2
    ui::PictureBox& left;     // Picture3
    ui::PictureBox& right;    // Picture4
    ui::PictureBox& down;     // Picture5
};

// The Resize event of the main window.
void placeOverviewAndArrows(PlacementControls& c);

} // namespace mapview
