// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

// The nine microphones as drawings in their own coordinates: the front of the capsule at the
// origin, the body along +y, centred on x = 0, one unit a pixel at the nearest distance. Each
// model has the shape a guitarist knows it by: the short ball-grille dynamic, the slim pencil,
// the big slotted head, the long vented body, the flat side-address mic hung by its cable, two
// large-diaphragm condensers (round basket, square head) and two ribbons (a slim bar and a pill
// in a yoke).
namespace MicrophoneModels
{
struct Look
{
    float lightSide = -0.6f; // where the light comes from across the body: -1 left .. +1 right
    float turn = 0.0f;       // side-address models turned away from the viewer: 0 face on .. 1 at 45 degrees
    float turnSide = -1.0f;  // which side shows when turned: -1 left, +1 right
};

struct Model
{
    const char* name;
    float length;     // from the capsule's front to the cable end
    float halfWidth;  // widest half-width
    bool sideAddress; // picked up from the side: turns instead of tilting when angled
    float aimY;       // where along the body the capsule sits (the pad's point)
    void (*draw) (juce::Graphics&, const Look&);
};

// Models in the pad table's order: type 1..9 is index 0..8.
const Model& model (int type);
} // namespace MicrophoneModels
