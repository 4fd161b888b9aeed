// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/oversampling/OversamplingFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <cmath>
#include <random>
#include <vector>

namespace
{
// The direct form's poles cluster so closely near z = 1 that even extended precision
// evaluates its denominator at the band edge to only about 1e-6: the reference runs wider.
#if defined(__SIZEOF_FLOAT128__)
using Wide = __float128;
#else
using Wide = long double;
#endif

struct WideComplex
{
    Wide re = 0, im = 0;

    WideComplex operator+ (WideComplex o) const { return { re + o.re, im + o.im }; }
    WideComplex operator- (WideComplex o) const { return { re - o.re, im - o.im }; }
    WideComplex operator* (WideComplex o) const { return { re * o.re - im * o.im, re * o.im + im * o.re }; }
    WideComplex operator/ (WideComplex o) const
    {
        const Wide d = o.re * o.re + o.im * o.im;
        return { (re * o.re + im * o.im) / d, (im * o.re - re * o.im) / d };
    }
    double magnitude() const { return std::hypot ((double) re, (double) im); }
};

WideComplex real (double x)
{
    return { x, 0 };
}

/** z^-1 on the unit circle at angular frequency w (the angle itself only needs double). */
WideComplex delayAt (double w)
{
    return { std::cos (w), -std::sin (w) };
}

/** The direct form's response, from its polynomials. */
WideComplex directResponse (const oversampling::FilterSet& set, double w)
{
    const WideComplex zInv = delayAt (w);
    WideComplex num = real (set.b[oversampling::filterOrder]), den = real (set.a[oversampling::filterOrder]);
    for (int i = oversampling::filterOrder; i-- > 0;)
    {
        num = num * zInv + real (set.b[i]);
        den = den * zInv + real (set.a[i]);
    }
    return num / den;
}

/** The cascade's response, the product of its sections'. */
WideComplex cascadeResponse (const oversampling::FilterSet& set, double w)
{
    const WideComplex zInv = delayAt (w);
    WideComplex h = real (1.0);
    for (const auto& s : set.sections)
        h = h * (real (s.b0) + zInv * (real (s.b1) + zInv * real (s.b2)))
            / (real (1.0) + zInv * (real (s.a1) + zInv * real (s.a2)));
    return h;
}
} // namespace

TEST (OversamplingFilter, CascadeResponseEqualsDirectForm)
{
    constexpr int points = 4500;
    constexpr double highest = 0.45 * 3.141592653589793; // of the oversampled Nyquist frequency
    for (int k = 1; k <= oversampling::maxFactorIndex; ++k)
    {
        const auto& set = oversampling::filterSetForIndex (k);
        double worst = 0.0;
        for (int i = 0; i <= points; ++i)
        {
            const double w = highest * i / points;
            const WideComplex expected = directResponse (set, w);
            worst =
                std::max (worst, (cascadeResponse (set, w) - expected).magnitude() / expected.magnitude());
        }
        EXPECT_LT (worst, 1.0e-6) << "factor index " << k;
    }
}

TEST (OversamplingFilter, SectionsAreStableAndOrderedByPoleRadius)
{
    for (int k = 1; k <= oversampling::maxFactorIndex; ++k)
    {
        const auto& set = oversampling::filterSetForIndex (k);
        double previousRadius = 0.0;
        for (const auto& s : set.sections)
        {
            // The stability triangle of a second-order denominator.
            EXPECT_LT (std::abs (s.a2), 1.0) << "factor index " << k;
            EXPECT_LT (std::abs (s.a1), 1.0 + s.a2) << "factor index " << k;
            const double disc = s.a1 * s.a1 - 4.0 * s.a2;
            const double radius = disc < 0.0 ? std::sqrt (s.a2) : 0.5 * (std::abs (s.a1) + std::sqrt (disc));
            EXPECT_GE (radius, previousRadius - 1.0e-12) << "factor index " << k;
            previousRadius = radius;
        }
    }
}

TEST (OversamplingFilter, CascadeImpulseResponseFollowsDirectFormRecursion)
{
    // The direct-form recursion in wide precision against the per-sample cascade.
    constexpr int length = 6000;
    for (int k = 1; k <= oversampling::maxFactorIndex; ++k)
    {
        const auto& set = oversampling::filterSetForIndex (k);
        oversampling::History h{};
        std::vector<Wide> x (length, 0), y (length, 0);
        x[0] = 1;
        double worst = 0.0, peak = 0.0;
        for (int n = 0; n < length; ++n)
        {
            Wide acc = 0;
            for (int i = 0; i < oversampling::numTaps && i <= n; ++i)
            {
                acc += (Wide) set.b[i] * x[(size_t) (n - i)];
                if (i > 0)
                    acc -= (Wide) set.a[i] * y[(size_t) (n - i)];
            }
            y[(size_t) n] = acc;
            const double got = oversampling::tick<false> (set, h, n == 0 ? 1.0 : 0.0);
            worst = std::max (worst, std::abs (got - (double) acc));
            peak = std::max (peak, std::abs ((double) acc));
        }
        EXPECT_LT (worst, 1.0e-9 * peak) << "factor index " << k;
    }
}

TEST (OversamplingFilter, FusedFormFollowsThePlainOneAndAgreesAcrossChannels)
{
    if (!fusedarithmetic::isAvailable())
        GTEST_SKIP() << "no FMA on this machine";
    // Noise, then silence for the tails, through each set: the fused cascade within a few
    // roundings of the plain one; the stereo run gives each channel the mono run's bits.
    constexpr int length = 8192;
    std::mt19937 rng (5);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    std::vector<double> left (length, 0.0), right (length, 0.0);
    for (int n = 0; n < length / 2; ++n)
    {
        left[(size_t) n] = noise (rng);
        right[(size_t) n] = 0.25 * noise (rng);
    }
    for (int k = 1; k <= oversampling::maxFactorIndex; ++k)
    {
        oversampling::FilterPair plain, fused;
        plain.enabled = fused.enabled = true;
        plain.coefficients = fused.coefficients = oversampling::filterSetForIndex (k);
        fused.fused = true;

        auto expected = left;
        plain.upsampleMono (expected.data(), length);
        auto mono = left, monoRight = right;
        fused.upsampleMono (mono.data(), length);
        fused.clearHistories();
        fused.upsampleMono (monoRight.data(), length);
        fused.clearHistories();
        auto l = left, r = right;
        fused.upsampleStereo (l.data(), r.data(), length);

        double worst = 0.0, peak = 0.0;
        for (int n = 0; n < length; ++n)
        {
            worst = std::max (worst, std::abs (mono[(size_t) n] - expected[(size_t) n]));
            peak = std::max (peak, std::abs (expected[(size_t) n]));
        }
        EXPECT_GT (worst, 0.0) << "the fused form ran, factor index " << k;
        EXPECT_LT (worst, 1.0e-13 * peak) << "factor index " << k;
        EXPECT_EQ (l, mono) << "factor index " << k;
        EXPECT_EQ (r, monoRight) << "factor index " << k;
        std::printf ("  factor index %d: largest difference %.3g of %.3g\n", k, worst, peak);
    }
}

TEST (OversamplingFilter, FusedRunsGiveTheSampleBySampleBitsWhateverTheSpanLengths)
{
    if (!fusedarithmetic::isAvailable())
        GTEST_SKIP() << "no FMA on this machine";
    // The mono and stereo runs take spans of every length from 1 to 40 (short ones sample by
    // sample, longer ones as wavefronts that fill and empty) and a long one; the stereo run one
    // sample at a time (both channels in two lanes) is the reference, bit for bit, for both
    // channels, and the states carry across spans.
    std::vector<int> spans;
    for (int n = 1; n <= 40; ++n)
        spans.push_back (n);
    spans.push_back (256);
    int length = 0;
    for (int n : spans)
        length += n;
    std::mt19937 rng (9);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    std::vector<double> inputLeft ((size_t) length), inputRight ((size_t) length);
    for (size_t i = 0; i < inputLeft.size(); ++i)
    {
        inputLeft[i] = noise (rng);
        inputRight[i] = noise (rng);
    }
    for (int k = 1; k <= oversampling::maxFactorIndex; ++k)
    {
        oversampling::FilterPair single, monoLeft, monoRight, stereo;
        for (auto* f : { &single, &monoLeft, &monoRight, &stereo })
        {
            f->enabled = f->fused = true;
            f->coefficients = oversampling::filterSetForIndex (k);
        }
        for (int pass = 0; pass < 2; ++pass) // the second pass starts from the first one's states
        {
            auto left = inputLeft, right = inputRight;
            for (int i = 0; i < length; ++i)
                single.downsampleStereo (&left[(size_t) i], &right[(size_t) i]);
            auto l = inputLeft, r = inputRight, ml = inputLeft, mr = inputRight;
            int start = 0;
            for (int n : spans)
            {
                stereo.downsampleStereo (l.data() + start, r.data() + start, n);
                monoLeft.downsampleMono (ml.data() + start, n);
                monoRight.downsampleMono (mr.data() + start, n);
                start += n;
            }
            EXPECT_EQ (l, left) << "factor index " << k << ", pass " << pass;
            EXPECT_EQ (r, right) << "factor index " << k << ", pass " << pass;
            EXPECT_EQ (ml, left) << "factor index " << k << ", pass " << pass;
            EXPECT_EQ (mr, right) << "factor index " << k << ", pass " << pass;
        }
    }
}
