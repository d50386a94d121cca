#include "tools/datagen/pictures/stocklooks.h"

namespace datagen::pictures::stocklooks {

namespace {

// Which stock each picture number shows; data/README.md lists the same in words.
const std::vector<Composition>& compositions()
{
    static const std::vector<Composition> all = {
        {1, {{Stock::S0}}},
        // The X and G sets of 1997 run with double-deck cars in the middle: one is drawn behind
        // the lead car.
        {2, {{Stock::S100, 0, false, {1}}}},
        {3, {{Stock::S300}}},
        {4, {{Stock::S500}}},
        {5, {{Stock::S200}}},
        {6, {{Stock::E1}}},
        {7, {{Stock::E2}}},
        {8, {{Stock::E4}}},
        {9, {{Stock::S400}}},
        {10, {{Stock::E3}}},
        {11, {{Stock::S0}}},
        {12, {{Stock::S0, 240, true}}},
        {13, {{Stock::S100, 0, false, {1, 2}}}},
        {14, {{Stock::S200, 0, false, {1}}}},
        {15, {{Stock::S300}}},
        {16, {{Stock::S500}}},
        {17, {{Stock::E3, 122, true}, {Stock::E2}}},
        {18, {{Stock::E3, 122, true}, {Stock::S200}}},
        {19, {{Stock::S400, 196, true}}},
        {20, {{Stock::S100}}},
        {21, {{Stock::E2, 242, true}}},
        {22, {{Stock::E3, 196, true}}},
        {23, {{Stock::S200}}},
        {24, {{Stock::S200, 197, true}}},
        {25, {{Stock::E1}}},
        {26, {{Stock::E4}}},
        {27, {{Stock::S400}}},
        {28, {{Stock::S300}}},
        {29, {{Stock::S200, 132, true}, {Stock::S400}}},
        {31, {{Stock::E2}}},
        {32, {{Stock::E2, 140, true}, {Stock::E3}}},
        {-10, {{Stock::S0West}}},
        {-11, {{Stock::S200Sharp}}},
        {-12, {{Stock::S400, 120, true}, {Stock::S200}}},
    };
    return all;
}

} // namespace

const Look& lookOf(Stock stock)
{
    // 0系: round nose, blue window band and skirt.
    static const Look s0{.nose = 30,
                         .tipY = 22,
                         .a1 = 0.45,
                         .a2 = 0,
                         .b2 = 0.5,
                         .screen0 = 0.18,
                         .screen1 = 0.45,
                         .bands = {{14, 19, kBlue}, {26, 30, kBlue}},
                         .lowerNose = kBlue,
                         .windowTop = 15,
                         .windowPitch = 7,
                         .carLength = 132};
    // The Sanyo ウエストひかり sets: a thin extra line under the window band.
    static const Look s0West = [] {
        Look look = s0;
        look.bands = {{14, 19, kBlue}, {21, 22, kBlue}, {26, 30, kBlue}};
        return look;
    }();
    // 100系: longer, sharper nose over a receding chin; thick and thin stripe under the windows.
    static const Look s100{.nose = 40,
                           .tipY = 22,
                           .a1 = 0.55,
                           .b1 = 0.02,
                           .b2 = 0.75,
                           .under = 12,
                           .screen0 = 0.12,
                           .bands = {{19, 23, kBlue}, {24, 25, kBlue}}};
    // 300系: low body, a straight wedge down to the skirt, stripes low on the side.
    static const Look s300{.top = 11,
                           .nose = 42,
                           .tipY = 27,
                           .a1 = 0.7,
                           .a2 = 0.35,
                           .b2 = 0.95,
                           .under = 3,
                           .screen0 = 0.2,
                           .bands = {{22, 23, kBlue}, {24, 28, kBlue}},
                           .windowTop = 15,
                           .windowWidth = 3,
                           .windowPitch = 5};
    // 500系: the long needle nose, grey upper body over a blue line.
    static const Look s500{.top = 11,
                           .nose = 76,
                           .tipY = 25,
                           .a1 = 0.8,
                           .a2 = 0.4,
                           .b2 = 0.9,
                           .under = 8,
                           .screen0 = 0.22,
                           .body = kSilver,
                           .bands = {{0, 20, kSteel}, {20, 22, kBlue}},
                           .windowPitch = 7,
                           .carLength = 150,
                           .wingPantograph = true};
    // 200系: the 0系's nose in ivory and green, with a snowplough.
    static const Look s200 = [] {
        Look look = s0;
        look.body = kIvory;
        look.bands = {{14, 19, kGreen}, {26, 30, kGreen}};
        look.lowerNose = kGreen;
        look.snowplough = true;
        return look;
    }();
    // The later 200系 lead cars with a 100系-like nose.
    static const Look s200Sharp{.nose = 40,
                                .tipY = 24,
                                .a1 = 0.55,
                                .b1 = 0.02,
                                .b2 = 0.75,
                                .under = 6,
                                .screen0 = 0.12,
                                .body = kIvory,
                                .bands = {{14, 19, kGreen}, {26, 30, kGreen}},
                                .windowTop = 15,
                                .windowPitch = 7,
                                .snowplough = true};
    // E1系 Max: double-deck, white over blue-grey with a green line.
    static const Look e1{.top = 3,
                         .nose = 50,
                         .tipY = 23,
                         .a2 = 0.22,
                         .under = 6,
                         .screen0 = 0.2,
                         .bands = {{15, 17, kGreen}, {17, 30, kSteel}},
                         .windowTop = 20,
                         .windowPitch = 7,
                         .doubleDeck = true,
                         .carLength = 140,
                         .snowplough = true};
    // E2系: pointed nose, white over violet with a red-purple line.
    static const Look e2{.nose = 44,
                         .tipY = 24,
                         .a1 = 0.55,
                         .a2 = 0.22,
                         .screen0 = 0.16,
                         .screen1 = 0.38,
                         .bands = {{20, 22, kPink}, {22, 30, kViolet}},
                         .snowplough = true};
    // E4系 Max: double-deck with the longest nose of the Tohoku stock and a yellow line.
    static const Look e4{.top = 3,
                         .nose = 64,
                         .tipY = 24,
                         .a1 = 0.62,
                         .b1 = 0.05,
                         .a2 = 0.38,
                         .b2 = 0.92,
                         .under = 7,
                         .screen1 = 0.33,
                         .bands = {{15, 17, kYellow}, {17, 30, kViolet}},
                         .windowTop = 20,
                         .windowPitch = 7,
                         .doubleDeck = true,
                         .carLength = 150,
                         .snowplough = true};
    // 400系: silver mini-Shinkansen with a boxy front.
    static const Look s400{.top = 12,
                           .nose = 14,
                           .tipY = 25,
                           .a1 = 0.35,
                           .b1 = 0.35,
                           .a2 = 0,
                           .b2 = 0.6,
                           .under = 2,
                           .screen0 = 0.05,
                           .screen1 = 0.5,
                           .body = kSilver,
                           .bands = {{15, 20, kGrey}},
                           .windowTop = 16,
                           .carLength = 110,
                           .snowplough = true};
    // E3系 こまち: red over silver.
    static const Look e3{.top = 12,
                         .nose = 32,
                         .tipY = 24,
                         .a2 = 0.15,
                         .b2 = 0.75,
                         .body = kSilver,
                         .bands = {{0, 21, kRed}, {21, 22, kWhite}},
                         .windowTop = 15,
                         .carLength = 116,
                         .snowplough = true};
    switch (stock) {
    case Stock::S0: return s0;
    case Stock::S0West: return s0West;
    case Stock::S100: return s100;
    case Stock::S300: return s300;
    case Stock::S500: return s500;
    case Stock::S200: return s200;
    case Stock::S200Sharp: return s200Sharp;
    case Stock::E1: return e1;
    case Stock::E2: return e2;
    case Stock::E4: return e4;
    case Stock::S400: return s400;
    case Stock::E3: return e3;
    }
    return s0;
}

const Composition* compositionOf(int picture)
{
    for (const Composition& c : compositions())
        if (c.picture == picture)
            return &c;
    return nullptr;
}

} // namespace datagen::pictures::stocklooks
