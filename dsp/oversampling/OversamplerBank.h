// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <memory>

// The library's oversamplers for two channels at 2x, 4x and 8x, in float and double, one
// of which is selected. Kept beside the fixed-filter chains for comparison work.
class OversamplerBank
{
public:
    /** useFir: half-band equiripple FIR at normal quality; otherwise half-band polyphase
        IIR at maximum quality. */
    explicit OversamplerBank (bool useFir);

    void initProcessing (int maxBlockSize);
    void reset();
    /** Item ids 2, 3 and 4 select 2x, 4x and 8x; 0 changes nothing. */
    void select (int itemId);
    int getSelectedIndex() const noexcept { return (int) selected; }

    juce::dsp::Oversampling<float>& getFloatOversampler() noexcept { return *floats[(size_t) selected]; }
    juce::dsp::Oversampling<double>& getDoubleOversampler() noexcept { return *doubles[(size_t) selected]; }

    void processSamplesDown (juce::dsp::AudioBlock<float>& block) noexcept;
    void processSamplesDown (juce::dsp::AudioBlock<double>& block) noexcept;

private:
    static constexpr int numFactors = 3;
    std::array<std::unique_ptr<juce::dsp::Oversampling<float>>, numFactors> floats;
    std::array<std::unique_ptr<juce::dsp::Oversampling<double>>, numFactors> doubles;
    juce::int64 selected = 0;
};
