// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/common/BypassCrossfade.h"
#include "dsp/common/PublishedValue.h"
#include "dsp/framework/ModuleModel.h"
#include "dsp/modules/NoiseGateParameters.h"

#include <atomic>

// Mutes the signal while its level stays below a threshold. Each channel's gain moves towards
// 1 while the level is above the threshold and towards 0 while it is at or below it, with
// separate attack and decay times, and multiplies the signal. With dual mono each channel of
// a stereo signal is gated on its own; otherwise one gain, driven by the louder channel,
// serves both.
//
// Threads: setParameter and parameterChanged only store atomics; the audio thread derives
// the smoothing coefficients from the published attack and decay values at block start.
class NoiseGate final : public ModuleModel
{
public:
    NoiseGate();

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

private:
    struct Settings
    {
        float threshold, attack, decay;
    };

    Settings takeSettings() noexcept;
    void publishTimes() noexcept;
    void gateMono (float* samples, int numSamples, const Settings& settings) noexcept;
    void gateStereo (float* left, float* right, int numSamples, const Settings& settings) noexcept;

    BypassCrossfade bypass;
    std::atomic<float> threshold{ 0.0f };
    std::atomic<bool> dualMono{ false };
    PublishedValue attackValue, decayValue; // normalised, taken over by the audio thread

    // Audio thread only.
    float attackCoefficient = 0.0f, decayCoefficient = 0.0f;
    float gainLeft = 1.0f, gainRight = 1.0f;
};
