// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>

// Decoding of normalised (0..1) parameter values, shared by the processor and the modules.
namespace decode
{
/** Every on/off value means on at or above one half. */
inline bool isOn (float value) noexcept
{
    return value >= 0.5f;
}

/** Nearest choice of count entries, halves rounding up; out-of-range and NaN values clamp. */
inline int choiceHalfUp (float value, int count) noexcept
{
    if (!(value > 0.0f))
        return 0;
    const double x = (double) (count - 1) * (double) (value < 1.0f ? value : 1.0f);
    return (int) std::floor (x + 0.5);
}

/** Nearest choice of count entries, halves rounding to even. */
inline int choiceHalfEven (float value, int count) noexcept
{
    if (!(value > 0.0f))
        return 0;
    const double x = (double) (count - 1) * (double) (value < 1.0f ? value : 1.0f);
    return (int) std::nearbyint (x);
}

/** The exponential curve (81^v - 1) / 80: 0 at v = 0, 1 at v = 1. */
inline float curve81 (float value) noexcept
{
    return (std::pow (81.0f, value) - 1.0f) * 0.0125f;
}

/** A finite value inside 0..1; NaN and infinities take the fallback. */
inline float sanitiseNormalised (float value, float fallback) noexcept
{
    if (!std::isfinite (value))
        return fallback;
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}
} // namespace decode
