/*
 * Places the main window's and the timetable windows' controls at fixed design positions in twips,
 * each multiplied by one layout scale that computeLayoutScale derives from the platform's twips
 * per pixel. Start-up lays everything out once with layOutForm1 and layOutTimetableWindows. The
 * grow functions later give a timetable window's grid, and the train window's guide text, the room
 * its client area has beyond the widget's minimum size, which they take as the window's placed
 * size.
 */
#include "app/layout.h"

#include "formats/controlplaces.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace app {

float computeLayoutScale(const ui::Platform& platform)
{
    // At 15 twips per pixel the scale is 1 and design values pass unchanged; at 12 it is 0.8.
    return float(platform.twipsPerPixelX()) / 15.0f;
}

namespace {
// One control's left, top, width and height in design twips; it converts implicitly from a
// ControlPlace or from a braced list of four numbers, so either can be passed to place.
struct Place {
    double left, top, width, height;
    Place(double l, double t, double w, double h) : left(l), top(t), width(w), height(h) {}
    Place(const formats::ControlPlace& p)
        : left(p.left), top(p.top), width(p.width), height(p.height)
    {
    }
};

// Each design value v becomes v * scale twips, computed in single precision.
formats::Twips scaled(double designValue, float scale)
{
    // The product is formed in float before widening to double, e.g. 2370 at scale 0.8 gives about
    // 1896 twips.
    return formats::Twips(double(float(designValue) * scale));
}

void place(ui::Control& c, float scale, Place p)
{
    c.setPlace(scaled(p.left, scale), scaled(p.top, scale), scaled(p.width, scale),
               scaled(p.height, scale));
}

// A place whose width keeps the value the control was made with.
void placeKeepingWidth(ui::Control& c, float scale, const formats::ControlPlace& p)
{
    c.setPlace(scaled(p.left, scale), scaled(p.top, scale), c.width(), scaled(p.height, scale));
}
} // namespace

void layOutForm1(Form1& f, float s)
{
    namespace form1 = formats::form1;
    place(f.picture9, s, form1::kClockMode);
    place(f.picture13, s, form1::kClockPanel);
    place(f.picture29, s, form1::kStepForward);
    place(f.picture30, s, form1::kStepBack);
    place(f.picture35, s, form1::kRunStop);
    placeKeepingWidth(f.text2, s, form1::kClockDisplay);
    place(f.picture28, s, form1::kSettingPanel);
    place(f.hScroll1, s, form1::kSettingSlider);
    placeKeepingWidth(f.text7, s, form1::kSettingTime);
    place(f.picture33, s, form1::kSettingButton);
    place(f.dateBox, s, form1::kSettingDate);
    place(f.picture37, s, form1::kHelpDisplay);
    place(f.picture38, s, form1::kHelpTrains);
    place(f.picture40, s, form1::kHelpClocks);
    place(f.picture41, s, form1::kHelpSetting);
    place(f.picture42, s, form1::kHelpRunStop);
    place(f.picture43, s, form1::kHelpAirports);
    place(f.picture44, s, form1::kHelpExit);
    place(f.picture8, s, form1::kHelpOverview);
    place(f.picture25, s, form1::kHelpMapPlace);
    place(f.picture27, s, form1::kHelpStations);
    place(f.picture45, s, form1::kHelpBack);
    place(f.helpMore, s, form1::kHelpMore);
    place(f.helpDiagram, s, form1::kHelpDiagram);
    place(f.helpSearch, s, form1::kHelpSearch);
    place(f.helpGtfs, s, form1::kHelpGtfs);
    place(f.helpKeys, s, form1::kHelpKeys);
    place(f.helpDate, s, form1::kHelpDate);
    place(f.helpLegend, s, form1::kHelpLegend);
}

void layOutTimetableWindows(Form3& form3, Form4& form4, float s)
{
    const auto window = [s](ui::Window& w, Place p) {
        // Does for a whole ui::Window what place does for a control, with the same scaling of
        // design twips.
        w.setPlace(scaled(p.left, s), scaled(p.top, s), scaled(p.width, s), scaled(p.height, s));
    };
    window(form4.window, {255, 2370, 9555, 3810});
    place(form4.grid1, s, {96, 408, 2772, 2916});
    place(form4.text1, s, {150, 30, 2565, 345});
    place(form4.text2, s, {3360, 2730, 4875, 615});
    place(form4.text3, s, {3480, 720, 2115, 165});
    place(form4.image1, s, {8340, 990, 870, 1815});
    place(form4.picture1, s, {3390, 60, 4500, 555});
    place(form4.picture4, s, {3360, 900, 4860, 1770});
    place(form4.partnerButton, s, {8250, 2790, 1230, 540});
    // The grid columns hold 110 and 70 pixels on any display.
    const double tppx = form4.grid1.platform().twipsPerPixelX();
    // Widths are set in twips after the grid is placed, e.g. at 15 twips per pixel and scale 1
    // column 0 gets 1650 twips and column 1 gets 1050.
    form4.grid1.setColWidth(0, formats::Twips(std::round(110 * tppx * s)));
    form4.grid1.setColWidth(1, formats::Twips(std::round(70 * tppx * s)));

    window(form3.window, {1770, 1245, 7725, 3540});
    place(form3.grid1, s, {390, 510, 6825, 2535});
    place(form3.text1, s, {2460, 150, 2565, 360});
    place(form3.text2, s, {270, 750, 7005, 2145});
    place(form3.text3, s, {390, 180, 2025, 315});
    place(form3.text4, s, {5040, 180, 2175, 315});
    place(form3.nowButton, s, {30, 165, 330, 330});
}

namespace {
// How much larger than its placed size the window's client area is, in twips.
std::pair<double, double> gained(const ui::Window& w)
{
    // Both sizes are in pixels; each difference is clamped at zero, so a window below its minimum
    // gains nothing. Example: 100 pixels wider at 15 twips per pixel gives dx = 1500 twips.
    const QSize now = w.clientSize();
    const QSize placed = w.widget()->minimumSize();
    const ui::Platform& p = w.platformRef();
    return {double(std::max(0, now.width() - placed.width()) * p.twipsPerPixelX()),
            double(std::max(0, now.height() - placed.height()) * p.twipsPerPixelY())};
}
} // namespace

void growStationWindow(Form3& form, float s)
{
    const auto [dx, dy] = gained(form.window);
    // The base sizes repeat the grid's design size from layOutTimetableWindows, scaled the same
    // way, so with no gain the grid keeps its start-up size.
    form.grid1.setSize(scaled(6825, s) + formats::Twips(dx), scaled(2535, s) + formats::Twips(dy));
}

void growTrainWindow(Form4& form, float s)
{
    const auto [dx, dy] = gained(form.window);
    // The train grid keeps its current width and grows only downward; the guide text takes both
    // the width and the height gained.
    form.grid1.setSize(form.grid1.width(), scaled(2916, s) + formats::Twips(dy));
    form.text2.setSize(scaled(4875, s) + formats::Twips(dx), scaled(615, s) + formats::Twips(dy));
}

void growFlightWindow(Form5& form)
{
    const auto [dx, dy] = gained(form.window);
    // Fixed base sizes in twips, not multiplied by any layout scale, plus the gain.
    form.grid1.setSize(formats::Twips(9600 + dx), formats::Twips(1900 + dy));
}

} // namespace app
