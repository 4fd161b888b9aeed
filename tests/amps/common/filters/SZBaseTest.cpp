// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/common/ChainMembers.h"
#include "amps/common/filters/ModSZBaseRamped.h"
#include "amps/common/filters/SZBaseCrossfaded.h"
#include "amps/common/filters/SZBaseImmediate.h"
#include "amps/common/filters/SZBaseIncremental.h"
#include "support/FilterAnalysis.h"
#include "support/SignalMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <cstdio>
#include <initializer_list>
#include <random>
#include <vector>

namespace
{
using namespace filteranalysis;
// Checks the bilinear analog-to-digital filter family against its analog prototypes and against
// each other. Each case gives an analog denominator and numerator, which configure passes to the
// filter with a sample rate. The tests then read the digital coefficients through getA/getB, or
// run samples through the single-sample, span, stereo and series paths. The ramped, incremental
// and crossfaded variants are also checked for how a new coefficient set reaches the filter: at
// once on the first set, otherwise through startCoefficientRamp, restartTransition or reset. Tests
// that switch the global reference or fused arithmetic modes set them back to reference off and
// fused allowed.
constexpr double pi = testsignal::pi;

// Passes only the data pointers, so each vector must hold at least order + 1 entries for the
// filter type; the rate is always set before the coefficients.
template <typename Filter>
void configure (Filter& f, double rate, const std::vector<double>& den, const std::vector<double>& num)
{
    f.setSampleRate ((float) rate);
    f.setAnalogCoefficients (den.data(), num.data());
}

// One analog prototype at one sample rate; the denominator's length minus one picks the filter
// order under test.
struct ResponseCase
{
    const char* name;
    double rate;
    std::vector<double> den, num; // ascending powers of s
};

// Six prototypes of orders 1 to 4 at rates from 44100 to 384000 Hz; the series test picks entries
// by index, so their order matters.
std::vector<ResponseCase> responseCases()
{
    // Angular frequencies for 120, 1800 and 700 Hz.
    const double w1 = 2.0 * pi * 120.0, w2 = 2.0 * pi * 1800.0, w3 = 2.0 * pi * 700.0;
    // Both second-order denominators take the form 1 + s/(Q w) + s²/w²: lowpass2 has Q = 0.8 at
    // 1800 Hz, and resonance has Q = 4 at 700 Hz.
    const auto lowpass2 = std::vector<double>{ 1.0, 1.0 / (0.8 * w2), 1.0 / (w2 * w2) };
    const auto resonance = std::vector<double>{ 1.0, 1.0 / (4.0 * w3), 1.0 / (w3 * w3) };
    return {
        { "first-order high-pass", 48000.0, { 1.0, 1.0 / w1 }, { 0.0, 1.0 / w1 } },
        { "first-order shelf", 44100.0, { 1.0, 1.0 / w3 }, { 0.3, 1.0 / w3 } },
        { "second-order resonant low-pass", 96000.0, resonance, { 1.0, 0.0, 0.0 } },
        { "third-order band shape",
          88200.0,
          times ({ 1.0, 1.0 / w1 }, lowpass2),
          { 0.0, 1.0 / w1, 2.0e-8, 1.0e-12 } },
        { "third-order at 384 kHz",
          384000.0,
          times ({ 1.0, 1.0 / w3 }, resonance),
          { 0.2, 3.0e-4, 1.0e-7, 0.0 } },
        { "fourth-order notch pair", 192000.0, times (lowpass2, resonance),
          times ({ 1.0, 0.0, 1.0 / (w3 * w3) }, { 1.0, 2.0e-4, 0.0 }) },
    };
}

// Builds one filter and compares its digital response at five frequencies with the prototype's
// analog response at the prewarped frequency. The tolerance is relative 1e-9, or absolute where
// the expected magnitude is below 1.
template <typename Filter>
void checkResponse (const ResponseCase& c)
{
    Filter f;
    configure (f, c.rate, c.den, c.num);
    for (double freq : { 20.0, 100.0, 1000.0, 5000.0, 15000.0 })
    {
        // The bilinear transform puts digital frequency f at analog frequency (rate/π)·tan(π f /
        // rate); 15000 Hz at 44100 Hz lands near 25500 Hz.
        const double analogHz = c.rate / pi * std::tan (pi * freq / c.rate);
        const cplx expected =
            polyAt (c.num, cplx (0.0, 2.0 * pi * analogHz)) / polyAt (c.den, cplx (0.0, 2.0 * pi * analogHz));
        const cplx got = digitalResponse (f, Filter::order, freq, c.rate);
        EXPECT_LT (std::abs (got - expected), 1.0e-9 * std::max (1.0, std::abs (expected)))
            << c.name << " at " << freq << " Hz";
    }
}

constexpr double tau = 1.0e-3;
const std::vector<double> lowpassA{ 1.0, tau }, lowpassAnum{ 1.0, 0.0 };
const std::vector<double> lowpassB{ 1.0, 3.0 * tau }, lowpassBnum{ 1.0, 0.0 };
const std::vector<double> lowpassC{ 1.0, 0.2 * tau }, lowpassCnum{ 0.5, 0.0 };
} // namespace

TEST (SZBase, BilinearMatchesAnalogAtWarpedFrequency)
{
    for (const auto& c : responseCases())
    {
        // The order is the denominator length minus one; order 4 is checked only with ModSZBase4y,
        // and any other length falls to it as well.
        switch ((int) c.den.size() - 1)
        {
            case 1:
                checkResponse<SZBase1s> (c);
                checkResponse<ModSZBase1y> (c);
                break;
            case 2:
                checkResponse<SZBase2s> (c);
                checkResponse<ModSZBase2y> (c);
                break;
            case 3:
                checkResponse<SZBase3s> (c);
                checkResponse<ModSZBase3y> (c);
                break;
            default:
                checkResponse<ModSZBase4y> (c);
                break;
        }
    }
}

TEST (SZBase, FirstOrderCoefficients)
{
    // With k = 2·rate·τ = 96, the transform of 1 + τs gives a0 = 1 + k = 97 and a1 = (1 - k)/a0 =
    // -95/97. The high-pass numerator τs becomes k(1 - z⁻¹) and the low-pass numerator 1 becomes 1
    // + z⁻¹, both divided by a0.
    const double rate = 48000.0, k = 2.0 * rate * tau;
    SZBase1s highpass, lowpass;
    configure (highpass, rate, { 1.0, tau }, { 0.0, tau });
    configure (lowpass, rate, { 1.0, tau }, { 1.0, 0.0 });
    const double a0 = 1.0 + k;
    EXPECT_NEAR (highpass.getA0(), a0, 1e-12 * a0);
    EXPECT_NEAR (highpass.getA (1), (1.0 - k) / a0, 1e-14);
    EXPECT_NEAR (highpass.getB (0), k / a0, 1e-14);
    EXPECT_NEAR (highpass.getB (1), -k / a0, 1e-14);
    EXPECT_NEAR (lowpass.getA (1), (1.0 - k) / a0, 1e-14);
    EXPECT_NEAR (lowpass.getB (0), 1.0 / a0, 1e-14);
    EXPECT_NEAR (lowpass.getB (1), 1.0 / a0, 1e-14);
    EXPECT_EQ (sz::factorial (0), 1.0);
    EXPECT_EQ (sz::factorial (5), 120.0);
}

TEST (SZBase, VanishingLeadingCoefficientsGiveTheTrueOrder)
{
    // A third-order stage whose two leading coefficients vanish (a tone stack with a knob at
    // its end) is a first-order filter: transformed as such, with no pole-zero pairs left
    // on the unit circle at z = -1.
    SZBase3s degenerate;
    // The same stage written at order 1; a1 and b0 must agree with it to within a few ulps.
    SZBase1s reference;
    configure (degenerate, 44100.0, { 1.0, tau, 0.0, 0.0 }, { 0.5, 0.2 * tau, 0.0, 0.0 });
    configure (reference, 44100.0, { 1.0, tau }, { 0.5, 0.2 * tau });
    EXPECT_EQ (degenerate.getA (2), 0.0);
    EXPECT_EQ (degenerate.getA (3), 0.0);
    EXPECT_EQ (degenerate.getB (2), 0.0);
    EXPECT_EQ (degenerate.getB (3), 0.0);
    EXPECT_DOUBLE_EQ (degenerate.getA (1), reference.getA (1));
    EXPECT_DOUBLE_EQ (degenerate.getB (0), reference.getB (0));

    // The same holds for the all-pass of order N (den = num = 1): a gain of 1, no poles.
    ModSZBase4y unity;
    // With every coefficient but the constant term zero, all four feedback coefficients must come
    // out exactly zero.
    configure (unity, 44100.0, { 1.0, 0.0, 0.0, 0.0, 0.0 }, { 1.0, 0.0, 0.0, 0.0, 0.0 });
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ (unity.getA (k), 0.0);

    // A long run of Nyquist-rate input stays bounded by the filter's gain.
    double peak = 0.0;
    // The input alternates -1 and +1, the Nyquist frequency, where s goes to infinity and this
    // stage's gain tends to 0.2τ/τ = 0.2. Two million samples give any pole left on the unit
    // circle time to grow past 1.
    for (int n = 0; n < 2000000; ++n)
    {
        double x = (n & 1) != 0 ? 1.0 : -1.0;
        degenerate.processMono (&x);
        peak = std::max (peak, std::abs (x));
    }
    EXPECT_LT (peak, 1.0);
}

TEST (SZBase, PolesStayInsideTheUnitCircle)
{
    // A fixed seed keeps the 120 random denominators (3 rates × 40 trials) the same on every run.
    std::mt19937 rng (11);
    std::uniform_real_distribution<double> logFreq (std::log (20.0), std::log (20000.0));
    std::uniform_real_distribution<double> logQ (std::log (0.3), std::log (8.0));
    for (double rate : { 44100.0, 96000.0, 384000.0 })
        for (int trial = 0; trial < 40; ++trial)
        {
            // A random stable analog denominator of order 4: two sections.
            std::vector<double> den{ 1.0 };
            for (int s = 0; s < 2; ++s)
            {
                // Frequencies are log-uniform from 20 to 20000 Hz and Q from 0.3 to 8; every
                // section has positive coefficients, so its analog poles lie in the left
                // half-plane.
                const double w = 2.0 * pi * std::exp (logFreq (rng)), q = std::exp (logQ (rng));
                den = times (den, { 1.0, 1.0 / (q * w), 1.0 / (w * w) });
            }
            const std::vector<double> num{ 1.0, 0.0, 0.0, 0.0, 0.0 };
            ModSZBase4y f;
            configure (f, rate, den, num);
            // The digital poles come from a1 to a4; ASSERT stops at the first one on or outside
            // the unit circle.
            const auto z = roots ({ f.getA (1), f.getA (2), f.getA (3), f.getA (4) });
            for (const auto& p : z)
                ASSERT_LT (std::abs (p), 1.0) << rate << " Hz, trial " << trial;
        }
}

TEST (SZBase, RampLengthsByRateBand)
{
    struct Case
    {
        double rate;
        int ramp;
    };
    // Bands: below 34050 Hz, below 68000 Hz, below 136000 Hz, above; not a number: the last.
    const Case cases[] = { { 22050.0, 1024 },  { 34049.0, 1024 },      { 34050.0, 2048 },  { 44100.0, 2048 },
                           { 48000.0, 2048 },  { 67999.0, 2048 },      { 68000.0, 4096 },  { 88200.0, 4096 },
                           { 96000.0, 4096 },  { 135999.0, 4096 },     { 136000.0, 8192 }, { 176400.0, 8192 },
                           { 384000.0, 8192 }, { std::nan (""), 8192 } };
    // Before any rate is set, the ramp is 2048 samples and the crossfades are 64 and 128.
    EXPECT_EQ (ModSZBase2y().getRampLength(), 2048);
    EXPECT_EQ (SZBase1().getCrossfadeLength(), 64);
    EXPECT_EQ (SZBase2().getCrossfadeLength(), 128);
    for (const auto& c : cases)
    {
        ModSZBase2y ramped;
        ModSZBase3x longRamp;
        SZBase2x incremental;
        SZBase3 crossfaded;
        // All four types share the SZBase base, so setSampleRate is reached through it.
        for (SZBase* f : std::initializer_list<SZBase*>{ &ramped, &longRamp, &incremental, &crossfaded })
            f->setSampleRate ((float) c.rate);
        EXPECT_EQ (ramped.getRampLength(), c.ramp) << c.rate;
        EXPECT_EQ (incremental.getRampLength(), c.ramp) << c.rate;
        // The 3x type's ramp is twice the band's length, and the crossfade is a sixteenth of the
        // band's length: 2048 at 44100 Hz gives 128.
        EXPECT_EQ (longRamp.getRampLength(), 2 * c.ramp) << c.rate;
        EXPECT_EQ (crossfaded.getCrossfadeLength(), c.ramp / 16) << c.rate;
    }
}

TEST (SZBase, RampReachesTheTargetExactlyAtItsEnd)
{
    ModSZBase1y f;
    configure (f, 44100.0, lowpassA, lowpassAnum);
    SZBase1s a, b;
    configure (a, 44100.0, lowpassA, lowpassAnum);
    configure (b, 44100.0, lowpassB, lowpassBnum);

    // The first set after construction takes effect at once.
    EXPECT_EQ (f.getA (1), a.getA (1));
    // This start has no new set pending, so the change made next waits for the second start.
    f.startCoefficientRamp();

    f.setAnalogCoefficients (lowpassB.data(), lowpassBnum.data());
    // Until the next block starts the ramp, the old coefficients stay.
    double x = 0.5;
    f.processMono (&x);
    EXPECT_EQ (f.getA (1), a.getA (1));

    // The ramp moves each coefficient by a fixed step per processed sample: with length 2048, a1
    // gains (b - a)/2048 per sample.
    f.startCoefficientRamp();
    const int length = f.getRampLength();
    ASSERT_EQ (length, 2048);
    const double step = (b.getA (1) - a.getA (1)) / length;
    x = 0.5;
    f.processMono (&x);
    EXPECT_DOUBLE_EQ (f.getA (1), a.getA (1) + step);
    // Samples 2 to length - 1 must not reach the target, and the length-th sample must land on it
    // exactly, with no rounding left over from summing the steps.
    for (int n = 2; n < length; ++n)
    {
        f.processMono (&x);
        ASSERT_NE (f.getB (0), b.getB (0)) << n;
    }
    f.processMono (&x);
    EXPECT_EQ (f.getA (1), b.getA (1));
    EXPECT_EQ (f.getB (0), b.getB (0));
    EXPECT_EQ (f.getB (1), b.getB (1));
}

TEST (SZBase, TwoChangesInABlockMakeOneRamp)
{
    ModSZBase1y f;
    configure (f, 44100.0, lowpassA, lowpassAnum);
    f.startCoefficientRamp();
    SZBase1s a, c;
    configure (a, 44100.0, lowpassA, lowpassAnum);
    configure (c, 44100.0, lowpassC, lowpassCnum);

    // Two sets before one start make a single ramp that goes from A straight to C; B never
    // appears.
    f.setAnalogCoefficients (lowpassB.data(), lowpassBnum.data());
    f.setAnalogCoefficients (lowpassC.data(), lowpassCnum.data());
    f.startCoefficientRamp();
    double x = 0.0;
    f.processMono (&x);
    EXPECT_DOUBLE_EQ (f.getB (0), a.getB (0) + (c.getB (0) - a.getB (0)) / f.getRampLength());
    for (int n = 1; n < f.getRampLength(); ++n)
        f.processMono (&x);
    EXPECT_EQ (f.getB (0), c.getB (0));
    EXPECT_EQ (f.getA (1), c.getA (1));
}

TEST (SZBase, ChangeDuringARampFreezesIt)
{
    ModSZBase1y f;
    configure (f, 44100.0, lowpassA, lowpassAnum);
    f.startCoefficientRamp();
    f.setAnalogCoefficients (lowpassB.data(), lowpassBnum.data());
    f.startCoefficientRamp();
    double x = 0.0;
    for (int n = 0; n < 100; ++n)
        f.processMono (&x);
    // A set made while a ramp runs stops the ramp at its current value, and processing leaves the
    // coefficients there until the next start.
    const double frozen = f.getA (1);
    f.setAnalogCoefficients (lowpassC.data(), lowpassCnum.data());
    for (int n = 0; n < 10; ++n)
        f.processMono (&x);
    EXPECT_EQ (f.getA (1), frozen);

    // The new ramp starts from the frozen value and covers the rest of the distance to the target
    // over a full ramp length.
    f.startCoefficientRamp();
    f.processMono (&x);
    EXPECT_DOUBLE_EQ (f.getA (1), frozen + (f.getTargetA (1) - frozen) / f.getRampLength());
}

TEST (SZBase, RampedOutputIsRoundedToFloatAndKeepsDoubleState)
{
    ModSZBase2y ramped;
    SZBase2s immediate;
    const std::vector<double> den{ 1.0, 2.0e-4, 1.0e-8 }, num{ 1.0, 1.0e-4, 0.0 };
    configure (ramped, 48000.0, den, num);
    configure (immediate, 48000.0, den, num);
    std::mt19937 rng (2);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    // The first set is immediate, so both filters use the same coefficients. The ramped filter's
    // left output must equal the immediate filter's double output rounded to float at each of 500
    // samples, which holds only if its history stays in double.
    for (int n = 0; n < 500; ++n)
    {
        double l = noise (rng), r = noise (rng), m = l;
        ramped.processStereo (&l, &r);
        immediate.processMono (&m);
        ASSERT_EQ (l, (double) (float) m);
    }
}

TEST (SZBase, ResetInstallsTheNextSetAtOnce)
{
    ModSZBase1y f;
    configure (f, 44100.0, lowpassA, lowpassAnum);
    // After reset the next set is installed with no ramp, as for a new filter.
    f.reset();
    f.setAnalogCoefficients (lowpassB.data(), lowpassBnum.data());
    SZBase1s b;
    configure (b, 44100.0, lowpassB, lowpassBnum);
    EXPECT_EQ (f.getA (1), b.getA (1));
}

TEST (SZBase, TransposedFormMatchesDirectForm)
{
    ModSZBase3yTII transposed;
    SZBase3s direct;
    const std::vector<double> den{ 1.0, 5.0e-4, 1.0e-7, 2.0e-12 }, num{ 0.2, 1.0e-4, 3.0e-8, 0.0 };
    configure (transposed, 96000.0, den, num);
    configure (direct, 96000.0, den, num);
    std::mt19937 rng (9);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    // The two forms may differ only by rounding, held under 1e-12 over 2000 noise samples.
    for (int n = 0; n < 2000; ++n)
    {
        double a = noise (rng), b = a;
        transposed.processMono (&a);
        direct.processMono (&b);
        ASSERT_NEAR (a, b, 1.0e-12);
    }
}

TEST (SZBase, CrossfadeMovesLinearlyFromOldToNew)
{
    SZBase1 f;
    // oldCopy runs the same 300 warm-up samples as f and so tracks f's history; newCopy sees no
    // input before the switch.
    SZBase1s oldCopy, newCopy;
    configure (f, 44100.0, lowpassA, lowpassAnum);
    configure (oldCopy, 44100.0, lowpassA, lowpassAnum);
    configure (newCopy, 44100.0, lowpassB, lowpassBnum);
    const int length = f.getCrossfadeLength();
    double x = 1.0;
    for (int n = 0; n < 300; ++n)
    {
        double y = 1.0, o = 1.0;
        f.processMono (&y);
        oldCopy.processMono (&o);
    }

    // The transition is restarted before the new set arrives. f's output must then be old·(1 - w)
    // + new·w with w = k / length, so at k = 0 it is the old filter alone and from k = length on
    // it is the new one alone.
    f.restartTransition();
    f.setAnalogCoefficients (lowpassB.data(), lowpassBnum.data());
    for (int k = 0; k < length + 10; ++k)
    {
        double y = x, o = x, fresh = x;
        f.processMono (&y);
        oldCopy.processMono (&o);
        newCopy.processMono (&fresh);
        const double w = k < length ? (double) k / length : 1.0;
        ASSERT_NEAR (y, (1.0 - w) * o + w * fresh, 1.0e-12) << k;
    }
}

TEST (SZBase, IncrementalFilterStartsMovingAtOnce)
{
    SZBase1x f;
    configure (f, 44100.0, lowpassA, lowpassAnum);
    SZBase1s b;
    configure (b, 44100.0, lowpassB, lowpassBnum);
    // No startCoefficientRamp call: this type moves toward the new set by itself while it
    // processes.
    f.setAnalogCoefficients (lowpassB.data(), lowpassBnum.data());
    double x = 1.0;
    for (int n = 0; n < 4000; ++n)
    {
        x = 1.0;
        f.processMono (&x);
    }
    // Both prototypes have DC gain num[0]/den[0] = 1, so after 4000 unit samples the two outputs
    // must meet.
    double expected = 1.0;
    for (int n = 0; n < 4000; ++n)
    {
        expected = 1.0;
        b.processMono (&expected);
    }
    EXPECT_NEAR (x, expected, 1.0e-9); // both settle at the same DC gain
}

// The guard belongs to the reference arithmetic only. There it rounds a result far below
// 1e-36 to zero ; in the product (denormals flushed) such a result stands. The single-sample
// calls, the mono span and the stereo span take the same form either way.
TEST (SZBase, GuardOnlyInTheReferenceArithmetic)
{
    // Sets the two global arithmetic modes for one case and restores reference off and fused
    // allowed when the loop body's scope ends.
    struct Arithmetic
    {
        Arithmetic (bool reference, bool fused)
        {
            referencearithmetic::set (reference);
            fusedarithmetic::setAllowed (fused);
        }
        ~Arithmetic()
        {
            referencearithmetic::set (false);
            fusedarithmetic::setAllowed (true);
        }
    };
    struct Case
    {
        const char* name;
        bool reference, fused;
    };
    const std::vector<double> den{ 1.0, 2.0e-4, 1.0e-8 }, num{ 1.0, 1.0e-4, 0.0 };
    constexpr int n = 32;
    for (const auto& c : { Case{ "plain", false, false }, Case{ "fused", false, true },
                           Case{ "reference arithmetic", true, true } })
    {
        SCOPED_TRACE (c.name);
        const Arithmetic arithmetic (c.reference, c.fused);
        SZBase2s single, monoSpan, stereoSpan;
        ModSZBase2y ramped;
        for (SZBase* f : std::initializer_list<SZBase*>{ &single, &monoSpan, &stereoSpan, &ramped })
            configure (*f, 48000.0, den, num);
        std::vector<double> x (n, 0.0);
        // A lone impulse of 1e-37, below the 1e-36 guard.
        x[0] = 1.0e-37;
        auto a = x, b = x, l = x, r = x, ramp = x;
        for (auto& v : a)
            single.processMono (&v);
        monoSpan.processSpanMono (b.data(), n);
        stereoSpan.processSpanStereo (l.data(), r.data(), n);
        ramped.processSpanMono (ramp.data(), n);
        EXPECT_EQ (a, b);
        EXPECT_EQ (a, l);
        EXPECT_EQ (a, r);
        // Under the reference arithmetic the impulse and everything after it round to zero;
        // otherwise the first output keeps its value, in the ramped filter too.
        if (c.reference)
        {
            EXPECT_EQ (a, std::vector<double> (n, 0.0));
            EXPECT_EQ (ramp, std::vector<double> (n, 0.0));
        }
        else
        {
            EXPECT_NE (a[0], 0.0);
            EXPECT_NE (ramp[0], 0.0) << "the ramped filter's settled span";
        }
    }
}

namespace
{
template <int N>
void checkFusedForms (const ResponseCase& c)
{
    // The set holds 2N + 1 digital coefficients, which the transform fills along with A0.
    double A0 = 0.0, set[2 * N + 1];
    ASSERT_TRUE (sz::analogToDigital (c.den.data(), c.num.data(), N, c.rate, A0, set)) << c.name;
    // Noise, then silence for the tails.
    constexpr int length = 4000;
    std::mt19937 rng (11);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    std::vector<double> x (length, 0.0);
    // Noise fills the first half and zeros the second.
    for (int i = 0; i < length / 2; ++i)
        x[(size_t) i] = noise (rng);

    // The plain run is made with fused steps disallowed and kept as the yardstick; fused use is
    // allowed again for the runs after it.
    fusedarithmetic::setAllowed (false);
    sz::History<N> plainHistory;
    auto plain = x;
    for (auto& v : plain)
        v = sz::directFormI<N> (set, plainHistory, v);
    fusedarithmetic::setAllowed (true);

    sz::History<N> single, mono, left, right;
    auto one = x, span = x, l = x, r = x;
    for (auto& v : one)
        v = sz::directFormI<N> (set, single, v);
    sz::directFormISpanMono<N, false> (set, mono, span.data(), length);
    sz::directFormISpanStereo<N, false> (set, left, right, l.data(), r.data(), length);
    // Single steps, the mono span and both stereo lanes must give identical bits, compared by
    // vector equality.
    EXPECT_EQ (one, span) << c.name;
    EXPECT_EQ (one, l) << c.name;
    EXPECT_EQ (one, r) << c.name;

    double worst = 0.0, peak = 0.0;
    for (int i = 0; i < length; ++i)
    {
        worst = std::max (worst, std::abs (one[(size_t) i] - plain[(size_t) i]));
        peak = std::max (peak, std::abs (plain[(size_t) i]));
    }
    // Direct forms of order 3 and 4 at high rates lift rounding differences by up to 1e4:
    // seen 3e-11 of the peak, against any real fault's order of the signal.
    EXPECT_LT (worst, 1.0e-10 * peak) << c.name;
    // Prints the measured difference, so a drift toward the bound can be seen before the test
    // fails.
    std::printf ("  %s: largest difference %.3g of %.3g\n", c.name, worst, peak);
}
} // namespace

TEST (SZBase, FusedFormsFollowThePlainOnesAndAgreeWithEachOther)
{
    if (!fusedarithmetic::isAvailable())
        GTEST_SKIP() << "no FMA on this machine";
    // Every order: the fused step, mono span and stereo span give the same bits, close to the
    // plain step's.
    for (const auto& c : responseCases())
    {
        // Each prototype runs at its own order; one outside 1 to 4 fails the test.
        switch ((int) c.den.size() - 1)
        {
            case 1:
                checkFusedForms<1> (c);
                break;
            case 2:
                checkFusedForms<2> (c);
                break;
            case 3:
                checkFusedForms<3> (c);
                break;
            case 4:
                checkFusedForms<4> (c);
                break;
            default:
                FAIL() << c.name;
        }
    }
}

// Filters in series in one loop give the bits of their spans one after the other, in every
// arithmetic, and keep their histories for the next span; a ramped filter joins only once
// its ramp has settled, and the transposed forms never.
TEST (SZBase, SeriesSpansMatchTheSpansOneAfterTheOther)
{
    // The direct-form ramped and immediate types may run in series; the transposed type and the
    // crossfaded type may not.
    static_assert (chainmember::RunsInSeries<ModSZBase3y>::value
                   && chainmember::RunsInSeries<SZBase1s>::value);
    static_assert (!chainmember::RunsInSeries<ModSZBase2yTII>::value
                   && !chainmember::RunsInSeries<SZBase2>::value);
    struct Case
    {
        const char* name;
        bool reference, fused;
    };
    const auto cases = responseCases();
    constexpr int n = 300;
    std::mt19937 rng (5);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    std::vector<double> x (2 * n, 0.0);
    for (int i = 0; i < n; ++i)
        x[(size_t) i] = noise (rng);
    for (const auto& c : { Case{ "plain", false, false }, Case{ "fused", false, true },
                           Case{ "reference arithmetic", true, true } })
    {
        SCOPED_TRACE (c.name);
        referencearithmetic::set (c.reference);
        fusedarithmetic::setAllowed (c.fused);
        // In each pair, index 0 runs its spans on its own and index 1 runs through the series
        // calls, so both sides see the same samples.
        ModSZBase3y ramped[2];
        SZBase1s first[2];
        ModSZBase4y ramped4[2];
        SZBase2s second[2];
        for (int k = 0; k < 2; ++k)
        {
            // Every stage runs at cases[3]'s rate, 88200 Hz, whatever rate its prototype is listed
            // with.
            configure (ramped[k], cases[3].rate, cases[3].den, cases[3].num);
            configure (first[k], cases[3].rate, cases[0].den, cases[0].num);
            configure (ramped4[k], cases[3].rate, cases[5].den, cases[5].num);
            configure (second[k], cases[3].rate, cases[2].den, cases[2].num);
        }
        // Freshly set filters have no ramp running, so they may join a series.
        ASSERT_TRUE (ramped[1].seriesReady() && first[1].seriesReady());
        auto apart = x, together = x;
        // Two spans of 300 samples: the first is noise and the second zeros, so the second span
        // tests only the histories the first left behind.
        for (int start = 0; start < 2 * n; start += n)
        {
            ramped[0].processSpanMono (apart.data() + start, n);
            first[0].processSpanMono (apart.data() + start, n);
            second[0].processSpanMono (apart.data() + start, n);
            ramped4[0].processSpanMono (apart.data() + start, n);
            // first runs twice in the chain; the same object appears in both series calls, so its
            // history carries from the first call to the second within each span.
            first[0].processSpanMono (apart.data() + start, n);
            sz::directFormISeriesSpanMono (together.data() + start, n, ramped[1].seriesStage(),
                                           first[1].seriesStage(), second[1].seriesStage());
            sz::directFormISeriesSpanMono (together.data() + start, n, ramped4[1].seriesStage(),
                                           first[1].seriesStage());
        }
        EXPECT_EQ (apart, together);

        // Both channels in two lanes, the right one on other samples.
        auto left = x, right = x, pairLeft = x, pairRight = x;
        // Reversing the right channel gives that lane other samples, so crossing the lanes would
        // change the result.
        std::reverse (right.begin(), right.end());
        pairRight = right;
        for (int start = 0; start < 2 * n; start += n)
        {
            double *l = left.data() + start, *r = right.data() + start;
            ramped[0].processSpanStereo (l, r, n);
            first[0].processSpanStereo (l, r, n);
            second[0].processSpanStereo (l, r, n);
            ramped4[0].processSpanStereo (l, r, n);
            first[0].processSpanStereo (l, r, n);
            double *pl = pairLeft.data() + start, *pr = pairRight.data() + start;
            sz::directFormISeriesSpanStereo (pl, pr, n, ramped[1].pairSeriesStage(),
                                             first[1].pairSeriesStage(), second[1].pairSeriesStage());
            sz::directFormISeriesSpanStereo (pl, pr, n, ramped4[1].pairSeriesStage(),
                                             first[1].pairSeriesStage());
        }
        EXPECT_EQ (left, pairLeft);
        EXPECT_EQ (right, pairRight);

        // Starting a ramp on a series member takes it out of series use until the ramp settles.
        ramped[1].setAnalogCoefficients (cases[4].den.data(), cases[4].num.data());
        ramped[1].startCoefficientRamp();
        EXPECT_FALSE (ramped[1].seriesReady()) << "ramp running";
    }
    // The global modes are set back by hand here, since no scope object holds them.
    referencearithmetic::set (false);
    fusedarithmetic::setAllowed (true);
}
