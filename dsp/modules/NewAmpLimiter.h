// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/common/BypassCrossfade.h"
#include "dsp/framework/ModuleModel.h"

#include <array>

// Look-ahead peak limiter with a ceiling of -0.1 dBFS, last in the chain. The signal is
// delayed by W - 1 samples (W from 11 to 96 by rate, about half a millisecond); the peaks
// in that window drive a smoothed level that rises within the window and falls with a
// 100 ms release, and its window mean sets the gain of the delayed sample. Both channels
// share one gain, driven by the louder one.
//
// Threads: the on flag is the only setting another thread writes (inside the crossfade);
// window and coefficients follow setSampleRate, which runs while no block is processed.
class NewAmpLimiter final : public ModuleModel
{
public:
    static constexpr int maxWindow = 96;

    NewAmpLimiter();

    void setSampleRate (float rate) override;
    void clearState() override;
    void update() override;

    void setParameter (int index, float value) override;
    void parameterChanged (int index) override;
    float getParameterDefault (int index) override;
    const char* getParameterName (int index) override;
    void setMaxBlockSize (int numSamples, bool reallocate) override;
    void allocateBuffers (int numSamples, bool reallocate) override;
    void commitParameters() override;

    void processStereo (float* left, float* right, int numSamples) override;
    void processMono (float* samples, int numSamples) override;

    /** Look-ahead window W in samples; the signal is delayed by W - 1. */
    static int windowForRate (double sampleRate) noexcept;

private:
    static constexpr int ringSize = 128; // a power of two above the largest window
    static constexpr int ringMask = ringSize - 1;
    static_assert (maxWindow < ringSize, "the rings must hold a whole window");
    using Ring = std::array<double, ringSize>;

    void deriveCoefficients() noexcept;
    double nextGain (double level) noexcept;
    void limitMono (float* samples, int numSamples) noexcept;
    void limitStereo (float* left, float* right, int numSamples) noexcept;

    BypassCrossfade bypass;

    // Audio thread only (and setSampleRate / clearState while no block runs).
    Ring inputLeft{}, inputRight{}, smoothed{}, peaks{};
    int position = 0;
    int maxAge = 0; // samples since the tracked window maximum was written
    int window = 22;
    double ceiling = 1.0, attack = 0.0, release = 0.0, mean = 0.0, correction = 0.0;
    double correctionScale = 1.0, inverseWindow = 1.0;
};
