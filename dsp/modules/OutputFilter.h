// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/common/BypassCrossfade.h"
#include "dsp/common/PublishedValue.h"
#include "dsp/filters/OnePole.h"
#include "dsp/framework/ModuleModel.h"
#include "dsp/modules/OutputFilterParameters.h"

// First-order high-pass (5..1000 Hz) followed by a first-order low-pass (1000..20000 Hz) near
// the end of the chain. A new cut-off only changes the coefficients; the filter states stay,
// so sweeps are smooth.
//
// Threads: parameterChanged publishes a cut-off; the audio thread recomputes that filter's
// coefficients at the start of its next block.
class OutputFilter final : public ModuleModel
{
public:
    /** The trapezoidal one-pole is unstable from half the rate up, and "LpFrequency" reaches
        20 kHz at any rate: where the rate is too low for that (40 kHz and below), cut-offs
        are kept at or below this share of the rate. Higher rates keep the full range. */
    static constexpr float maxCutoffRatio = 0.45f;

    /** The highest cut-off the filters take at a rate. */
    static float highestCutoff (float sampleRate) noexcept;

    OutputFilter();

    void setSampleRate (float rate) override;
    void clearState() override;
    void initCoefficients() override;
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

private:
    void publishCutoff (int index) noexcept;
    void takeCutoffs() noexcept;
    void filterMono (float* samples, int numSamples) noexcept;
    void filterStereo (float* left, float* right, int numSamples) noexcept;
    void recoverFromNonFinite() noexcept;

    BypassCrossfade bypass;
    PublishedValue highpassHz, lowpassHz;

    // Audio thread only.
    OnePoleHighpass highpass;
    OnePoleLowpass lowpass;
};
