// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Physical descriptions of the five cabinets, their loudspeakers, the nine microphones, the
// twelve microphone positions and the room the cabinets stand in. Values are typical published
// figures for these classes of parts (Thiele-Small data of guitar loudspeakers, cone and cap
// sizes, first-order microphone patterns and their usual frequency curves), not measurements of
// any particular unit.

namespace cabinetbank
{
constexpr int cabinetCount = 5;
constexpr int microphoneCount = 9;
constexpr int positionCount = 12;
constexpr int impulseLength = 8192;
constexpr double speedOfSound = 343.0;

struct Resonance
{
    double frequency, gainDb, q;
};

struct SpeakerModel
{
    double coneRadius;        // effective radiating radius, m
    double capRadius;         // dust cap, m
    double coneDepth;         // rim to the cap's foot, m
    double capBulge;          // the cap's dome stands this far forward of its foot, m
    double rimRecess;         // rim plane behind the grille's front face (baffle, mounting), m
    double resonance;         // free-air cone resonance, Hz
    double resonanceQ;        // total Q at that resonance
    double decoupling;        // a cone ring at the cap's radius still moves with the coil up to here, Hz
    double surroundFrequency; // above it the roll surround moves against the cone
    double surroundAntiPhase; // strength of that opposite motion
    Resonance breakup[3];     // cone break-up modes, as seen on axis
    double topRollOff;        // fourth-order roll-off above the break-up region, Hz
};

struct SpeakerMount
{
    double x, y;   // centre on the baffle; y above the floor, m
    double detune; // production spread of break-up and resonance frequencies
};

struct PanelMode
{
    double frequency, q, level;
    double x, y, z; // where the panel radiates from
};

struct CabinetModel
{
    const SpeakerModel* speaker;
    double backOpening; // share of the back panel left open: 0 closed, 1 fully open
    double left, width, height,
        depth;           // outer box: x from left to left + width, y from the floor, z from -depth to 0
    double boxStiffness; // closed box: air compliance ratio (Vas / Vb), raising and sharpening the resonance
    int speakerCount;
    SpeakerMount mounts[4]; // the microphone is always in front of mount 0
    PanelMode panels[2];
};

struct MicrophoneModel
{
    double omni; // pattern omni + (1 - omni) cos(angle): 0.5 cardioid, 0.37 supercardioid, 0 figure of eight
    double lowCut, lowCutQ;
    double highCut, highCutQ;
    double directivity; // diaphragm size: above this the side response falls, Hz
    Resonance curve[3]; // presence peaks and dips
    double excessPhase; // first-order all-pass corner of a rear-entry delay network, Hz (0: none)
};

//==============================================================================
// Loudspeakers. The break-up modes sit where paper cones of these sizes ring (1 to 6 kHz), the
// top roll-off is the steep fall that every guitar speaker shows above its break-up region.
inline constexpr SpeakerModel vintageTwelve{
    0.118,
    0.038,
    0.045,
    0.012,
    0.025,
    95.0,
    0.65,
    9000.0,
    1300.0,
    1.20,
    { { 1100.0, 1.5, 1.4 }, { 2400.0, 4.0, 2.5 }, { 3900.0, 2.5, 3.5 } },
    5200.0
};

inline constexpr SpeakerModel modernTwelve{
    0.120,
    0.040,
    0.048,
    0.010,
    0.025,
    100.0,
    0.55,
    11000.0,
    1500.0,
    0.60,
    { { 1800.0, 3.0, 1.8 }, { 3300.0, 5.0, 2.8 }, { 5200.0, 3.0, 4.0 } },
    6200.0
};

inline constexpr SpeakerModel britishTwelve{
    0.120,
    0.040,
    0.046,
    0.012,
    0.025,
    80.0,
    0.75,
    10000.0,
    1250.0,
    1.40,
    { { 1500.0, 4.0, 1.6 }, { 2600.0, 6.0, 2.2 }, { 4300.0, 4.5, 3.5 } },
    5600.0
};

inline constexpr SpeakerModel greenTwelve{
    0.119,
    0.038,
    0.045,
    0.012,
    0.025,
    75.0,
    0.95,
    8500.0,
    1200.0,
    1.00,
    { { 1200.0, 2.0, 1.5 }, { 2200.0, 3.5, 2.0 }, { 3500.0, 2.0, 3.0 } },
    4800.0
};

inline constexpr SpeakerModel tenInch{ 0.100,
                                       0.032,
                                       0.038,
                                       0.010,
                                       0.022,
                                       110.0,
                                       0.80,
                                       12000.0,
                                       1700.0,
                                       0.40,
                                       { { 2000.0, 2.5, 2.0 }, { 3700.0, 5.0, 3.0 }, { 6300.0, 3.0, 4.0 } },
                                       6800.0 };

//==============================================================================
// Cabinets, in bank order. Every box stands on the floor.
inline constexpr CabinetModel cabinets[cabinetCount] = {
    // 1 x 12 open-back combo with an alnico-style speaker.
    { &vintageTwelve,
      1.0,
      -0.30,
      0.60,
      0.48,
      0.24,
      0.0,
      1,
      { { 0.0, 0.21, 0.0 } },
      { { 165.0, 7.0, 0.020, 0.0, 0.48, -0.12 }, { 290.0, 9.0, 0.015, 0.30, 0.24, -0.12 } } },
    // 1 x 12 open-back combo, bigger box, brighter ceramic speaker.
    { &modernTwelve,
      1.0,
      -0.32,
      0.64,
      0.50,
      0.26,
      0.0,
      1,
      { { 0.0, 0.22, 0.0 } },
      { { 150.0, 8.0, 0.020, 0.0, 0.50, -0.13 }, { 260.0, 10.0, 0.012, 0.32, 0.25, -0.13 } } },
    // Closed 4 x 12, microphone on the upper left speaker.
    { &britishTwelve,
      0.0,
      -0.38,
      0.76,
      0.76,
      0.36,
      0.60,
      4,
      { { -0.17, 0.55, 0.0 }, { 0.17, 0.55, 0.025 }, { -0.17, 0.21, -0.03 }, { 0.17, 0.21, 0.015 } },
      { { 110.0, 6.0, 0.030, 0.0, 0.76, -0.18 }, { 210.0, 8.0, 0.020, 0.38, 0.38, -0.18 } } },
    // Open-back 4 x 10 combo, microphone on the upper left speaker.
    { &tenInch,
      1.0,
      -0.30,
      0.60,
      0.62,
      0.26,
      0.0,
      4,
      { { -0.135, 0.45, 0.0 }, { 0.135, 0.45, 0.02 }, { -0.135, 0.18, -0.025 }, { 0.135, 0.18, 0.01 } },
      { { 180.0, 8.0, 0.020, 0.0, 0.62, -0.13 }, { 320.0, 10.0, 0.012, 0.30, 0.31, -0.13 } } },
    // Closed vertical 2 x 12, microphone on the upper speaker.
    { &greenTwelve,
      0.0,
      -0.23,
      0.46,
      0.86,
      0.30,
      1.00,
      2,
      { { 0.0, 0.63, 0.0 }, { 0.0, 0.24, 0.02 } },
      { { 130.0, 7.0, 0.030, 0.0, 0.86, -0.15 }, { 240.0, 9.0, 0.020, 0.23, 0.43, -0.15 } } },
};

//==============================================================================
// Microphones, in bank order.
inline constexpr MicrophoneModel microphones[microphoneCount] = {
    // Small cardioid dynamic: thin lows, strong presence peak, top falls above 10 kHz.
    { 0.50,
      90.0,
      0.6,
      10000.0,
      0.7,
      2700.0,
      { { 5500.0, 5.0, 1.3 }, { 2500.0, 1.5, 1.0 }, { 9000.0, -3.0, 2.0 } },
      0.0 },
    // Supercardioid dynamic with a slight mid scoop and a broad lift.
    { 0.37,
      70.0,
      0.6,
      10000.0,
      0.7,
      2700.0,
      { { 4000.0, 3.0, 0.9 }, { 800.0, -1.5, 0.8 }, { 8000.0, 1.0, 2.0 } },
      0.0 },
    // Large-diaphragm cardioid dynamic: full lows, two presence lifts, narrower at the top.
    { 0.50,
      45.0,
      0.6,
      11000.0,
      0.7,
      2400.0,
      { { 4500.0, 4.0, 1.1 }, { 7000.0, 3.0, 2.0 }, { 250.0, 1.5, 0.9 } },
      0.0 },
    // Supercardioid dynamic, fairly flat with a gentle lift.
    { 0.37,
      50.0,
      0.6,
      11500.0,
      0.7,
      2700.0,
      { { 5000.0, 2.5, 1.0 }, { 1500.0, 1.0, 1.0 }, { 10000.0, -1.0, 2.0 } },
      0.0 },
    // Flat side-address supercardioid dynamic: scooped lows, big upper-mid lift; its rear-entry
    // delay network turns the phase of the treble against the lows.
    { 0.37,
      120.0,
      0.6,
      9500.0,
      0.7,
      2700.0,
      { { 3500.0, 6.0, 0.8 }, { 7500.0, 2.0, 2.0 }, { 300.0, -2.0, 0.8 } },
      448.0 },
    // Large-diaphragm condenser: flat, extended, an air lift near 11 kHz.
    { 0.50,
      30.0,
      0.6,
      21000.0,
      0.7,
      2700.0,
      { { 11000.0, 5.0, 1.2 }, { 3000.0, 0.5, 1.0 }, { 16000.0, 1.0, 1.5 } },
      0.0 },
    // Large-diaphragm condenser with presence and air lifts.
    { 0.50,
      40.0,
      0.6,
      21000.0,
      0.7,
      2700.0,
      { { 8000.0, 3.0, 1.2 }, { 12500.0, 4.0, 1.5 }, { 16000.0, 1.0, 1.5 } },
      0.0 },
    // Figure-of-eight ribbon: gentle early top roll-off, a touch of low-mid weight.
    { 0.00,
      25.0,
      0.6,
      6000.0,
      0.6,
      2400.0,
      { { 200.0, 1.5, 0.8 }, { 2500.0, -1.0, 1.0 }, { 12000.0, -2.0, 1.0 } },
      0.0 },
    // Darker figure-of-eight ribbon.
    { 0.00,
      30.0,
      0.6,
      4200.0,
      0.55,
      2400.0,
      { { 150.0, 2.0, 0.7 }, { 1500.0, 1.0, 1.0 }, { 9000.0, -2.0, 1.0 } },
      0.0 },
};

//==============================================================================
// Microphone positions: near is a centimetre off the grille, far is 40 cm back; axis 1 puts the
// capsule over the cone near its rim; angled turns the microphone 45 degrees outwards, away from
// the cone's centre.
constexpr double nearDistance = 0.01;
constexpr double farDistance = 0.40;
constexpr double edgeFraction = 0.9;
constexpr double angledTilt = 45.0 * 3.14159265358979323846 / 180.0;

struct PositionGeometry
{
    bool angled;
    bool far;
    double axis;
};

inline PositionGeometry positionGeometry (int position)
{
    return { position >= 6, (position % 6) >= 3, 0.5 * (position % 3) };
}

//==============================================================================
// A small live room: x across, y up, z out from the grille. Absorption rises with frequency;
// the late tail is the statistical reverberation of the room.
struct RoomModel
{
    double left, right, ceiling;
    double backGap; // wall behind the cabinet's back, m
    double front;   // wall the microphone faces, m from the grille
    double floorReflection, ceilingReflection, wallReflection;
    double absorptionCorner;  // each bounce loses the top above this, Hz
    double reverberationTime; // s
    double criticalDistance;  // reverberant energy equals the on-axis direct energy here, m
    double tailColour;        // the diffuse field is darker than the direct sound, Hz
};

inline constexpr RoomModel room{ -1.45, 2.15, 2.6, 0.45, 4.15, 0.85, 0.65, 0.70, 6000.0, 0.25, 0.6, 5000.0 };
} // namespace cabinetbank
