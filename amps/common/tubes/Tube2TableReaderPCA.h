#pragma once

#include "dsp/framework/ModuleBase.h"

#include <atomic>
#include <cstdint>
#include <cstring>

// A preamp tube as a first-order nonlinear system with one state per channel: two surfaces
// over an (input, state) grid give the output and the next state. Each surface is stored as
// two principal components mixed with weights and an offset chosen by the effective rate
// (host rate x oversampling factor), so one table set serves every rate. Bilinear
// interpolation between grid points; the edges hold their values.
//
// The eight listed rates use their own weights; any other rate mixes the weights and
// offsets of its neighbouring listed rates linearly in 1 / rate. The mix is published as
// one atomic word, so update() may run on another thread than processing.
class Tube2TableReaderPCA : public ModuleBase
{
public:
    Tube2TableReaderPCA();
    ~Tube2TableReaderPCA() override;

    void setTableRange (float xMin, float xMax, int xCount, float yMin, float yMax, int yCount);
    /** The tables are not owned; they must outlive the reader. */
    void setTables (const float* outputSurface, const float* outputWeights, const float* outputOffsets,
                    const float* stateSurface, const float* stateWeights, const float* stateOffsets);
    void setOversamplingFactor (int k) noexcept { factorIndex = k; }

    void clearState() override { state[0] = state[1] = 0.0; }
    void initCoefficients() override {}
    /** Effective rate and the weights it selects. */
    void update() override;

    void processMono (double* sample) override
    {
        const Mix m = currentMix();
        evaluate (m, sample, &state[0]);
    }

    void processStereo (double* left, double* right) override
    {
        const Mix m = currentMix();
        evaluate (m, left, &state[0]);
        evaluate (m, right, &state[1]);
    }

    float getEffectiveRate() const noexcept { return effectiveRate; }
    /** The listed rate's index 0..7; other rates leave it as it was. */
    int getRateIndex() const noexcept { return rateIndex; }
    double getState (int channel) const noexcept { return state[channel & 1]; }

    /** Weights and offsets in use: component-0 weight, component-1 weight and offset of the
        output surface, then of the state surface. */
    struct Mix
    {
        float output0, output1, outputOffset, state0, state1, stateOffset;
    };
    inline Mix currentMix() const noexcept
    {
        if (outputWeights == nullptr || stateWeights == nullptr)
            return {};

        const std::uint64_t word = mix.load (std::memory_order_acquire);
        const int lo = (int) (word & 0xff), hi = (int) ((word >> 8) & 0xff);
        const std::uint32_t bits = (std::uint32_t) (word >> 32);
        float t = 0.0f;
        std::memcpy (&t, &bits, sizeof (t));

        // Component-1 weights follow the eight component-0 weights.
        constexpr int second = 8;
        auto lerp = [t, lo, hi] (const float* v) { return v[lo] + t * (v[hi] - v[lo]); };
        return { lerp (outputWeights), lerp (outputWeights + second), lerp (outputOffsets),
                 lerp (stateWeights),  lerp (stateWeights + second),  lerp (stateOffsets) };
    }

private:
    inline void evaluate (const Mix& m, double* x, double* s) const noexcept
    {
        if (outputSurface == nullptr || stateSurface == nullptr)
            return;

        // Positions are clamped in floating point first: NaN and huge inputs land on an edge
        // and never reach the integer conversion out of range.
        double u = ((double) xOffset + *x) * (double) xScale;
        if (!(u > 0.0))
            u = 0.0;
        if (u > (double) xLastIndex)
            u = (double) xLastIndex;
        double v = ((double) yOffset + *s) * (double) yScale;
        if (!(v > 0.0))
            v = 0.0;
        if (v > (double) yLastIndex)
            v = (double) yLastIndex;

        int i0 = (int) u, j0 = (int) v;
        double fu = u - (double) i0, fv = v - (double) j0;
        int i1 = i0 + 1, j1 = j0 + 1;
        if (i0 >= xLastIndex)
        {
            i0 = i1 = xLastIndex;
            fu = 0.0;
        }
        if (j0 >= yLastIndex)
        {
            j0 = j1 = yLastIndex;
            fv = 0.0;
        }

        const int n00 = i0 * yCount + j0, n10 = i1 * yCount + j0;
        const int n01 = i0 * yCount + j1, n11 = i1 * yCount + j1;
        const float* so = outputSurface;
        const float* ss = stateSurface;
        const int c = componentSize;

        const double w00 = (1.0 - fu) * (1.0 - fv), w10 = fu * (1.0 - fv);
        const double w01 = (1.0 - fu) * fv, w11 = fu * fv;

        *x = (double) (m.output0 * so[n00] + m.output1 * so[c + n00] + m.outputOffset) * w00
             + (double) (m.output0 * so[n10] + m.output1 * so[c + n10] + m.outputOffset) * w10
             + (double) (m.output0 * so[n01] + m.output1 * so[c + n01] + m.outputOffset) * w01
             + (double) (m.output0 * so[n11] + m.output1 * so[c + n11] + m.outputOffset) * w11;
        *s = (double) (m.state0 * ss[n00] + m.state1 * ss[c + n00] + m.stateOffset) * w00
             + (double) (m.state0 * ss[n10] + m.state1 * ss[c + n10] + m.stateOffset) * w10
             + (double) (m.state0 * ss[n01] + m.state1 * ss[c + n01] + m.stateOffset) * w01
             + (double) (m.state0 * ss[n11] + m.state1 * ss[c + n11] + m.stateOffset) * w11;
    }

    static std::uint64_t packMix (int lo, int hi, float t) noexcept;

    int xCount = 0, yCount = 0, componentSize = 0;
    int xLastIndex = 0, yLastIndex = 0;
    float xMin = 0.0f, xMax = 0.0f, yMin = 0.0f, yMax = 0.0f;
    float xSpan = 0.0f, xOffset = 0.0f, xScale = 0.0f;
    float ySpan = 0.0f, yOffset = 0.0f, yScale = 0.0f;
    int factorIndex = 0;
    float effectiveRate = -1.0f;
    int rateIndex = 0;

    const float* outputSurface = nullptr;
    const float* outputWeights = nullptr;
    const float* outputOffsets = nullptr;
    const float* stateSurface = nullptr;
    const float* stateWeights = nullptr;
    const float* stateOffsets = nullptr;

    // Rate indices lo and hi and the fraction t between them, packed in one word.
    std::atomic<std::uint64_t> mix{ 0 };

    double state[2] = { 0.0, 0.0 };
};
