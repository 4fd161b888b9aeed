// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/oversampling/OversamplingFilter.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <immintrin.h>
#include <vector>

namespace oversampling
{
namespace
{
    // Low-pass designs per factor, a[0] = 1, as published to 17 digits.
    constexpr FilterSet zeroSet{};

    constexpr FilterSet set2x{
        { 0.0028462845327064832, 0.010886888726810586, 0.03284602624029028, 0.07005326193424206,
          0.12429612759295457, 0.18209711240133666, 0.22858661889107285, 0.24586174381077103,
          0.22858661889107285, 0.18209711240133666, 0.12429612759295457, 0.07005326193424206,
          0.03284602624029028, 0.010886888726810586, 0.0028462845327064832 },
        { 1.0, -3.1840752213550263, 8.637634353359518, -15.368514642542806, 23.268983350791885,
          -27.742059171359163, 28.32373566233029, -23.85694698324243, 17.09021028805063, -10.109781367028354,
          4.942072900907159, -1.915983578719957, 0.5657188700588368, -0.11415132552863701,
          0.01224324872765361 },
        {}
    };

    constexpr FilterSet set4x{
        { 0.00021791096865603215, -0.0011303776982491286, 0.003312494566371748, -0.006495390037302025,
          0.009661145993927195, -0.011523528582026734, 0.012106236912391972, -0.012072258839873609,
          0.012106236912391972, -0.011523528582026734, 0.009661145993927195, -0.006495390037302025,
          0.003312494566371748, -0.0011303776982491286, 0.00021791096865603215 },
        { 1.0, -9.963639453133228, 47.82777499025539, -145.98118315416983, 315.60553821166127,
          -510.2008881204604, 634.9992887824305, -617.4018375018146, 470.82046995089826, -280.0511622546579,
          127.84371802259118, -43.421073740106515, 10.371309926711554, -1.5594949753264877,
          0.11140404052839488 },
        {}
    };

    constexpr FilterSet set8x{
        { 2.7041144637563127e-05, -0.00026356116955055626, 0.0012305886506587113, -0.003662500729112032,
          0.007826542436558536, -0.012859889323169725, 0.01699960034655677, -0.01859562647954075,
          0.01699960034655677, -0.012859889323169725, 0.007826542436558536, -0.003662500729112032,
          0.0012305886506587113, -0.00026356116955055626, 2.7041144637563127e-05 },
        { 1.0, -12.433714309750538, 72.27151281998046, -260.2351045712937, 648.3978577914551,
          -1182.3550704286988, 1626.9986157920805, -1716.110051959284, 1394.0895280822358, -867.8970934340031,
          407.5717985779166, -139.99272241543122, 33.24480021917602, -4.885552597652736, 0.3351964495031028 },
        {}
    };

    // The published digits leave the DC gain of the 8x set about 6e-6 above 1, and with
    // its poles clustered near z = 1 the sums of the coefficients are so small that any
    // rounding of them moves it further. The numerator is rescaled once, with the sums
    // taken in extended precision, so that the coefficients as stored give unity at DC.
    FilterSet normalised (const FilterSet& published) noexcept
    {
        long double sumA = 0.0L, sumB = 0.0L;
        for (int i = 0; i < numTaps; ++i)
        {
            sumA += (long double) published.a[i];
            sumB += (long double) published.b[i];
        }
        FilterSet set = published;
        for (auto& b : set.b)
            b = (double) ((long double) b * (sumA / sumB));
        return set;
    }

    using Complex = std::complex<long double>;

#if defined(__SIZEOF_FLOAT128__)
    using Wide = __float128;
#else
    using Wide = long double;
#endif

    struct WideComplex
    {
        Wide re, im;

        WideComplex operator+ (WideComplex o) const noexcept { return { re + o.re, im + o.im }; }
        WideComplex operator- (WideComplex o) const noexcept { return { re - o.re, im - o.im }; }
        WideComplex operator* (WideComplex o) const noexcept
        {
            return { re * o.re - im * o.im, re * o.im + im * o.re };
        }
        WideComplex operator/ (WideComplex o) const noexcept
        {
            const Wide d = o.re * o.re + o.im * o.im;
            return { (re * o.re + im * o.im) / d, (im * o.re - re * o.im) / d };
        }
    };

    /** Value of the polynomial c[0] z^n + ... + c[n] at z, and its derivative. */
    void evaluate (const long double* c, int n, Complex z, Complex& value, Complex& slope) noexcept
    {
        value = c[0];
        slope = 0.0L;
        for (int i = 1; i <= n; ++i)
        {
            slope = slope * z + value;
            value = value * z + c[i];
        }
    }

    /** The roots of c[0] z^n + ... + c[n] by simultaneous (Aberth) iteration in extended
        precision, each then refined by Newton steps in wide precision. */
    std::vector<WideComplex> roots (const long double* c, int n)
    {
        std::vector<Complex> z ((size_t) n);
        for (int k = 0; k < n; ++k)
            z[(size_t) k] = std::polar (0.9L, 6.283185307179586L * (k + 0.25L) / n);

        constexpr int maxIterations = 500;
        constexpr long double tolerance = 1.0e-17L;
        for (int iteration = 0; iteration < maxIterations; ++iteration)
        {
            long double largestStep = 0.0L;
            for (int k = 0; k < n; ++k)
            {
                Complex value, slope;
                evaluate (c, n, z[(size_t) k], value, slope);
                if (value == Complex (0.0L))
                    continue;
                const Complex ratio = value / slope;
                Complex repulsion = 0.0L;
                for (int j = 0; j < n; ++j)
                    if (j != k)
                        repulsion += 1.0L / (z[(size_t) k] - z[(size_t) j]);
                const Complex step = ratio / (1.0L - ratio * repulsion);
                z[(size_t) k] -= step;
                largestStep =
                    std::max (largestStep, std::abs (step) / std::max (1.0L, std::abs (z[(size_t) k])));
            }
            if (largestStep < tolerance)
                break;
        }

        // Newton steps in the widest arithmetic at hand: the poles cluster so closely that
        // extended precision alone leaves them some 1e-8 off, which shows at the band edge.
        std::vector<WideComplex> polished;
        for (const auto& root : z)
        {
            WideComplex w{ root.real(), root.imag() };
            for (int step = 0; step < 4; ++step)
            {
                WideComplex value{ c[0], 0 }, slope{ 0, 0 };
                for (int i = 1; i <= n; ++i)
                {
                    slope = slope * w + value;
                    value = value * w + WideComplex{ c[i], 0 };
                }
                if (slope.re == 0 && slope.im == 0)
                    break;
                w = w - value / slope;
            }
            polished.push_back (w);
        }
        return polished;
    }

    /** A real quadratic factor 1 + c1 z^-1 + c2 z^-2 and where its roots lie. */
    struct Quadratic
    {
        Wide c1, c2;
        Complex root;       // the root with non-negative imaginary part (or the larger real one)
        long double radius; // largest root magnitude
    };

    /** Groups the roots into conjugate pairs, and the real ones two by two. */
    std::vector<Quadratic> quadratics (const std::vector<WideComplex>& z)
    {
        constexpr long double realTolerance = 1.0e-12L;
        std::vector<Quadratic> factors;
        std::vector<Wide> reals;
        for (const auto& w : z)
        {
            const Complex root ((long double) w.re, (long double) w.im);
            if (std::abs (root.imag()) <= realTolerance * std::max (1.0L, std::abs (root)))
                reals.push_back (w.re);
            else if (root.imag() > 0.0L)
                factors.push_back ({ -2 * w.re, w.re * w.re + w.im * w.im, root, std::abs (root) });
        }
        std::sort (reals.begin(), reals.end());
        for (size_t i = 0; i + 1 < reals.size(); i += 2)
        {
            const long double first = (long double) reals[i], second = (long double) reals[i + 1];
            factors.push_back ({ -(reals[i] + reals[i + 1]), reals[i] * reals[i + 1], Complex (second),
                                 std::max (std::abs (first), std::abs (second)) });
        }
        return factors;
    }

    /** The polynomials factored into sections: each pole pair, from the one nearest the
        unit circle on, takes the nearest remaining zero pair; the sections then run in
        order of rising pole radius, each scaled to unity DC gain (as the whole set is). */
    void factorIntoSections (FilterSet& set)
    {
        long double num[numTaps], den[numTaps];
        for (int i = 0; i < numTaps; ++i)
        {
            num[i] = set.b[i];
            den[i] = set.a[i];
        }
        auto poles = quadratics (roots (den, filterOrder));
        auto zeros = quadratics (roots (num, filterOrder));
        if ((int) poles.size() != numSections || (int) zeros.size() != numSections)
            return; // cannot happen for the fixed sets; the tests check every section

        std::sort (poles.begin(), poles.end(),
                   [] (const Quadratic& p, const Quadratic& q) { return p.radius > q.radius; });
        std::vector<std::pair<Quadratic, Quadratic>> paired;
        for (const auto& pole : poles)
        {
            auto nearest =
                std::min_element (zeros.begin(), zeros.end(),
                                  [&] (const Quadratic& p, const Quadratic& q)
                                  { return std::abs (p.root - pole.root) < std::abs (q.root - pole.root); });
            paired.emplace_back (pole, *nearest);
            zeros.erase (nearest);
        }
        std::reverse (paired.begin(), paired.end());

        for (int i = 0; i < numSections; ++i)
        {
            const auto& [pole, zero] = paired[(size_t) i];
            Section& s = set.sections[i];
            s.a1 = (double) pole.c1;
            s.a2 = (double) pole.c2;
            const double c1 = (double) zero.c1, c2 = (double) zero.c2;
            // The gain from the coefficients as stored, so the stored section has unity DC gain.
            const long double gain = (1.0L + s.a1 + s.a2) / (1.0L + c1 + c2);
            s.b0 = (double) gain;
            s.b1 = (double) (gain * c1);
            s.b2 = (double) (gain * c2);
        }
    }

    FilterSet prepared (const FilterSet& published)
    {
        FilterSet set = normalised (published);
        factorIntoSections (set);
        return set;
    }

    struct NormalisedSets
    {
        FilterSet sets[maxFactorIndex + 1] = { zeroSet, prepared (set2x), prepared (set4x),
                                               prepared (set8x) };
    };
} // namespace

const FilterSet& filterSetForIndex (int factorIndex) noexcept
{
    static const NormalisedSets normalisedSets;
    return normalisedSets.sets[factorIndex >= 1 && factorIndex <= maxFactorIndex ? factorIndex : 0];
}

namespace
{
    // Factors the sets at static initialisation, never on the audio thread.
    [[maybe_unused]] const FilterSet& factoredAtStartUp = filterSetForIndex (0);
} // namespace

#if CELLARO_FUSED_FORMS
#include <immintrin.h>

namespace
{
    // One section's fused step, as each lane of the wavefront below takes it.
    CELLARO_FUSED_TARGET inline double fusedSection (const Section& s, double& s1, double& s2,
                                                     double v) noexcept
    {
        const double y = __builtin_fma (s.b0, v, s1);
        s1 = __builtin_fma (-s.a1, y, __builtin_fma (s.b1, v, s2));
        s2 = __builtin_fma (-s.a2, y, s.b2 * v);
        return y;
    }

    // The wavefront's steps where some sections have no sample (its first and last six):
    // section m takes sample t - m where that lies in 0 .. n - 1. pending[m] holds the input
    // waiting for section m (the previous step's output of section m - 1).
    CELLARO_FUSED_TARGET inline void fusedEdgeStep (const FilterSet& c, History& h, double* pending,
                                                    double* x, int n, int t) noexcept
    {
        for (int m = numSections - 1; m >= 0; --m)
        {
            const int sample = t - m;
            if (sample < 0 || sample >= n)
                continue;
            const double v = m == 0 ? x[sample] : pending[m];
            const double y = fusedSection (c.sections[m], h.s1[m], h.s2[m], v);
            if (m == numSections - 1)
                x[sample] = y;
            else
                pending[m + 1] = y;
        }
    }
} // namespace

namespace
{
    // Section k's place in the wavefront's two vectors: the even sections in one (lanes 0-3),
    // the odd ones in the other (lanes 4-6, lane 7 idle with zero coefficients).
    constexpr int laneOf (int k) noexcept
    {
        return (k % 2) * 4 + k / 2;
    }

    struct WavefrontCoefficients
    {
        __m256d b0e, b0o, b1e, b1o, b2e, b2o, a1e, a1o, a2e, a2o;

        CELLARO_FUSED_TARGET explicit WavefrontCoefficients (const FilterSet& c) noexcept
        {
            alignas (32) double lane[5][8] = {};
            for (int k = 0; k < numSections; ++k)
            {
                const Section& sk = c.sections[k];
                lane[0][laneOf (k)] = sk.b0;
                lane[1][laneOf (k)] = sk.b1;
                lane[2][laneOf (k)] = sk.b2;
                lane[3][laneOf (k)] = sk.a1;
                lane[4][laneOf (k)] = sk.a2;
            }
            b0e = _mm256_load_pd (lane[0]), b0o = _mm256_load_pd (lane[0] + 4);
            b1e = _mm256_load_pd (lane[1]), b1o = _mm256_load_pd (lane[1] + 4);
            b2e = _mm256_load_pd (lane[2]), b2o = _mm256_load_pd (lane[2] + 4);
            a1e = _mm256_load_pd (lane[3]), a1o = _mm256_load_pd (lane[3] + 4);
            a2e = _mm256_load_pd (lane[4]), a2o = _mm256_load_pd (lane[4] + 4);
        }
    };

    // One channel's cascade as a wavefront: at step t section m takes sample t - m, so the
    // seven sections' steps are independent of each other and run side by side in two
    // four-wide vectors, their states in registers. With the even sections in one vector and
    // the odd ones in the other, the odd sections take the even ones' outputs lane for lane,
    // and only the even sections' inputs need a shift across lanes: one of the two hand-overs
    // per step is free, which shortens the step's chain of latencies. Each lane takes exactly
    // the steps of the sample-by-sample cascade, so the output has the same bits.
    struct Wavefront
    {
        __m256d s1e, s1o, s2e, s2o, ve, vo;

        /** States from h; inputs at step fill: sample fill of x for section 0, the pending
            outputs for the others. */
        CELLARO_FUSED_TARGET Wavefront (const History& h, const double* pending, const double* x) noexcept
        {
            constexpr int fill = numSections - 1;
            alignas (32) double lane[2][8] = {};
            for (int k = 0; k < numSections; ++k)
            {
                lane[0][laneOf (k)] = h.s1[k];
                lane[1][laneOf (k)] = h.s2[k];
            }
            s1e = _mm256_load_pd (lane[0]), s1o = _mm256_load_pd (lane[0] + 4);
            s2e = _mm256_load_pd (lane[1]), s2o = _mm256_load_pd (lane[1] + 4);
            ve = _mm256_setr_pd (x[fill], pending[2], pending[4], pending[6]);
            vo = _mm256_setr_pd (pending[1], pending[3], pending[5], 0.0);
        }

        /** Step t (fill <= t < n): writes sample t - fill of x. */
        CELLARO_FUSED_TARGET inline void step (const WavefrontCoefficients& c, double* x, int t,
                                               int n) noexcept
        {
            constexpr int fill = numSections - 1;
            const __m256d ye = _mm256_fmadd_pd (c.b0e, ve, s1e);
            const __m256d yo = _mm256_fmadd_pd (c.b0o, vo, s1o);
            s1e = _mm256_fnmadd_pd (c.a1e, ye, _mm256_fmadd_pd (c.b1e, ve, s2e));
            s1o = _mm256_fnmadd_pd (c.a1o, yo, _mm256_fmadd_pd (c.b1o, vo, s2o));
            s2e = _mm256_fnmadd_pd (c.a2e, ye, _mm256_mul_pd (c.b2e, ve));
            s2o = _mm256_fnmadd_pd (c.a2o, yo, _mm256_mul_pd (c.b2o, vo));
            // Section 6's output (lane 3 of the even vector) is sample t - 6 done.
            _mm_storeh_pd (x + t - fill, _mm256_extractf128_pd (ye, 1));
            // Every output moves one section on: the odd sections take (ye0, ye1, ye2), the
            // even ones (next input, yo0, yo1, yo2).
            const __m256d next = _mm256_set1_pd (t + 1 < n ? x[t + 1] : 0.0);
            vo = ye;
            ve = _mm256_shuffle_pd (_mm256_permute2f128_pd (yo, next, 0x02), yo, 0x5);
        }

        /** States back to h, the inputs waiting for sections 1-6 to pending. */
        CELLARO_FUSED_TARGET void store (History& h, double* pending) const noexcept
        {
            alignas (32) double stored[3][8];
            _mm256_store_pd (stored[0], s1e);
            _mm256_store_pd (stored[0] + 4, s1o);
            _mm256_store_pd (stored[1], s2e);
            _mm256_store_pd (stored[1] + 4, s2o);
            _mm256_store_pd (stored[2], ve);
            _mm256_store_pd (stored[2] + 4, vo);
            for (int k = 0; k < numSections; ++k)
            {
                h.s1[k] = stored[0][laneOf (k)];
                h.s2[k] = stored[1][laneOf (k)];
                // Section 0's next input is a sample no step takes.
                if (k > 0)
                    pending[k] = stored[2][laneOf (k)];
            }
        }
    };
} // namespace

// The wavefront's first and last six steps, where it fills and empties, run section by
// section; the steps between in the vectors.
CELLARO_FUSED_TARGET void runFused (const FilterSet& set, History& h, double* x, int n) noexcept
{
    static_assert (numSections == 7, "the wavefront holds seven sections in two vectors");
    constexpr int fill = numSections - 1;
    const FilterSet c = set;
    History local = h;
    if (n <= 2 * fill)
    {
        for (int i = 0; i < n; ++i)
        {
            double v = x[i];
            for (int k = 0; k < numSections; ++k)
                v = fusedSection (c.sections[k], local.s1[k], local.s2[k], v);
            x[i] = v;
        }
        h = local;
        return;
    }

    double pending[numSections + 1] = {};
    for (int t = 0; t < fill; ++t)
        fusedEdgeStep (c, local, pending, x, n, t);
    const WavefrontCoefficients k (c);
    Wavefront w (local, pending, x);
    for (int t = fill; t < n; ++t)
        w.step (k, x, t, n);
    w.store (local, pending);
    for (int t = n; t < n + fill; ++t)
        fusedEdgeStep (c, local, pending, x, n, t);
    h = local;
}

// Long runs: each channel's wavefront as in the mono form, the two side by side in one loop,
// so that their chains overlap. Short ones sample by sample, both channels in two lanes.
CELLARO_FUSED_TARGET void runFused (const FilterSet& set, History& left, History& right, double* l, double* r,
                                    int n) noexcept
{
    constexpr int fill = numSections - 1;
    if (n > 2 * fill)
    {
        const FilterSet c = set;
        History hl = left, hr = right;
        double pendingLeft[numSections + 1] = {}, pendingRight[numSections + 1] = {};
        for (int t = 0; t < fill; ++t)
        {
            fusedEdgeStep (c, hl, pendingLeft, l, n, t);
            fusedEdgeStep (c, hr, pendingRight, r, n, t);
        }
        const WavefrontCoefficients k (c);
        Wavefront wl (hl, pendingLeft, l), wr (hr, pendingRight, r);
        for (int t = fill; t < n; ++t)
        {
            wl.step (k, l, t, n);
            wr.step (k, r, t, n);
        }
        wl.store (hl, pendingLeft);
        wr.store (hr, pendingRight);
        for (int t = n; t < n + fill; ++t)
        {
            fusedEdgeStep (c, hl, pendingLeft, l, n, t);
            fusedEdgeStep (c, hr, pendingRight, r, n, t);
        }
        left = hl;
        right = hr;
        return;
    }

    using twolane::fusedMultiplyAdd;
    using twolane::fusedNegatedMultiplyAdd;
    using twolane::Lanes;
    PairCascade c (set, left, right);
    for (int i = 0; i < n; ++i)
    {
        Lanes v = twolane::make (l[i], r[i]);
        for (int k = 0; k < numSections; ++k)
        {
            const Lanes y = fusedMultiplyAdd (c.b0[k], v, c.s1[k]);
            c.s1[k] = fusedNegatedMultiplyAdd (c.a1[k], y, fusedMultiplyAdd (c.b1[k], v, c.s2[k]));
            c.s2[k] = fusedNegatedMultiplyAdd (c.a2[k], y, c.b2[k] * v);
            v = y;
        }
        l[i] = twolane::lane0 (v);
        r[i] = twolane::lane1 (v);
    }
    c.storeStates (left, right);
}
#endif
} // namespace oversampling
