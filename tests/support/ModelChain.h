// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amps/common/ChainWarmUp.h"
#include "amps/mbmvc1/MBMVC1Model.h"
#include "amps/mbmvc2/MBMVC2Model.h"
#include "amps/mbmvc3/MBMVC3Model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// A model's preamp and power amp driven directly, prepared as the amplifier module does it
// (tables, rate, reset, every control, applyOversampling, warm-up), with settings and test
// signals. Shared by the chain tests of all three models and the benchmarks.
namespace chaintest
{
constexpr double pi = 3.141592653589793;

struct Settings
{
    int channel = 0;
    bool modeOn = false;
    float gain = 0.5f, low = 0.5f, mid = 0.5f, high = 0.5f, master = 0.5f;
    bool eqOn = false;
    float eq[5] = { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f };
    float presence = 0.5f, bias = 0.5f, sag = 0.0f;
};

/** Every control, as the module's setParameter gives them. */
template <class Model = MBMVC1Model>
inline void setControls (typename Model::Preamp& pre, typename Model::PowerAmp& power, const Settings& s)
{
    pre.setChannel (s.channel);
    if constexpr (Model::channelToPowerAmp)
        power.setChannel (s.channel);
    pre.setModeOn (s.modeOn);
    pre.setGain (s.gain);
    pre.setLow (s.low);
    pre.setMid (s.mid);
    pre.setHigh (s.high);
    pre.setMaster (s.master);
    pre.setEQOn (s.eqOn);
    pre.setEQLevel80 (s.eq[0]);
    pre.setEQLevel240 (s.eq[1]);
    pre.setEQLevel750 (s.eq[2]);
    pre.setEQLevel2200 (s.eq[3]);
    pre.setEQLevel6600 (s.eq[4]);
    power.setPresence (s.presence);
    power.setBias (s.bias);
    power.setSag (s.sag);
}

/** All change notifications, as a parameter thread gives them after the setters. */
template <class Model = MBMVC1Model>
inline void notifyAll (typename Model::Preamp& pre, typename Model::PowerAmp& power)
{
    pre.channelChanged();
    if constexpr (Model::channelToPowerAmp)
        power.channelChanged();
    pre.modeChanged();
    pre.gainChanged();
    pre.toneChanged();
    pre.masterChanged();
    pre.eqChanged();
    power.presenceChanged();
}

/** A model's preamp and power amp driven directly, prepared as the amplifier module does. */
template <class Model>
struct ModelChain
{
    typename Model::Preamp pre;
    typename Model::PowerAmp power;
    float rate;

    ModelChain (float hostRate, int factorIndex, const Settings& s = {}, bool warm = true)
        : rate (hostRate)
    {
        Model::connectTables (pre, power);
        pre.setSampleRate (rate);
        power.setSampleRate (rate);
        pre.reset();
        power.reset();
        set (s);
        pre.setOversamplingFactor (factorIndex);
        power.setOversamplingFactor (factorIndex);
        pre.applyOversampling();
        power.applyOversampling();
        if (warm)
            warmUp();
    }

    void set (const Settings& s) { setControls<Model> (pre, power, s); }
    void notifyAll() { chaintest::notifyAll<Model> (pre, power); }

    /** 0.35 s of silence through both, as the module's warm-up. */
    void warmUp()
    {
        const int n = (int) (rate * 0.35f);
        pre.startWarmUp();
        power.startWarmUp();
        chainwarmup::runSilence (pre, power, n);
    }

    void processMono (float* x, int n)
    {
        pre.processMono (x, n);
        power.processMono (x, n);
    }

    void processStereo (float* l, float* r, int n)
    {
        pre.processStereo (l, r, n);
        power.processStereo (l, r, n);
    }

    /** x in place in blocks of blockSize. */
    void run (std::vector<float>& x, int blockSize = 256)
    {
        for (size_t s = 0; s < x.size(); s += (size_t) blockSize)
            processMono (x.data() + s, (int) std::min ((size_t) blockSize, x.size() - s));
    }
};

using Chain = ModelChain<MBMVC1Model>;

inline std::vector<float> sine (double hz, double rate, int n, double amplitude)
{
    std::vector<float> x ((size_t) n);
    for (int i = 0; i < n; ++i)
        x[(size_t) i] = (float) (amplitude * std::sin (2.0 * pi * hz * i / rate));
    return x;
}

/** A plucked string: decaying harmonics of 110 Hz with a new pluck every half second. */
inline std::vector<float> guitarLike (double rate, int n, double amplitude)
{
    std::vector<float> x ((size_t) n);
    const int period = (int) (0.5 * rate);
    for (int i = 0; i < n; ++i)
    {
        const double t = (double) (i % period) / rate;
        double v = 0.0;
        for (int h = 1; h <= 8; ++h)
            v += std::sin (2.0 * pi * 110.0 * h * t) * std::exp (-t * (3.0 + h)) / h;
        x[(size_t) i] = (float) (amplitude * v);
    }
    return x;
}

/** Uniform white noise in -amplitude..amplitude, reproducible. */
inline std::vector<float> noise (int n, double amplitude, std::uint32_t seed = 1)
{
    std::vector<float> x ((size_t) n);
    for (auto& v : x)
    {
        seed = seed * 1664525u + 1013904223u;
        v = (float) (amplitude * ((double) (seed >> 8) / 8388608.0 - 1.0));
    }
    return x;
}
} // namespace chaintest
