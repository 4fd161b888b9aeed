// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/common/filters/SZBase.h"

#include "dsp/common/FadeLength.h"

#include <algorithm>
#include <cmath>

namespace sz
{
namespace
{
    // Leading terms smaller than this, relative to the largest term at the transform's
    // frequency scale, describe poles or zeros far beyond any audio rate.
    constexpr double vanishingTerm = 1.0e-12;

    // Weighs each coefficient as |p[i]| K^i and returns the highest power above vanishingTerm
    // times the largest term, or -1 when every term is zero. For example, with K = 96000 and p =
    // {1, 1e-3, 1e-21}, the terms are 1, 96 and about 9.2e-12. The last is below 9.6e-11, so the
    // degree is 1.
    int degree (const double* p, int N, double K) noexcept
    {
        double largest = 0.0;
        double term = 1.0;
        double terms[maxOrder + 1];
        for (int i = 0; i <= N; ++i)
        {
            terms[i] = std::abs (p[i]) * term;
            largest = std::max (largest, terms[i]);
            term *= K;
        }
        for (int i = N; i >= 0; --i)
            if (terms[i] > vanishingTerm * largest)
                return i;
        return -1;
    }

    // Cross-fade lengths are a sixteenth of the ramp lengths of the same band.
    constexpr int crossfadeDivisor = 16;
} // namespace

double factorial (int k) noexcept
{
    return k <= 0 ? 1.0 : (double) k * factorial (k - 1);
}

// Expands each s^i as K^i (1 - z^-1)^i (1 + z^-1)^(N-i) and collects the coefficient of z^-n. The
// j range keeps both binomials valid. For example, with N = 1 the result is s0 + K s1 for n = 0
// and s0 - K s1 for n = 1.
double bilinearCoefficient (const double* s, int N, int n, double rate) noexcept
{
    const double K = 2.0 * rate;
    double c = 0.0;
    for (int i = 0; i <= N; ++i)
    {
        double inner = 0.0;
        for (int j = std::max (0, i + n - N); j <= std::min (i, n); ++j)
        {
            const double sign = (j & 1) != 0 ? -1.0 : 1.0;
            inner += sign * (factorial (i) / (factorial (j) * factorial (i - j)))
                     * (factorial (N - i) / (factorial (n - j) * factorial (N - i - n + j)));
        }
        c += s[i] * std::pow (K, (double) i) * inner;
    }
    return c;
}

int effectiveOrder (const double* den, const double* num, int N, double rate) noexcept
{
    // K matches the transform's scale. For example, a denominator of degree 2 with a numerator of
    // degree 3 gives min(3, 2) = 2.
    const double K = 2.0 * rate;
    const int denDegree = degree (den, N, K);
    if (denDegree < 0)
        return -1;
    // An improper function would leave poles at z = -1 whatever is done; keeping the
    // denominator's order keeps the filter stable.
    return std::min (std::max (denDegree, degree (num, N, K)), denDegree);
}

bool analogToDigital (const double* den, const double* num, int N, double rate, double& A0,
                      double* set) noexcept
{
    // The negated rate test also rejects NaN.
    if (N < 1 || N > maxOrder || !(rate > 0.0))
        return false;

    for (int i = 0; i <= N; ++i)
        if (!std::isfinite (den[i]) || !std::isfinite (num[i]))
            return false;

    const int M = effectiveOrder (den, num, N, rate);
    if (M < 0)
        return false;

    // Zero-initialised, so entries beyond M stay zero. These are a at indices M..N-1 and b at
    // indices N+M+1..2N.
    double result[2 * maxOrder + 1] = {};
    // a0 divides every coefficient, so the recurrence's own output term has weight one. A zero a0
    // would divide by zero.
    const double a0 = bilinearCoefficient (den, M, 0, rate);
    if (!std::isfinite (a0) || a0 == 0.0)
        return false;

    for (int k = 1; k <= M; ++k)
        result[k - 1] = bilinearCoefficient (den, M, k, rate) / a0;
    for (int k = 0; k <= M; ++k)
        result[N + k] = bilinearCoefficient (num, M, k, rate) / a0;

    // The whole set is checked before anything is written, so on failure A0 and set are left
    // untouched.
    for (int k = 0; k <= 2 * N; ++k)
        if (!std::isfinite (result[k]))
            return false;

    // A0 keeps the raw a0, taken before normalisation.
    A0 = a0;
    std::copy (result, result + 2 * N + 1, set);
    return true;
}

int rampLengthForRate (double rate) noexcept
{
    return fadeLengthForRate (rate);
}

int crossfadeLengthForRate (double rate) noexcept
{
    // This is integer division, so if fadeLengthForRate gives 2048, the cross-fade is 128 samples.
    return fadeLengthForRate (rate) / crossfadeDivisor;
}

#if CELLARO_FUSED_FORMS

template <int N>
CELLARO_FUSED_TARGET double directFormIFused (const double* set, History<N>& h, double in) noexcept
{
    return fused::step<N> (set, h, in);
}

template <int N, bool roundToFloat>
CELLARO_FUSED_TARGET void directFormISpanMonoFused (const double* set, History<N>& history, double* x,
                                                    int n) noexcept
{
    // Both lanes of a vector take the same steps on the same values: the compiler then
    // passes the histories on in whole-register moves, which the processor does without an
    // operation, where the moves of single doubles each take one on the recurrence.
    twolane::Lanes c[2 * N + 1];
    // Each coefficient is copied into both lanes. The same history feeds both lanes, and only lane
    // 0 is kept.
    for (int k = 0; k < 2 * N + 1; ++k)
        c[k] = twolane::splat (set[k]);
    PairHistory<N> h = PairHistory<N>::from (history, history);
    for (int i = 0; i < n; ++i)
    {
        twolane::Lanes y = fused::step<N> (c, h, twolane::splat (x[i]));
        if constexpr (roundToFloat)
            y = twolane::roundToFloat (y);
        x[i] = twolane::lane0 (y);
    }
    // The second lane's copy of the history is dropped, and lane 0 goes back into history.
    History<N> unused;
    h.to (history, unused);
}

template <int N, bool roundToFloat>
CELLARO_FUSED_TARGET void directFormISpanStereoFused (const double* set, History<N>& left, History<N>& right,
                                                      double* l, double* r, int n) noexcept
{
    twolane::Lanes c[2 * N + 1];
    for (int k = 0; k < 2 * N + 1; ++k)
        c[k] = twolane::splat (set[k]);
    // Left goes in lane 0 and right in lane 1. Both histories are written back once, after the
    // loop.
    PairHistory<N> h = PairHistory<N>::from (left, right);
    for (int i = 0; i < n; ++i)
    {
        twolane::Lanes y = fused::step<N> (c, h, twolane::make (l[i], r[i]));
        if constexpr (roundToFloat)
            y = twolane::roundToFloat (y);
        l[i] = twolane::lane0 (y);
        r[i] = twolane::lane1 (y);
    }
    h.to (left, right);
}

// Explicit instantiations for each order, both rounding choices and both span widths, so that the
// header's declarations resolve to these definitions.
#define CELLARO_SZ_FUSED_FORMS(N)                                                                            \
    template double directFormIFused<N> (const double*, History<N>&, double) noexcept;                       \
    template void directFormISpanMonoFused<N, false> (const double*, History<N>&, double*, int) noexcept;    \
    template void directFormISpanMonoFused<N, true> (const double*, History<N>&, double*, int) noexcept;     \
    template void directFormISpanStereoFused<N, false> (const double*, History<N>&, History<N>&, double*,    \
                                                        double*, int) noexcept;                              \
    template void directFormISpanStereoFused<N, true> (const double*, History<N>&, History<N>&, double*,     \
                                                       double*, int) noexcept;
CELLARO_SZ_FUSED_FORMS (1)
CELLARO_SZ_FUSED_FORMS (2)
CELLARO_SZ_FUSED_FORMS (3)
CELLARO_SZ_FUSED_FORMS (4)
#undef CELLARO_SZ_FUSED_FORMS
#endif
} // namespace sz
