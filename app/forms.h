// The program's four windows and their controls, under the names the layout and the bitmaps use.
#pragma once

#include "ui/button.h"
#include "ui/canvas.h"
#include "ui/editbox.h"
#include "ui/grid.h"
#include "ui/listbox.h"
#include "ui/picturebox.h"
#include "ui/pictureclip.h"
#include "ui/scrollbar.h"
#include "ui/textbox.h"
#include "ui/timer.h"
#include "ui/window.h"

namespace app {

// The main window. Controls are declared bottom to top: later ones lie over earlier ones.
struct Form1 {
    explicit Form1(ui::Platform& p);

    ui::Window window;
    ui::PictureBox picture1{window.platformRef(), &window};  // the map surface
    ui::PictureBox picture7{window.platformRef(), &window};  // the overview map
    ui::PictureBox picture13{window.platformRef(), &window}; // button panel
    ui::TextBox text2{window.platformRef(), &window};        // clock display
    ui::PictureBox picture29{window.platformRef(), &window}; // one minute forward
    ui::PictureBox picture30{window.platformRef(), &window}; // one minute back
    ui::PictureBox picture35{window.platformRef(), &window}; // run/stop
    ui::PictureBox picture9{window.platformRef(), &window};  // clock mode
    ui::PictureBox picture6{window.platformRef(), &window};  // exit
    ui::PictureBox picture15{window.platformRef(), &window}; // time setting
    ui::PictureBox picture16{window.platformRef(), &window}; // overview on/off
    ui::PictureBox picture20{window.platformRef(), &window}; // help
    ui::PictureBox picture2{window.platformRef(), &window};  // arrow up
    ui::PictureBox picture3{window.platformRef(), &window};  // arrow left
    ui::PictureBox picture4{window.platformRef(), &window};  // arrow right
    ui::PictureBox picture5{window.platformRef(), &window};  // arrow down
    ui::Canvas serviceLegend{window.platformRef(), &window}; // while trains show their colours
    ui::PictureBox picture28{window.platformRef(), &window}; // setting panel background
    ui::ScrollBar hScroll1{window.platformRef(), &window};   // time slider
    ui::TextBox text7{window.platformRef(), &window};        // setting panel time
    ui::PictureBox picture33{window.platformRef(), &window}; // setting panel set button
    ui::EditBox dateBox{window.platformRef(), &window};      // setting panel date
    ui::ListBox list1{window.platformRef(), &window};        // airport list
    ui::ListBox list2{window.platformRef(), &window};        // route list
    ui::PictureBox picture37{window.platformRef(), &window}; // help page display
    ui::PictureBox picture38{window.platformRef(), &window}; // help index entries ...
    ui::PictureBox picture40{window.platformRef(), &window};
    ui::PictureBox picture41{window.platformRef(), &window};
    ui::PictureBox picture42{window.platformRef(), &window};
    ui::PictureBox picture43{window.platformRef(), &window};
    ui::PictureBox picture44{window.platformRef(), &window};
    ui::PictureBox picture8{window.platformRef(), &window};
    ui::PictureBox picture25{window.platformRef(), &window};
    ui::PictureBox picture27{window.platformRef(), &window};
    ui::PictureBox picture45{window.platformRef(), &window}; // help back/close
    // The entry to the second help index, and that index's entries.
    ui::PictureBox helpMore{window.platformRef(), &window};
    ui::PictureBox helpDiagram{window.platformRef(), &window};
    ui::PictureBox helpSearch{window.platformRef(), &window};
    ui::PictureBox helpGtfs{window.platformRef(), &window};
    ui::PictureBox helpKeys{window.platformRef(), &window};
    ui::PictureBox helpDate{window.platformRef(), &window};
    ui::PictureBox helpLegend{window.platformRef(), &window};
    ui::PictureBox picture36{window.platformRef(), &window}; // start-up picture
    ui::PictureBox picture24{window.platformRef(), &window}; // never used
    ui::Grid grid2{window.platformRef(), &window, 2, 2, 1};  // never used
    ui::Timer timer1{750, true};                             // real-clock tick
    ui::Timer timer2{2000, false};                           // simulated-minute tick
    ui::Timer timer3{100, false};                            // airport locator blink
    ui::PictureClip pictureClip1;                            // sheet of train pictures
};

// The station timetable window.
struct Form3 {
    explicit Form3(ui::Platform& p);
    ui::Window window;
    ui::Grid grid1{window.platformRef(), &window, 300, 6, 1};
    ui::TextBox text1{window.platformRef(), &window};
    ui::TextBox text2{window.platformRef(), &window, true};
    ui::TextBox text3{window.platformRef(), &window};
    ui::TextBox text4{window.platformRef(), &window};
    ui::Button nowButton{window.platformRef(), &window, QStringLiteral("今")}; // go to now
};

// The train timetable window.
struct Form4 {
    explicit Form4(ui::Platform& p);
    ui::Window window;
    ui::Grid grid1{window.platformRef(), &window, 41, 2, 0};
    ui::TextBox text1{window.platformRef(), &window};
    ui::TextBox text2{window.platformRef(), &window, true}; // guide text
    ui::TextBox text3{window.platformRef(), &window};       // calendar caption
    ui::PictureBox image1{window.platformRef(), &window};
    ui::PictureBox picture1{window.platformRef(), &window};             // train picture
    ui::PictureBox picture4{window.platformRef(), &window};             // calendar
    ui::Button partnerButton{window.platformRef(), &window, QString()}; // the coupled train
};

// The flight timetable window.
struct Form5 {
    explicit Form5(ui::Platform& p);
    ui::Window window;
    ui::Grid grid1{window.platformRef(), &window, 50, 6, 1};
};

} // namespace app
