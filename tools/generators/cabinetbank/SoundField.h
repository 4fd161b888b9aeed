// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CabinetModels.h"

#include <array>
#include <vector>

namespace cabinetbank
{
// Samples worked on per impulse: the bank's length plus room for the time of flight that the
// alignment removes.
constexpr int workLength = impulseLength + 512;

// What reaches the capsule from one cabinet at one position, before a microphone is chosen,
// split so that any first-order microphone, pattern omni + (1 - omni) cos(incidence), follows
// by weighting:
// - pressure: the sum of all arrivals;
// - gradient: each arrival times cos(incidence), with the near-field (proximity) term;
// - diffuse: the late reverberation, heard with the pattern's random-incidence sensitivity.
struct MicrophoneField
{
    enum Channel
    {
        pressure,
        gradient,
        diffuse,
        channelCount
    };

    std::array<std::vector<double>, channelCount> channels;
    bool angled = false; // capsule turned away from the baffle's normal
};

MicrophoneField computeMicrophoneField (int cabinet, int position);
} // namespace cabinetbank
