// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>

// Potentiometer tapers of the amplifier models: normalised knob value (0..1) to the wiper's
// fraction of the track. Computed in single precision, as the circuit fits were made with
// (power, then subtraction, then scaling, each rounded to float). Each maps 0 to 0, 1 to 1.
namespace taper
{
/** (81^v - 1) / 80: mid and treble pots, presence pots, the master of models A and B. */
inline float t81 (float v) noexcept
{
    return (std::pow (81.0f, v) - 1.0f) * 0.0125f;
}

/** (361^v - 1) / 360: bass pots, the gain and master of model C. */
inline float t361 (float v) noexcept
{
    return (std::pow (361.0f, v) - 1.0f) / 360.0f;
}

/** (16^v - 1) / 15: the gain pot of model A. */
inline float t16 (float v) noexcept
{
    return (std::pow (16.0f, v) - 1.0f) / 15.0f;
}

/** A pot of total resistance r split by its wiper at fraction t (a taper value). */
struct PotSplit
{
    double upper, lower;
};

inline PotSplit split (double r, float t) noexcept
{
    const double f = (double) t;
    return { r * f, r * (1.0 - f) };
}
} // namespace taper
