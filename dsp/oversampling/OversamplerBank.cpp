// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/oversampling/OversamplerBank.h"

namespace
{
// Each oversampler is built for a stereo pair.
constexpr int numChannels = 2;
}

OversamplerBank::OversamplerBank (bool useFir)
{
    using Filter = juce::dsp::Oversampling<float>::FilterType;
    using FilterD = juce::dsp::Oversampling<double>::FilterType;
    const auto type = useFir ? Filter::filterHalfBandFIREquiripple : Filter::filterHalfBandPolyphaseIIR;
    const auto typeD = useFir ? FilterD::filterHalfBandFIREquiripple : FilterD::filterHalfBandPolyphaseIIR;
    // Maximum quality is requested only for the IIR type.
    const bool maxQuality = !useFir;

    for (int i = 0; i < numFactors; ++i)
    {
        // Stage count i + 1 gives factor 2^(i + 1): slot 0 is 2x, slot 1 is 4x, slot 2 is 8x. The
        // final argument asks for integer latency.
        floats[(size_t) i] = std::make_unique<juce::dsp::Oversampling<float>> (
            (size_t) numChannels, (size_t) (i + 1), type, maxQuality, true);
        doubles[(size_t) i] = std::make_unique<juce::dsp::Oversampling<double>> (
            (size_t) numChannels, (size_t) (i + 1), typeD, maxQuality, true);
    }
}

// All six oversamplers are prepared, so whichever is selected later is ready.
void OversamplerBank::initProcessing (int maxBlockSize)
{
    for (auto& o : floats)
        o->initProcessing ((size_t) maxBlockSize);
    for (auto& o : doubles)
        o->initProcessing ((size_t) maxBlockSize);
}

void OversamplerBank::reset()
{
    for (auto& o : floats)
        o->reset();
    for (auto& o : doubles)
        o->reset();
}

void OversamplerBank::select (int itemId)
{
    // Ids 2 to 4 map to slots 0 to 2. Any other id leaves the selection as it was, which keeps the
    // index in range for the calls below.
    if (itemId >= 2 && itemId < 2 + numFactors)
        selected = itemId - 2;
}

void OversamplerBank::processSamplesDown (juce::dsp::AudioBlock<float>& block) noexcept
{
    floats[(size_t) selected]->processSamplesDown (block);
}

void OversamplerBank::processSamplesDown (juce::dsp::AudioBlock<double>& block) noexcept
{
    doubles[(size_t) selected]->processSamplesDown (block);
}
