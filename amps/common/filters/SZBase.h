// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/common/FusedArithmetic.h"
#include "dsp/common/ReferenceArithmetic.h"
#include "dsp/common/TwoLane.h"
#include "dsp/framework/ModuleBase.h"

// Base of every linear filter of the amplifier stages. A stage describes its circuit as an
// analog transfer function of order N (coefficients in ascending powers of s),
//
//     H(s) = (num[0] + num[1] s + ... + num[N] s^N) / (den[0] + den[1] s + ... + den[N] s^N),
//
// and hands it to setAnalogCoefficients() from its update(); the concrete bases turn it
// into a digital filter by the bilinear transform at their own (oversampled) rate, install
// it immediately, by a ramp, by a cross-fade or by increments, and run it per sample.
//
// Threads: setAnalogCoefficients() and processing touch the same plain fields, so they must
// run on the same thread (the audio thread, at block start) or while nothing processes.
// Owners publish knob values atomically and recompute stages on the audio thread (see
// dsp/common/UpdateRequests.h).
class SZBase : public ModuleBase
{
public:
    /** Restarts the transition towards the newest coefficients (cross-faded filters only). */
    virtual void restartTransition() = 0;
    /** Takes a new analog transfer function: den and num hold order + 1 values each. */
    virtual void setAnalogCoefficients (const double* den, const double* num) = 0;
};

namespace sz
{
constexpr int maxOrder = 4;
// The reference arithmetic's guard: added to and taken from every direct-form result so that
// decaying tails end at zero instead of running through denormals. The product flushes
// denormals wherever these filters run (every block, every warm-up) and leaves it out: two
// additions less on the feedback path of every filter.
constexpr double denormalGuard = 1.0e-20;

/** True when the direct-form steps take the guard (the reference arithmetic is on). Read
    once per span or single-sample call. */
inline bool guarded() noexcept
{
    return referencearithmetic::isOn();
}

/** k! in double, 1 for k <= 0. */
double factorial (int k) noexcept;

/** Coefficient n (0..N) of z^-n of the order-N s-polynomial s[0..N] after the bilinear
    substitution s = K (1 - z^-1) / (1 + z^-1), K = 2 rate, multiplied by (1 + z^-1)^N. */
double bilinearCoefficient (const double* s, int N, int n, double rate) noexcept;

/** The order the transfer function really has: leading coefficients that vanish (also
    relative to the others at the transform's frequency scale) are dropped, so that no
    cancelling pole-zero pair is left on the unit circle at z = -1. An improper function
    keeps the denominator's order. Returns -1 when the denominator vanishes. */
int effectiveOrder (const double* den, const double* num, int N, double rate) noexcept;

/** Digital coefficients of an analog function of order N at the given rate, transformed
    at its effective order: set[0..N-1] = a1..aN, set[N..2N] = b0..bN (normalised by A0),
    entries beyond the effective order zero. Returns false, writing nothing, when the
    result would not be a finite filter. */
bool analogToDigital (const double* den, const double* num, int N, double rate, double& A0,
                      double* set) noexcept;

/** Input and output history of one channel of an order-N direct-form-I filter. */
template <int N>
struct History
{
    double x[N]{};
    double y[N]{};
};

// The direct-form steps are inlined into every span loop, so the history stays in registers between samples.
#if defined(__GNUC__)
#define CELLARO_SZ_INLINE __attribute__ ((always_inline)) inline
#else
#define CELLARO_SZ_INLINE inline
#endif

/** Shifts a direct-form-I history by one sample: in and y become the newest values. */
template <int N, class Value, class Hist>
CELLARO_SZ_INLINE void pushHistory (Hist& h, Value in, Value y) noexcept
{
    for (int k = N - 1; k > 0; --k)
    {
        h.x[k] = h.x[k - 1];
        h.y[k] = h.y[k - 1];
    }
    h.x[0] = in;
    h.y[0] = y;
}

/** The direct-form-I step on one value type: double (one channel, History) or twolane::Lanes
    (both channels, PairHistory), the same operations in the same order on each lane. */
template <int N, bool Guarded, class Value, class Hist>
CELLARO_SZ_INLINE Value directFormIStep (const Value* set, Hist& h, Value in,
                                         [[maybe_unused]] Value guard) noexcept
{
    const Value* a = set;
    const Value* b = set + N;
    Value sum = b[0] * in;
    for (int k = 0; k < N; ++k)
        sum = sum + (b[k + 1] * h.x[k] - a[k] * h.y[k]);
    Value y = sum;
    if constexpr (Guarded)
        y = (sum - guard) + guard;
    pushHistory<N> (h, in, y);
    return y;
}

/** One direct-form-I sample with the coefficient layout of analogToDigital, with or without
    the guard. */
template <int N, bool Guarded>
CELLARO_SZ_INLINE double directFormIAs (const double* set, History<N>& h, double in) noexcept
{
    return directFormIStep<N, Guarded> (set, h, in, denormalGuard);
}

#if CELLARO_FUSED_FORMS
// The fused forms of the step and the spans: every product fused with the sum it feeds, the
// input terms first and the output terms last, the latest output last of all, so that one
// multiply-add separates an output from the next. Only where fusedarithmetic::isAvailable();
// N = 1..maxOrder.
template <int N>
CELLARO_FUSED_TARGET double directFormIFused (const double* set, History<N>& h, double in) noexcept;
template <int N, bool roundToFloat>
CELLARO_FUSED_TARGET void directFormISpanMonoFused (const double* set, History<N>& history, double* x,
                                                    int n) noexcept;
template <int N, bool roundToFloat>
CELLARO_FUSED_TARGET void directFormISpanStereoFused (const double* set, History<N>& left, History<N>& right,
                                                      double* l, double* r, int n) noexcept;

namespace fused
{
    CELLARO_FUSED_TARGET __attribute__ ((always_inline)) inline double multiplyAdd (double a, double b,
                                                                                    double c) noexcept
    {
        return __builtin_fma (a, b, c);
    }
    CELLARO_FUSED_TARGET __attribute__ ((always_inline)) inline double negatedMultiplyAdd (double a, double b,
                                                                                           double c) noexcept
    {
        return __builtin_fma (-a, b, c);
    }
    CELLARO_FUSED_TARGET __attribute__ ((always_inline)) inline twolane::Lanes
    multiplyAdd (twolane::Lanes a, twolane::Lanes b, twolane::Lanes c) noexcept
    {
        return twolane::fusedMultiplyAdd (a, b, c);
    }
    CELLARO_FUSED_TARGET __attribute__ ((always_inline)) inline twolane::Lanes
    negatedMultiplyAdd (twolane::Lanes a, twolane::Lanes b, twolane::Lanes c) noexcept
    {
        return twolane::fusedNegatedMultiplyAdd (a, b, c);
    }

    /** One direct-form-I sample in the fused form, with the coefficient layout of
        analogToDigital: the input terms, then the output terms, the latest output last. */
    template <int N, class Value, class Hist>
    CELLARO_FUSED_TARGET __attribute__ ((always_inline)) inline Value step (const Value* set, Hist& h,
                                                                            Value in) noexcept
    {
        const Value* a = set;
        const Value* b = set + N;
        Value sum = b[0] * in;
        for (int k = 0; k < N; ++k)
            sum = multiplyAdd (b[k + 1], h.x[k], sum);
        for (int k = N - 1; k >= 0; --k)
            sum = negatedMultiplyAdd (a[k], h.y[k], sum);
        pushHistory<N> (h, in, sum);
        return sum;
    }
} // namespace fused
#endif

/** One sample in the reference, fused or plain form, as the switches say. */
template <int N>
CELLARO_SZ_INLINE double directFormI (const double* set, History<N>& h, double in) noexcept
{
    if (guarded())
        return directFormIAs<N, true> (set, h, in);
#if CELLARO_FUSED_FORMS
    if (fusedarithmetic::isOn())
        return directFormIFused<N> (set, h, in);
#endif
    return directFormIAs<N, false> (set, h, in);
}

/** Runs a set over n samples in place, as directFormI on each, the history in registers;
    roundToFloat narrows each output to float precision as the ramped filters do. */
template <int N, bool roundToFloat, bool Guarded>
inline void directFormISpanMonoAs (const double* set, History<N>& history, double* x, int n) noexcept
{
    History<N> h = history;
    for (int i = 0; i < n; ++i)
    {
        const double y = directFormIAs<N, Guarded> (set, h, x[i]);
        x[i] = roundToFloat ? (double) (float) y : y;
    }
    history = h;
}

/** The span in the reference, fused or plain form, as the switches say. */
template <int N, bool roundToFloat>
inline void directFormISpanMono (const double* set, History<N>& history, double* x, int n) noexcept
{
    if (guarded())
        directFormISpanMonoAs<N, roundToFloat, true> (set, history, x, n);
#if CELLARO_FUSED_FORMS
    else if (fusedarithmetic::isOn())
        directFormISpanMonoFused<N, roundToFloat> (set, history, x, n);
#endif
    else
        directFormISpanMonoAs<N, roundToFloat, false> (set, history, x, n);
}

/** Both channels' histories side by side: lane 0 the left channel, lane 1 the right. */
template <int N>
struct PairHistory
{
    twolane::Lanes x[N], y[N];

    static PairHistory from (const History<N>& l, const History<N>& r) noexcept
    {
        PairHistory h;
        for (int k = 0; k < N; ++k)
        {
            h.x[k] = twolane::make (l.x[k], r.x[k]);
            h.y[k] = twolane::make (l.y[k], r.y[k]);
        }
        return h;
    }
    void to (History<N>& l, History<N>& r) const noexcept
    {
        for (int k = 0; k < N; ++k)
        {
            l.x[k] = twolane::lane0 (x[k]);
            r.x[k] = twolane::lane1 (x[k]);
            l.y[k] = twolane::lane0 (y[k]);
            r.y[k] = twolane::lane1 (y[k]);
        }
    }
};

/** directFormI on both channels at once, each lane in directFormI's order; c holds the
    coefficient set with each value in both lanes. */
template <int N, bool Guarded>
CELLARO_SZ_INLINE twolane::Lanes directFormIPair (const twolane::Lanes* c, PairHistory<N>& h,
                                                  twolane::Lanes in) noexcept
{
    return directFormIStep<N, Guarded> (c, h, in, twolane::splat (denormalGuard));
}

/** Runs a set over n sample pairs in place, both channels in two lanes, as directFormI on
    each; roundToFloat narrows each output to float precision as the ramped filters do. */
template <int N, bool roundToFloat, bool Guarded>
inline void directFormISpanStereoAs (const double* set, History<N>& left, History<N>& right, double* l,
                                     double* r, int n) noexcept
{
    twolane::Lanes c[2 * N + 1];
    for (int k = 0; k < 2 * N + 1; ++k)
        c[k] = twolane::splat (set[k]);
    PairHistory<N> h = PairHistory<N>::from (left, right);
    for (int i = 0; i < n; ++i)
    {
        twolane::Lanes y = directFormIPair<N, Guarded> (c, h, twolane::make (l[i], r[i]));
        if constexpr (roundToFloat)
            y = twolane::roundToFloat (y);
        l[i] = twolane::lane0 (y);
        r[i] = twolane::lane1 (y);
    }
    h.to (left, right);
}

template <int N, bool roundToFloat>
inline void directFormISpanStereo (const double* set, History<N>& left, History<N>& right, double* l,
                                   double* r, int n) noexcept
{
    if (guarded())
        directFormISpanStereoAs<N, roundToFloat, true> (set, left, right, l, r, n);
#if CELLARO_FUSED_FORMS
    else if (fusedarithmetic::isOn())
        directFormISpanStereoFused<N, roundToFloat> (set, left, right, l, r, n);
#endif
    else
        directFormISpanStereoAs<N, roundToFloat, false> (set, left, right, l, r, n);
}

/** One filter of a series span (directFormISeriesSpanMono): its coefficient set and, while
    the span runs, a copy of its history; roundToFloat narrows each output to float precision
    as the ramped filters do. */
template <int N, bool RoundToFloat>
struct SeriesStage
{
    const double* set;
    History<N>* home;
    History<N> h;

    template <bool Guarded>
    CELLARO_SZ_INLINE double stepAs (double in) noexcept
    {
        const double y = directFormIAs<N, Guarded> (set, h, in);
        return RoundToFloat ? (double) (float) y : y;
    }
#if CELLARO_FUSED_FORMS
    CELLARO_FUSED_TARGET __attribute__ ((always_inline)) inline double stepFused (double in) noexcept
    {
        const double y = fused::step<N> (set, h, in);
        return RoundToFloat ? (double) (float) y : y;
    }
#endif
    CELLARO_SZ_INLINE void store() const noexcept
    {
        *home = h;
    }
};

template <int N, bool RoundToFloat>
inline SeriesStage<N, RoundToFloat> seriesStage (const double* set, History<N>& history) noexcept
{
    return { set, &history, history };
}

// Filters in series run sample by sample in one loop: each one's recurrence waits only on
// its own previous output, so the processor overlaps them, where one span per filter would
// wait on each recurrence in turn. The stages arrive by value so that their histories stay
// in registers.
//
// The loops are built without GCC's straight-line vectoriser: it packs the histories into
// vector registers, which puts shuffles on every recurrence and, measured, takes most of the
// overlap away. Unrolled, the history shifts become register renames instead of copies.
#if defined(__GNUC__) && !defined(__clang__)
#define CELLARO_SZ_SERIES_LOOP __attribute__ ((optimize ("no-tree-slp-vectorize", "unroll-loops")))
#else
#define CELLARO_SZ_SERIES_LOOP
#endif

template <bool Guarded, class... Stage>
CELLARO_SZ_INLINE void seriesLoopAs (double* x, int n, Stage... stages) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        double v = x[i];
        ((v = stages.template stepAs<Guarded> (v)), ...);
        x[i] = v;
    }
    (stages.store(), ...);
}

template <bool Guarded, class... Stage>
CELLARO_SZ_SERIES_LOOP void directFormISeriesSpanMonoAs (double* x, int n, const Stage&... stages) noexcept
{
    seriesLoopAs<Guarded> (x, n, stages...);
}

#if CELLARO_FUSED_FORMS
template <class... Stage>
CELLARO_FUSED_TARGET __attribute__ ((always_inline)) inline void seriesLoopFused (double* x, int n,
                                                                                  Stage... stages) noexcept
{
// Four samples a pass: fewer register moves hand the histories on.
#pragma GCC unroll 4
    for (int i = 0; i < n; ++i)
    {
        double v = x[i];
        ((v = stages.stepFused (v)), ...);
        x[i] = v;
    }
    (stages.store(), ...);
}

template <class... Stage>
CELLARO_FUSED_TARGET CELLARO_SZ_SERIES_LOOP void
directFormISeriesSpanMonoFused (double* x, int n, const Stage&... stages) noexcept
{
    seriesLoopFused (x, n, stages...);
}
#endif

/** Runs filters in series over n samples in place, as directFormISpanMono of each stage one
    after the other, in the reference, fused or plain form as the switches say. */
template <class... Stage>
inline void directFormISeriesSpanMono (double* x, int n, const Stage&... stages) noexcept
{
    if (guarded())
        directFormISeriesSpanMonoAs<true> (x, n, stages...);
#if CELLARO_FUSED_FORMS
    else if (fusedarithmetic::isOn())
        directFormISeriesSpanMonoFused (x, n, stages...);
#endif
    else
        directFormISeriesSpanMonoAs<false> (x, n, stages...);
}

/** One filter of a stereo series span (directFormISeriesSpanStereo): its coefficient set in
    both lanes and, while the span runs, a copy of both channels' histories, each lane in the
    order of directFormISpanStereo. */
template <int N, bool RoundToFloat>
struct PairSeriesStage
{
    twolane::Lanes c[2 * N + 1];
    History<N>* left;
    History<N>* right;
    PairHistory<N> h;

    template <bool Guarded>
    CELLARO_SZ_INLINE twolane::Lanes stepAs (twolane::Lanes in) noexcept
    {
        const twolane::Lanes y = directFormIPair<N, Guarded> (c, h, in);
        return RoundToFloat ? twolane::roundToFloat (y) : y;
    }
#if CELLARO_FUSED_FORMS
    CELLARO_FUSED_TARGET __attribute__ ((always_inline)) inline twolane::Lanes
    stepFused (twolane::Lanes in) noexcept
    {
        const twolane::Lanes y = fused::step<N> (c, h, in);
        return RoundToFloat ? twolane::roundToFloat (y) : y;
    }
#endif
    CELLARO_SZ_INLINE void store() const noexcept
    {
        h.to (*left, *right);
    }
};

template <int N, bool RoundToFloat>
inline PairSeriesStage<N, RoundToFloat> pairSeriesStage (const double* set, History<N>& left,
                                                         History<N>& right) noexcept
{
    PairSeriesStage<N, RoundToFloat> stage;
    for (int k = 0; k < 2 * N + 1; ++k)
        stage.c[k] = twolane::splat (set[k]);
    stage.left = &left;
    stage.right = &right;
    stage.h = PairHistory<N>::from (left, right);
    return stage;
}

template <bool Guarded, class... Stage>
CELLARO_SZ_INLINE void seriesPairLoopAs (double* l, double* r, int n, Stage... stages) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        twolane::Lanes v = twolane::make (l[i], r[i]);
        ((v = stages.template stepAs<Guarded> (v)), ...);
        l[i] = twolane::lane0 (v);
        r[i] = twolane::lane1 (v);
    }
    (stages.store(), ...);
}

template <bool Guarded, class... Stage>
CELLARO_SZ_SERIES_LOOP void directFormISeriesSpanStereoAs (double* l, double* r, int n,
                                                           const Stage&... stages) noexcept
{
    seriesPairLoopAs<Guarded> (l, r, n, stages...);
}

#if CELLARO_FUSED_FORMS
template <class... Stage>
CELLARO_FUSED_TARGET __attribute__ ((always_inline)) inline void
seriesPairLoopFused (double* l, double* r, int n, Stage... stages) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        twolane::Lanes v = twolane::make (l[i], r[i]);
        ((v = stages.stepFused (v)), ...);
        l[i] = twolane::lane0 (v);
        r[i] = twolane::lane1 (v);
    }
    (stages.store(), ...);
}

template <class... Stage>
CELLARO_FUSED_TARGET CELLARO_SZ_SERIES_LOOP void
directFormISeriesSpanStereoFused (double* l, double* r, int n, const Stage&... stages) noexcept
{
    seriesPairLoopFused (l, r, n, stages...);
}
#endif

/** directFormISeriesSpanMono on both channels, each in two lanes, as directFormISpanStereo of
    each stage one after the other. */
template <class... Stage>
inline void directFormISeriesSpanStereo (double* l, double* r, int n, const Stage&... stages) noexcept
{
    if (guarded())
        directFormISeriesSpanStereoAs<true> (l, r, n, stages...);
#if CELLARO_FUSED_FORMS
    else if (fusedarithmetic::isOn())
        directFormISeriesSpanStereoFused (l, r, n, stages...);
#endif
    else
        directFormISeriesSpanStereoAs<false> (l, r, n, stages...);
}

/** One transposed-direct-form-II sample (no guard); s holds the N states. */
template <int N>
inline double transposedFormII (const double* set, double* s, double in) noexcept
{
    const double* a = set;
    const double* b = set + N;
    const double y = b[0] * in + s[0];
    for (int k = 0; k < N - 1; ++k)
        s[k] = b[k + 1] * in + s[k + 1] - a[k] * y;
    s[N - 1] = b[N] * in - a[N - 1] * y;
    return y;
}

/** Ramp, cross-fade and increment lengths for a filter running at rate. */
int rampLengthForRate (double rate) noexcept;
int crossfadeLengthForRate (double rate) noexcept;
} // namespace sz

/** Storage and helpers shared by the filters of one order N: the raw denominator
    coefficient A0, both channels' direct-form histories and the transform at the filter's
    rate. A coefficient set is the 2N + 1 values a1..aN, b0..bN. */
template <int N>
class SZOrderBase : public SZBase
{
public:
    static constexpr int order = N;
    static constexpr int setSize = 2 * N + 1;

    void clearState() override
    {
        left = {};
        right = {};
    }

    /** The right channel's state becomes the left one's. */
    void copyLeftToRight() noexcept { right = left; }

    double getA0() const noexcept { return A0; }

protected:
    /** The digital set of an analog function at this filter's rate; false (nothing written)
        when it is not a finite filter. */
    bool transform (const double* den, const double* num, double& newA0, double* set) const noexcept
    {
        return sz::analogToDigital (den, num, N, (double) sampleRate, newA0, set);
    }

    static void copySet (double* to, const double* from) noexcept
    {
        for (int i = 0; i < setSize; ++i)
            to[i] = from[i];
    }

    double A0 = 1.0;
    sz::History<N> left, right;
};
