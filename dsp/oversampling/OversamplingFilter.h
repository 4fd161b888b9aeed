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

    /** One sample through the recursion; x[0] is the newest input, y[1] the newest output.
        The sum runs in extended precision: the poles sit so close to z = 1 (up to 8x) that
        the rounding of double products of the feedback coefficients (up to about 1700)
        would be amplified some 10^7 times at low frequencies, enough to move the DC gain
        by 1e-5. The histories stay double. */
    inline double tick (const FilterSet& set, History& h, double u) noexcept
    {
        for (int i = filterOrder; i > 0; --i)
            h.x[i] = h.x[i - 1];
        h.x[0] = u;

        long double acc = (long double) set.b[7] * h.x[7];
        for (int i = 0; i < 7; ++i)
            acc += (long double) set.b[i] * (h.x[i] + h.x[filterOrder - i]);
        long double feedback = 0.0L;
        for (int i = 1; i <= filterOrder; ++i)
            feedback += (long double) set.a[i] * h.y[i];
        acc -= feedback;

        const double guarded = (double) acc + denormalGuard;
        for (int i = filterOrder; i > 1; --i)
            h.y[i] = h.y[i - 1];
        h.y[1] = guarded - denormalGuard;
        h.y[0] = guarded;
        return h.y[1];
    }
} // namespace oversampling
