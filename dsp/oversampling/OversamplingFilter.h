#pragma once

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

/** One set's anti-imaging (up) and anti-aliasing (down) filters for two channels. The four
    operations leave samples and histories alone while the set is not enabled. */
struct FilterPair
{
    bool enabled = false;
    bool guarded = false; // the reference arithmetic, taken at each block start
    FilterSet coefficients{};
    History upLeft{}, downLeft{}, upRight{}, downRight{};

    void clearHistories() noexcept { upLeft = downLeft = upRight = downRight = {}; }

    static double tick (const FilterSet& set, History& h, double u, bool guard) noexcept
    {
        return guard ? oversampling::tick<true> (set, h, u) : oversampling::tick<false> (set, h, u);
    }

    inline void upsampleMono (double* sample) noexcept
    {
        if (enabled)
            *sample = tick (coefficients, upLeft, *sample, guarded);
    }
    inline void upsampleStereo (double* left, double* right) noexcept
    {
        if (enabled)
        {
            *left = tick (coefficients, upLeft, *left, guarded);
            *right = tick (coefficients, upRight, *right, guarded);
        }
    }
    inline void downsampleMono (double* sample) noexcept
    {
        if (enabled)
            *sample = tick (coefficients, downLeft, *sample, guarded);
    }
    inline void downsampleStereo (double* left, double* right) noexcept
    {
        if (enabled)
        {
            *left = tick (coefficients, downLeft, *left, guarded);
            *right = tick (coefficients, downRight, *right, guarded);
        }
    }
};
} // namespace oversampling
