// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/framework/ModuleModel.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

// Shared helpers for the module tests: preparation as the processor does it, test signals and
// block-wise processing.
namespace moduletest
{
constexpr double pi = 3.141592653589793;

using Settings = std::vector<std::pair<int, float>>;

/** Preparation and synchronisation in the processor's order. */
inline void prepare (ModuleModel& m, double rate, int blockSize, const Settings& settings)
{
    m.setSampleRate ((float) rate);
    m.setMaxBlockSize (blockSize, true);
    m.reset();
    for (int i = 0; i < m.getNumParameters(); ++i)
        m.setParameter (i, m.getParameterDefault (i));
    for (const auto& [index, value] : settings)
        m.setParameter (index, value);
    m.commitParameters();
}

/** One value changes while the module runs. */
inline void change (ModuleModel& m, int index, float value)
{
    m.setParameter (index, value);
    m.parameterChanged (index);
}

inline std::vector<float> sine (double hz, double rate, int numSamples, double amplitude, double phase = 0.0)
{
    std::vector<float> x ((size_t) numSamples);
    for (int n = 0; n < numSamples; ++n)
        x[(size_t) n] = (float) (amplitude * std::sin (2.0 * pi * hz * n / rate + phase));
    return x;
}

inline std::vector<float> constant (int numSamples, float value)
{
    return std::vector<float> ((size_t) numSamples, value);
}

/** Processes x in place in blocks of blockSize (the last one shorter). */
inline void processMono (ModuleModel& m, std::vector<float>& x, int blockSize)
{
    for (size_t start = 0; start < x.size(); start += (size_t) blockSize)
        m.processMono (x.data() + start, (int) std::min ((size_t) blockSize, x.size() - start));
}

inline void processStereo (ModuleModel& m, std::vector<float>& l, std::vector<float>& r, int blockSize)
{
    for (size_t start = 0; start < l.size(); start += (size_t) blockSize)
    {
        const int n = (int) std::min ((size_t) blockSize, l.size() - start);
        m.processStereo (l.data() + start, r.data() + start, n);
    }
}

inline float peak (const std::vector<float>& x, size_t from = 0, size_t to = (size_t) -1)
{
    float p = 0.0f;
    for (size_t i = from; i < std::min (to, x.size()); ++i)
        p = std::max (p, std::abs (x[i]));
    return p;
}

/** Ratio of the output's to the input's RMS over the samples from `from` on. */
inline double rmsGain (const std::vector<float>& in, const std::vector<float>& out, size_t from)
{
    double ein = 0.0, eout = 0.0;
    for (size_t i = from; i < in.size(); ++i)
    {
        ein += (double) in[i] * in[i];
        eout += (double) out[i] * out[i];
    }
    return std::sqrt (eout / ein);
}
} // namespace moduletest
