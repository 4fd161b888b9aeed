// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/cabinet/NewAmpCabinet.h"
#include "dsp/common/BackgroundWorker.h"
#include "support/ModuleTestSupport.h"
#include "tests/dsp/convolution/RandomSignal.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Buffer = std::vector<float>;
using moduletest::Settings;
using C = NewAmpCabinet;

// The block length used to flush and process in most tests; measureImpulse rounds its run of zeros
// to a multiple of it.
constexpr int blockSize = 512;
// The module's output is expected to be 0.2 times the convolution with the built impulse, so
// measured impulses are divided by this value before comparison.
constexpr float outputGain = 0.2f;

// Below 68 kHz the impulse has 4096 taps, otherwise 8192: for example 44100 and 48000 give 4096,
// and 96000 and 192000 give 8192.
int tapsAt (double rate)
{
    return rate < 68000.0 ? 4096 : 8192;
}

// Choice value that decodes to index i of count (the host sends exact fractions).
float choice (int i, int count)
{
    // Scaling the value back by count - 1 gives i exactly: choice (2, 5) = 0.5, and 0.5 x 4 = 2.
    return (float) i / (float) (count - 1);
}

struct Stereo
{
    Buffer left, right;
};

// The module's impulse response over taps samples, divided by the set's gain. Zeros first
// run out whatever the module heard before.
Stereo measureImpulse (NewAmpCabinet& cabinet, int taps)
{
    // Zeros covering the impulse plus 2048 samples, rounded up to whole blocks with one block to
    // spare: for 4096 taps, (6144 / 512 + 1) x 512 = 6656.
    const int flush = ((taps + 2048) / blockSize + 1) * blockSize;
    Buffer l ((size_t) (flush + taps), 0.0f), r ((size_t) (flush + taps), 0.0f);
    // A unit impulse on both channels at the first sample after the flush; the taps samples from
    // there on are the response.
    l[(size_t) flush] = r[(size_t) flush] = 1.0f;
    moduletest::processStereo (cabinet, l, r, blockSize);
    Stereo out;
    for (size_t n = (size_t) flush; n < l.size(); ++n)
    {
        out.left.push_back (l[n] / outputGain);
        out.right.push_back (r[n] / outputGain);
    }
    return out;
}

// Only the first taps samples are compared, each within an absolute 4e-6.
void expectImpulse (const Buffer& measured, const float* expected, int taps, const std::string& where)
{
    for (int n = 0; n < taps; ++n)
        ASSERT_NEAR (measured[(size_t) n], expected[n], 4e-6) << where << ", tap " << n;
}

// Settings of both sides that reach every field of the decoding.
const Settings busySettings = {
    { cabinetParameters::cabTypeA, choice (2, 5) }, { cabinetParameters::micTypeA, choice (3, 9) },
    { cabinetParameters::micAxisA, 0.3f },          { cabinetParameters::micDistanceA, 0.6f },
    { cabinetParameters::micPanningA, 0.2f },       { cabinetParameters::micVolumeA, 0.9f },
    { cabinetParameters::cabTypeB, choice (0, 5) }, { cabinetParameters::micTypeB, choice (5, 9) },
    { cabinetParameters::micAngledOnB, 1.0f },      { cabinetParameters::micAxisB, 0.9f },
    { cabinetParameters::micDistanceB, 0.2f },      { cabinetParameters::micPhaseOnB, 1.0f },
    { cabinetParameters::micPanningB, 0.9f },       { cabinetParameters::micVolumeB, 0.4f },
    { cabinetParameters::micMixAB, 0.35f },
};

// The same settings, decoded by hand.
CabinetSettings busyDecoded (bool stereo)
{
    CabinetSettings s;
    // The fields match busySettings one by one: A leaves phase and angled unset, so both stay
    // false, while B sets both to on.
    s.a = { true, 2, 3, false, false, 0.3f, 0.6f, 0.2f, 0.9f };
    s.b = { true, 0, 5, true, true, 0.9f, 0.2f, 0.9f, 0.4f };
    s.stereo = stereo;
    s.mix = 0.35f;
    // MicVolumeAB is not in busySettings, so the overall volume stays at its default of 0.5.
    s.volume = 0.5f;
    return s;
}
} // namespace

//==============================================================================
// Parameters

TEST (NewAmpCabinet, ParameterTable)
{
    NewAmpCabinet cabinet;
    EXPECT_STREQ (cabinet.getName(), "New Amp Cabinet");
    ASSERT_EQ (cabinet.getNumParameters(), 22);
    const char* names[] = { "OnBypass",     "StereoOn",     "CabOnA",       "CabTypeA",     "MicTypeA",
                            "MicPhaseOnA",  "MicAngledOnA", "MicAxisA",     "MicDistanceA", "MicPanningA",
                            "MicVolumeA",   "CabOnB",       "CabTypeB",     "MicTypeB",     "MicPhaseOnB",
                            "MicAngledOnB", "MicAxisB",     "MicDistanceB", "MicPanningB",  "MicVolumeB",
                            "MicMixAB",     "MicVolumeAB" };
    // Switches default on or off, choices to index 0, and the panning, volume, mix and A/B volume
    // levels to 0.5.
    const float defaults[] = { 1, 0, 1, 0, 0, 0, 0, 0,    0,    0.5f, 0.5f,
                               1, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 0.5f, 0.5f };
    for (int i = 0; i < 22; ++i)
    {
        EXPECT_STREQ (cabinet.getParameterName (i), names[i]);
        EXPECT_EQ (cabinet.getParameterDefault (i), defaults[i]) << i;
        EXPECT_EQ (cabinet.getParameter (i), defaults[i]) << i;
    }
    // Indices outside the 22 get an empty name and a default of 0, and setting and announcing them
    // is exercised with no entry to change.
    for (int i : { -1, 22, 100 })
    {
        EXPECT_STREQ (cabinet.getParameterName (i), "");
        EXPECT_EQ (cabinet.getParameterDefault (i), 0.0f);
        cabinet.setParameter (i, 0.7f);
        cabinet.parameterChanged (i);
    }
}

// Choices round halves up; every value is clamped before it picks an index, so nothing
// outside the bank is ever asked for. A level that is not finite takes its default.
TEST (NewAmpCabinet, DecodingClampsBeforeChoosing)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        int index;
        float value;
        float expected; // the decoded field, as a float
    };
    // Traced cases: cabTypeA 0.375 x 4 = 1.5 rounds up to 2, but 0.37 x 4 = 1.48 gives 1; micTypeA
    // 0.0625 x 8 = 0.5 gives 1 and 0.9375 x 8 = 7.5 gives 8; a NaN panning, or a -inf volume or
    // mix, falls back to 0.5.
    const Case cases[] = {
        { cabinetParameters::cabTypeA, 0.375f, 2 },    { cabinetParameters::cabTypeA, 0.37f, 1 },
        { cabinetParameters::cabTypeA, 7.0f, 4 },      { cabinetParameters::cabTypeA, -3.0f, 0 },
        { cabinetParameters::cabTypeA, nan, 0 },       { cabinetParameters::cabTypeB, inf, 4 },
        { cabinetParameters::cabTypeB, -inf, 0 },      { cabinetParameters::micTypeA, 0.0625f, 1 },
        { cabinetParameters::micTypeA, 1.125f, 8 },    { cabinetParameters::micTypeB, nan, 0 },
        { cabinetParameters::micTypeB, 0.9375f, 8 },   { cabinetParameters::micAxisA, 2.0f, 1 },
        { cabinetParameters::micAxisA, nan, 0 },       { cabinetParameters::micDistanceB, -1.0f, 0 },
        { cabinetParameters::micPanningA, nan, 0.5f }, { cabinetParameters::micPanningB, 3.0f, 1 },
        { cabinetParameters::micVolumeA, -inf, 0.5f }, { cabinetParameters::micMixAB, nan, 0.5f },
        { cabinetParameters::micVolumeAB, 9.0f, 1 },   { cabinetParameters::cabOnA, 0.5f, 1 },
        { cabinetParameters::cabOnA, 0.49f, 0 },       { cabinetParameters::cabOnB, nan, 0 },
        { cabinetParameters::micPhaseOnA, 0.5f, 1 },   { cabinetParameters::micAngledOnB, 2.0f, 1 },
        { cabinetParameters::stereoOn, 0.75f, 1 },
    };
    // Side-B indices are shifted down by the gap between cabOnB and cabOnA, so one switch serves
    // both sides; for example micTypeB maps to micTypeA and is then read from s.b.
    const auto field = [] (const CabinetSettings& s, int index) -> float
    {
        const bool b = index >= cabinetParameters::cabOnB && index <= cabinetParameters::micVolumeB;
        const auto& side = b ? s.b : s.a;
        switch (b ? index - (cabinetParameters::cabOnB - cabinetParameters::cabOnA) : index)
        {
            case cabinetParameters::stereoOn:
                return s.stereo;
            case cabinetParameters::cabOnA:
                return side.on;
            case cabinetParameters::cabTypeA:
                return (float) side.cabinet;
            case cabinetParameters::micTypeA:
                return (float) side.microphone;
            case cabinetParameters::micPhaseOnA:
                return side.phase;
            case cabinetParameters::micAngledOnA:
                return side.angled;
            case cabinetParameters::micAxisA:
                return side.axis;
            case cabinetParameters::micDistanceA:
                return side.distance;
            case cabinetParameters::micPanningA:
                return side.pan;
            case cabinetParameters::micVolumeA:
                return side.volume;
            case cabinetParameters::micMixAB:
                return s.mix;
            case cabinetParameters::micVolumeAB:
                return s.volume;
            default:
                // Indices with no field return -1, which no expected value equals, so an unmapped
                // case fails.
                return -1.0f;
        }
    };

    BackgroundWorker worker;
    NewAmpCabinet cabinet;
    cabinet.setBackgroundWorker (&worker);
    moduletest::prepare (cabinet, 48000.0, blockSize, {});
    for (const auto& c : cases)
    {
        // The decoded settings are read straight after each single change, so each case checks one
        // field in isolation.
        moduletest::change (cabinet, c.index, c.value);
        EXPECT_EQ (field (cabinet.getDecodedSettings(), c.index), c.expected)
            << cabinet.getParameterName (c.index) << " = " << c.value;
    }
    cabinet.finishPendingRebuild();

    // Whatever was set, the module keeps producing finite sound.
    auto x = moduletest::sine (440.0, 48000.0, 4 * blockSize, 0.5);
    moduletest::processMono (cabinet, x, blockSize);
    for (float v : x)
        ASSERT_TRUE (std::isfinite (v));
    // Besides being finite, the output must not be silent: its peak must exceed 1e-3.
    EXPECT_GT (moduletest::peak (x), 1e-3f);
}

//==============================================================================
// Mixing: the module's impulse response at 96 kHz (no resampling) against the bank

namespace
{
// Side A: cabinet 1, microphone 2 at position 0 (straight, centre, near).
// Side B: cabinet 4, microphone 7 at position 11 (angled, edge, far).
const Settings sideA = { { cabinetParameters::cabTypeA, choice (1, 5) },
                         { cabinetParameters::micTypeA, choice (2, 9) } };
// Angled selects the second group of six positions, and axis 1 with distance 1 is that group's
// last point, so the position is 6 + 5 = 11.
const Settings sideB = { { cabinetParameters::cabTypeB, choice (4, 5) },
                         { cabinetParameters::micTypeB, choice (7, 9) },
                         { cabinetParameters::micAngledOnB, 1.0f },
                         { cabinetParameters::micAxisB, 1.0f },
                         { cabinetParameters::micDistanceB, 1.0f } };

struct MixCase
{
    const char* name;
    Settings settings;
    // Each channel's expected impulse is xA times A's record plus xB times B's record.
    float leftA, leftB, rightA, rightB; // each channel's impulse = xA x A + xB x B
};

// Mono cases: mix 0.25 with A/B volume 0.7 gives A 0.75 x 0.7 = 0.525 and B 0.25 x 0.7 = 0.175.
// Stereo cases pan linearly: A at pan 0.25 and volume 0.6 gives left 0.45 and right 0.15, and B at
// pan 1 puts all of its 0.4 on the right.
const MixCase mixCases[] = {
    // Mono: the mix x 2 x volume A/B, halved again; volume A/B = 0.7 throughout.
    { "MonoSideAOnly", { { cabinetParameters::cabOnB, 0.0f } }, 0.7f, 0, 0.7f, 0 },
    { "MonoSideBOnly", { { cabinetParameters::cabOnA, 0.0f } }, 0, 0.7f, 0, 0.7f },
    { "MonoMixZero", { { cabinetParameters::micMixAB, 0.0f } }, 0.7f, 0, 0.7f, 0 },
    { "MonoMixOne", { { cabinetParameters::micMixAB, 1.0f } }, 0, 0.7f, 0, 0.7f },
    { "MonoMixQuarter", { { cabinetParameters::micMixAB, 0.25f } }, 0.525f, 0.175f, 0.525f, 0.175f },
    { "MonoBothOffPlayBoth",
      { { cabinetParameters::micMixAB, 0.25f },
        { cabinetParameters::cabOnA, 0 },
        { cabinetParameters::cabOnB, 0 } },
      0.525f,
      0.175f,
      0.525f,
      0.175f },
    { "MonoPhaseA",
      { { cabinetParameters::cabOnB, 0.0f }, { cabinetParameters::micPhaseOnA, 1.0f } },
      -0.7f,
      0,
      -0.7f,
      0 },
    // Stereo: each side panned at its own volume; volume A/B and the mix play no part.
    { "StereoPanAHardLeftBOff",
      { { cabinetParameters::stereoOn, 1 },
        { cabinetParameters::micPanningA, 0 },
        { cabinetParameters::micVolumeA, 0.8f },
        { cabinetParameters::cabOnB, 0 } },
      0.8f,
      0,
      0,
      0 },
    { "StereoBothPanned",
      { { cabinetParameters::stereoOn, 1 },
        { cabinetParameters::micPanningA, 0.25f },
        { cabinetParameters::micVolumeA, 0.6f },
        { cabinetParameters::micPanningB, 1.0f },
        { cabinetParameters::micVolumeB, 0.4f } },
      0.45f,
      0,
      0.15f,
      0.4f },
    { "StereoBothOffPlayBoth",
      { { cabinetParameters::stereoOn, 1 },
        { cabinetParameters::micPanningA, 0.25f },
        { cabinetParameters::micVolumeA, 0.6f },
        { cabinetParameters::micPanningB, 1.0f },
        { cabinetParameters::micVolumeB, 0.4f },
        { cabinetParameters::cabOnA, 0 },
        { cabinetParameters::cabOnB, 0 } },
      0.45f,
      0,
      0.15f,
      0.4f },
};

// An empty fixture that lets each MixCase run as its own named test.
class CabinetMixing : public ::testing::TestWithParam<MixCase>
{
};
} // namespace

TEST_P (CabinetMixing, ImpulseIsTheExpectedBlendOfTheSides)
{
    const auto& c = GetParam();
    Settings settings = sideA;
    settings.insert (settings.end(), sideB.begin(), sideB.end());
    settings.push_back ({ cabinetParameters::micVolumeAB, 0.7f });
    // The case's own values come after the shared sides and the 0.7 A/B volume.
    settings.insert (settings.end(), c.settings.begin(), c.settings.end());
    NewAmpCabinet cabinet;
    // At 96 kHz no resampling is involved, so the impulses can be compared directly with the
    // bank's records.
    moduletest::prepare (cabinet, 96000.0, blockSize, settings);

    // Records are indexed cabinet x 9 + microphone, so cabinet 1 with microphone 2 is record 11
    // and cabinet 4 with microphone 7 is record 43.
    const float* a = CabinetBank::impulse (1 * 9 + 2, 0);
    const float* b = CabinetBank::impulse (4 * 9 + 7, 11);
    Buffer left (8192), right (8192);
    for (size_t n = 0; n < left.size(); ++n)
    {
        left[n] = c.leftA * a[n] + c.leftB * b[n];
        right[n] = c.rightA * a[n] + c.rightB * b[n];
    }
    const auto measured = measureImpulse (cabinet, 8192);
    expectImpulse (measured.left, left.data(), 8192, "left");
    expectImpulse (measured.right, right.data(), 8192, "right");

    // Mono processing uses the left impulse.
    Buffer x (8192 + blockSize, 0.0f);
    // Zeros from the checks above have already flushed the module, so the impulse can start at
    // sample 0; the extra block lets the last 8192 samples be processed.
    x[0] = 1.0f;
    moduletest::processMono (cabinet, x, blockSize);
    for (size_t n = 0; n < 8192; ++n)
        ASSERT_NEAR (x[n] / outputGain, left[n], 4e-6) << "mono, tap " << n;
}

INSTANTIATE_TEST_SUITE_P (MonoAndStereo, CabinetMixing, ::testing::ValuesIn (mixCases),
                          [] (const auto& p) { return std::string (p.param.name); });

//==============================================================================
// Output = 0.2 x the direct convolution with the built impulse, at every rate band

namespace
{
struct RateCase
{
    double rate;
    bool stereo;
};

class CabinetConvolution : public ::testing::TestWithParam<RateCase>
{
};

// 0.2 x sum over k < taps of x[n - k] h[k], in double, for every step-th n.
double largestError (const Buffer& x, const Buffer& y, const float* h, int taps, size_t step, double& peak)
{
    // Only every step-th output sample is checked, to keep the direct sum affordable. peak is not
    // reset here, so the left and right calls share a single peak.
    double worst = 0.0;
    for (size_t n = 0; n < x.size(); n += step)
    {
        double sum = 0.0;
        // Stopping at k = n treats the input before its first sample as zero.
        for (size_t k = 0; k < (size_t) taps && k <= n; ++k)
            sum += (double) x[n - k] * (double) h[k];
        peak = std::max (peak, std::abs (0.2 * sum));
        worst = std::max (worst, std::abs (0.2 * sum - (double) y[n]));
    }
    return worst;
}
} // namespace

TEST_P (CabinetConvolution, OutputIsOneFifthOfTheDirectConvolutionWithTheBuiltImpulse)
{
    const auto [rate, stereo] = GetParam();
    const int taps = tapsAt (rate);
    auto settings = busySettings;
    // busySettings set every field except stereo, which each case adds.
    settings.push_back ({ cabinetParameters::stereoOn, stereo ? 1.0f : 0.0f });
    NewAmpCabinet cabinet;
    moduletest::prepare (cabinet, rate, 300, settings);

    CabinetImpulseBuilder expected;
    // The reference impulse is built from the hand-decoded settings at the same rate, so this
    // checks the decoding and the convolution together.
    expected.build (busyDecoded (stereo), rate);

    // Each input runs 1500 samples past the impulse length, so outputs fed by a full impulse are
    // checked too.
    const auto xl = randomSignal ((size_t) taps + 1500, 3u), xr = randomSignal ((size_t) taps + 1500, 4u);
    auto yl = xl, yr = xr;
    // Blocks of several lengths, some longer than prepared.
    const int sizes[] = { 300, 17, 1, 512, 299, 64 };
    // Block lengths cycle through the sizes, including 512, which exceeds the 300 prepared; the
    // last block is cut to whatever input remains.
    for (size_t start = 0, b = 0; start < yl.size(); ++b)
    {
        const int n = (int) std::min<size_t> ((size_t) sizes[b % 6], yl.size() - start);
        cabinet.processStereo (yl.data() + start, yr.data() + start, n);
        start += (size_t) n;
    }

    double peak = 0.0;
    const double errorLeft = largestError (xl, yl, expected.getLeft(), taps, 3, peak);
    const double errorRight = largestError (xr, yr, expected.getRight(), taps, 3, peak);
    // A peak above 0.05 keeps the relative error bound from being met by near silence.
    EXPECT_GT (peak, 0.05);
    EXPECT_LT (errorLeft, 2e-6 * peak);
    EXPECT_LT (errorRight, 2e-6 * peak);
    if (!stereo)
    {
        // In mono, the builder's two channels must be identical over the used taps.
        EXPECT_EQ (Buffer (expected.getLeft(), expected.getLeft() + taps),
                   Buffer (expected.getRight(), expected.getRight() + taps));
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, CabinetConvolution,
                          ::testing::Values (RateCase{ 44100.0, false }, RateCase{ 44100.0, true },
                                             RateCase{ 48000.0, false }, RateCase{ 48000.0, true },
                                             RateCase{ 96000.0, false }, RateCase{ 96000.0, true },
                                             RateCase{ 192000.0, false }, RateCase{ 192000.0, true }),
                          [] (const auto& p) {
                              // Names read like 44100Stereo or 192000Mono.
                              return std::to_string ((int) p.param.rate)
                                     + (p.param.stereo ? "Stereo" : "Mono");
                          });

//==============================================================================
// Threads

namespace
{
// Keeps the worker busy with a job of its own until released.
class BlockedWorker
{
public:
    // Triggers a job that spins until released, and returns only after the job has started, so the
    // worker thread is occupied from then on.
    explicit BlockedWorker (BackgroundWorker& w)
        : worker (w)
    {
        slot = worker.addJob (
            [this]
            {
                started = true;
                while (!released.load())
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
            });
        worker.trigger (slot);
        while (!started.load())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    // Releasing on destruction frees the worker when the scope ends.
    ~BlockedWorker() { release(); }

    void release()
    {
        // The flag is set first so that the running job's loop can end.
        released = true;
        worker.removeJob (slot);
    }

private:
    BackgroundWorker& worker;
    int slot = -1;
    std::atomic<bool> started{ false }, released{ false };
};
} // namespace

// The synchronisation's commit builds before it returns, worker or not: no silent start.
TEST (NewAmpCabinetThreads, CommitBuildsBeforeItReturns)
{
    BackgroundWorker worker;
    NewAmpCabinet cabinet;
    cabinet.setBackgroundWorker (&worker);
    // The worker is occupied before prepare, so a build that waited on it could not have happened
    // by the count check.
    BlockedWorker busy (worker);
    moduletest::prepare (cabinet, 48000.0, blockSize, busySettings);
    EXPECT_EQ (cabinet.getRebuildCount(), 1u);

    CabinetImpulseBuilder expected;
    expected.build (busyDecoded (false), 48000.0);
    // The measured left impulse must already equal the reference built at 48 kHz.
    expectImpulse (measureImpulse (cabinet, 4096).left, expected.getLeft(), 4096, "after commit");
}

// With the worker stuck, changes return at once and audio goes on with the impulse it has;
// once the worker runs, every change so far is built in one rebuild.
TEST (NewAmpCabinetThreads, ChangesMergeIntoOneRebuildOnTheWorkerAndNeverHoldAudio)
{
    BackgroundWorker worker;
    NewAmpCabinet cabinet;
    cabinet.setBackgroundWorker (&worker);
    moduletest::prepare (cabinet, 48000.0, blockSize, {});
    const unsigned built = cabinet.getRebuildCount();
    const auto before = measureImpulse (cabinet, 4096);

    {
        BlockedWorker busy (worker);
        // 41 rounds of three changes each; the last round, i = 40, leaves axis 1, cabinet B 0 and
        // distance 0, which are the values given to s below.
        for (int i = 0; i <= 40; ++i)
        {
            moduletest::change (cabinet, cabinetParameters::micAxisA, (float) i / 40.0f);
            moduletest::change (cabinet, cabinetParameters::cabTypeB, choice (i % 5, 5));
            moduletest::change (cabinet, cabinetParameters::micDistanceA, 1.0f - (float) i / 40.0f);
        }
        // While the worker is held, no rebuild has happened, and the impulse measured next must be
        // the old one.
        EXPECT_EQ (cabinet.getRebuildCount(), built);
        const auto during = measureImpulse (cabinet, 4096);
        EXPECT_EQ (during.left, before.left);
    }
    // busy has left scope and released the worker, so the pending rebuild can now run.
    worker.waitUntilIdle();
    // Exactly one more rebuild: all 123 changes merged into a single build.
    EXPECT_EQ (cabinet.getRebuildCount(), built + 1);

    // The other fields keep CabinetSettings' own defaults, which must match the parameter defaults
    // the module was prepared with.
    CabinetSettings s;
    s.a.axis = 1.0f;
    s.a.distance = 0.0f;
    s.b.cabinet = 0;
    CabinetImpulseBuilder expected;
    expected.build (s, 48000.0);
    expectImpulse (measureImpulse (cabinet, 4096).left, expected.getLeft(), 4096, "after the worker ran");
}

// One thread automates the microphone of side A and the cabinet of side B without pause
// while the audio thread runs blocks (run under ThreadSanitizer as well): no race, every
// block finite and never silent, and the rebuilds keep up.
TEST (NewAmpCabinetThreads, AutomationWhileAudioRuns)
{
    constexpr double rate = 48000.0;
    constexpr int block = 256, blocks = 600;
    BackgroundWorker worker;
    NewAmpCabinet cabinet;
    cabinet.setBackgroundWorker (&worker);
    moduletest::prepare (cabinet, rate, block, {});

    std::atomic<bool> done{ false };
    std::atomic<int> changes{ 0 };
    std::thread automation (
        [&]
        {
            for (int i = 0; !done.load(); ++i)
            {
                // The axis sweeps from 0 to 1 in steps of 0.01, repeating every 101 rounds, while
                // the distance moves the opposite way.
                const float v = (float) (i % 101) / 100.0f;
                moduletest::change (cabinet, cabinetParameters::micAxisA, v);
                moduletest::change (cabinet, cabinetParameters::micDistanceA, 1.0f - v);
                // Cabinet B moves on every 7 rounds, cycling through all five cabinets.
                moduletest::change (cabinet, cabinetParameters::cabTypeB, choice ((i / 7) % 5, 5));
                (void) cabinet.getDecodedSettings();
                ++changes;
                std::this_thread::sleep_for (std::chrono::microseconds (200));
            }
        });

    // Blocks past the first 600 reuse the source from the start, through b % blocks.
    const auto source = randomSignal ((size_t) (blocks * block), 9u);
    const unsigned builtBefore = cabinet.getRebuildCount();
    double quietest = 1.0;
    // At least `blocks` blocks, and on until the automation and the rebuilds have had their
    // turns, however the machine's load schedules the threads.
    for (int b = 0; b < blocks || changes.load() <= 10 || cabinet.getRebuildCount() <= builtBefore + 1; ++b)
    {
        // Wrapping the index keeps the slice within the source when the loop runs past `blocks`.
        const int s = b % blocks;
        Buffer l (source.begin() + s * block, source.begin() + (s + 1) * block), r = l;
        cabinet.processStereo (l.data(), r.data(), block);
        double energy = 0.0;
        for (int i = 0; i < block; ++i)
        {
            ASSERT_TRUE (std::isfinite (l[(size_t) i]) && std::isfinite (r[(size_t) i])) << "block " << b;
            energy += (double) l[(size_t) i] * l[(size_t) i];
        }
        if (b >= 20) // once the first blocks filled the convolution
            quietest = std::min (quietest, std::sqrt (energy / block));
        // Blocks arrive in real time's order of magnitude, not back to back: a millisecond
        // every other block (sleeps shorter than that return at once with MinGW's threads).
        if (b % 2 == 1)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    // Automation stops, and its thread and the worker are drained before the counts are read.
    done = true;
    automation.join();
    worker.waitUntilIdle();

    EXPECT_GT (changes.load(), 10);
    // More than one rebuild beyond the count before the loop: rebuilds kept up with the
    // automation, not just the first.
    EXPECT_GT (cabinet.getRebuildCount(), builtBefore + 1);
    // Noise of RMS 0.58 through any of these impulses stays far above this.
    EXPECT_GT (quietest, 0.005);
}

// Fed one channel, the module announces each change of its output layout once.
TEST (NewAmpCabinetThreads, StereoSwitchAnnouncesEachChangeOnce)
{
    // Records every message it receives so the test can count the announcements.
    struct Listener : juce::ActionListener
    {
        std::vector<juce::String> messages;
        void actionListenerCallback (const juce::String& message) override { messages.push_back (message); }
    } listener;

    BackgroundWorker worker;
    NewAmpCabinet cabinet;
    cabinet.setBackgroundWorker (&worker);
    cabinet.addActionListener (&listener);
    moduletest::prepare (cabinet, 48000.0, blockSize, {});
    // Any pending rebuild is finished first, then the message loop runs for 20 ms so that queued
    // announcements reach the listener.
    const auto deliver = [&]
    {
        cabinet.finishPendingRebuild();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    };
    deliver();
    // Preparing with default settings announces nothing.
    EXPECT_TRUE (listener.messages.empty());

    moduletest::change (cabinet, cabinetParameters::stereoOn, 1.0f);
    // Setting stereo on twice, then changing an unrelated parameter, must yield one announcement,
    // not three.
    moduletest::change (cabinet, cabinetParameters::stereoOn, 1.0f);
    moduletest::change (cabinet, cabinetParameters::micAxisA, 0.5f);
    deliver();
    ASSERT_EQ (listener.messages.size(), 1u);
    EXPECT_EQ (listener.messages[0], "ModuleViewController arrangeModelInputsOutputs");
    EXPECT_TRUE (cabinet.isStereoOutput());

    moduletest::change (cabinet, cabinetParameters::stereoOn, 0.0f);
    deliver();
    // Switching back to mono is a second change of layout, so a second message arrives.
    EXPECT_EQ (listener.messages.size(), 2u);
    EXPECT_FALSE (cabinet.isStereoOutput());

    // Fed two channels, nothing to announce.
    cabinet.setNumInputChannels (2);
    moduletest::change (cabinet, cabinetParameters::stereoOn, 1.0f);
    deliver();
    // With two inputs, turning stereo on adds no message: the count stays at 2.
    EXPECT_EQ (listener.messages.size(), 2u);
    cabinet.removeActionListener (&listener);
}
