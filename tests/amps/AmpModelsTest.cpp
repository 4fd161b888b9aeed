// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/MBMVC1Amp.h"
#include "amps/MBMVC2Amp.h"
#include "amps/MBMVC3Amp.h"
#include "support/ModelChain.h"
#include "support/SignalMeasure.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

// The three amplifier models as whole chains: routing of the controls to their stages,
// each model's and channel's character, agreement across rates and oversampling factors,
// aliasing, silence and robustness.

using namespace chaintest;

namespace
{
// Default host rate for the measurements, the reference stages and the chains below; tests that
// vary the rate pass their own.
constexpr double rate48 = 48000.0;

/** Gain (dB) and THD (ratio) of a whole chain for a sine of level dB at f, measured over
    the second half of 0.2 s (whole cycles). */
struct Tone
{
    // gainDb is 20·log10 of output fundamental over input amplitude. thd is the root of the summed
    // squared harmonic magnitudes over the fundamental. h2 and h3 are single-harmonic ratios, not
    // decibels.
    double gainDb, thd, h2, h3;
};

template <class Model>
Tone measureTone (const Settings& s, double levelDb, double f = 480.0, double rate = rate48, int factor = 0)
{
    // The chain is built with the given settings, so the tone passes through every stage of the
    // model, including any oversampling the factor index selects.
    ModelChain<Model> chain ((float) rate, factor, s);
    const double amplitude = std::pow (10.0, levelDb / 20.0);
    // 0.2 s of samples, for example 9600 at 48 kHz, of which only the last 4800 are analysed.
    const int n = (int) (rate * 0.2);
    auto x = sine (f, rate, n, amplitude);
    chain.run (x);
    // Dropping the first half discards the settling transient after the chain starts, so only the
    // steady state is measured.
    std::vector<double> y (x.begin() + n / 2, x.end());
    // toneAmplitude yields a complex amplitude, which is why std::abs and std::norm apply to it.
    const double fundamental = std::abs (testsignal::toneAmplitude (y, f, rate));
    double harmonics = 0.0;
    // Harmonics are summed only below Nyquist. At 480 Hz and 48 kHz, k runs from 2 to 49, because
    // 50 × 480 equals 24000 and fails the strict test.
    for (int k = 2; k * f < rate / 2; ++k)
        harmonics += std::norm (testsignal::toneAmplitude (y, k * f, rate));
    // Gain is taken against the input amplitude, so 0 dB means the fundamental leaves at the level
    // it entered. The harmonic ratios are against the output fundamental.
    return { testsignal::toDecibels (fundamental / amplitude), std::sqrt (harmonics) / fundamental,
             std::abs (testsignal::toneAmplitude (y, 2 * f, rate)) / fundamental,
             std::abs (testsignal::toneAmplitude (y, 3 * f, rate)) / fundamental };
}

// Only channel and gain are set; every other Settings field keeps its default value.
Settings channelAt (int channel, float gain = 0.5f)
{
    Settings s;
    s.channel = channel;
    s.gain = gain;
    return s;
}

template <class Stage>
bool sameResponse (const Stage& a, const Stage& b)
{
    // Numerator terms must agree within 1e-12, scaled by their size once above 1. Denominator
    // terms are compared from k = 1, so a0 is not checked.
    for (int k = 0; k <= Stage::order; ++k)
        if (std::abs (a.getB (k) - b.getB (k)) > 1e-12 * std::max (1.0, std::abs (b.getB (k)))
            || (k > 0 && std::abs (a.getA (k) - b.getA (k)) > 1e-12))
            return false;
    return true;
}

/** A fresh stage at rate, configured and installed, to compare a chain's stage with. */
template <class Stage, typename Configure>
Stage reference (double rate, Configure&& configure)
{
    // The rate is set before configure and update() runs last, so the coefficients reflect both
    // the rate and every setter the lambda called.
    Stage s;
    s.setSampleRate ((float) rate);
    configure (s);
    s.update();
    return s;
}

/** Runs blocks of silence long enough for every ramp to end. */
template <class Chain>
void settle (Chain& c)
{
    // Silence in 512-sample blocks, 16 blocks in all, so block-wise parameter ramps advance as
    // they would in a host.
    std::vector<float> x (8192, 0.0f);
    c.run (x, 512);
}

template <class Model>
struct AmpModel : ::testing::Test
{
};
using Models = ::testing::Types<MBMVC2Model, MBMVC3Model>;
// Only the second and third models get the typed tests; the first model is checked in the
// AmpModels tests.
TYPED_TEST_SUITE (AmpModel, Models);
} // namespace

//== Routing ===============================================================================

TEST (MBMVC2Chain, ChannelRevoicesSevenStagesAndModeTwo)
{
    // The chain starts on channel 0, so switching to channel 2 forces every channel-dependent
    // stage to be recomputed.
    ModelChain<MBMVC2Model> c ((float) rate48, 0, channelAt (0));
    auto& pre = c.pre;
    // The preamp is driven directly: the setter stores the channel and channelChanged() starts the
    // coefficient update that settle() lets finish.
    c.pre.setChannel (2);
    c.pre.channelChanged();
    settle (c);
    const auto ch2 = [] (auto& s) { s.setChannel (2); };
    EXPECT_TRUE (sameResponse (pre.getPreFirstTube(), reference<MBMVC2PreFirstTubeThickStage> (rate48, ch2)));
    EXPECT_TRUE (sameResponse (pre.getPreSecondTube(), reference<MBMVC2PreSecondTubeStage> (rate48, ch2)));
    EXPECT_TRUE (sameResponse (pre.getPostToneStack(), reference<MBMVC2PostToneStackStage> (rate48, ch2)));
    EXPECT_TRUE (sameResponse (pre.getPreThirdTube(), reference<MBMVC2PreThirdTubeStage> (rate48, ch2)));
    // The reference uses gain 0.5, the value channelAt put in the chain, so only the channel can
    // make the two differ.
    EXPECT_TRUE (sameResponse (pre.getGainStage(), reference<MBMVC2GainStage> (rate48,
                                                                               [] (auto& s)
                                                                               {
                                                                                   s.setChannel (2);
                                                                                   s.setGain (0.5f);
                                                                               })));
    // For this to hold, the chain's master and tone controls must rest at 0.5 after construction.
    EXPECT_TRUE (sameResponse (pre.getMaster(), reference<MBMVC2MasterStage> (rate48,
                                                                              [] (auto& s)
                                                                              {
                                                                                  s.setChannel (2);
                                                                                  s.setMaster (0.5f);
                                                                              })));
    EXPECT_TRUE (sameResponse (pre.getToneStack(), reference<MBMVC2ToneStackStage> (rate48,
                                                                                    [] (auto& s)
                                                                                    {
                                                                                        s.setChannel (2);
                                                                                        s.setLow (0.5f);
                                                                                        s.setMid (0.5f);
                                                                                        s.setHigh (0.5f);
                                                                                    })));
    // Mode: the first and fourth tube inputs only.
    const auto fourthBefore = pre.getPreFourthTube();
    // Copies are taken before the mode change, so later comparisons can tell whether the mode
    // touched these stages.
    const auto gainBefore = pre.getGainStage();
    c.pre.setModeOn (true);
    c.pre.modeChanged();
    settle (c);
    EXPECT_FALSE (sameResponse (pre.getPreFourthTube(), fourthBefore));
    // This reference sets only the mode, so the fourth tube's response does not follow the
    // channel.
    EXPECT_TRUE (sameResponse (pre.getPreFourthTube(), reference<MBMVC2PreFourthTubeThickStage> (
                                                           rate48, [] (auto& s) { s.setMode (1); })));
    EXPECT_TRUE (
        sameResponse (pre.getPreFirstTube(), reference<MBMVC2PreFirstTubeThickStage> (rate48,
                                                                                      [] (auto& s)
                                                                                      {
                                                                                          s.setChannel (2);
                                                                                          s.setMode (1);
                                                                                      })));
    // The gain stage must be untouched by the mode switch.
    EXPECT_TRUE (sameResponse (pre.getGainStage(), gainBefore));
}

TEST (MBMVC3Chain, ChannelActsLateAndOnThePresenceNetwork)
{
    // Built through the module interface rather than ModelChain: rate, block size, reset, then
    // commit, the same order the module tests use.
    MBMVC3Amp amp;
    amp.setSampleRate ((float) rate48);
    amp.setMaxBlockSize (512, true);
    amp.reset();
    amp.commitParameters();
    auto& pre = amp.getPreamp();
    // Copies taken before the channel change, to show later that the tone stack and gain stage
    // stay as they were.
    const auto tone = pre.getToneStack();
    const auto gain = pre.getGainStage();
    // The normalised value 0.5 decodes to channel index 1.
    amp.setParameter (ampParameters::channel, 0.5f); // channel 1
    amp.parameterChanged (ampParameters::channel);
    std::vector<float> x (512, 0.0f);
    // 16 blocks of 512 silent samples, the same 8192 samples settle() runs, for the channel ramps
    // to finish.
    for (int b = 0; b < 16; ++b)
        amp.processMono (x.data(), 512);
    const auto ch1 = [] (auto& s) { s.setChannel (1); };
    EXPECT_TRUE (sameResponse (pre.getPostFifthTube(), reference<MBMVC3PostFifthTubeStage> (rate48, ch1)));
    EXPECT_TRUE (sameResponse (pre.getPreSixthTube(), reference<MBMVC3PreSixthTubeStage> (rate48, ch1)));
    EXPECT_TRUE (sameResponse (pre.getSendLevel(), reference<MBMVC3SendLevelStage> (rate48, ch1)));
    EXPECT_TRUE (sameResponse (pre.getToneStack(), tone));
    EXPECT_TRUE (sameResponse (pre.getGainStage(), gain));
    // The channel reaches the power amp's presence network as well, configured here with presence
    // at 0.5.
    EXPECT_TRUE (sameResponse (amp.getPowerAmp().getPresenceStage(),
                               reference<MBMVC3PresenceStage> (rate48,
                                                               [] (auto& s)
                                                               {
                                                                   s.setChannel (1);
                                                                   s.setPresence (0.5f);
                                                               })));
}

TEST (MBMVC2Chain, FirstThreeTubesReadTheSecondSetAndTheFourthTheFirst)
{
    // At rest each tube's state settles where its table set puts it.
    ModelChain<MBMVC2Model> b ((float) rate48, 0);
    ModelChain<MBMVC1Model> a ((float) rate48, 0);
    // The rest state of the first model's fourth tube stands as the reference for the first table
    // set.
    const double firstSetRest = a.pre.getTube (3).getState (0);
    // Each of the second model's first three tubes must rest more than 0.2 away from the first-set
    // value. The fourth tube must rest within 0.01 of it.
    for (int t = 0; t < 3; ++t)
        EXPECT_GT (std::abs (b.pre.getTube (t).getState (0) - firstSetRest), 0.2) << t;
    EXPECT_NEAR (b.pre.getTube (3).getState (0), firstSetRest, 0.01);

    ModelChain<MBMVC3Model> c ((float) rate48, 0);
    // All six tubes of the third model must rest together, and away from the first set: they share
    // one table set.
    for (int t = 1; t < 6; ++t)
        EXPECT_NEAR (c.pre.getTube (t).getState (0), c.pre.getTube (0).getState (0), 0.01) << t;
    EXPECT_GT (std::abs (c.pre.getTube (0).getState (0) - firstSetRest), 0.2);
}

TEST (MBMVC3Chain, WithTheGainAtZeroTheParallelBranchStillCarriesTheSignal)
{
    // At -40 dBFS the chain stays near small-signal, so the gap between the two measurements
    // reflects the gain control rather than clipping.
    const auto open = measureTone<MBMVC3Model> (channelAt (0, 0.5f), -40.0);
    const auto closed = measureTone<MBMVC3Model> (channelAt (0, 0.0f), -40.0);
    // With the gain at zero, some signal must still get through the path around the gain stage.
    EXPECT_GT (closed.gainDb, -60.0); // not silent: the branch around the gain stage
    EXPECT_GT (open.gainDb - closed.gainDb, 20.0);
}

//== Character =============================================================================

// Each model's first channel at half gain stays near its small-signal distortion at
// -20 dBFS, its third channel at 0.8 distorts above 10 %, and driving harder compresses.
TEST (AmpModels, EachChannelHasItsOwnCharacter)
{
    struct Case
    {
        const char* what;
        // A plain function pointer loses measureTone's default arguments, so each call below
        // passes all five.
        Tone (*measure) (const Settings&, double, double, double, int);
    };
    const Case cases[] = {
        { "A", measureTone<MBMVC1Model> },
        { "B", measureTone<MBMVC2Model> },
        { "C", measureTone<MBMVC3Model> },
    };
    constexpr double f = 220.0; // 22 whole periods in the measured 0.1 s
    for (const auto& c : cases)
    {
        const auto clean = c.measure (channelAt (0, 0.5f), -20.0, f, rate48, 0);
        EXPECT_LT (clean.thd, 0.02) << c.what;
        const auto driven = channelAt (2, 0.8f);
        // The same driven settings at -40, -20 and -6 dBFS give a low, a middle and a hot drive
        // level.
        const auto quiet = c.measure (driven, -40.0, f, rate48, 0);
        const auto loud = c.measure (driven, -20.0, f, rate48, 0);
        const auto hot = c.measure (driven, -6.0, f, rate48, 0);
        EXPECT_GT (loud.thd, 0.10) << c.what;
        EXPECT_GT (hot.thd, quiet.thd) << c.what;
        // Compression means the gain at -6 dBFS sits more than 2 dB under the gain at -40 dBFS.
        EXPECT_GT (quiet.gainDb - hot.gainDb, 2.0) << c.what << ": no compression";
    }
}

// Each model compresses in its own way and has its own harmonic balance. The models play at
// much the same level on purpose, so the gain curve is compared from each model's own gain
// at -40 dBFS: how much the gain falls from -40 to -20 and to -6 dBFS. The closest pair, B and
// C, compress about half a decibel apart at -6 dBFS; a model against itself gives zero.
TEST (AmpModels, ModelsDifferInGainCurveAndSpectrum)
{
    // Indexed as curves[model][level], with levels in the order of the levels array.
    std::array<std::array<Tone, 3>, 3> curves{};
    const double levels[3] = { -40.0, -20.0, -6.0 };
    for (int i = 0; i < 3; ++i)
    {
        curves[0][(size_t) i] = measureTone<MBMVC1Model> (channelAt (1), levels[i]);
        curves[1][(size_t) i] = measureTone<MBMVC2Model> (channelAt (1), levels[i]);
        curves[2][(size_t) i] = measureTone<MBMVC3Model> (channelAt (1), levels[i]);
    }
    for (size_t m = 0; m < 3; ++m)
        for (size_t n = m + 1; n < 3; ++n)
        {
            double curveDiff = 0.0, spectrumDiff = 0.0;
            for (size_t i = 0; i < 3; ++i)
            {
                // Each gain is taken relative to the model's own -40 dBFS gain, so at i = 0 both
                // values are zero and only the curve's shape counts.
                const double compressionM = curves[m][i].gainDb - curves[m][0].gainDb;
                const double compressionN = curves[n][i].gainDb - curves[n][0].gainDb;
                curveDiff = std::max (curveDiff, std::abs (compressionM - compressionN));
                // The 1e-9 keeps toDecibels finite when a second harmonic measures as zero.
                spectrumDiff =
                    std::max (spectrumDiff, std::abs (testsignal::toDecibels (curves[m][i].h2 + 1e-9)
                                                      - testsignal::toDecibels (curves[n][i].h2 + 1e-9)));
            }
            // Printed so the actual margins show in the test log next to the thresholds.
            std::printf ("models %zu vs %zu: gain curves %.2f dB apart, second harmonics %.2f dB\n", m, n,
                         curveDiff, spectrumDiff);
            EXPECT_GT (curveDiff, 0.3) << m << " vs " << n;
            EXPECT_GT (spectrumDiff, 3.0) << m << " vs " << n;
        }
}

TYPED_TEST (AmpModel, ChannelsDifferInResponse)
{
    // Small-signal response at 100 Hz and 12 kHz against 1 kHz, and the second and third
    // harmonics when driven: each channel its own shape or its own distortion.
    std::array<std::array<double, 4>, 3> character{};
    // Per channel: the 100 Hz and 12 kHz response against 1 kHz at gain 0.2 and -50 dBFS, then the
    // second and third harmonics in dB at gain 0.8 and -20 dBFS.
    for (int ch = 0; ch < 3; ++ch)
    {
        const auto s = channelAt (ch, 0.2f);
        const double mid = measureTone<TypeParam> (s, -50.0, 1000.0).gainDb;
        const auto driven = measureTone<TypeParam> (channelAt (ch, 0.8f), -20.0);
        character[(size_t) ch] = { measureTone<TypeParam> (s, -50.0, 100.0).gainDb - mid,
                                   measureTone<TypeParam> (s, -50.0, 12000.0).gainDb - mid,
                                   testsignal::toDecibels (driven.h2), testsignal::toDecibels (driven.h3) };
    }
    for (size_t m = 0; m < 3; ++m)
        for (size_t n = m + 1; n < 3; ++n)
        {
            // most is the largest of the four differences. Channels differ if any one of them
            // exceeds the threshold.
            double most = 0.0;
            for (size_t i = 0; i < 4; ++i)
                most = std::max (most, std::abs (character[m][i] - character[n][i]));
            // Model C's channels 1 and 2 differ only after the fifth tube and in the presence
            // capacitor: by about 0.3 dB.
            EXPECT_GT (most, 0.2) << m << " vs " << n;
        }
}

//== Rates and factors =====================================================================

TYPED_TEST (AmpModel, GainAgreesAcrossRatesAndFactors)
{
    const auto s = channelAt (0, 0.2f);
    // Channel 0 at gain 0.2 and -40 dBFS stays near small-signal, so the gain should not depend on
    // rate or factor.
    const double reference = measureTone<TypeParam> (s, -40.0, 1000.0, rate48, 0).gainDb;
    // Factor indices 1 to 3 must match the unoversampled gain within 1 dB. Other host rates get
    // 1.5 dB.
    for (int factor = 1; factor < 4; ++factor)
        EXPECT_NEAR (measureTone<TypeParam> (s, -40.0, 1000.0, rate48, factor).gainDb, reference, 1.0)
            << factor;
    for (double rate : { 44100.0, 96000.0 })
        EXPECT_NEAR (measureTone<TypeParam> (s, -40.0, 1000.0, rate, 0).gainDb, reference, 1.5) << rate;
}

TYPED_TEST (AmpModel, EightTimesOversamplingAliasesLessThanNone)
{
    // A driven 4110 Hz tone: harmonics above 24 kHz fold back between the harmonics.
    auto aliasRatio = [] (int factor)
    {
        ModelChain<TypeParam> chain ((float) rate48, factor, channelAt (2, 0.8f));
        // 0.1 s of 4110 Hz holds exactly 411 periods. Harmonics 1 to 5 lie below 24 kHz, since 6 ×
        // 4110 = 24660.
        const double f = 4110.0;
        auto x = sine (f, rate48, 9600, 0.3);
        chain.run (x);
        std::vector<double> y (x.begin() + 4800, x.end());
        double total = 0.0;
        for (double v : y)
            total += v * v / (double) y.size();
        double harmonic = 0.0;
        for (int k = 1; k * f < rate48 / 2; ++k)
            harmonic += std::norm (testsignal::toneAmplitude (y, k * f, rate48)) / 2.0;
        // What is left is the fraction of power between the harmonics: folded products and any
        // other residue.
        return (total - harmonic) / total;
    };
    const double none = aliasRatio (0), eight = aliasRatio (3);
    EXPECT_LT (eight, none * 0.25) << none << " " << eight; // at least 6 dB less
}

//== Silence and robustness ================================================================

TYPED_TEST (AmpModel, SilentAfterWarmUp)
{
    for (int factor : { 0, 3 })
    {
        // Channel 2 at full gain is the hottest setting, so any offset or self-oscillation left
        // after the chain's start would show here.
        ModelChain<TypeParam> chain ((float) rate48, factor, channelAt (2, 1.0f));
        std::vector<float> x (4800, 0.0f);
        chain.run (x);
        float peak = 0.0f;
        for (float v : x)
            peak = std::max (peak, std::abs (v));
        // 1e-4 is -80 dBFS, for both no oversampling and factor index 3.
        EXPECT_LT (peak, 1e-4f) << factor;
    }
}

TYPED_TEST (AmpModel, NoNaNUnderNoiseAndKnobSweeps)
{
    ModelChain<TypeParam> chain ((float) rate48, 1);
    // 48128 is 188 blocks of 256 samples. An amplitude of 2.0 drives the input past full scale.
    auto x = noise (48128, 2.0); // whole blocks of 256
    Settings s;
    for (size_t b = 0; b * 256 < x.size(); ++b)
    {
        // 37 mod 101 steps v through 0.00 to 1.00 out of order. For example, b = 3 gives 111 mod
        // 101 = 10, so v = 0.10.
        const float v = (float) ((b * 37) % 101) / 100.0f;
        // The channel changes every 20 blocks, the mode every 7 and the EQ switch every 3, so the
        // changes fall in different blocks.
        s.channel = (int) (b / 20) % 3;
        s.modeOn = (b / 7) % 2 == 1;
        s.gain = v;
        s.low = 1.0f - v;
        s.mid = v;
        s.high = 0.5f * v;
        s.master = 1.0f - v;
        s.presence = v;
        s.eqOn = b % 3 == 0;
        s.eq[2] = v;
        s.sag = v;
        s.bias = 1.0f - v;
        // New settings and every change notification arrive before each block, as automation would
        // deliver them.
        chain.set (s);
        chain.notifyAll();
        chain.processMono (x.data() + b * 256, 256);
    }
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_TRUE (std::isfinite (x[i]) && std::abs (x[i]) < 10.0f) << i;
}

TYPED_TEST (AmpModel, StereoChannelsMatchMonoRuns)
{
    // Three chains with identical construction, so any difference can only come from stereo versus
    // mono processing.
    ModelChain<TypeParam> stereo ((float) rate48, 1), left ((float) rate48, 1), right ((float) rate48, 1);
    auto l = guitarLike (rate48, 4096, 0.4);
    auto r = noise (4096, 0.2);
    // The mono chains get copies of the same input before the stereo chain overwrites l and r in
    // place.
    auto ml = l, mr = r;
    for (int s = 0; s < 4096; s += 256)
    {
        stereo.processStereo (l.data() + s, r.data() + s, 256);
        left.processMono (ml.data() + s, 256);
        right.processMono (mr.data() + s, 256);
    }
    // Exact equality: each stereo side must be computed bit for bit as a separate mono run would
    // compute it.
    EXPECT_EQ (l, ml);
    EXPECT_EQ (r, mr);
}

//== Modules ===============================================================================

TEST (AmpModels, ModulesCarryTheirNamesAndRunTheirChains)
{
    MBMVC2Amp b;
    MBMVC3Amp c;
    EXPECT_STREQ (b.getName(), "MBMVC2Amp");
    EXPECT_STREQ (c.getName(), "MBMVC3Amp");
    for (ModuleModel* m : { (ModuleModel*) &b, (ModuleModel*) &c })
    {
        // Both modules expose the same 18 parameters.
        EXPECT_EQ (m->getNumParameters(), 18);
        m->setSampleRate (44100.0f);
        m->setMaxBlockSize (256, true);
        m->reset();
        m->commitParameters();
        auto x = sine (220.0, 44100.0, 4096, 0.5);
        const auto dry = x;
        for (int s = 0; s < 4096; s += 256)
            m->processMono (x.data() + s, 256);
        // The largest sample-wise change from the dry sine must exceed 0.05, so the committed
        // chain is actually shaping the signal.
        double difference = 0.0;
        for (size_t i = 0; i < x.size(); ++i)
            difference = std::max (difference, (double) std::abs (x[i] - dry[i]));
        EXPECT_GT (difference, 0.05) << m->getName();
    }
}
