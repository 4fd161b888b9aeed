#pragma once

#include "amps/common/tubes/TransformerCurves.h"
#include "dsp/framework/DspBase.h"

#include <atomic>

// The output transformer: a first-order system with one state per channel through a
// saturating core curve. The input drives the curve together with the fed-back state, the
// curve gives the new state (the core flux), and the output is proportional to the change of
// the state from one sample to the next, so the transformer blocks DC and saturates on
// loud low notes. The curve and every rate-dependent weight come as one record of the
// effective rate, published atomically by update().
class TransformerSS : public DspBase
{
public:
    static constexpr double defaultOutputGain1 = 2.31739506256;

    TransformerSS();

    void clearState() override { stateLeft = stateRight = 0.0; }
    /** The right channel's state becomes the left one's. */
    void copyLeftToRight() noexcept { stateRight = stateLeft; }
    /** Effective rate and its curve. Builds a curve for a rate that has none yet: call it
        off the audio thread (on preparation and oversampling changes, as the chains do). */
    void update() override;

    void setOversamplingFactor (int k) noexcept { factorIndex = k; }
    void setInputGain (double g) noexcept { inputGain = g; }
    void setOutputGain1 (double g) noexcept { outputGain1 = g; }
    void setOutputGain2 (double g) noexcept { outputGain2 = g; }

    inline void processMono (double* sample) noexcept
    {
        const auto& c = *curve.load (std::memory_order_acquire);
        *sample = outputGain2 * outputGain1 * step (c, stateLeft, inputGain * *sample, inputGain * *sample);
    }

    inline void processStereo (double* left, double* right) noexcept
    {
        const auto& c = *curve.load (std::memory_order_acquire);
        *left = outputGain2 * outputGain1 * step (c, stateLeft, inputGain * *left, inputGain * *left);
        *right = outputGain2 * outputGain1 * step (c, stateRight, inputGain * *right, inputGain * *right);
    }

    /** The curve at drive u, held at its end values beyond +-scale. */
    double lookup (double u) const noexcept { return lookup (*curve.load (std::memory_order_acquire), u); }

    // Two-drive forms: the table driven by input weight 1 x a + input weight 2 x b, without
    // input or output gains.
    void processDrive (double* a, double* b) noexcept;
    void processDriveStereo (double* aLeft, double* bLeft, double* aRight, double* bRight) noexcept;
    double stepLeft (double a, double b) noexcept;
    double stepRight (double a, double b) noexcept;

    float getEffectiveRate() const noexcept { return effectiveRate; }
    double getScale() const noexcept { return curve.load (std::memory_order_acquire)->scale; }
    const double* getCurrentTable() const noexcept { return curve.load (std::memory_order_acquire)->table; }
    double getState (int channel) const noexcept { return channel == 0 ? stateLeft : stateRight; }

private:
    static inline double lookup (const TransformerCurveRecord& c, double u) noexcept
    {
        const double last = (double) (c.size - 1);
        double p = (u * c.indexPerInput + 0.5) * last;
        // Clamped in floating point, so NaN and huge drives read an end of the table.
        if (!(p > 0.0))
            p = 0.0;
        if (p > last)
            p = last;
        const int i0 = (int) p;
        if ((double) i0 == p)
            return c.table[i0];
        const double f = p - (double) i0;
        return f * c.table[i0 + 1] + (1.0 - f) * c.table[i0];
    }

    static inline double step (const TransformerCurveRecord& c, double& state, double a, double b) noexcept
    {
        const double u = state * c.stateWeight + a * c.inputWeight1 + b * c.inputWeight2;
        const double g = lookup (c, u);
        const double y = state * c.oldStateWeight + g * c.newStateWeight;
        state = g;
        return y;
    }

    double inputGain = 1.0;
    double outputGain1 = defaultOutputGain1;
    double outputGain2 = 1.0;
    double stateLeft = 0.0, stateRight = 0.0;
    std::atomic<const TransformerCurveRecord*> curve{ nullptr };
    int factorIndex = 0;
    float effectiveRate = -1.0f;
};
