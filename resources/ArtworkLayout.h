// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>

// Sizes and frame layouts of the editor's embedded pictures, shared by the generator that draws
// them, the accessor that hands them out and the tests that check them. A picture is a filmstrip:
// `frames` frames of width x (height / frames) stacked from top to bottom.
namespace ArtworkLayout
{
struct Picture
{
    int width;
    int height;
    int frames;

    constexpr int frameHeight() const noexcept { return frames > 0 ? height / frames : 0; }
};

constexpr int pictureCount = 61;

// Indexed by picture number.
constexpr std::array<Picture, pictureCount> pictures{ {
    { 42, 4242, 101 },  //  0 bias knob
    { 64, 210, 3 },     //  1 channel switch, amp type A
    { 64, 210, 3 },     //  2 channel switch, amp type B
    { 64, 210, 3 },     //  3 channel switch, amp type C
    { 64, 210, 3 },     //  4 channel switch, amp off
    { 32, 2904, 33 },   //  5 EQ slider 2.2 kHz
    { 32, 2904, 33 },   //  6 EQ slider 240 Hz
    { 32, 2904, 33 },   //  7 EQ slider 6.6 kHz
    { 32, 2904, 33 },   //  8 EQ slider 750 Hz
    { 32, 2904, 33 },   //  9 EQ slider 80 Hz
    { 34, 128, 2 },     // 10 EQ switch, amp off
    { 34, 128, 2 },     // 11 EQ switch, amp on
    { 66, 7070, 101 },  // 12 gain knob
    { 68, 7070, 101 },  // 13 high knob
    { 68, 7070, 101 },  // 14 low knob
    { 66, 7070, 101 },  // 15 master knob
    { 68, 7070, 101 },  // 16 mid knob
    { 34, 128, 2 },     // 17 mode switch, amp off
    { 34, 128, 2 },     // 18 mode switch, amp on
    { 46, 180, 2 },     // 19 power switch
    { 64, 7070, 101 },  // 20 presence knob
    { 42, 4242, 101 },  // 21 sag knob
    { 65, 210, 3 },     // 22 amp type switch, amp off
    { 64, 210, 3 },     // 23 amp type switch, amp on
    { 1300, 1300, 1 },  // 24 background
    { 650, 14652, 33 }, // 25..60 microphone pictures, see microphonePads
    { 650, 14652, 33 }, { 650, 14652, 33 }, { 650, 14652, 33 }, { 650, 14652, 33 }, { 650, 14652, 33 },
    { 650, 14652, 33 }, { 650, 14652, 33 }, { 650, 14652, 33 }, { 650, 14652, 33 }, { 650, 14652, 33 },
    { 650, 14652, 33 }, { 650, 14652, 33 }, { 650, 14652, 33 }, { 650, 14652, 33 }, { 650, 14652, 33 },
    { 650, 14652, 33 }, { 650, 14652, 33 }, { 650, 14652, 33 }, { 650, 14652, 33 }, { 650, 14652, 33 },
    { 650, 14652, 33 }, { 650, 14652, 33 }, { 650, 14652, 33 }, { 650, 14652, 33 }, { 650, 14652, 33 },
    { 650, 14652, 33 }, { 650, 14652, 33 }, { 650, 14652, 33 }, { 650, 14652, 33 }, { 650, 14652, 33 },
    { 650, 14652, 33 }, { 650, 14652, 33 }, { 650, 14652, 33 }, { 650, 14652, 33 }, { 650, 14652, 33 },
} };

// The About box's animated logo: 37 square frames.
constexpr Picture logoStrip{ 240, 8880, 37 };

// Picture numbers by use.
enum Index : int
{
    biasKnob = 0,
    channelSwitchTypeA = 1, // types B and C follow
    channelSwitchOff = 4,
    eqSlider2200 = 5,
    eqSlider240 = 6,
    eqSlider6600 = 7,
    eqSlider750 = 8,
    eqSlider80 = 9,
    eqSwitchOff = 10,
    eqSwitchOn = 11,
    gainKnob = 12,
    highKnob = 13,
    lowKnob = 14,
    masterKnob = 15,
    midKnob = 16,
    modeSwitchOff = 17,
    modeSwitchOn = 18,
    powerSwitch = 19,
    presenceKnob = 20,
    sagKnob = 21,
    typeSwitchOff = 22,
    typeSwitchOn = 23,
    background = 24,
    firstMicrophone = 25,
};

// The microphone pictures (25..60) are stored frame by frame as SparseFilmstrips, each frame
// only the part that holds the microphone; every other picture is a PNG file.
constexpr bool isMicrophonePicture (int index) noexcept
{
    return index >= firstMicrophone && index < pictureCount;
}

//==============================================================================
// Where the amplifier section's controls sit, in the background's coordinates (which are also
// the amplifier container's 1300 x 500 design area).
struct Bounds
{
    int x, y, width, height;
};

struct Control
{
    int picture; // the picture drawn with the amp on
    Bounds bounds;
};

constexpr std::array<Control, 18> controls{ {
    { powerSwitch, { 100, 158, 46, 90 } },
    { typeSwitchOn, { 152, 180, 64, 70 } },
    { channelSwitchTypeA, { 218, 180, 64, 70 } },
    { modeSwitchOn, { 300, 170, 34, 64 } },
    { gainKnob, { 364, 170, 66, 70 } },
    { lowKnob, { 446, 170, 68, 70 } },
    { midKnob, { 530, 170, 68, 70 } },
    { highKnob, { 614, 170, 68, 70 } },
    { presenceKnob, { 700, 170, 64, 70 } },
    { masterKnob, { 782, 170, 66, 70 } },
    { eqSwitchOn, { 888, 170, 34, 64 } },
    { eqSlider80, { 924, 160, 32, 88 } },
    { eqSlider240, { 962, 160, 32, 88 } },
    { eqSlider750, { 1000, 160, 32, 88 } },
    { eqSlider2200, { 1038, 160, 32, 88 } },
    { eqSlider6600, { 1076, 160, 32, 88 } },
    { biasKnob, { 1136, 170, 42, 42 } },
    { sagKnob, { 1136, 214, 42, 42 } },
} };

// Knob frames turn about the knob's centre; everything farther out than the turning radius
// (shadow, rim) is the same in every frame. The pointer sweeps the slider's default rotary range,
// -0.8 pi to +0.8 pi from twelve o'clock.
struct KnobGeometry
{
    float centreX, centreY, turningRadius;
};

constexpr KnobGeometry knobGeometry (int frameWidth, int frameHeight) noexcept
{
    return frameWidth < 50 ? KnobGeometry{ frameWidth * 0.5f, frameHeight * 0.5f - 1.0f, 16.0f }
                           : KnobGeometry{ frameWidth * 0.5f, frameHeight * 0.5f - 1.5f, 25.0f };
}
constexpr float knobSweepRadians = 0.8f * 3.14159265358979f;

//==============================================================================
// The microphone pads. Their pictures are drawn against the handle rectangle: side A (whose x
// axis runs backwards) at the right edge of the picture, side B at the left edge, the handle's top
// at -offset. Pairs read straight / angled.
struct MicrophonePad
{
    const char* name;
    int pictureSideA[2], pictureSideB[2];
    int handleWidth[2], handleHeight[2];
    int dragXSideA[2], dragXSideB[2];
    int dragY[2], dragWidth, dragHeight[2];
    int offset[2];
};

// clang-format off
constexpr std::array<MicrophonePad, 9> microphonePads { {
    //  name             pictures A   pictures B   handle width  handle height  drag x, A      drag x, B   drag y      width  height       offset
    { "Dynamic 57",    { 36, 35 }, { 56, 55 }, { 110, 340 }, { 225, 210 }, { 65, -220 }, { 0, 55 },  { 128, 128 }, 475, { 250, 250 }, { -70, -70 } },
    { "Dynamic 201",   { 30, 29 }, { 48, 47 }, { 90, 270 },  { 200, 200 }, { 65, -160 }, { 13, 58 }, { 128, 128 }, 482, { 250, 250 }, { -70, -70 } },
    { "Dynamic 421",   { 32, 31 }, { 50, 49 }, { 150, 440 }, { 280, 250 }, { 60, -305 }, { 0, 75 },  { 123, 123 }, 440, { 250, 250 }, { -65, -65 } },
    { "Dynamic 441",   { 34, 33 }, { 52, 51 }, { 140, 500 }, { 350, 280 }, { 65, -365 }, { 0, 70 },  { 128, 128 }, 445, { 230, 250 }, { -70, -70 } },
    { "Dynamic 609",   { 38, 37 }, { 54, 53 }, { 140, 140 }, { 380, 380 }, { 65, -5 },   { 0, 70 },  { 98, 98 },   445, { 250, 250 }, { -40, -40 } },
    { "Condenser 103", { 26, 25 }, { 44, 43 }, { 160, 160 }, { 380, 380 }, { 60, -20 },  { 0, 80 },  { 98, 88 },   430, { 260, 260 }, { -40, -30 } },
    { "Condenser 414", { 28, 27 }, { 46, 45 }, { 150, 150 }, { 380, 380 }, { 60, -15 },  { 0, 75 },  { 98, 88 },   440, { 250, 250 }, { -50, -40 } },
    { "Ribbon 121",    { 40, 39 }, { 58, 57 }, { 85, 85 },   { 380, 380 }, { 65, 23 },   { 0, 42 },  { 68, 68 },   500, { 240, 240 }, { -20, -20 } },
    { "Ribbon 353",    { 42, 41 }, { 60, 59 }, { 105, 105 }, { 380, 380 }, { 65, 13 },   { 0, 52 },  { 88, 88 },   480, { 250, 250 }, { -40, -40 } },
} };
// clang-format on

// The picture of microphone type 1..9 (the pad table's order), straight or angled, side A or B.
constexpr int microphonePicture (int type, bool angled, bool sideA) noexcept
{
    const auto& pad = microphonePads[(std::size_t) (type - 1)];
    return sideA ? pad.pictureSideA[angled ? 1 : 0] : pad.pictureSideB[angled ? 1 : 0];
}

// The pads' places in the background's coordinates.
constexpr Bounds padSideA{ 0, 772, 650, 490 };
constexpr Bounds padSideB{ 650, 772, 650, 490 };
} // namespace ArtworkLayout
