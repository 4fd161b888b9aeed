// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/module/AmpModule.h"
#include "dsp/common/BackgroundWorker.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
// Notices two threads inside the chain at once.
struct ChainWatch
{
    std::atomic<int> inside{ 0 };
    std::atomic<bool> overlapped{ false };
};

struct Inside
{
    explicit Inside (ChainWatch* w)
        : watch (w)
    {
        if (watch != nullptr && watch->inside.fetch_add (1) != 0)
            watch->overlapped = true;
    }
    ~Inside()
    {
        if (watch != nullptr)
            watch->inside.fetch_sub (1);
    }
    ChainWatch* watch;
};

// A stage that doubles the signal and records what the module asks of it.
struct SpyStage
{
    ChainWatch* watch = nullptr;
    int requestedFactor = 0, appliedFactor = 0, applyCount = 0, clears = 0;
    long warmUpSamples = 0;
    long processedSamples = 0;
    std::atomic<int> channel{ -1 };
    std::atomic<float> lastValue{ -1.0f };

    void setSampleRate (float) {}
    void clearState()
    {
        Inside in (watch);
        ++clears;
    }
    void initCoefficients() {}
    void processMono (float* x, int n)
    {
        Inside in (watch);
        processedSamples += n;
        for (int i = 0; i < n; ++i)
            x[i] *= 2.0f;
    }
    void processStereo (float* l, float* r, int n)
    {
        processMono (l, n);
        for (int i = 0; i < n; ++i)
            r[i] *= 2.0f;
    }
    void startWarmUp() {}
    void processSamplesMono (double*, int n)
    {
        Inside in (watch);
        warmUpSamples += n;
    }
    void copyLeftToRight() {}
    void setOversamplingFactor (int k) { requestedFactor = k; }
    void applyOversampling()
    {
        Inside in (watch);
        appliedFactor = requestedFactor;
        ++applyCount;
    }
    void setChannel (int c) { channel = c; }
    void channelChanged() {}
    void record (float v) { lastValue = v; }
};

struct SpyPreamp : SpyStage
{
    void setModeOn (bool) {}
    void modeChanged() {}
    void setGain (float v) { record (v); }
    void gainChanged() {}
    void setLow (float) {}
    void setMid (float) {}
    void setHigh (float) {}
    void toneChanged() {}
    void setMaster (float) {}
    void masterChanged() {}
    void setEQOn (bool) {}
    void setEQLevel80 (float) {}
    void setEQLevel240 (float) {}
    void setEQLevel750 (float) {}
    void setEQLevel2200 (float) {}
    void setEQLevel6600 (float) {}
    void eqChanged() {}
};

struct SpyPowerAmp : SpyStage
{
    void setPresence (float v) { record (v); }
    void presenceChanged() {}
    void setBias (float) {}
    void setSag (float) {}
};

struct SpyModel
{
    using Preamp = SpyPreamp;
    using PowerAmp = SpyPowerAmp;
    static constexpr const char* name = "Spy Amp";
    static constexpr bool channelToPowerAmp = true;
    static void connectTables (SpyPreamp&, SpyPowerAmp&) {}
};

using Amp = AmpModule<SpyModel>;
constexpr float chainGain = 4.0f; // two doubling stages

struct AmpModuleFixture : ::testing::Test
{
    void prepare (float rate, int block = 512)
    {
        amp.getPreamp().watch = &watch;
        amp.getPowerAmp().watch = &watch;
        amp.setSampleRate (rate);
        amp.setMaxBlockSize (block, true);
        amp.reset();
        amp.commitParameters();
    }

    void set (int index, float value)
    {
        amp.setParameter (index, value);
        amp.parameterChanged (index);
    }

    /** Runs count samples of constant 1 in blocks; returns the output. */
    std::vector<float> run (int count, int block = 512)
    {
        std::vector<float> out;
        std::vector<float> buffer ((size_t) block);
        while ((int) out.size() < count)
        {
            std::fill (buffer.begin(), buffer.end(), 1.0f);
            amp.processMono (buffer.data(), block);
            out.insert (out.end(), buffer.begin(), buffer.end());
        }
        return out;
    }

    ChainWatch watch;
    Amp amp;
};
} // namespace

TEST_F (AmpModuleFixture, PassesUnchangedUntilFirstCommit)
{
    amp.getPreamp().watch = &watch;
    amp.getPowerAmp().watch = &watch;
    amp.setSampleRate (48000.0f);
    amp.setMaxBlockSize (64, true);
    const auto out = run (64, 64);
    for (float v : out)
        ASSERT_EQ (v, 1.0f);
}

TEST_F (AmpModuleFixture, CommitWarmsUpAndRunsTheChain)
{
    prepare (44100.0f);
    EXPECT_TRUE (amp.isReady());
    EXPECT_EQ (amp.getPreamp().warmUpSamples, 15435); // 0.35 s at 44.1 kHz
    EXPECT_EQ (amp.getAppliedOversamplingIndex(), 0); // the committed factor is the one in use
    const auto out = run (512);
    EXPECT_EQ (out[0], chainGain);
}

TEST_F (AmpModuleFixture, CommittedOffPassesAndFreezesTheChain)
{
    amp.setParameter (ampParameters::onBypass, 0.0f);
    prepare (48000.0f);
    const long before = amp.getPreamp().processedSamples;
    const auto out = run (1024);
    EXPECT_EQ (out.back(), 1.0f);
    EXPECT_EQ (amp.getPreamp().processedSamples, before);
}

TEST_F (AmpModuleFixture, SwitchingOffFadesOverItsLengthEndsExactlyDryThenWarmsUp)
{
    prepare (44100.0f);
    run (512);
    set (ampParameters::onBypass, 0.0f);
    const int length = amp.onOffFadeLength();
    ASSERT_EQ (length, 198);
    const auto out = run (512);
    EXPECT_EQ (out[0], chainGain);
    EXPECT_FLOAT_EQ (out[99], 1.0f + (chainGain - 1.0f) * (1.0f - 99.0f / 198.0f));
    for (size_t i = (size_t) length; i < out.size(); ++i)
        ASSERT_EQ (out[i], 1.0f) << i; // exactly dry, a non-power-of-two fade included
    EXPECT_EQ (amp.getFadeState(), Amp::Off);

    const long warmed = amp.getPreamp().warmUpSamples;
    run (512); // the audio thread hands the chain over for the warm-up
    EXPECT_TRUE (amp.isChainReleased());
    amp.runPendingWork();
    EXPECT_EQ (amp.getPreamp().warmUpSamples, warmed + 15435);
    run (512);
    EXPECT_FALSE (amp.isChainReleased());
    EXPECT_FALSE (watch.overlapped.load());
}

TEST_F (AmpModuleFixture, OversamplingSwitchWhileOnFadesToSilenceSwitchesAndFadesBackIn)
{
    prepare (48000.0f);
    run (512);
    set (ampParameters::oversampling, 1.0f / 3.0f);
    const int fadeLength = amp.switchFadeLength();
    ASSERT_EQ (fadeLength, 12000);

    auto out = run (12800);
    EXPECT_EQ (out[0], chainGain);
    EXPECT_NEAR (out[6000], chainGain * 0.5f, 1e-3f);
    for (size_t i = 12000; i < out.size(); ++i)
        ASSERT_EQ (out[i], 0.0f) << i;

    // Silence holds until the timer has switched and warmed up.
    out = run (2048);
    for (float v : out)
        ASSERT_EQ (v, 0.0f);
    EXPECT_TRUE (amp.isChainReleased());
    amp.runPendingWork();
    EXPECT_EQ (amp.getPreamp().appliedFactor, 1);
    EXPECT_EQ (amp.getPowerAmp().appliedFactor, 1);

    out = run (12800);
    EXPECT_EQ (out[0], 0.0f);
    EXPECT_NEAR (out[6000], chainGain * 0.5f, 1e-3f);
    EXPECT_EQ (out[12000], chainGain);
    EXPECT_EQ (amp.getAppliedOversamplingIndex(), 1);
    EXPECT_FALSE (watch.overlapped.load());
}

TEST_F (AmpModuleFixture, OversamplingSwitchWhileOffHappensAtTheNextTickWithoutFades)
{
    amp.setParameter (ampParameters::onBypass, 0.0f);
    prepare (48000.0f);
    set (ampParameters::oversampling, 1.0f);
    auto out = run (512);
    EXPECT_EQ (out[0], 1.0f);
    amp.runPendingWork();
    run (512);
    EXPECT_EQ (amp.getAppliedOversamplingIndex(), 3);
    EXPECT_EQ (amp.getPreamp().appliedFactor, 3);
}

// Hosts resend values on load and with automation: a factor equal to the one in use, or to
// the one already pending, must change nothing (no fade, no switch, no warm-up).
TEST_F (AmpModuleFixture, ResendingTheFactorInUseOrThePendingOneChangesNothing)
{
    prepare (48000.0f);
    const int applies = amp.getPreamp().applyCount;
    const long warmed = amp.getPreamp().warmUpSamples;
    set (ampParameters::oversampling, 0.0f); // the factor in use
    for (float v : run (13000))
        ASSERT_EQ (v, chainGain);
    EXPECT_FALSE (amp.isChainReleased());
    EXPECT_EQ (amp.getPreamp().applyCount, applies);
    EXPECT_EQ (amp.getPreamp().warmUpSamples, warmed);

    set (ampParameters::oversampling, 1.0f / 3.0f);
    const auto first = run (4096);
    set (ampParameters::oversampling, 1.0f / 3.0f); // already pending: the fade goes on
    const auto second = run (4096);
    EXPECT_LT (second.front(), first.back());
    EXPECT_FLOAT_EQ (second.front(), chainGain * (1.0f - 4096.0f / 12000.0f));
}

// At 96 kHz an 8x request runs at 4x: asking for 4x then is no change either.
TEST_F (AmpModuleFixture, FactorsCompareAsTheHostRateLimitsThem)
{
    amp.setParameter (ampParameters::oversampling, 1.0f);
    prepare (96000.0f);
    EXPECT_EQ (amp.getAppliedOversamplingIndex(), 2);
    const int applies = amp.getPreamp().applyCount;
    set (ampParameters::oversampling, 2.0f / 3.0f);
    for (float v : run (26000))
        ASSERT_EQ (v, chainGain);
    EXPECT_EQ (amp.getPreamp().applyCount, applies);
}

// Asking for the factor in use while a switch fades out cancels it: the level comes back
// from where the fade stood, and nothing is switched.
TEST_F (AmpModuleFixture, GoingBackToTheFactorInUseCancelsTheSwitch)
{
    prepare (48000.0f);
    const int applies = amp.getPreamp().applyCount;
    set (ampParameters::oversampling, 1.0f);
    const auto down = run (4096);
    set (ampParameters::oversampling, 0.0f);
    const auto back = run (12800);
    EXPECT_NEAR (back.front(), down.back(), 2.0f * chainGain / 12000.0f); // no jump
    EXPECT_EQ (back.back(), chainGain);
    EXPECT_EQ (amp.getFadeState(), Amp::On);
    EXPECT_EQ (amp.getPreamp().applyCount, applies);
    EXPECT_EQ (amp.getAppliedOversamplingIndex(), 0);
}

// Offline rendering needs no other thread: the block that hands the chain over waits for
// the switch, so silence lasts only to the end of the block in which the fade out ended.
TEST_F (AmpModuleFixture, OfflineASwitchCompletesWithinTheRender)
{
    prepare (48000.0f);
    amp.setNonRealtime (true);
    set (ampParameters::oversampling, 1.0f / 3.0f);
    const auto out = run (12288 + 12288);
    EXPECT_EQ (amp.getPreamp().appliedFactor, 1);
    for (size_t i = 12000; i < 12288; ++i)
        ASSERT_EQ (out[i], 0.0f) << i;
    EXPECT_EQ (out[12288], 0.0f); // the fade in starts at once
    EXPECT_NEAR (out[12288 + 6000], chainGain * 0.5f, 1e-3f);
    EXPECT_EQ (out.back(), chainGain);
    EXPECT_FALSE (amp.isChainReleased());
    EXPECT_FALSE (watch.overlapped.load());
}

// In real time the worker finishes the switch; no message thread is involved.
TEST_F (AmpModuleFixture, TheWorkerFinishesASwitchWithoutAMessageThread)
{
    BackgroundWorker worker;
    amp.setBackgroundWorker (&worker);
    prepare (48000.0f);
    set (ampParameters::oversampling, 2.0f / 3.0f);
    run (12800); // faded out; the next block hands the chain over and wakes the worker
    run (512);
    worker.waitUntilIdle();
    const auto out = run (12800);
    EXPECT_EQ (amp.getPreamp().appliedFactor, 2);
    EXPECT_EQ (out.back(), chainGain);
    amp.setBackgroundWorker (nullptr);
}

TEST_F (AmpModuleFixture, SwitchingOffDuringTheFadeBeforeASwitchStillAppliesTheFactor)
{
    prepare (48000.0f);
    set (ampParameters::oversampling, 2.0f / 3.0f);
    run (2048); // part-way down towards silence
    set (ampParameters::onBypass, 0.0f);
    auto out = run (2048);
    for (float v : out)
        ASSERT_LE (v, chainGain * 0.9f); // no burst back to full level
    amp.runPendingWork();
    out = run (512);
    EXPECT_EQ (out.back(), 1.0f); // off: dry
    EXPECT_EQ (amp.getAppliedOversamplingIndex(), 2);
    EXPECT_EQ (amp.getPreamp().appliedFactor, 2);
}

TEST_F (AmpModuleFixture, NewFactorWhileSilentEndsWithTheLatestApplied)
{
    prepare (48000.0f);
    set (ampParameters::oversampling, 1.0f / 3.0f);
    run (12800);
    set (ampParameters::oversampling, 1.0f);
    run (512);
    amp.runPendingWork(); // the work takes the latest request
    run (512);
    EXPECT_EQ (amp.getAppliedOversamplingIndex(), 3);
    EXPECT_EQ (amp.getPreamp().appliedFactor, 3);
}

TEST_F (AmpModuleFixture, SwitchingBackOnSoonAfterOffWaitsForTheWarmUp)
{
    prepare (48000.0f);
    set (ampParameters::onBypass, 0.0f);
    run (1024); // faded out, chain cleared and handed over for a warm-up
    set (ampParameters::onBypass, 1.0f);
    auto out = run (512);
    EXPECT_EQ (out.back(), 1.0f); // still dry: the chain is away
    const long warmed = amp.getPreamp().warmUpSamples;
    amp.runPendingWork();
    EXPECT_GT (amp.getPreamp().warmUpSamples, warmed);
    out = run (512);
    EXPECT_EQ (out[0], 1.0f); // fades in from the dry signal
    EXPECT_EQ (out.back(), chainGain);
}

TEST_F (AmpModuleFixture, DecodesChannelAndFactorHalvesToEven)
{
    prepare (48000.0f);
    const std::pair<float, int> channels[] = { { 0.0f, 0 },
                                               { 0.25f, 0 },
                                               { 0.5f, 1 },
                                               { 0.75f, 2 },
                                               { 1.0f, 2 } };
    for (auto [v, c] : channels)
    {
        amp.setParameter (ampParameters::channel, v);
        EXPECT_EQ (amp.getPreamp().channel.load(), c) << v;
        EXPECT_EQ (amp.getPowerAmp().channel.load(), c) << v; // this model's power amp takes it too
    }
    const std::pair<float, int> factors[] = { { 0.0f, 0 },
                                              { 1.0f / 3.0f, 1 },
                                              { 2.0f / 3.0f, 2 },
                                              { 1.0f, 3 },
                                              { 0.5f, 2 } };
    for (auto [v, k] : factors)
    {
        amp.setParameter (ampParameters::oversampling, v);
        EXPECT_EQ (amp.getRequestedOversamplingIndex(), k) << v;
    }
    amp.setParameter (ampParameters::gain, 0.3f);
    EXPECT_FLOAT_EQ (amp.getPreamp().lastValue.load(), 0.3f);
    amp.setParameter (ampParameters::presence, 0.7f);
    EXPECT_FLOAT_EQ (amp.getPowerAmp().lastValue.load(), 0.7f);
    EXPECT_STREQ (amp.getParameterName (11), "EQFreqLEvel240");
    EXPECT_STREQ (amp.getParameterName (18), "");
}

TEST_F (AmpModuleFixture, LongBlockGrowsAndIsProcessedWhole)
{
    prepare (48000.0f, 64);
    set (ampParameters::onBypass, 0.0f);
    const auto out = run (4096, 4096);
    EXPECT_EQ (out.back(), 1.0f);
    EXPECT_EQ (amp.getMaxBlockSize(), 4096);
}

// The audio thread, a parameter thread and the timer's work run at once; the chain must
// never be entered by two threads (and ThreadSanitizer must see no race).
TEST (AmpModuleThreads, AudioParametersAndTimerNeverShareTheChain)
{
    ChainWatch watch;
    Amp amp;
    amp.getPreamp().watch = &watch;
    amp.getPowerAmp().watch = &watch;
    amp.setSampleRate (8000.0f); // short fades and warm-ups keep the test quick
    amp.setMaxBlockSize (64, true);
    amp.reset();
    amp.commitParameters();

    std::atomic<bool> stop{ false };
    std::thread audio (
        [&]
        {
            std::vector<float> b (64);
            while (!stop)
            {
                std::fill (b.begin(), b.end(), 0.5f);
                amp.processMono (b.data(), 64);
            }
        });
    std::thread timer (
        [&]
        {
            while (!stop)
            {
                amp.runPendingWork();
                std::this_thread::sleep_for (std::chrono::microseconds (200));
            }
        });
    juce::Random random (3);
    for (int i = 0; i < 400; ++i)
    {
        const int index = random.nextBool() ? ampParameters::onBypass : ampParameters::oversampling;
        amp.setParameter (index, random.nextFloat());
        amp.parameterChanged (index);
        std::this_thread::sleep_for (std::chrono::microseconds (300));
    }
    stop = true;
    audio.join();
    timer.join();
    EXPECT_FALSE (watch.overlapped.load());
}

// Fade lengths by rate: the on/off fade is 4.5 ms and the switch fade a quarter of a
// second, each truncated to whole samples.
TEST (AmpModuleFades, LengthsByRate)
{
    struct Case
    {
        float rate;
        int onOff, switchFade, warmUp;
    };
    const Case cases[] = { { 44100.0f, 198, 11025, 15435 },
                           { 48000.0f, 215, 12000, 16800 },
                           { 88200.0f, 396, 22050, 30870 },
                           { 96000.0f, 431, 24000, 33600 } };
    for (const auto& c : cases)
    {
        Amp amp;
        amp.setSampleRate (c.rate);
        EXPECT_EQ (amp.onOffFadeLength(), c.onOff) << c.rate;
        EXPECT_EQ (amp.switchFadeLength(), c.switchFade) << c.rate;
        EXPECT_EQ (amp.warmUpLength(), c.warmUp) << c.rate;
    }
}

namespace
{
enum class Event
{
    switchOff,
    switchOn,
    newFactor,
    timerTick,
    block
};

struct TableRow
{
    Amp::FadeState from;
    Event event;
    Amp::FadeState to;
    bool chainAway; // the chain handed to the timer after the event's block
};

// Every fade state against every event, one short block after the event. At 8 kHz the
// on/off fade is 36 samples and the switch fade 2000.
struct StateTable : ::testing::TestWithParam<TableRow>
{
    void SetUp() override
    {
        amp.getPreamp().watch = &watch;
        amp.getPowerAmp().watch = &watch;
        amp.setSampleRate (8000.0f);
        amp.setMaxBlockSize (64, true);
    }

    void commit (bool on)
    {
        amp.setParameter (ampParameters::onBypass, on ? 1.0f : 0.0f);
        amp.reset();
        amp.commitParameters();
    }

    void set (int index, float value)
    {
        amp.setParameter (index, value);
        amp.parameterChanged (index);
    }

    void block (int n = 8)
    {
        std::vector<float> b ((size_t) n, 0.5f);
        amp.processMono (b.data(), n);
        for (float v : b)
            ASSERT_TRUE (std::isfinite (v));
    }

    void driveTo (Amp::FadeState s)
    {
        switch (s)
        {
            case Amp::On:
                commit (true);
                break;
            case Amp::Off:
                commit (false);
                break;
            case Amp::FadeOut:
                commit (true);
                set (ampParameters::onBypass, 0.0f);
                block();
                break;
            case Amp::FadeIn:
                commit (false);
                set (ampParameters::onBypass, 1.0f);
                block();
                break;
            case Amp::FadeOutBeforeSwitch:
                commit (true);
                set (ampParameters::oversampling, 1.0f / 3.0f);
                block();
                break;
            case Amp::SilentUntilSwitch:
                commit (true);
                set (ampParameters::oversampling, 1.0f / 3.0f);
                for (int i = 0; i < 40 && amp.getFadeState() != Amp::SilentUntilSwitch; ++i)
                    block (64);
                break;
            case Amp::FadeInAfterSwitch:
                driveTo (Amp::SilentUntilSwitch);
                block();
                amp.runPendingWork();
                block();
                break;
        }
        ASSERT_EQ (amp.getFadeState(), s);
    }

    ChainWatch watch;
    Amp amp;
};

using S = Amp::FadeState;
using E = Event;
} // namespace

TEST_P (StateTable, EventMovesTheFade)
{
    const auto row = GetParam();
    driveTo (row.from);
    switch (row.event)
    {
        case E::switchOff:
            set (ampParameters::onBypass, 0.0f);
            break;
        case E::switchOn:
            set (ampParameters::onBypass, 1.0f);
            break;
        case E::newFactor:
            set (ampParameters::oversampling, 1.0f);
            break;
        case E::timerTick:
            amp.runPendingWork();
            break;
        case E::block:
            break;
    }
    block();
    EXPECT_EQ (amp.getFadeState(), row.to);
    EXPECT_EQ (amp.isChainReleased(), row.chainAway);
    EXPECT_FALSE (watch.overlapped.load());
}

INSTANTIATE_TEST_SUITE_P (
    AmpModule, StateTable,
    ::testing::Values (
        TableRow{ S::On, E::switchOff, S::FadeOut, false }, TableRow{ S::On, E::switchOn, S::On, false },
        TableRow{ S::On, E::newFactor, S::FadeOutBeforeSwitch, false },
        TableRow{ S::On, E::timerTick, S::On, false }, TableRow{ S::On, E::block, S::On, false },
        // Committed off: nothing to warm up; a new factor is switched while off.
        TableRow{ S::Off, E::switchOff, S::Off, false }, TableRow{ S::Off, E::switchOn, S::FadeIn, false },
        TableRow{ S::Off, E::newFactor, S::Off, true }, TableRow{ S::Off, E::timerTick, S::Off, false },
        TableRow{ S::Off, E::block, S::Off, false }, TableRow{ S::FadeOut, E::switchOff, S::FadeOut, false },
        TableRow{ S::FadeOut, E::switchOn, S::FadeIn, false },
        TableRow{ S::FadeOut, E::newFactor, S::FadeOut, false },
        TableRow{ S::FadeOut, E::timerTick, S::FadeOut, false },
        TableRow{ S::FadeOut, E::block, S::FadeOut, false },
        TableRow{ S::FadeIn, E::switchOff, S::FadeOut, false },
        TableRow{ S::FadeIn, E::switchOn, S::FadeIn, false },
        TableRow{ S::FadeIn, E::newFactor, S::FadeOutBeforeSwitch, false },
        TableRow{ S::FadeIn, E::timerTick, S::FadeIn, false },
        TableRow{ S::FadeIn, E::block, S::FadeIn, false },
        TableRow{ S::FadeOutBeforeSwitch, E::switchOff, S::FadeOut, false },
        TableRow{ S::FadeOutBeforeSwitch, E::switchOn, S::FadeOutBeforeSwitch, false },
        TableRow{ S::FadeOutBeforeSwitch, E::newFactor, S::FadeOutBeforeSwitch, false },
        TableRow{ S::FadeOutBeforeSwitch, E::timerTick, S::FadeOutBeforeSwitch, false },
        TableRow{ S::FadeOutBeforeSwitch, E::block, S::FadeOutBeforeSwitch, false },
        // Silent before a switch: the chain is handed over at the next block; switching off
        // there ends dry (the fade out starts from no wet gain) with the switch still due.
        TableRow{ S::SilentUntilSwitch, E::switchOff, S::Off, false },
        TableRow{ S::SilentUntilSwitch, E::switchOn, S::SilentUntilSwitch, true },
        TableRow{ S::SilentUntilSwitch, E::newFactor, S::SilentUntilSwitch, true },
        TableRow{ S::SilentUntilSwitch, E::timerTick, S::SilentUntilSwitch, true },
        TableRow{ S::SilentUntilSwitch, E::block, S::SilentUntilSwitch, true },
        // Barely faded in after a switch, a switch off ends at once: the gain rounds to 0.
        TableRow{ S::FadeInAfterSwitch, E::switchOff, S::Off, false },
        TableRow{ S::FadeInAfterSwitch, E::switchOn, S::FadeInAfterSwitch, false },
        TableRow{ S::FadeInAfterSwitch, E::newFactor, S::FadeOutBeforeSwitch, false },
        TableRow{ S::FadeInAfterSwitch, E::timerTick, S::FadeInAfterSwitch, false },
        TableRow{ S::FadeInAfterSwitch, E::block, S::FadeInAfterSwitch, false }));
