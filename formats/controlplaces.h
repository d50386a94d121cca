// Where the main window's controls lie, in twips at 15 twips per pixel: the window lays them out
// from these, and the generated panel and help pictures draw around the controls that sit on them.
#pragma once

namespace formats {

struct ControlPlace {
    int left, top, width, height;
};

namespace form1 {
// The clock panel, its display (Text2) and buttons.
inline constexpr ControlPlace kClockPanel{288, 540, 1305, 1965}; // Picture13
inline constexpr ControlPlace kClockDisplay{570, 720, 675, 300}; // Text2
inline constexpr ControlPlace kClockMode{540, 1140, 795, 495};   // Picture9
inline constexpr ControlPlace kStepForward{960, 1716, 405, 255}; // Picture29
inline constexpr ControlPlace kStepBack{456, 1716, 405, 255};    // Picture30
inline constexpr ControlPlace kRunStop{516, 2076, 795, 315};     // Picture35
// The time-setting panel, its slider, time text (Text7) and set button.
inline constexpr ControlPlace kSettingPanel{2592, 756, 5325, 1455};  // Picture28
inline constexpr ControlPlace kSettingSlider{2664, 1296, 5148, 312}; // HScroll1
inline constexpr ControlPlace kSettingTime{3348, 1716, 672, 288};    // Text7
inline constexpr ControlPlace kSettingButton{4236, 1680, 1545, 330}; // Picture33
// The typed date, in the blank right of the panel's title.
inline constexpr ControlPlace kSettingDate{6150, 771, 1680, 270};
// The help display, its entries and its back button.
inline constexpr ControlPlace kHelpDisplay{150, 2790, 8190, 2220};  // Picture37
inline constexpr ControlPlace kHelpTrains{330, 3570, 1290, 555};    // Picture38
inline constexpr ControlPlace kHelpClocks{2070, 3180, 2520, 300};   // Picture40
inline constexpr ControlPlace kHelpSetting{2070, 3480, 2520, 300};  // Picture41
inline constexpr ControlPlace kHelpRunStop{2070, 3810, 2520, 300};  // Picture42
inline constexpr ControlPlace kHelpAirports{315, 4170, 1575, 315};  // Picture43
inline constexpr ControlPlace kHelpExit{4920, 4530, 2520, 300};     // Picture44
inline constexpr ControlPlace kHelpOverview{4920, 3510, 1695, 300}; // Picture8
inline constexpr ControlPlace kHelpMapPlace{4920, 3180, 1335, 300}; // Picture25
inline constexpr ControlPlace kHelpStations{330, 3180, 1410, 330};  // Picture27
inline constexpr ControlPlace kHelpBack{7530, 4230, 735, 570};      // Picture45
// The entry to the second index, in the free row below 子地図ＯＮ／ＯＦ, and the second index's
// entries for the program's further features, in two columns.
inline constexpr ControlPlace kHelpMore{4920, 3870, 1695, 300};
inline constexpr ControlPlace kHelpDiagram{330, 3180, 2400, 300};
inline constexpr ControlPlace kHelpSearch{330, 3510, 2400, 300};
inline constexpr ControlPlace kHelpGtfs{330, 3840, 2400, 300};
inline constexpr ControlPlace kHelpKeys{2970, 3180, 2400, 300};
inline constexpr ControlPlace kHelpDate{2970, 3510, 2400, 300};
inline constexpr ControlPlace kHelpLegend{2970, 3840, 2400, 300};
} // namespace form1

} // namespace formats
