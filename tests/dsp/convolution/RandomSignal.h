// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <random>
#include <vector>

// Reproducible uniform noise in -1..1, optionally decaying like an impulse response.
inline std::vector<float> randomSignal (size_t length, unsigned seed, float decayPerSample = 0.0f)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    std::vector<float> x (length);
    for (size_t i = 0; i < length; ++i)
        x[i] = dist (rng) * std::exp (-decayPerSample * (float) i);
    return x;
}
