// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/common/tubes/TableConnection.h"
#include "dsp/oversampling/OversamplingFilter.h"
#include "support/FilterAnalysis.h"
#include "support/ModelChain.h"
#include "support/SignalMeasure.h"

#include <gtest/gtest.h>

#include <complex>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

// Model A's preamp and power amp driven directly, as the amplifier module drives them.

using chaintest::Chain;
using chaintest::Settings;
using filteranalysis::cplx;

namespace
{
// Tests the amplifier chain of a preamp followed by a power amp, built through the Chain helper.
// The control tests check that a setter only stores its value, that the matching change call marks
// stages for recompute, and that the new targets appear after the next processed block. The
// response tests build the expected small-signal gain from analog network responses, single-tube
// tone measurements, DC blockers and the oversampling filter, and compare it with the measured
// gain of the whole chain. The remaining tests cover level sweeps, agreement across rates and
// factors, aliasing, silence, robustness, stereo against mono, and block against per-sample
// processing.
constexpr double pi = chaintest::pi;

// Copies samples [from, to) of a float buffer into doubles for the measurement helpers; from must
// not exceed to, and to must not exceed x.size().
std::vector<double> widen (const std::vector<float>& x, size_t from, size_t to)
{
    return std::vector<double> (x.begin() + (long) from, x.begin() + (long) to);
}

double dB (double gain)
{
    return testsignal::toDecibels (gain);
}

//== Reference responses ===================================================================

/** Analog response of a network at f. */
cplx analog (const std::function<void (double*, double*)>& network, int order, double f)
{
    // The callback fills order+1 denominator and numerator coefficients, which are then evaluated
    // as polynomials in s.
    std::vector<double> den ((size_t) order + 1), num ((size_t) order + 1);
    network (den.data(), num.data());
    // Evaluating at s = j·2πf gives the steady-state complex gain for a sine at f Hz.
    const cplx s (0.0, 2.0 * pi * f);
    return filteranalysis::polyAt (num, s) / filteranalysis::polyAt (den, s);
}

/** The one-pole DC blocker (input minus its exponential low-pass) at f. */
cplx dcBlocker (double cutoff, double rate, double f)
{
    // Pole of the one-pole low-pass; for example, a 10 Hz cutoff at 384 kHz gives x =
    // exp(-1.636e-4), about 0.999836.
    const double x = std::exp (-2.0 * pi * cutoff / rate);
    const cplx zInv = std::polar (1.0, -2.0 * pi * f / rate);
    // The low-pass (1−x)/(1−x·z⁻¹) has unity gain at DC, so subtracting it from 1 gives exactly
    // zero at f = 0 and a gain approaching 1 far above the cutoff.
    return 1.0 - (1.0 - x) / (1.0 - x * zInv);
}

/** One oversampling low-pass of factor index k at f (rate = the oversampled rate). */
cplx oversamplingFilter (int k, double rate, double f)
{
    const auto& set = oversampling::filterSetForIndex (k);
    // zInv is z⁻¹ on the unit circle at f, so each pass multiplies zk by one more sample of delay.
    const cplx zInv = std::polar (1.0, -2.0 * pi * f / rate);
    cplx num = 0.0, den = 0.0, zk = 1.0;
    // Builds H(z) = Σ b[i]·z⁻ⁱ / Σ a[i]·z⁻ⁱ over every tap of the filter set for index k.
    for (int i = 0; i < oversampling::numTaps; ++i)
    {
        num += set.b[i] * zk;
        den += set.a[i] * zk;
        zk *= zInv;
    }
    return num / den;
}

/** Complex small-signal gain of one per-sample element at f: a sine of the given amplitude
    around the element's rest point, after it has settled. */
template <typename Process>
cplx toneResponse (Process&& process, double f, double rate, double amplitude)
{
    // Runs 0.3 s of settling and then records 0.1 s; at 384 kHz that is 115200 discarded samples
    // and 38400 kept ones.
    const int settle = (int) (0.3 * rate), length = (int) (0.1 * rate);
    std::vector<double> in ((size_t) length), out ((size_t) length);
    for (int n = 0; n < settle + length; ++n)
    {
        const double x = amplitude * std::sin (2.0 * pi * f * n / rate);
        // The element rewrites y in place, so y starts as the input sample and ends as the output
        // sample.
        double y = x;
        process (y);
        if (n >= settle)
        {
            in[(size_t) (n - settle)] = x;
            out[(size_t) (n - settle)] = y;
        }
    }
    // Dividing the complex tone amplitudes of output and input gives both gain and phase relative
    // to the driving sine.
    return testsignal::toneAmplitude (out, f, rate) / testsignal::toneAmplitude (in, f, rate);
}

struct Harmonics
{
    // Magnitude of the complex tone amplitude at f.
    double fundamental; // amplitude
    // Square root of the summed harmonic powers, divided by the fundamental.
    double thd;         // harmonics 2..20 over the fundamental
};

Harmonics harmonicsOf (const std::vector<double>& y, double f, double rate)
{
    const double fundamental = std::abs (testsignal::toneAmplitude (y, f, rate));
    double sum = 0.0;
    // Stops at the 20th harmonic or at the first one that reaches Nyquist. At 220 Hz and 48 kHz
    // all 20 fit, since the 20th is 4400 Hz.
    for (int h = 2; h <= 20 && h * f < 0.5 * rate; ++h)
        sum += std::norm (testsignal::toneAmplitude (y, h * f, rate));
    return { fundamental, std::sqrt (sum) / fundamental };
}

/** Small-signal gains (dB) of the chain at the given frequencies (multiples of 10 Hz) from
    a multi-tone at -60 dBFS in all, after the warm-up: settle 0.2 s, measure 0.1 s. */
std::vector<double> smallSignalGains (float rate, int factor, const std::vector<double>& freqs)
{
    // Uses the chain's default settings, with factor as the oversampling index.
    Chain chain (rate, factor);
    // Splits 1e-3 across the tones, so the peak of the sum stays at or below 1e-3. With six tones
    // each one gets about 1.67e-4.
    const double amplitude = 1e-3 / (double) freqs.size();
    const int settle = (int) (0.2 * rate), length = (int) (0.1 * rate);
    std::vector<float> x ((size_t) (settle + length), 0.0f);
    for (size_t n = 0; n < x.size(); ++n)
    {
        double v = 0.0;
        for (double f : freqs)
            v += amplitude * std::sin (2.0 * pi * f * (double) n / rate);
        x[n] = (float) v;
    }
    chain.run (x);
    // Only the samples after the settling span are analysed.
    const auto y = widen (x, (size_t) settle, x.size());
    std::vector<double> gains;
    for (double f : freqs)
        gains.push_back (dB (std::abs (testsignal::toneAmplitude (y, f, rate)) / amplitude));
    return gains;
}

/** Targets of the preamp's ramped stages and the EQ levels, in one list. */
std::vector<double> preampSettings (const MBMVC1Preamp& p)
{
    // The push order fixes the indices in preampParts. A stage of order N adds N A targets (from
    // index 1) and N+1 B targets, so the tone stack adds 7 values, the order-2 stages 5, the
    // master 3, and the EQ bands come last.
    std::vector<double> v;
    auto add = [&v] (const auto& stage, int order)
    {
        for (int k = 1; k <= order; ++k)
            v.push_back (stage.getTargetA (k));
        for (int k = 0; k <= order; ++k)
            v.push_back (stage.getTargetB (k));
    };
    add (p.getToneStack(), 3);
    add (p.getGainStage(), 2);
    add (p.getPostSecondTube(), 2);
    add (p.getMaster(), 1);
    add (p.getPostFourthTube(), 2);
    for (int band = 0; band < GraphicEQ::numBands; ++band)
        v.push_back (p.getEQ().getBandLevel (band));
    return v;
}

// Index ranges of preampSettings per part.
struct Part
{
    // Half-open range [begin, end) into the preampSettings list.
    const char* name;
    size_t begin, end;
};
// changedParts reads entries up to index 29, so preampSettings must return at least 30 values.
constexpr Part preampParts[] = {
    { "tone stack", 0, 7 },         { "gain", 7, 12 }, { "post second tube", 12, 17 }, { "master", 17, 20 },
    { "post fourth tube", 20, 25 }, { "EQ", 25, 30 },
};

// Returns each part's name at most once, in preampParts order, when any entry in its range differs
// by exact comparison; the break stops after the first difference.
std::vector<std::string> changedParts (const std::vector<double>& before, const std::vector<double>& after)
{
    std::vector<std::string> changed;
    for (const auto& part : preampParts)
        for (size_t i = part.begin; i < part.end; ++i)
            if (before[i] != after[i])
            {
                changed.push_back (part.name);
                break;
            }
    return changed;
}

// Processes a single 32-sample block of silence, which the control tests use as "the next block".
void oneBlock (Chain& chain)
{
    std::vector<float> x (32, 0.0f);
    chain.processMono (x.data(), (int) x.size());
}
} // namespace

//== Controls ==============================================================================

TEST (MBMVC1Chain, EachControlRecomputesItsOwnStagesAtTheNextBlock)
{
    // expected must list names in preampParts order, because the vectors are compared element by
    // element.
    struct Case
    {
        const char* name;
        std::function<void (MBMVC1Preamp&)> change;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        { "channel",
          [] (MBMVC1Preamp& p)
          {
              p.setChannel (2);
              p.channelChanged();
          },
          { "gain", "post second tube", "post fourth tube" } },
        { "mode",
          [] (MBMVC1Preamp& p)
          {
              p.setModeOn (true);
              p.modeChanged();
          },
          { "master" } },
        { "gain",
          [] (MBMVC1Preamp& p)
          {
              p.setGain (0.9f);
              p.gainChanged();
          },
          { "gain" } },
        { "low",
          [] (MBMVC1Preamp& p)
          {
              p.setLow (0.1f);
              p.toneChanged();
          },
          { "tone stack" } },
        { "mid",
          [] (MBMVC1Preamp& p)
          {
              p.setMid (0.9f);
              p.toneChanged();
          },
          { "tone stack" } },
        { "high",
          [] (MBMVC1Preamp& p)
          {
              p.setHigh (0.2f);
              p.toneChanged();
          },
          { "tone stack" } },
        { "master",
          [] (MBMVC1Preamp& p)
          {
              p.setMaster (0.8f);
              p.masterChanged();
          },
          { "master" } },
        { "EQ band",
          [] (MBMVC1Preamp& p)
          {
              p.setEQLevel2200 (0.9f);
              p.eqChanged();
          },
          { "EQ" } },
        // A setter alone stores; another control's change does not take it along.
        { "gain without its change, then tone",
          [] (MBMVC1Preamp& p)
          {
              p.setGain (0.1f);
              p.setHigh (0.9f);
              p.toneChanged();
          },
          { "tone stack" } },
    };

    for (const auto& c : cases)
    {
        // A new chain for each case, so every case starts from the same targets.
        Chain chain (48000.0f, 0, {}, false);
        const auto before = preampSettings (chain.pre);
        c.change (chain.pre);
        // After the setter and change call but before any block, every target must still equal its
        // old value.
        EXPECT_EQ (preampSettings (chain.pre), before) << c.name << ": nothing moves before the block";
        oneBlock (chain);
        // For example, the channel case must change exactly gain, post second tube and post fourth
        // tube, and must leave the tone stack, master and EQ untouched.
        EXPECT_EQ (changedParts (before, preampSettings (chain.pre)), c.expected) << c.name;
    }
}

TEST (MBMVC1Chain, PresenceBiasAndSagReachThePowerAmpAtTheNextBlock)
{
    Chain chain (48000.0f, 0, {}, false);
    auto& power = chain.power;
    // Starting offset of -51; the cases below fit -54 + 6·presence on both push-pull sides.
    EXPECT_EQ (power.getSidePushPull().getGridOffset(), -51.0f);
    EXPECT_EQ (power.getMainPushPull().getGridOffset(), -51.0f);
    EXPECT_EQ (power.getSidePushPull().getBiasVoltage(), 0.0f);
    EXPECT_EQ (power.getMainPushPull().getBiasVoltage(), 0.0f);

    struct Case
    {
        float presence, grid;
    };
    for (const Case c : { Case{ 0.0f, -54.0f }, Case{ 1.0f, -48.0f }, Case{ 0.5f, -51.0f } })
    {
        // The target is recorded before each change, which shows that setPresence without
        // presenceChanged leaves the presence network unchanged.
        const double target = power.getPresenceStage().getTargetA (1);
        power.setPresence (c.presence);
        oneBlock (chain);
        // The grid offset follows at once; the presence network waits for its change call.
        EXPECT_EQ (power.getSidePushPull().getGridOffset(), c.grid) << c.presence;
        EXPECT_EQ (power.getMainPushPull().getGridOffset(), c.grid) << c.presence;
        EXPECT_EQ (power.getPresenceStage().getTargetA (1), target) << c.presence;
    }
    power.setPresence (0.9f);
    // Only with the change call does the next block recompute the presence network.
    power.presenceChanged();
    const double target = power.getPresenceStage().getTargetA (1);
    oneBlock (chain);
    EXPECT_NE (power.getPresenceStage().getTargetA (1), target);

    // Bias at 1 gives +40 on main and +15 on side, and bias at 0 gives the negated values. Sag is
    // passed unchanged to both sides.
    power.setBias (1.0f);
    power.setSag (0.7f);
    oneBlock (chain);
    EXPECT_EQ (power.getMainPushPull().getBiasVoltage(), 40.0f);
    EXPECT_EQ (power.getSidePushPull().getBiasVoltage(), 15.0f);
    EXPECT_EQ (power.getMainPushPull().getSag(), 0.7f);
    EXPECT_EQ (power.getSidePushPull().getSag(), 0.7f);
    power.setBias (0.0f);
    oneBlock (chain);
    EXPECT_EQ (power.getMainPushPull().getBiasVoltage(), -40.0f);
    EXPECT_EQ (power.getSidePushPull().getBiasVoltage(), -15.0f);
}

TEST (MBMVC1Chain, KnobChangesRampWhileAnOversamplingSwitchInstallsTheNewRateAtOnce)
{
    Chain chain (48000.0f, 0, {}, false);
    const auto& gain = chain.pre.getGainStage();
    chain.pre.setGain (0.9f);
    chain.pre.gainChanged();
    // After one block the ramp has advanced 32 samples and has not yet reached its target.
    oneBlock (chain); // 32 samples of a 2048-sample ramp
    EXPECT_EQ (gain.getRampCounter(), 32);
    EXPECT_NE (gain.getA (1), gain.getTargetA (1));

    // A switch to x8 mid-ramp: every ramped stage runs the new rate's set from the start.
    chain.pre.setOversamplingFactor (3);
    chain.power.setOversamplingFactor (3);
    chain.pre.applyOversampling();
    chain.power.applyOversampling();
    EXPECT_EQ (chain.pre.getAppliedFactor(), 8);
    // Reference stage computed directly at 384 kHz (48 kHz × 8), the rate the switch should
    // install, with the same gain.
    MBMVC1GainStage fresh;
    fresh.setSampleRate (384000.0f);
    fresh.setGain (0.9f);
    fresh.update();
    for (int k = 1; k <= 2; ++k)
    {
        // Both the current and the target coefficients equal the fresh values, so the old ramp is
        // discarded instead of continued.
        EXPECT_EQ (gain.getA (k), fresh.getA (k)) << k;
        EXPECT_EQ (gain.getTargetA (k), fresh.getA (k)) << k;
    }
    // At the x8 rate the ramp length is 8192 samples.
    EXPECT_EQ (gain.getRampLength(), 8192);
    // The power amp's presence stage is also at its target right after the switch.
    EXPECT_EQ (chain.power.getPresenceStage().getA (1), chain.power.getPresenceStage().getTargetA (1));
    EXPECT_EQ (chain.power.getMainTransformer().getEffectiveRate(), 384000.0f);
    EXPECT_EQ (chain.power.getSidePushPull().getEffectiveRate(), 384000.0f);
    EXPECT_EQ (chain.pre.getTube (2).getEffectiveRate(), 384000.0f);
}

//== Responses =============================================================================

// At -60 dBFS the chain is linear: its response is the product of the stages' analog
// responses, the tubes' small-signal gains (measured on each reader alone at its rest
// point), the DC blockers and the oversampling filters.
TEST (MBMVC1Chain, SmallSignalResponseIsTheProductOfItsParts)
{
    // Index 3 means a factor of 8, giving an inner rate of 8 × 48000 = 384000.
    constexpr float host = 48000.0f;
    constexpr int k = 3;
    constexpr double rate = 384000.0;
    const std::vector<double> freqs{ 50.0, 100.0, 300.0, 1000.0, 3000.0, 8000.0 };
    const auto measured = smallSignalGains (host, k, freqs);

    const auto& tables = tubetables::TubeTables::get();
    for (size_t i = 0; i < freqs.size(); ++i)
    {
        const double f = freqs[i];
        // Measured once per frequency and used for each of the four preamp tube positions in the
        // product below.
        auto preampTube = [&]
        {
            Tube2TableReaderPCA t;
            connectTable (t, tables.preamp (0));
            t.setSampleRate (host);
            t.setOversamplingFactor (k);
            t.update();
            // An amplitude of 0.05 keeps each reader close to its rest point, so the result is a
            // small-signal gain.
            return toneResponse ([&t] (double& x) { t.processMono (&x); }, f, rate, 0.05);
        }();
        auto triode = [&]
        {
            // The phase-inverter reader is measured without setting a sample rate or factor.
            Tube1TableReader t;
            connectTable (t, tables.phaseInverter());
            return toneResponse ([&t] (double& x) { t.processMono (&x); }, f, rate, 0.05);
        }();
        // The bias span is the only difference between the two push-pull paths: 30 for side and 80
        // for main.
        auto pushPull = [&] (float span)
        {
            TubePP1SagBias p;
            connectTable (p, tables.powerTube());
            p.setSampleRate (host);
            p.setOversamplingFactor (k);
            p.update();
            p.setBiasSpan (span);
            // Grid offset -51 matches the chain's default at presence 0.5.
            p.setGridOffset (-51.0f);
            return toneResponse ([&p] (double& x) { p.processMono (&x); }, f, rate, 0.05);
        };
        // gain2 scales the transformer output, using 1/45 on the side path and 1 on the main path.
        auto transformer = [&] (double gain2)
        {
            TransformerSS t;
            t.setSampleRate (host);
            t.setOversamplingFactor (k);
            t.update();
            t.setOutputGain2 (gain2);
            return toneResponse ([&t] (double& x) { t.processMono (&x); }, f, rate, 0.05);
        };

        using namespace mbmvc1;
        // Stages multiplied in signal order through the preamp, with the knob positions the
        // default chain uses.
        const cplx preamp = analog (preFirstTube, 2, f) * preampTube
                            * analog ([] (double* d, double* n) { toneStack (0.5f, 0.5f, 0.5f, d, n); }, 3, f)
                            * analog ([] (double* d, double* n) { gain (0, 0.5f, d, n); }, 2, f)
                            * analog (preSecondTube, 1, f) * preampTube
                            * analog ([] (double* d, double* n) { postSecondTube (0, d, n); }, 2, f) * 0.464
                            * preampTube
                            * analog ([] (double* d, double* n) { masterBold (0, 0.5f, d, n); }, 1, f)
                            * analog (preFourthTube, 1, f) * preampTube
                            * analog ([] (double* d, double* n) { postFourthTube (0, d, n); }, 2, f)
                            * dcBlocker (4.9778, rate, f) * analog (sendLevel, 1, f);
        // The side path ends in the presence and post-presence networks and is subtracted from
        // unity in the power product.
        const cplx side = triode * dcBlocker (7.2343, rate, f) * pushPull (30.0f)
                          * transformer ((double) (1.0f / 45.0f))
                          * analog ([] (double* d, double* n) { presence (0.5f, d, n); }, 4, f)
                          * analog (postPresence, 2, f);
        const cplx main = triode * dcBlocker (7.2343, rate, f) * pushPull (80.0f) * transformer (1.0)
                          * dcBlocker (10.0, rate, f);
        // 0.08 is the same output scale that the last test checks between block and per-sample
        // power amp outputs.
        const cplx power =
            analog (output, 1, f) * analog (prePhaseInverter, 3, f) * (1.0 - side) * main * 0.08;
        // The oversampling low-pass enters the expected response four times.
        const cplx filters = std::pow (oversamplingFilter (k, rate, f), 4);
        const double expected = dB (std::abs (preamp * power * filters));
        // Allows 0.1 dB between the measured chain and the product of its parts.
        EXPECT_NEAR (measured[i], expected, 0.1) << f << " Hz";
    }
}

TEST (MBMVC1Chain, GainAndDistortionGrowSmoothlyWithLevelOnEveryChannel)
{
    // Harmonics up to the 20th stay below the host Nyquist frequency: x2 is enough here.
    constexpr float rate = 48000.0f;
    constexpr double f = 220.0;
    // 0.05 s at 48 kHz is 2400 samples, and 220 Hz × 0.05 s gives the 11 periods.
    const int settle = (int) (0.05 * rate), length = (int) (0.05 * rate); // 11 periods
    for (int channel = 0; channel < 3; ++channel)
    {
        Settings s;
        s.channel = channel;
        s.gain = 1.0f;
        Chain chain (rate, 1, s);
        std::vector<double> gains, thds;
        // Eleven levels from -60 to 0 dBFS in 6 dB steps on one chain, so each run continues from
        // the state the previous one left.
        for (double level = -60.0; level <= 0.0; level += 6.0)
        {
            // For example, -6 dB gives an amplitude of about 0.501.
            const double amplitude = std::pow (10.0, level / 20.0);
            auto x = chaintest::sine (f, rate, settle + length, amplitude);
            chain.run (x);
            const auto h = harmonicsOf (widen (x, (size_t) settle, x.size()), f, rate);
            gains.push_back (dB (h.fundamental / amplitude));
            thds.push_back (h.thd);
        }
        const std::string at = "channel " + std::to_string (channel);
        for (size_t i = 1; i < gains.size(); ++i)
        {
            const std::string step = at + ", step " + std::to_string (i);
            // Each step raises the input by 6 dB, so gains[i] + 6 dB is the output change that the
            // next check compares.
            EXPECT_LE (gains[i], gains[i - 1] + 0.05) << step; // compresses, never expands
            // The output level still rises, or holds within 0.02 dB once the power section is
            // fully saturated (its fundamental then flattens out).
            EXPECT_GT (gains[i] + 6.0, gains[i - 1] - 0.02) << step;
            // THD may dip by at most 0.002 per step and may rise by less than 0.25.
            EXPECT_GE (thds[i], thds[i - 1] - 0.002) << step;
            EXPECT_LT (thds[i], thds[i - 1] + 0.25) << step; // no sudden breakup
        }
        // At full scale the gain must have fallen more than 3 dB below its -60 dBFS value.
        EXPECT_LT (gains.back(), gains.front() - 3.0) << at; // saturated at full scale
        EXPECT_LT (thds.front(), 0.02) << at;
        EXPECT_GT (thds.back(), 0.1) << at;
    }
}

TEST (MBMVC1Chain, RatesAndFactorsAgree)
{
    const std::vector<double> freqs{ 50.0, 220.0, 1000.0, 3000.0 };
    // The reference is 48 kHz at x8, the same setup as the response test.
    const auto reference = smallSignalGains (48000.0f, 3, freqs);
    for (float rate : { 44100.0f, 48000.0f, 96000.0f, 192000.0f })
        for (int k = 0; k < 4; ++k)
        {
            // Skips combinations where the host rate caps the index, so each rate tests only
            // distinct factors.
            if (oversampling::limitFactorIndex (k, rate) != k)
                continue; // the same factor as the one below
            const auto gains = smallSignalGains (rate, k, freqs);
            for (size_t i = 0; i < freqs.size(); ++i)
                EXPECT_NEAR (gains[i], reference[i], 0.3)
                    << rate << " Hz x" << (1 << k) << " at " << freqs[i];
        }
}

TEST (MBMVC1Chain, OversamplingKeepsAliasesWellBelowTheHarmonics)
{
    // 1 kHz at 44.1 kHz: every harmonic is a multiple of 1 kHz, every alias a multiple of
    // 100 Hz that is not.
    constexpr float rate = 44100.0f;
    // Drives channel 2 at full gain with a full-scale 1 kHz sine and returns inharmonic over
    // harmonic power in dB.
    auto inharmonicRatio = [&] (int k)
    {
        Settings s;
        s.channel = 2;
        s.gain = 1.0f;
        Chain chain (rate, k, s);
        const int settle = (int) (0.25 * rate), length = (int) (0.5 * rate);
        auto x = chaintest::sine (1000.0, rate, settle + length, 1.0);
        chain.run (x);
        const auto y = widen (x, (size_t) settle, x.size());
        double harmonic = 0.0, inharmonic = 0.0;
        // Bins run every 100 Hz below 22050 Hz, which gives bins 1 to 220; every tenth bin is a
        // harmonic of 1 kHz.
        for (int bin = 1; bin * 100.0 < 0.5 * rate; ++bin)
        {
            const double p = std::norm (testsignal::toneAmplitude (y, 100.0 * bin, rate));
            (bin % 10 == 0 ? harmonic : inharmonic) += p;
        }
        return 10.0 * std::log10 (inharmonic / harmonic);
    };
    const double at1x = inharmonicRatio (0), at8x = inharmonicRatio (3);
    // x8 must push the alias power at least 20 dB further below the harmonics than x1 does.
    EXPECT_LT (at8x, at1x - 20.0) << "x1 " << at1x << " dB, x8 " << at8x << " dB";
}

//== Robustness ============================================================================

TEST (MBMVC1Chain, SilenceAfterTheWarmUpIsSilent)
{
    // Indices 0 to 3 cover factors 1, 2, 4 and 8, as the message prints 1 << k.
    for (int k = 0; k < 4; ++k)
    {
        Settings s;
        s.channel = 2;
        s.gain = 1.0f;
        s.master = 1.0f;
        s.eqOn = true;
        Chain chain (48000.0f, k, s);
        // 9600 samples is 0.2 s at 48 kHz, with channel 2, full gain, full master and the EQ on.
        std::vector<float> x (9600, 0.0f);
        chain.run (x);
        float peak = 0.0f;
        for (float v : x)
            peak = std::max (peak, std::abs (v));
        EXPECT_LT (peak, 1e-4f) << "x" << (1 << k); // -80 dBFS
    }
}

TEST (MBMVC1Chain, NoiseImpulsesAndKnobSweepsStayFiniteAndBounded)
{
    // A fixed seed makes the random knob sequence the same on every run.
    std::mt19937 rng (5);
    std::uniform_real_distribution<float> knob (0.0f, 1.0f);
    for (int k : { 0, 3 })
    {
        Settings s;
        s.gain = 1.0f;
        s.sag = 1.0f;
        Chain chain (48000.0f, k, s);
        auto x = chaintest::noise (24000, 1.0, 7);
        // Impulses every 997 samples from 12000, with the sign alternating on the parity of i/997.
        // 12000/997 is 12, so the first is +1 and the next, at 12997, is -1.
        for (size_t i = 12000; i < x.size(); i += 997)
            x[i] = (i / 997) % 2 == 0 ? 1.0f : -1.0f; // impulses in the second half
        constexpr int block = 64;
        for (size_t start = 0; start < x.size(); start += block)
        {
            // Scaling by 2.99 and truncating yields only channels 0, 1 and 2.
            s.channel = (int) (knob (rng) * 2.99f);
            s.modeOn = knob (rng) > 0.5f;
            s.gain = knob (rng);
            s.low = knob (rng);
            s.mid = knob (rng);
            s.high = knob (rng);
            s.master = knob (rng);
            s.eqOn = knob (rng) > 0.3f;
            for (float& e : s.eq)
                e = knob (rng);
            s.presence = knob (rng);
            s.bias = knob (rng);
            s.sag = knob (rng);
            // Every 64-sample block gets fresh random controls, with all change calls made before
            // it is processed.
            chaintest::setControls (chain.pre, chain.power, s);
            chaintest::notifyAll (chain.pre, chain.power);
            chain.processMono (x.data() + start, block);
        }
        for (size_t i = 0; i < x.size(); ++i)
        {
            ASSERT_TRUE (std::isfinite (x[i])) << "x" << (1 << k) << " at " << i;
            // Beyond being finite, every sample must stay within ±10.
            ASSERT_LE (std::abs (x[i]), 10.0f) << "x" << (1 << k) << " at " << i;
        }
    }
}

TEST (MBMVC1Chain, InvalidAndHugeSamplesNeverReachAnIntegerConversionUnclamped)
{
    // Chain at index 1 (x2), with NaN, both infinities and ±3e38 followed by zeros.
    Chain chain (48000.0f, 1);
    std::vector<float> x{ std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), 3.0e38f, -3.0e38f };
    x.resize (512, 0.0f);
    chain.processMono (x.data(), (int) x.size());
    // The chain's filters may keep the bad value, but the tube tables and the transformer
    // clamp their positions in floating point, so whatever comes out is finite.
    std::vector<float> y (4800, 0.1f);
    chain.processMono (y.data(), (int) y.size());
    for (float v : y)
        ASSERT_TRUE (std::isfinite (v));

    // A bare power amp outside Chain needs its tables connected, its rate set and
    // applyOversampling called before it processes.
    MBMVC1PowerAmp power;
    MBMVC1Preamp pre;
    MBMVC1Model::connectTables (pre, power);
    power.setSampleRate (48000.0f);
    power.applyOversampling();
    std::vector<float> z{ std::numeric_limits<float>::quiet_NaN(), 1.0e30f, -1.0e30f, 0.5f };
    power.processMono (z.data(), (int) z.size());
    for (float v : z)
        EXPECT_TRUE (std::isfinite (v));
}

TEST (MBMVC1Chain, StereoChannelsMatchMonoAndBlockSizesDoNotMatter)
{
    Settings s;
    s.gain = 0.8f;
    s.sag = 0.6f;
    s.eqOn = true;
    // Three chains with identical settings, so any difference can come only from stereo processing
    // or block size.
    Chain stereo (44100.0f, 2, s), left (44100.0f, 2, s), right (44100.0f, 2, s);
    const auto a = chaintest::guitarLike (44100.0, 8192, 0.5);
    const auto b = chaintest::noise (8192, 0.3, 3);
    auto l = a, r = b, ml = a, mr = b;
    stereo.processStereo (l.data(), r.data(), (int) l.size());
    // Blocks of 100 and of 1 must give bit-identical output to the single stereo call.
    left.run (ml, 100); // other block sizes, same result
    right.run (mr, 1);
    for (size_t i = 0; i < l.size(); ++i)
    {
        ASSERT_EQ (l[i], ml[i]) << i;
        ASSERT_EQ (r[i], mr[i]) << i;
    }
}

TEST (MBMVC1Chain, BlockOutputIsTheNarrowedChainOutputScaledAndTheWarmUpSampleIsNot)
{
    for (int k : { 0, 2 })
    {
        // Two identical chains, one driven by whole blocks and one driven sample by sample.
        Chain blocks (48000.0f, k), samples (48000.0f, k);
        auto x = chaintest::guitarLike (48000.0, 2048, 0.4);
        auto pre = x;
        // The preamp output is kept separately so the power amp's per-sample pass can be fed the
        // same input.
        blocks.pre.processMono (pre.data(), (int) pre.size());
        auto out = pre;
        blocks.power.processMono (out.data(), (int) out.size());
        for (size_t i = 0; i < x.size(); ++i)
        {
            double l = x[i], r = 0.0;
            // Per-sample stereo call with a silent right input, compared against the
            // float-narrowed left output.
            samples.pre.processSampleStereo (&l, &r);
            ASSERT_EQ (pre[i], (float) l) << "preamp, x" << (1 << k) << " at " << i;
            l = pre[i];
            r = 0.0;
            samples.power.processSampleStereo (&l, &r);
            // The power amp's block output equals its per-sample output narrowed to float and then
            // scaled by 0.08.
            ASSERT_EQ (out[i], (float) l * 0.08f) << "power amp, x" << (1 << k) << " at " << i;
        }
    }
}
