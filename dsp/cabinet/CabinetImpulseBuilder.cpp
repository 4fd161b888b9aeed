// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/cabinet/CabinetImpulseBuilder.h"

#include "dsp/irloader/AntiAliasLowpass6.h"
#include "dsp/irloader/LagrangeResampling.h"

#include <algorithm>
#include <tuple>

namespace
{
// Rates that use the bank as it is, without resampling.
constexpr double lowestUnresampledRate = 92100.0;
constexpr double highestUnresampledRate = 136200.0;
// Selects the 20 kHz set of a band (10 kHz below 34050 Hz).
constexpr float widestMode = 1.0f;
// Mono sums the two sides at double level and halves the result after resampling.
constexpr float monoMixGain = 2.0f;
constexpr float monoOutputGain = 0.5f;

std::unique_ptr<float[]> makeBuffer()
{
    return std::unique_ptr<float[]> (new float[(size_t) CabinetImpulseBuilder::length]());
}
} // namespace

CabinetImpulseBuilder::CabinetImpulseBuilder()
    : blendA (makeBuffer())
    , blendB (makeBuffer())
    , mixLeft (makeBuffer())
    , mixRight (makeBuffer())
    , left (makeBuffer())
    , right (makeBuffer())
{
}

const float* CabinetImpulseBuilder::cabinetImpulse (int key, int position) noexcept
{
    return CabinetBank::impulse (CabinetBank::recordForKey (key), position);
}

void CabinetImpulseBuilder::interpolateMicPosition (float* out, float axis, float distance, bool phase,
                                                    const float* const p[positionsPerHalf]) noexcept
{
    // Near points 0..2 and far points 3..5 along the axis; the half of the axis picks the pair.
    const bool inner = axis < 0.5f;
    const float t = inner ? 2.0f * axis : 2.0f * axis - 1.0f;
    const float* nearFrom = inner ? p[0] : p[1];
    const float* nearTo = inner ? p[1] : p[2];
    const float* farFrom = inner ? p[3] : p[4];
    const float* farTo = inner ? p[4] : p[5];
    const float sign = phase ? -1.0f : 1.0f;
    const float d = distance;
    for (int n = 0; n < length; ++n)
    {
        const float nearValue = nearFrom[n] * (1.0f - t) + nearTo[n] * t;
        const float farValue = farFrom[n] * (1.0f - t) + farTo[n] * t;
        out[n] = (farValue * d + nearValue * (1.0f - d)) * sign;
    }
}

void CabinetImpulseBuilder::blendSide (const CabinetSide& side, float* out) noexcept
{
    const int key = recordKey (side.cabinet, side.microphone);
    const int first = side.angled ? positionsPerHalf : 0;
    const float* positions[positionsPerHalf];
    for (int k = 0; k < positionsPerHalf; ++k)
        positions[k] = cabinetImpulse (key, first + k);
    interpolateMicPosition (out, side.axis, side.distance, side.phase, positions);
}

void CabinetImpulseBuilder::resampleFromBank (float* buffer, float* out, double rate) noexcept
{
    const bool down = rate > 0.0 && rate < lowestUnresampledRate;
    const bool up = rate > highestUnresampledRate;
    if (!down && !up)
    {
        std::copy (buffer, buffer + length, out);
        return;
    }

    const double step = CabinetBank::sampleRate / rate;
    AntiAliasLowpass6<float> filter;
    filter.setSampleRate ((float) rate);
    filter.setMode (widestMode);
    if (down)
    {
        // The bank's content above the target's band must go before the rate drops, so the
        // filter runs on the 96 kHz data with the cutoff meant for the target rate.
        filter.selectCoefficientsAt (CabinetBank::sampleRate);
        filter.processInPlace (buffer, length);
        resampleLagrange (buffer, length, out, length, step, (float) step);
    }
    else
    {
        filter.selectCoefficients();
        resampleLagrange (buffer, length, out, length, step, (float) step);
        filter.processInPlace (out, length);
    }
}

void CabinetImpulseBuilder::build (const CabinetSettings& s, double hostRate) noexcept
{
    float* a = blendA.get();
    float* b = blendB.get();
    blendSide (s.a, a);
    blendSide (s.b, b);

    float* m1 = mixLeft.get();
    float* m2 = mixRight.get();
    // With neither side on, both play (the processor does not run the cabinet then anyway).
    const bool useA = s.a.on || !s.b.on;
    const bool useB = s.b.on || !s.a.on;

    if (s.stereo)
    {
        std::fill (m1, m1 + length, 0.0f);
        std::fill (m2, m2 + length, 0.0f);
        for (const auto& [side, blend, used] : { std::tuple{ &s.a, a, useA }, std::tuple{ &s.b, b, useB } })
        {
            if (!used)
                continue;
            const float leftGain = (1.0f - side->pan) * side->volume;
            const float rightGain = side->pan * side->volume;
            for (int n = 0; n < length; ++n)
            {
                m1[n] += leftGain * blend[n];
                m2[n] += rightGain * blend[n];
            }
        }
        resampleFromBank (m1, left.get(), hostRate);
        resampleFromBank (m2, right.get(), hostRate);
        return;
    }

    const float level = monoMixGain * s.volume;
    if (useA && useB)
    {
        const float shareB = s.mix;
        for (int n = 0; n < length; ++n)
            m1[n] = ((1.0f - shareB) * a[n] + shareB * b[n]) * level;
    }
    else
    {
        const float* only = useA ? a : b;
        for (int n = 0; n < length; ++n)
            m1[n] = only[n] * level;
    }
    resampleFromBank (m1, left.get(), hostRate);
    float* l = left.get();
    for (int n = 0; n < length; ++n)
        l[n] *= monoOutputGain;
    std::copy (l, l + length, right.get());
}
