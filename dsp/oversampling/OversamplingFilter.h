#pragma once

// The fixed fourteenth-order IIR low-pass sets of the oversampling chains and their
// direct-form-I recursion, shared by every oversampling class.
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

struct FilterSet
{
    double b[numTaps];
    double a[numTaps];
    // Sums in extended precision (see tick); needed by the 8x set only.
    bool extendedPrecision;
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

/** Input and output histories of one filter of one channel. */
struct History
{
    double x[numTaps];
    double y[numTaps];
};

// Keeps values far below the audio range from turning into denormals.
constexpr double denormalGuard = 1.0e-20;

/** One sample through the recursion in Sum precision; x[0] is the newest input, y[1]
    the newest output. */
template <typename Sum>
inline double tickIn (const FilterSet& set, History& h, double u) noexcept
{
    for (int i = filterOrder; i > 0; --i)
        h.x[i] = h.x[i - 1];
    h.x[0] = u;

    // Two interleaved partial sums each way halve the dependency chains.
    Sum forward0 = (Sum) set.b[7] * h.x[7], forward1 = 0;
    for (int i = 0; i < 7; i += 2)
        forward0 += (Sum) set.b[i] * (h.x[i] + h.x[filterOrder - i]);
    for (int i = 1; i < 7; i += 2)
        forward1 += (Sum) set.b[i] * (h.x[i] + h.x[filterOrder - i]);
    Sum feedback0 = 0, feedback1 = 0;
    for (int i = 1; i <= filterOrder; i += 2)
    {
        feedback0 += (Sum) set.a[i] * h.y[i];
        feedback1 += (Sum) set.a[i + 1] * h.y[i + 1];
    }
    const Sum acc = (forward0 + forward1) - (feedback0 + feedback1);

    const double guarded = (double) acc + denormalGuard;
    for (int i = filterOrder; i > 1; --i)
        h.y[i] = h.y[i - 1];
    h.y[1] = guarded - denormalGuard;
    h.y[0] = guarded;
    return h.y[1];
}

/** One sample through the recursion. The 8x set's poles sit so close to z = 1 that the
    rounding of double products of its feedback coefficients (up to about 1700) would be
    amplified some 10^7 times at low frequencies, enough to move the DC gain by 1e-5:
    its sums run in extended precision. The histories stay double. */
inline double tick (const FilterSet& set, History& h, double u) noexcept
{
    return set.extendedPrecision ? tickIn<long double> (set, h, u) : tickIn<double> (set, h, u);
}

/** One set's anti-imaging (up) and anti-aliasing (down) filters for two channels. The four
    operations leave samples and histories alone while the set is not enabled. */
struct FilterPair
{
    bool enabled = false;
    FilterSet coefficients{};
    History upLeft{}, downLeft{}, upRight{}, downRight{};

    void clearHistories() noexcept { upLeft = downLeft = upRight = downRight = {}; }

    inline void upsampleMono (double* sample) noexcept
    {
        if (enabled)
            *sample = tick (coefficients, upLeft, *sample);
    }
    inline void upsampleStereo (double* left, double* right) noexcept
    {
        if (enabled)
        {
            *left = tick (coefficients, upLeft, *left);
            *right = tick (coefficients, upRight, *right);
        }
    }
    inline void downsampleMono (double* sample) noexcept
    {
        if (enabled)
            *sample = tick (coefficients, downLeft, *sample);
    }
    inline void downsampleStereo (double* left, double* right) noexcept
    {
        if (enabled)
        {
            *left = tick (coefficients, downLeft, *left);
            *right = tick (coefficients, downRight, *right);
        }
    }
};
} // namespace oversampling
