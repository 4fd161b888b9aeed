// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amps/common/tubes/Tube2CombinedTable.h"
#include "dsp/common/FusedArithmetic.h"
#include "dsp/common/ReferenceArithmetic.h"
#include "dsp/common/TwoLane.h"
#include "dsp/framework/ModuleBase.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>

// The four-wide stereo lookup (both channels' output and state in one 256-bit vector): x86-64
// with GCC or Clang where the CPU has AVX2 and FMA (built for AVX-512VL too, taken where the
// CPU has it), chosen once at start-up. Not on Windows (GCC there does not align the stack for
// 32-byte spills), nor with the plain two-lane form.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(_WIN32) && !defined(CELLARO_TWO_LANE_SCALAR)
#define CELLARO_TUBE_WIDE_LOOKUP 1
#else
#define CELLARO_TUBE_WIDE_LOOKUP 0
#endif

// A preamp tube as a first-order nonlinear system with one state per channel: two surfaces
// over an (input, state) grid give the output and the next state. Each surface is stored as
// two principal components mixed with weights and an offset chosen by the effective rate
// (host rate x oversampling factor), so one table set serves every rate. Cubic interpolation
// along the input, linear along the state; the edges hold their values.
//
// The eight listed rates use their own weights; any other rate mixes the weights and
// offsets of its neighbouring listed rates linearly in 1 / rate. The mix is published as
// one atomic word.
//
// Processing reads a combined table (Tube2CombinedTable) that update() builds for the rate:
// the components mixed once per grid point instead of per sample, with padded edges so the
// lookup has no branches. It equals the per-component reading up to double rounding (the
// mix moves in front of the interpolation). The per-component reading stays as the
// reference (referencearithmetic::set), which tests compare against. update() builds and
// swaps tables: it runs only while no sample is processed (the chain's lifecycle calls).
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
    /** The right channel's state becomes the left one's. */
    void copyLeftToRight() noexcept { state[1] = state[0]; }
    void initCoefficients() override {}
    /** Effective rate and the weights it selects. */
    void update() override;

    /** Per-block values: whether the combined table is read, and in which arithmetic its
        lookups sum. Before each block (and before a warm-up), on the processing thread. */
    void startBlock() noexcept
    {
        readCombined = combinedCells != nullptr && !referencearithmetic::isOn();
        fusedSums = fusedarithmetic::isOn();
#if CELLARO_TUBE_WIDE_LOOKUP
        // The four-wide forms multiply indices and strides in 16-bit halves.
        readWide = wideForms && readCombined && columnStride <= maxWideIndex && xLastIndex <= maxWideIndex
                   && yLastIndex <= maxWideIndex;
#endif
    }

    void processMono (double* sample) override
    {
        if (readCombined)
        {
            evaluateCombined (sample, &state[0]);
            return;
        }
        const Mix m = currentMix();
        evaluate (m, sample, &state[0]);
    }

    void processStereo (double* left, double* right) override
    {
        if (readCombined)
        {
            evaluateCombined (left, &state[0]);
            evaluateCombined (right, &state[1]);
            return;
        }
        const Mix m = currentMix();
        evaluate (m, left, &state[0]);
        evaluate (m, right, &state[1]);
    }

    /** n samples in place, as processMono on each; the state stays in a register between
        samples. */
    void processSpanMono (double* samples, int n) noexcept
    {
        if (!readCombined)
        {
            for (int i = 0; i < n; ++i)
                processMono (samples + i);
            return;
        }
        double s = state[0];
        for (int i = 0; i < n; ++i)
            evaluateCombined (samples + i, &s);
        state[0] = s;
    }

    /** n sample pairs in place, as processStereo on each: both channels take their steps
        side by side (hasWideForms(): in one four-wide vector, else in two lanes; the same
        bits either way). */
    void processSpanStereo (double* left, double* right, int n) noexcept
    {
#if CELLARO_TUBE_WIDE_LOOKUP
        if (readWide)
        {
            spanStereoWide (*this, left, right, n);
            return;
        }
#endif
        processSpanStereoNarrow (left, right, n);
    }

    /** processSpanStereo in two lanes whatever the CPU. */
    void processSpanStereoNarrow (double* left, double* right, int n) noexcept
    {
        if (!readCombined)
        {
            for (int i = 0; i < n; ++i)
                processStereo (left + i, right + i);
            return;
        }
        twolane::Lanes s = twolane::make (state[0], state[1]);
        for (int i = 0; i < n; ++i)
        {
            twolane::Lanes x = twolane::make (left[i], right[i]);
            evaluateCombinedPair (x, s);
            left[i] = twolane::lane0 (x);
            right[i] = twolane::lane1 (x);
        }
        state[0] = twolane::lane0 (s);
        state[1] = twolane::lane1 (s);
    }

    /** Tubes t[0 .. count - 1] (count 1 .. maxSpansTogether) over their own n-sample spans
        x[0 .. count - 1], the buffers apart: one loop takes a step of each, so their state
        recurrences overlap in the processor. Each tube takes the steps of its own span run. */
    static void processSpansMono (Tube2TableReaderPCA* const* t, double* const* x, int count, int n) noexcept
    {
#if CELLARO_TUBE_WIDE_LOOKUP
        if (count <= maxSpansTogether && allReadWide (t, count))
        {
            spansMonoWide (t, x, count, n);
            return;
        }
#endif
        switch (count)
        {
            case 1:
                spansMono<1> (t, x, n);
                break;
            case 2:
                spansMono<2> (t, x, n);
                break;
            case 3:
                spansMono<3> (t, x, n);
                break;
            case 4:
                spansMono<4> (t, x, n);
                break;
            case 5:
                spansMono<5> (t, x, n);
                break;
            case 6:
                spansMono<6> (t, x, n);
                break;
            default:
                for (int k = 0; k < count; ++k)
                    t[k]->processSpanMono (x[k], n);
                break;
        }
    }
    static constexpr int maxSpansTogether = 6;

    /** Tubes t[0 .. count - 1] (count 1 .. maxSpansTogether) over their own n-sample-pair
        spans (l[k], r[k]), the buffers apart: one loop takes a step of each, so their state
        recurrences overlap in the processor. Each tube takes the steps of its own stereo span
        run. */
    static void processSpansStereo (Tube2TableReaderPCA* const* t, double* const* l, double* const* r,
                                    int count, int n) noexcept
    {
#if CELLARO_TUBE_WIDE_LOOKUP
        if (count <= maxSpansTogether && allReadWide (t, count))
        {
            spansStereoWide (t, l, r, count, n);
            return;
        }
#endif
        int k = 0;
        for (; k + 1 < count; k += 2)
            processTwoSpansStereoNarrow (*t[k], l[k], r[k], n, *t[k + 1], l[k + 1], r[k + 1], n);
        if (k < count)
            t[k]->processSpanStereoNarrow (l[k], r[k], n);
    }

    /** a's stereo span run over (la, ra) (na sample pairs) and b's over (lb, rb) (nb pairs,
        na <= nb) in two lanes, the buffers apart: while both have samples left, one loop
        takes a step of each, so the two tubes' state recurrences overlap. */
    static void processTwoSpansStereoNarrow (Tube2TableReaderPCA& a, double* la, double* ra, int na,
                                             Tube2TableReaderPCA& b, double* lb, double* rb, int nb) noexcept
    {
        if (!a.readCombined || !b.readCombined)
        {
            a.processSpanStereoNarrow (la, ra, na);
            b.processSpanStereoNarrow (lb, rb, nb);
            return;
        }
        twolane::Lanes sa = twolane::make (a.state[0], a.state[1]);
        twolane::Lanes sb = twolane::make (b.state[0], b.state[1]);
        int i = 0;
        for (; i < na; ++i)
        {
            twolane::Lanes xa = twolane::make (la[i], ra[i]);
            twolane::Lanes xb = twolane::make (lb[i], rb[i]);
            a.evaluateCombinedPair (xa, sa);
            b.evaluateCombinedPair (xb, sb);
            la[i] = twolane::lane0 (xa);
            ra[i] = twolane::lane1 (xa);
            lb[i] = twolane::lane0 (xb);
            rb[i] = twolane::lane1 (xb);
        }
        for (; i < nb; ++i)
        {
            twolane::Lanes xb = twolane::make (lb[i], rb[i]);
            b.evaluateCombinedPair (xb, sb);
            lb[i] = twolane::lane0 (xb);
            rb[i] = twolane::lane1 (xb);
        }
        a.state[0] = twolane::lane0 (sa);
        a.state[1] = twolane::lane1 (sa);
        b.state[0] = twolane::lane0 (sb);
        b.state[1] = twolane::lane1 (sb);
    }

    /** Whether this CPU and target run the stereo spans in the four-wide form. */
    static bool hasWideForms() noexcept;
    /** Whether the four-wide forms run in their AVX-512VL build (32 registers) on this CPU. */
    static bool hasWideRegisters() noexcept;
    /** Tests turn the AVX-512VL build off to compare it with the AVX2 one; on in the product. */
    static void allowWideRegisters (bool allowed) noexcept;
#if CELLARO_TUBE_WIDE_LOOKUP
    /** What the four-wide form reads of a reader. */
    struct WideTube;
#endif

    float getEffectiveRate() const noexcept
    {
        return effectiveRate;
    }
    /** The listed rate's index 0..7; other rates leave it as it was. */
    int getRateIndex() const noexcept
    {
        return rateIndex;
    }
    double getState (int channel) const noexcept
    {
        return state[channel & 1];
    }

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
    /** Where a combined-table lookup reads and how it weighs what it reads: the first of the
        four input points' pairs in column j0 (column j0 + 1 a column stride on), their cubic
        weights along the input, and the fraction fv along the state. */
    struct Placed
    {
        const double* p;
        double wx[4];
        double fv;
    };
    /** A table position, (offset + value) x scale; in the fused arithmetic value x scale +
        offset x scale in one multiply-add (one step less on the state's path). Only fused in
        code built for FMA (evaluateCombinedFused). */
    template <bool fused>
#if defined(__GNUC__)
    __attribute__ ((always_inline))
#endif
    static inline double
    position (double value, float offset, float scale) noexcept
    {
        if constexpr (fused)
            return __builtin_fma (value, (double) scale, (double) offset * (double) scale);
        else
            return ((double) offset + value) * (double) scale;
    }

    template <bool fused>
#if defined(__GNUC__)
    __attribute__ ((always_inline))
#endif
    inline Placed
    place (double x, double s) const noexcept
    {
        // NaN fails the first comparison and lands on the lower edge, as in evaluate().
        double u = position<fused> (x, xOffset, xScale);
        u = u > 0.0 ? u : 0.0;
        u = u < (double) xLastIndex ? u : (double) xLastIndex;
        double v = position<fused> (s, yOffset, yScale);
        v = v > 0.0 ? v : 0.0;
        v = v < (double) yLastIndex ? v : (double) yLastIndex;

        // u == xLastIndex reads the last cell at its far end (fu = 1).
        int i0 = (int) u;
        i0 = i0 < xLastIndex - 1 ? i0 : xLastIndex - 1;
        const double fu = u - (double) i0;
        const double fu2 = fu * fu, fu3 = fu2 * fu;

        // v == yLastIndex reads the repeated last column with weight 0. Point (i0 - 1 + k, j0)
        // is the k-th pair of column j0.
        const int j0 = (int) v;
        return { combinedCells + j0 * columnStride + 2 * i0,
                 { 0.5 * (-fu3 + 2.0 * fu2 - fu), 0.5 * (3.0 * fu3 - 5.0 * fu2 + 2.0),
                   0.5 * (-3.0 * fu3 + 4.0 * fu2 + fu), 0.5 * (fu3 - fu2) },
                 v - (double) j0 };
    }

    /** The combined table's lookup: the same positions and weights as evaluate(), with the
        edges folded into the padding (no branch but the clamps, which compile to min/max).
        In the fused arithmetic, evaluateCombinedFused. */
#if defined(__GNUC__)
    __attribute__ ((always_inline))
#endif
    inline void
    evaluateCombined (double* x, double* s) const noexcept
    {
#if CELLARO_FUSED_FORMS
        if (fusedSums)
        {
            evaluateCombinedFused (x, s);
            return;
        }
#endif
        // Output and next state take the same steps: one lane each.
        const Placed at = place<false> (*x, *s);
        const double* p = at.p;
        twolane::Lanes acc = twolane::splat (0.0);
        for (int k = 0; k < 4; ++k, p += 2)
        {
            const double w0 = at.wx[k] * (1.0 - at.fv), w1 = at.wx[k] * at.fv;
            acc = acc
                  + (twolane::splat (w0) * twolane::load (p)
                     + twolane::splat (w1) * twolane::load (p + columnStride));
        }
        *x = twolane::lane0 (acc);
        *s = twolane::lane1 (acc);
    }

    /** evaluateCombined on two channels at once: x and s hold (left, right); each lane takes
        the steps of evaluateCombined in the same order. */
#if defined(__GNUC__)
    __attribute__ ((always_inline))
#endif
    inline void
    evaluateCombinedPair (twolane::Lanes& x, twolane::Lanes& s) const noexcept
    {
#if CELLARO_FUSED_FORMS
        if (fusedSums)
        {
            evaluateCombinedFused (&x, &s);
            return;
        }
#endif
        using twolane::Lanes;
        using twolane::splat;
        const Lanes zero = splat (0.0), one = splat (1.0), half = splat (0.5);
        Lanes u = (splat ((double) xOffset) + x) * splat ((double) xScale);
        u = twolane::lessOr (twolane::greaterOr (u, zero), splat ((double) xLastIndex));
        Lanes v = (splat ((double) yOffset) + s) * splat ((double) yScale);
        v = twolane::lessOr (twolane::greaterOr (v, zero), splat ((double) yLastIndex));

        int i0l = 0, i0r = 0, j0l = 0, j0r = 0;
        twolane::truncate (u, i0l, i0r);
        i0l = i0l < xLastIndex - 1 ? i0l : xLastIndex - 1;
        i0r = i0r < xLastIndex - 1 ? i0r : xLastIndex - 1;
        twolane::truncate (v, j0l, j0r);
        const Lanes fu = u - twolane::make ((double) i0l, (double) i0r);
        const Lanes fv = v - twolane::make ((double) j0l, (double) j0r);
        const Lanes fu2 = fu * fu, fu3 = fu2 * fu;
        // As evaluateCombined's weights: -a + b is b - a, bit for bit.
        const Lanes wx[4] = { half * ((splat (2.0) * fu2 - fu3) - fu),
                              half * ((splat (3.0) * fu3 - splat (5.0) * fu2) + splat (2.0)),
                              half * ((splat (-3.0) * fu3 + splat (4.0) * fu2) + fu), half * (fu3 - fu2) };
        const Lanes gv = one - fv;

        const double* pl = combinedCells + j0l * columnStride + 2 * i0l;
        const double* pr = combinedCells + j0r * columnStride + 2 * i0r;
        Lanes accl = zero, accr = zero;
        for (int k = 0; k < 4; ++k, pl += 2, pr += 2)
        {
            const Lanes w0 = wx[k] * gv, w1 = wx[k] * fv;
            accl = accl
                   + (twolane::both0 (w0) * twolane::load (pl)
                      + twolane::both0 (w1) * twolane::load (pl + columnStride));
            accr = accr
                   + (twolane::both1 (w0) * twolane::load (pr)
                      + twolane::both1 (w1) * twolane::load (pr + columnStride));
        }
        x = twolane::lows (accl, accr);
        s = twolane::highs (accl, accr);
    }

#if CELLARO_FUSED_FORMS
    /** The fused arithmetic's lookup: the same places and weights, but each input point's
        pair first goes along the state, lo + fv (hi - lo) in one multiply-add, and the four
        are then weighed along the input in two multiply-adds and a sum, (w0 l0 + w2 l2) +
        (w1 l1 + w3 l3): fewer operations and a shorter path than the plain form's, whose
        output it matches but for the last bits. Every form takes these steps in this order. */
    CELLARO_FUSED_TARGET void evaluateCombinedFused (double* x, double* s) const noexcept;
    /** evaluateCombinedFused on two channels: x and s hold (left, right). */
    CELLARO_FUSED_TARGET void evaluateCombinedFused (twolane::Lanes* x, twolane::Lanes* s) const noexcept;
#endif

#if CELLARO_TUBE_WIDE_LOOKUP
    static bool allReadWide (Tube2TableReaderPCA* const* t, int count) noexcept
    {
        for (int k = 0; k < count; ++k)
            if (!t[k]->readWide)
                return false;
        return true;
    }
#endif

    template <int count>
    static inline void spansMono (Tube2TableReaderPCA* const* t, double* const* x, int n) noexcept
    {
        for (int k = 0; k < count; ++k)
            if (!t[k]->readCombined)
            {
                for (int m = 0; m < count; ++m)
                    t[m]->processSpanMono (x[m], n);
                return;
            }
        double s[count];
        for (int k = 0; k < count; ++k)
            s[k] = t[k]->state[0];
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < count; ++k)
                t[k]->evaluateCombined (x[k] + i, &s[k]);
        for (int k = 0; k < count; ++k)
            t[k]->state[0] = s[k];
    }

    void rebuildCombinedTable();

#if CELLARO_TUBE_WIDE_LOOKUP
    // Decided during static initialisation, never on the audio thread.
    static const bool wideForms;
    static const bool wideRegisters;
    /** wideRegisters, unless a test turned that build off; read at each span run. */
    static bool useWideRegisters() noexcept;
    /** The four-wide forms of the span runs; both readers read their combined tables. */
    static void spanStereoWide (Tube2TableReaderPCA& t, double* left, double* right, int n) noexcept;
    /** processSpansMono in the four-wide form: two tubes to a vector. */
    static void spansMonoWide (Tube2TableReaderPCA* const* t, double* const* x, int count, int n) noexcept;
    /** processSpansStereo in the four-wide form: one tube's two channels to a vector. */
    static void spansStereoWide (Tube2TableReaderPCA* const* t, double* const* l, double* const* r, int count,
                                 int n) noexcept;
    WideTube wideTube() noexcept;
#endif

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

        // Input direction: cubic (Catmull-Rom) through four grid points, so the slope is
        // continuous at every grid point. Bilinear reading bends at each point, and the rest
        // input (0 V) sits on one: a level-independent even-harmonic floor. A missing
        // neighbour beyond an edge is extrapolated linearly (folded into the weights).
        int i0 = (int) u;
        double fu = u - (double) i0;
        if (i0 >= xLastIndex)
        {
            i0 = xLastIndex - 1;
            fu = 1.0;
        }
        const double fu2 = fu * fu, fu3 = fu2 * fu;
        double a = 0.5 * (-fu3 + 2.0 * fu2 - fu), b = 0.5 * (3.0 * fu3 - 5.0 * fu2 + 2.0);
        double c1 = 0.5 * (-3.0 * fu3 + 4.0 * fu2 + fu), d = 0.5 * (fu3 - fu2);
        int im = i0 - 1, i2 = i0 + 2;
        if (im < 0)
        {
            b += 2.0 * a;
            c1 -= a;
            a = 0.0;
            im = i0;
        }
        if (i2 > xLastIndex)
        {
            c1 += 2.0 * d;
            b -= d;
            d = 0.0;
            i2 = i0 + 1;
        }

        // State direction: linear (the state moves slowly within a cell).
        int j0 = (int) v;
        double fv = v - (double) j0;
        int j1 = j0 + 1;
        if (j0 >= yLastIndex)
        {
            j0 = j1 = yLastIndex;
            fv = 0.0;
        }

        const double wx[4] = { a, b, c1, d };
        const int rows[4] = { im * yCount, i0 * yCount, (i0 + 1) * yCount, i2 * yCount };
        const float* so = outputSurface;
        const float* ss = stateSurface;
        const int c = componentSize;

        // The mix is affine with weights that sum to one, so each component is interpolated
        // first and mixed once.
        double o0 = 0.0, o1 = 0.0, s0 = 0.0, s1 = 0.0;
        for (int k = 0; k < 4; ++k)
        {
            const int n0 = rows[k] + j0, n1 = rows[k] + j1;
            const double w0 = wx[k] * (1.0 - fv), w1 = wx[k] * fv;
            o0 += w0 * (double) so[n0] + w1 * (double) so[n1];
            o1 += w0 * (double) so[c + n0] + w1 * (double) so[c + n1];
            s0 += w0 * (double) ss[n0] + w1 * (double) ss[n1];
            s1 += w0 * (double) ss[c + n0] + w1 * (double) ss[c + n1];
        }
        *x = (double) m.output0 * o0 + (double) m.output1 * o1 + (double) m.outputOffset;
        *s = (double) m.state0 * s0 + (double) m.state1 * s1 + (double) m.stateOffset;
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

    // The combined table of the rate in use (null without tables or rate).
    std::shared_ptr<const Tube2CombinedTable> combined;
    const double* combinedCells = nullptr; // point (-1, 0) of combined
    int columnStride = 0;
    bool readCombined = false;
    // The lookups' sums in the fused arithmetic's form (evaluateCombinedFused); per block.
    bool fusedSums = false;
#if CELLARO_TUBE_WIDE_LOOKUP
    // The span runs take the four-wide forms; per block.
    bool readWide = false;
    static constexpr int maxWideIndex = 32767;
#endif

    double state[2] = { 0.0, 0.0 };
};
