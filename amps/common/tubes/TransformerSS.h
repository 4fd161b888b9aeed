// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/common/FusedArithmetic.h"
#include "dsp/common/TwoLane.h"

#include "amps/common/tubes/TransformerCurves.h"
#include "dsp/framework/DspBase.h"

#include <atomic>

// The output transformer: a first-order system with one state per channel through a
// saturating core curve. The input drives the curve together with the fed-back state, the
// curve gives the new state (the core flux), and the output is proportional to the change of
// the state from one sample to the next, so the transformer blocks DC and saturates on
// loud low notes. The curve and every rate-dependent weight come as one record of the
// effective rate, published atomically by update().
// With the fused arithmetic (fusedarithmetic::isOn(), read at each call and span start) the
// position and the interpolation are multiply-adds (g = lo + f (hi - lo)): a shorter path
// from one sample's state to the next. Every form takes the same steps in either arithmetic,
// so a span run gives the bits of single steps.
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
        *sample =
            outputGain2 * outputGain1 * stepAsSet (c, stateLeft, inputGain * *sample, inputGain * *sample);
    }

    inline void processStereo (double* left, double* right) noexcept
    {
        const auto& c = *curve.load (std::memory_order_acquire);
        *left = outputGain2 * outputGain1 * stepAsSet (c, stateLeft, inputGain * *left, inputGain * *left);
        *right =
            outputGain2 * outputGain1 * stepAsSet (c, stateRight, inputGain * *right, inputGain * *right);
    }

    /** n samples (sample pairs) in place, as processMono (processStereo) on each; the
        states stay in registers, and the two channels run side by side in two lanes. */
    void processSpanMono (double* x, int n) noexcept
    {
        const auto& c = *curve.load (std::memory_order_acquire);
#if CELLARO_FUSED_FORMS
        if (fusedarithmetic::isOn())
        {
            spanMonoFused (c, inputGain, outputGain2 * outputGain1, stateLeft, x, n);
            return;
        }
#endif
        double s = stateLeft;
        for (int i = 0; i < n; ++i)
            x[i] = outputGain2 * outputGain1 * step (c, s, inputGain * x[i], inputGain * x[i]);
        stateLeft = s;
    }
    void processSpanStereo (double* l, double* r, int n) noexcept
    {
        const auto& c = *curve.load (std::memory_order_acquire);
        if (c.size < 2)
        {
            for (int i = 0; i < n; ++i)
                processStereo (l + i, r + i);
            return;
        }
        const SpanSetup k = spanSetup (c);
        twolane::Lanes s = twolane::make (stateLeft, stateRight);
#if CELLARO_FUSED_FORMS
        if (fusedarithmetic::isOn())
            spanStereoFused (k, s, l, r, n);
        else
#endif
            for (int i = 0; i < n; ++i)
                spanStep (k, s, l + i, r + i);
        stateLeft = twolane::lane0 (s);
        stateRight = twolane::lane1 (s);
    }

    /** a's span run over xa (na samples) and b's over xb (nb samples, na <= nb), the buffers
        apart: one loop takes a step of each while both have samples left, so the two state
        recurrences overlap in the processor. Each transformer takes the steps of its own
        span run. */
    static void processTwoSpansMono (TransformerSS& a, double* xa, int na, TransformerSS& b, double* xb,
                                     int nb) noexcept
    {
        const auto& ca = *a.curve.load (std::memory_order_acquire);
        const auto& cb = *b.curve.load (std::memory_order_acquire);
        const double gainA = a.outputGain2 * a.outputGain1, gainB = b.outputGain2 * b.outputGain1;
#if CELLARO_FUSED_FORMS
        if (fusedarithmetic::isOn())
        {
            twoSpansMonoFused (ca, a.inputGain, gainA, a.stateLeft, xa, na, cb, b.inputGain, gainB,
                               b.stateLeft, xb, nb);
            return;
        }
#endif
        double sa = a.stateLeft, sb = b.stateLeft;
        int i = 0;
        for (; i < na; ++i)
        {
            xa[i] = gainA * step (ca, sa, a.inputGain * xa[i], a.inputGain * xa[i]);
            xb[i] = gainB * step (cb, sb, b.inputGain * xb[i], b.inputGain * xb[i]);
        }
        for (; i < nb; ++i)
            xb[i] = gainB * step (cb, sb, b.inputGain * xb[i], b.inputGain * xb[i]);
        a.stateLeft = sa;
        b.stateLeft = sb;
    }

    /** a's stereo span run over (la, ra) (na sample pairs) and b's over (lb, rb) (nb pairs,
        na <= nb), the buffers apart: while both have samples left, one loop takes a step of
        each, so the two state recurrences overlap in the processor. Each transformer takes
        the steps of its own span run. */
    static void processTwoSpansStereo (TransformerSS& a, double* la, double* ra, int na, TransformerSS& b,
                                       double* lb, double* rb, int nb) noexcept
    {
        const auto& ca = *a.curve.load (std::memory_order_acquire);
        const auto& cb = *b.curve.load (std::memory_order_acquire);
        if (ca.size < 2 || cb.size < 2)
        {
            a.processSpanStereo (la, ra, na);
            b.processSpanStereo (lb, rb, nb);
            return;
        }
        const SpanSetup ka = a.spanSetup (ca), kb = b.spanSetup (cb);
        twolane::Lanes sa = twolane::make (a.stateLeft, a.stateRight);
        twolane::Lanes sb = twolane::make (b.stateLeft, b.stateRight);
#if CELLARO_FUSED_FORMS
        if (fusedarithmetic::isOn())
            twoSpansStereoFused (ka, sa, la, ra, na, kb, sb, lb, rb, nb);
        else
#endif
        {
            int i = 0;
            for (; i < na; ++i)
            {
                spanStep (ka, sa, la + i, ra + i);
                spanStep (kb, sb, lb + i, rb + i);
            }
            for (; i < nb; ++i)
                spanStep (kb, sb, lb + i, rb + i);
        }
        a.stateLeft = twolane::lane0 (sa);
        a.stateRight = twolane::lane1 (sa);
        b.stateLeft = twolane::lane0 (sb);
        b.stateRight = twolane::lane1 (sb);
    }

    /** The curve at drive u, held at its end values beyond +-scale. */
    double lookup (double u) const noexcept
    {
        return lookup (*curve.load (std::memory_order_acquire), u);
    }

    // Two-drive forms: the table driven by input weight 1 x a + input weight 2 x b, without
    // input or output gains.
    void processDrive (double* a, double* b) noexcept;
    void processDriveStereo (double* aLeft, double* bLeft, double* aRight, double* bRight) noexcept;
    double stepLeft (double a, double b) noexcept;
    double stepRight (double a, double b) noexcept;

    float getEffectiveRate() const noexcept
    {
        return effectiveRate;
    }
    double getScale() const noexcept
    {
        return curve.load (std::memory_order_acquire)->scale;
    }
    const double* getCurrentTable() const noexcept
    {
        return curve.load (std::memory_order_acquire)->table;
    }
    double getState (int channel) const noexcept
    {
        return channel == 0 ? stateLeft : stateRight;
    }

private:
    // A stereo span run's per-span values (curve record, gains) as lane pairs.
    struct SpanSetup
    {
        twolane::Lanes gainIn, gainOut, positionPerState, positionPerInput1, positionPerInput2,
            positionAtZero, oldStateWeight, newStateWeight, last;
        const double* table;
        int lastIndex;
    };

    SpanSetup spanSetup (const TransformerCurveRecord& c) const noexcept
    {
        using twolane::splat;
        return { splat (inputGain),
                 splat (outputGain2 * outputGain1),
                 splat (c.positionPerState),
                 splat (c.positionPerInput1),
                 splat (c.positionPerInput2),
                 splat (c.positionAtZero),
                 splat (c.oldStateWeight),
                 splat (c.newStateWeight),
                 splat ((double) (c.size - 1)),
                 c.table,
                 c.size - 1 };
    }

    /** One sample pair in place, as step() on each channel, state s in two lanes. */
#if defined(__GNUC__)
    __attribute__ ((always_inline))
#endif
    static inline void
    spanStep (const SpanSetup& k, twolane::Lanes& s, double* l, double* r) noexcept
    {
        using twolane::Lanes;
        using twolane::splat;
        const Lanes zero = splat (0.0), one = splat (1.0);
        const Lanes drive = k.gainIn * twolane::make (*l, *r);
        const Lanes towards = (drive * k.positionPerInput1 + drive * k.positionPerInput2) + k.positionAtZero;
        // interpolate(), lane by lane.
        const Lanes position = s * k.positionPerState + towards;
        int i0 = 0, i1 = 0;
        twolane::clampedTruncate (position, k.last, i0, i1);
        const Lanes p = twolane::lessOr (twolane::greaterOr (position, zero), k.last);
        const Lanes f = p - twolane::make ((double) i0, (double) i1);
        const Lanes lo = twolane::make (k.table[i0], k.table[i1]);
        const Lanes hi =
            twolane::make (k.table[i0 < k.lastIndex ? i0 + 1 : i0], k.table[i1 < k.lastIndex ? i1 + 1 : i1]);
        const Lanes g = f * hi + (one - f) * lo;
        const Lanes y = s * k.oldStateWeight + g * k.newStateWeight;
        s = g;
        const Lanes out = k.gainOut * y;
        *l = twolane::lane0 (out);
        *r = twolane::lane1 (out);
    }

    static inline double lookup (const TransformerCurveRecord& c, double u) noexcept
    {
        return interpolate (c, (u * c.indexPerInput + 0.5) * (double) (c.size - 1));
    }

    /** The curve at table position p, held at its ends. Clamped in floating point, so NaN
        and huge drives read an end of the table; at a grid point the neighbour's weight is
        exactly 0, so the point's own value comes out. No branches. */
    static inline double interpolate (const TransformerCurveRecord& c, double p) noexcept
    {
        const double last = (double) (c.size - 1);
        const int i0 = clampedWholePart (p, last);
        p = p > 0.0 ? p : 0.0;
        p = p < last ? p : last;
        const int i1 = i0 < c.size - 1 ? i0 + 1 : i0;
        const double f = p - (double) i0;
        return f * c.table[i1] + (1.0 - f) * c.table[i0];
    }

    /** The whole part of p clamped to [0, last] (NaN to 0), as (int) of the clamped p: the
        conversion of min (last, p), which keeps a NaN, raised to 0 (NaN and whatever lies
        below 0 convert to 0 or the lowest integer). One step sooner than clamping first: the
        index lies on the path from one sample's state to the next. */
    static inline int clampedWholePart (double p, double last) noexcept
    {
#if defined(__SSE2__)
        const int t = _mm_cvttsd_si32 (_mm_set_sd (last < p ? last : p));
        return t > 0 ? t : 0;
#else
        p = p > 0.0 ? p : 0.0;
        return (int) (p < last ? p : last);
#endif
    }

    // The table position comes straight from the state: one multiply and one add on the path
    // from sample to sample, the drive's part beside it.
    static inline double step (const TransformerCurveRecord& c, double& state, double a, double b) noexcept
    {
        const double towards = (a * c.positionPerInput1 + b * c.positionPerInput2) + c.positionAtZero;
        const double g = interpolate (c, state * c.positionPerState + towards);
        const double y = state * c.oldStateWeight + g * c.newStateWeight;
        state = g;
        return y;
    }

    /** step() in the arithmetic the switches choose. */
    static inline double stepAsSet (const TransformerCurveRecord& c, double& state, double a,
                                    double b) noexcept
    {
#if CELLARO_FUSED_FORMS
        if (fusedarithmetic::isOn())
            return stepFused (c, state, a, b);
#endif
        return step (c, state, a, b);
    }

#if CELLARO_FUSED_FORMS
    /** The cell a fused span run read last: its index, the index as a double, its value and
        the rise to the next one. A transformer's position moves on to another cell in well
        under one sample in a hundred, so a step reads the last cell's values and takes a
        branch only when the cell moved: the interpolation need not wait on the position's
        whole part and the table. Inside an inner cell the position lies in the table and
        needs no clamp either, so only an inner cell is kept (index; -1 for none) and a step
        in an end cell takes the branch. The values are those of the step's own cell and
        position either way, so the bits are the same. */
    struct FusedCell
    {
        int index = -1;
        double at = 0.0, value = 0.0, rise = 0.0;
    };
    struct FusedCells
    {
        int index0 = -1, index1 = -1;
        twolane::Lanes at = twolane::splat (0.0), value = twolane::splat (0.0), rise = twolane::splat (0.0);
    };

    /** step() in the fused arithmetic: the position and the interpolation in multiply-adds. */
    CELLARO_FUSED_TARGET __attribute__ ((always_inline)) static inline double
    fusedStep (const TransformerCurveRecord& c, double& state, double a, double b, FusedCell& cell) noexcept
    {
        const double towards = (a * c.positionPerInput1 + b * c.positionPerInput2) + c.positionAtZero;
        const double p = __builtin_fma (state, c.positionPerState, towards);
        const double last = (double) (c.size - 1);
        const int i0 = clampedWholePart (p, last);
        double f = 0.0;
        if (__builtin_expect (i0 != cell.index, 0))
        {
            const int i1 = i0 < c.size - 1 ? i0 + 1 : i0;
            cell.index = i0 > 0 && i0 < c.size - 1 ? i0 : -1;
            cell.at = (double) i0;
            cell.value = c.table[i0];
            cell.rise = c.table[i1] - cell.value;
            const double q = p > 0.0 ? p : 0.0;
            f = (q < last ? q : last) - cell.at;
            // A branch, not a select: the common step must not wait on it.
            __asm__ volatile("" : "+x"(f));
        }
        else
            f = p - cell.at;
        const double g = __builtin_fma (f, cell.rise, cell.value);
        // The output as step()'s, off the path to the next sample: exactly 0 when the state
        // stops (the two weights are opposite).
        const double y = state * c.oldStateWeight + g * c.newStateWeight;
        state = g;
        return y;
    }

    /** spanStep() in the fused arithmetic, fusedStep() lane by lane. */
    CELLARO_FUSED_TARGET __attribute__ ((always_inline)) static inline void
    fusedSpanStep (const SpanSetup& k, twolane::Lanes& s, double* l, double* r, FusedCells& cells) noexcept
    {
        using twolane::Lanes;
        const Lanes drive = k.gainIn * twolane::make (*l, *r);
        const Lanes towards = (drive * k.positionPerInput1 + drive * k.positionPerInput2) + k.positionAtZero;
        const Lanes position = twolane::fusedMultiplyAdd (s, k.positionPerState, towards);
        int i0 = 0, i1 = 0;
        twolane::clampedTruncate (position, k.last, i0, i1);
        Lanes f;
        if (__builtin_expect (i0 != cells.index0 || i1 != cells.index1, 0))
        {
            cells.index0 = i0 > 0 && i0 < k.lastIndex ? i0 : -1;
            cells.index1 = i1 > 0 && i1 < k.lastIndex ? i1 : -1;
            cells.at = twolane::make ((double) i0, (double) i1);
            cells.value = twolane::make (k.table[i0], k.table[i1]);
            cells.rise = twolane::make (k.table[i0 < k.lastIndex ? i0 + 1 : i0],
                                        k.table[i1 < k.lastIndex ? i1 + 1 : i1])
                         - cells.value;
            f = twolane::lessOr (twolane::greaterOr (position, twolane::splat (0.0)), k.last) - cells.at;
            __asm__ volatile("" : "+x"(f.v));
        }
        else
            f = position - cells.at;
        const Lanes g = twolane::fusedMultiplyAdd (f, cells.rise, cells.value);
        const Lanes y = s * k.oldStateWeight + g * k.newStateWeight;
        s = g;
        const Lanes out = k.gainOut * y;
        *l = twolane::lane0 (out);
        *r = twolane::lane1 (out);
    }

    // The fused arithmetic's single step and span runs, built for FMA.
    CELLARO_FUSED_TARGET static double stepFused (const TransformerCurveRecord& c, double& state, double a,
                                                  double b) noexcept;
    CELLARO_FUSED_TARGET static void spanMonoFused (const TransformerCurveRecord& c, double gainIn,
                                                    double gainOut, double& state, double* x, int n) noexcept;
    CELLARO_FUSED_TARGET static void twoSpansMonoFused (const TransformerCurveRecord& ca, double gainInA,
                                                        double gainOutA, double& stateA, double* xa, int na,
                                                        const TransformerCurveRecord& cb, double gainInB,
                                                        double gainOutB, double& stateB, double* xb,
                                                        int nb) noexcept;
    CELLARO_FUSED_TARGET static void spanStereoFused (const SpanSetup& k, twolane::Lanes& s, double* l,
                                                      double* r, int n) noexcept;
    CELLARO_FUSED_TARGET static void twoSpansStereoFused (const SpanSetup& ka, twolane::Lanes& sa, double* la,
                                                          double* ra, int na, const SpanSetup& kb,
                                                          twolane::Lanes& sb, double* lb, double* rb,
                                                          int nb) noexcept;
#endif

    double inputGain = 1.0;
    double outputGain1 = defaultOutputGain1;
    double outputGain2 = 1.0;
    double stateLeft = 0.0, stateRight = 0.0;
    std::atomic<const TransformerCurveRecord*> curve{ nullptr };
    int factorIndex = 0;
    float effectiveRate = -1.0f;
};
