#include "app/layout.h"

#include <cmath>

namespace app {

float computeLayoutScale(const ui::Platform& platform)
{
    return float(platform.twipsPerPixelX()) / 15.0f;
}

namespace {
struct Place {
    double left, top, width, height;
};

// Each design value v becomes v * scale twips, computed in single precision.
void place(ui::Control& c, float scale, Place p)
{
    c.setPlace(double(float(p.left) * scale), double(float(p.top) * scale),
               double(float(p.width) * scale), double(float(p.height) * scale));
}

// A place whose width keeps its design value.
void placeKeepingWidth(ui::Control& c, float scale, double left, double top, double height)
{
    c.setPlace(double(float(left) * scale), double(float(top) * scale), c.width(),
               double(float(height) * scale));
}
} // namespace

void layOutForm1(Form1& f, float s)
{
    place(f.picture9, s, {540, 1140, 795, 495});
    place(f.picture13, s, {288, 540, 1305, 1965});
    place(f.picture29, s, {960, 1716, 405, 255});
    place(f.picture30, s, {456, 1716, 405, 255});
    place(f.picture35, s, {516, 2076, 795, 315});
    placeKeepingWidth(f.text2, s, 570, 720, 300);
    place(f.picture28, s, {2592, 756, 5325, 1455});
    place(f.hScroll1, s, {2664, 1296, 5148, 312});
    placeKeepingWidth(f.text7, s, 3348, 1716, 288);
    place(f.picture33, s, {4236, 1680, 1545, 330});
    place(f.picture37, s, {150, 2790, 8190, 2220});
    place(f.picture38, s, {330, 3570, 1290, 555});
    place(f.picture40, s, {2070, 3180, 2520, 300});
    place(f.picture41, s, {2070, 3480, 2520, 300});
    place(f.picture42, s, {2070, 3810, 2520, 300});
    place(f.picture43, s, {315, 4170, 1575, 315});
    place(f.picture44, s, {4920, 4530, 2520, 300});
    place(f.picture8, s, {4920, 3510, 1695, 300});
    place(f.picture25, s, {4920, 3180, 1335, 300});
    place(f.picture27, s, {330, 3180, 1410, 330});
    place(f.picture45, s, {7530, 4230, 735, 570});
}

void layOutTimetableWindows(Form3& form3, Form4& form4, float s)
{
    const auto window = [s](ui::Window& w, Place p) {
        w.setPlace(double(float(p.left) * s), double(float(p.top) * s), double(float(p.width) * s),
                   double(float(p.height) * s));
    };
    window(form4.window, {255, 2370, 9555, 3810});
    place(form4.grid1, s, {96, 408, 2772, 2916});
    place(form4.text1, s, {150, 30, 2565, 345});
    place(form4.text2, s, {3360, 2730, 4875, 615});
    place(form4.text3, s, {3480, 720, 2115, 165});
    place(form4.image1, s, {8340, 990, 870, 1815});
    place(form4.picture1, s, {3390, 60, 4500, 555});
    place(form4.picture4, s, {3360, 900, 4860, 1770});
    // The grid columns hold 110 and 70 pixels on any display.
    const double tppx = form4.grid1.platform().twipsPerPixelX();
    form4.grid1.setColWidth(0, std::round(110 * tppx * s));
    form4.grid1.setColWidth(1, std::round(70 * tppx * s));

    window(form3.window, {1770, 1245, 7725, 3540});
    place(form3.grid1, s, {390, 510, 6825, 2535});
    place(form3.text1, s, {2460, 150, 2565, 360});
    place(form3.text2, s, {270, 750, 7005, 2145});
    place(form3.text3, s, {390, 180, 2025, 315});
    place(form3.text4, s, {5040, 180, 2175, 315});
}

} // namespace app
