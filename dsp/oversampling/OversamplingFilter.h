// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/common/FusedArithmetic.h"
#include "dsp/common/TwoLane.h"

// The fixed fourteenth-order IIR low-pass sets of the oversampling chains and their
// second-order-section cascade, shared by every oversampling class.
//
// One set serves as the anti-imaging filter after zero-stuffing and as the anti-aliasing
// filter before decimation: unity gain at DC, -3 dB at 0.91 of the host Nyquist frequency,
// at least 90 dB (2x, 4x) or 80 dB (8x) of stop-band attenuation up to the oversampled
// Nyquist frequency. The numerators are symmetric (b[14 - i] = b[i]).
namespace oversampling
{
constexpr int filterOrder = 14;
constexpr int numTaps = filterOrder + 1;
constexpr int maxFactorIndex = 3;

// Host rates from which the largest factor is lowered (8x below the first, 4x below the
// second, 2x below the third, 1x above).
constexpr float limitRate8x = 68100.0f;
constexpr float limitRate4x = 136200.0f;
constexpr float limitRate2x = 272400.0f;

// One second-order section, a0 = 1, run in transposed direct form II.
struct Section
{
    double b0, b1, b2, a1, a2;
};

constexpr int numSections = filterOrder / 2;

struct FilterSet
{
    // The direct-form polynomials (numerator scaled to unity DC gain).
    double b[numTaps];
    double a[numTaps];
    // The same response factored into sections, ordered by rising pole radius, each with
    // unity DC gain; this is what runs per sample.
    Section sections[numSections];
};

/** The set of factor index 1..3 (2x, 4x, 8x); index 0 is the all-zero set. */
const FilterSet& filterSetForIndex (int factorIndex) noexcept;

/** The factor index k lowered so that host rate x 2^k stays within the limits. */
inline int limitFactorIndex (int k, float hostRate) noexcept
{
    if (hostRate >= limitRate8x && hostRate < limitRate4x && k > 2)
        return 2;
    if (hostRate >= limitRate4x && hostRate < limitRate2x && k > 1)
        return 1;
    if (hostRate >= limitRate2x && k > 0)
        return 0;
    return k;
}

/** The section states of one filter of one channel. */
struct History
{
    double s1[numSections];
    double s2[numSections];
};

// The reference arithmetic's guard: keeps values far below the audio range from turning into
// denormals. The product flushes denormals wherever these filters run (every block, every
// warm-up) and leaves it out: two additions less on the feedback path of every section.
constexpr double denormalGuard = 1.0e-20;

/** One sample through the cascade. The direct form of these sets has poles so close to
    z = 1 that double rounding of its large feedback coefficients would move the DC gain;
    second-order sections keep each pole pair's sensitivity small, so double suffices. */
template <bool guarded>
inline double tick (const FilterSet& set, History& h, double u) noexcept
{
    double x = u;
    for (int i = 0; i < numSections; ++i)
    {
        const Section& s = set.sections[i];
        double y = s.b0 * x + h.s1[i];
        if constexpr (guarded)
            y = (y + denormalGuard) - denormalGuard;
        h.s1[i] = s.b1 * x - s.a1 * y + h.s2[i];
        h.s2[i] = s.b2 * x - s.a2 * y;
        x = y;
    }
    return x;
}

/** A set's coefficients in both lanes and two channels' section states side by side (lane 0
    the left channel): what a stereo run keeps in registers. */
struct PairCascade
{
    twolane::Lanes b0[numSections], b1[numSections], b2[numSections], a1[numSections], a2[numSections];
    twolane::Lanes s1[numSections], s2[numSections];

    PairCascade (const FilterSet& set, const History& left, const History& right) noexcept
    {
        for (int k = 0; k < numSections; ++k)
        {
            const Section& c = set.sections[k];
            b0[k] = twolane::splat (c.b0);
            b1[k] = twolane::splat (c.b1);
            b2[k] = twolane::splat (c.b2);
            a1[k] = twolane::splat (c.a1);
            a2[k] = twolane::splat (c.a2);
            s1[k] = twolane::make (left.s1[k], right.s1[k]);
            s2[k] = twolane::make (left.s2[k], right.s2[k]);
        }
    }
    void storeStates (History& left, History& right) const noexcept
    {
        for (int k = 0; k < numSections; ++k)
        {
            left.s1[k] = twolane::lane0 (s1[k]);
            right.s1[k] = twolane::lane1 (s1[k]);
            left.s2[k] = twolane::lane0 (s2[k]);
            right.s2[k] = twolane::lane1 (s2[k]);
        }
    }
};

#if CELLARO_FUSED_FORMS
/** n samples (or sample pairs, one lane per channel) through the cascade in its fused form:
    y = b0 x + s1, s1 = (b1 x + s2) - a1 y, s2 = b2 x - a2 y, each product fused with the
    sum it feeds. Only where fusedarithmetic::isAvailable(). */
CELLARO_FUSED_TARGET void runFused (const FilterSet& set, History& h, double* x, int n) noexcept;
CELLARO_FUSED_TARGET void runFused (const FilterSet& set, History& left, History& right, double* l, double* r,
                                    int n) noexcept;
#endif

/** One set's anti-imaging (up) and anti-aliasing (down) filters for two channels. The four
    operations leave samples and histories alone while the set is not enabled. */
struct FilterPair
{
    bool enabled = false;
    bool guarded = false; // the reference arithmetic, taken at each block start
    bool fused = false;   // the fused forms, taken at each block start
    FilterSet coefficients{};
    History upLeft{}, downLeft{}, upRight{}, downRight{};

    void clearHistories() noexcept { upLeft = downLeft = upRight = downRight = {}; }
    /** The right channel's histories become the left one's. */
    void copyHistoriesLeftToRight() noexcept
    {
        upRight = upLeft;
        downRight = downLeft;
    }

    static double tick (const FilterSet& set, History& h, double u, bool guard) noexcept
    {
        return guard ? oversampling::tick<true> (set, h, u) : oversampling::tick<false> (set, h, u);
    }

    inline void upsampleMono (double* samples, int n) noexcept
    {
        if (enabled)
            run (upLeft, samples, n);
    }
    inline void upsampleStereo (double* left, double* right, int n) noexcept
    {
        if (enabled)
            run (upLeft, upRight, left, right, n);
    }
    inline void downsampleMono (double* samples, int n) noexcept
    {
        if (enabled)
            run (downLeft, samples, n);
    }
    inline void downsampleStereo (double* left, double* right, int n) noexcept
    {
        if (enabled)
            run (downLeft, downRight, left, right, n);
    }

    /** downsampleMono over down and then upsampleMono over up (n samples each, the buffers
        apart), side by side in one run as the stereo forms run two channels: the two
        recurrences overlap, and each filter's samples have the bits of its own run. */
    inline void downsampleBesideUpsampleMono (double* down, double* up, int n) noexcept
    {
        if (enabled)
            run (downLeft, upLeft, down, up, n);
    }

    inline void upsampleMono (double* sample) noexcept { upsampleMono (sample, 1); }
    inline void upsampleStereo (double* left, double* right) noexcept { upsampleStereo (left, right, 1); }
    inline void downsampleMono (double* sample) noexcept { downsampleMono (sample, 1); }
    inline void downsampleStereo (double* left, double* right) noexcept { downsampleStereo (left, right, 1); }

private:
    // The histories are copied in and out around the loop: kept in registers, not reloaded
    // after every sample that is written.
    template <bool guard>
    inline void runWith (History& h, double* x, int n) noexcept
    {
        const FilterSet set = coefficients;
        History local = h;
        for (int i = 0; i < n; ++i)
            x[i] = oversampling::tick<guard> (set, local, x[i]);
        h = local;
    }
    // Both channels side by side, one lane each, every lane in tick()'s order.
    template <bool guard>
    inline void runWith (History& hl, History& hr, double* l, double* r, int n) noexcept
    {
        using twolane::Lanes;
        PairCascade c (coefficients, hl, hr);
        const Lanes g = twolane::splat (denormalGuard);
        for (int i = 0; i < n; ++i)
        {
            Lanes x = twolane::make (l[i], r[i]);
            for (int k = 0; k < numSections; ++k)
            {
                Lanes y = c.b0[k] * x + c.s1[k];
                if constexpr (guard)
                    y = (y + g) - g;
                c.s1[k] = (c.b1[k] * x - c.a1[k] * y) + c.s2[k];
                c.s2[k] = c.b2[k] * x - c.a2[k] * y;
                x = y;
            }
            l[i] = twolane::lane0 (x);
            r[i] = twolane::lane1 (x);
        }
        c.storeStates (hl, hr);
    }
    inline void run (History& h, double* x, int n) noexcept
    {
#if CELLARO_FUSED_FORMS
        if (fused)
            return runFused (coefficients, h, x, n);
#endif
        if (guarded)
            runWith<true> (h, x, n);
        else
            runWith<false> (h, x, n);
    }
    inline void run (History& hl, History& hr, double* l, double* r, int n) noexcept
    {
#if CELLARO_FUSED_FORMS
        if (fused)
            return runFused (coefficients, hl, hr, l, r, n);
#endif
        if (guarded)
            runWith<true> (hl, hr, l, r, n);
        else
            runWith<false> (hl, hr, l, r, n);
    }
};
} // namespace oversampling
