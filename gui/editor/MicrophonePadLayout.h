// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

// How each microphone sits on its pad: which picture, the grab handle, the area the handle
// moves in and the picture's vertical offset, for the straight and the angled mounting. All
// numbers are in the pad's own coordinates (650 x 490, before the editor's scale).
namespace Torvel::MicrophonePadLayout
{
struct Pair
{
    int straight, angled;
    constexpr int pick (bool isAngled) const noexcept { return isAngled ? angled : straight; }
};

struct Microphone
{
    Pair pictureA, pictureB;
    Pair handleWidth, handleHeight;
    Pair dragXA, dragXB;
    Pair dragY;
    int dragWidth;
    Pair dragHeight;
    Pair offset;
};

constexpr int numMicrophones = 9;

/** Indexed by microphone type - 1 (the "micTypeA"/"micTypeB" choice index). */
constexpr std::array<Microphone, numMicrophones> microphones{ {
    // Dynamic 57
    { { 36, 35 },
      { 56, 55 },
      { 110, 340 },
      { 225, 210 },
      { 65, -220 },
      { 0, 55 },
      { 128, 128 },
      475,
      { 250, 250 },
      { -70, -70 } },
    // Dynamic 201
    { { 30, 29 },
      { 48, 47 },
      { 90, 270 },
      { 200, 200 },
      { 65, -160 },
      { 13, 58 },
      { 128, 128 },
      482,
      { 250, 250 },
      { -70, -70 } },
    // Dynamic 421
    { { 32, 31 },
      { 50, 49 },
      { 150, 440 },
      { 280, 250 },
      { 60, -305 },
      { 0, 75 },
      { 123, 123 },
      440,
      { 250, 250 },
      { -65, -65 } },
    // Dynamic 441
    { { 34, 33 },
      { 52, 51 },
      { 140, 500 },
      { 350, 280 },
      { 65, -365 },
      { 0, 70 },
      { 128, 128 },
      445,
      { 230, 250 },
      { -70, -70 } },
    // Dynamic 609
    { { 38, 37 },
      { 54, 53 },
      { 140, 140 },
      { 380, 380 },
      { 65, -5 },
      { 0, 70 },
      { 98, 98 },
      445,
      { 250, 250 },
      { -40, -40 } },
    // Condenser 103
    { { 26, 25 },
      { 44, 43 },
      { 160, 160 },
      { 380, 380 },
      { 60, -20 },
      { 0, 80 },
      { 98, 88 },
      430,
      { 260, 260 },
      { -40, -30 } },
    // Condenser 414
    { { 28, 27 },
      { 46, 45 },
      { 150, 150 },
      { 380, 380 },
      { 60, -15 },
      { 0, 75 },
      { 98, 88 },
      440,
      { 250, 250 },
      { -50, -40 } },
    // Ribbon 121
    { { 40, 39 },
      { 58, 57 },
      { 85, 85 },
      { 380, 380 },
      { 65, 23 },
      { 0, 42 },
      { 68, 68 },
      500,
      { 240, 240 },
      { -20, -20 } },
    // Ribbon 353
    { { 42, 41 },
      { 60, 59 },
      { 105, 105 },
      { 380, 380 },
      { 65, 13 },
      { 0, 52 },
      { 88, 88 },
      480,
      { 250, 250 },
      { -40, -40 } },
} };

/** Where pad A and pad B sit in the editor's 1300 x 1300 design area. */
constexpr int padY = 752, padWidth = 650, padHeight = 490;
constexpr int padAX = 0, padBX = 650;
} // namespace Torvel::MicrophonePadLayout
