// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/MBMVC1Amp.h"
#include "support/ModelChain.h"
#include "support/ModuleTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

// Model A as the processor drives it: preparation, synchronisation with the warm-up, blocks,
// parameter traffic and an oversampling switch, with the real chain.

namespace
{
// Host rate and block size shared by the tests; blockSize is the chunk length the moduletest
// helpers feed per call.
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

// Root mean square of x from index from to the end, accumulated in double; from lets a caller skip
// a leading stretch such as the fade after an oversampling switch.
double rms (const std::vector<float>& x, size_t from = 0)
{
    double e = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        e += (double) x[i] * x[i];
    return std::sqrt (e / (double) (x.size() - from));
}

// Fails at the first sample that is NaN, infinite or above 10 in magnitude; ASSERT inside a void
// helper returns only from this helper, so the calling test goes on after a failure.
void expectFiniteAndBounded (const std::vector<float>& x, const char* what)
{
    for (size_t i = 0; i < x.size(); ++i)
    {
        ASSERT_TRUE (std::isfinite (x[i])) << what << " at " << i;
        ASSERT_LE (std::abs (x[i]), 10.0f) << what << " at " << i;
    }
}
} // namespace

// Checks the name, the count of 18, the names at the first, twelfth and last index, and two
// defaults; the name at 11 is compared with its spelling as declared.
TEST (MBMVC1Amp, DeclaresTheAmplifierParameters)
{
    MBMVC1Amp amp;
    EXPECT_STREQ (amp.getName(), "MBMVC1Amp");
    ASSERT_EQ (amp.getNumParameters(), 18);
    EXPECT_STREQ (amp.getParameterName (0), "OnBypass");
    EXPECT_STREQ (amp.getParameterName (11), "EQFreqLEvel240");
    EXPECT_STREQ (amp.getParameterName (17), "Oversampling");
    EXPECT_EQ (amp.getParameterDefault (3), 0.5f);
    EXPECT_EQ (amp.getParameterDefault (16), 0.0f);
}

// The first pass has only the rate and block size set, with no prepare, and must hand the buffer
// back bit for bit; after moduletest::prepare the amp reports ready and changes the sound.
TEST (MBMVC1Amp, PassesUntilCommittedThenAmplifiesAGuitar)
{
    MBMVC1Amp amp;
    amp.setSampleRate ((float) rate);
    amp.setMaxBlockSize (blockSize, true);
    auto untouched = chaintest::guitarLike (rate, 1024, 0.2);
    const auto original = untouched;
    moduletest::processMono (amp, untouched, blockSize);
    EXPECT_EQ (untouched, original);

    moduletest::prepare (amp, rate, blockSize, { { ampParameters::gain, 0.7f } });
    EXPECT_TRUE (amp.isReady());
    auto x = chaintest::guitarLike (rate, 48000, 0.2);
    moduletest::processMono (amp, x, blockSize);
    expectFiniteAndBounded (x, "mono");
    EXPECT_GT (rms (x), 1e-3);

    // The channels get different levels (0.2 against 0.05), so the rms comparison shows each side
    // kept its own signal.
    auto l = chaintest::guitarLike (rate, 24000, 0.2), r = chaintest::guitarLike (rate, 24000, 0.05);
    moduletest::processStereo (amp, l, r, blockSize);
    expectFiniteAndBounded (l, "left");
    expectFiniteAndBounded (r, "right");
    EXPECT_GT (rms (l), rms (r)); // the louder side stays louder
}

// Gain and channel at 1 and silent input: 4800 samples (0.1 s at 48 kHz) must peak below 1e-4, so
// the warm-up done in preparation has already settled the chain before the first block.
TEST (MBMVC1Amp, TheCommitsWarmUpSettlesTheChain)
{
    MBMVC1Amp amp;
    moduletest::prepare (amp, rate, blockSize,
                         { { ampParameters::gain, 1.0f }, { ampParameters::channel, 1.0f } });
    auto x = moduletest::constant (4800, 0.0f);
    moduletest::processMono (amp, x, blockSize);
    EXPECT_LT (moduletest::peak (x), 1e-4f); // no start-up thump
}

// Order matters: play at the default factor, request the switch, feed the fade so the chain is
// released, run the pending switch and warm-up on this thread, then play again and expect factor 8
// (index 3) and the fade back On.
TEST (MBMVC1Amp, OversamplingSwitchRunsTheChainAtTheNewFactor)
{
    MBMVC1Amp amp;
    moduletest::prepare (amp, rate, blockSize, {});
    auto x = chaintest::guitarLike (rate, 4800, 0.2);
    moduletest::processMono (amp, x, blockSize);

    moduletest::change (amp, ampParameters::oversampling, 1.0f);
    // The fade-out takes switchFadeLength samples; two extra blocks give margin for it to finish
    // inside this buffer.
    auto fade = chaintest::guitarLike (rate, amp.switchFadeLength() + 2 * blockSize, 0.2);
    moduletest::processMono (amp, fade, blockSize);
    EXPECT_TRUE (amp.isChainReleased());
    amp.runPendingWork(); // the timer's switch and warm-up
    EXPECT_EQ (amp.getPreamp().getAppliedFactor(), 8);
    EXPECT_EQ (amp.getPowerAmp().getAppliedFactor(), 8);

    auto after = chaintest::guitarLike (rate, amp.switchFadeLength() + 4800, 0.2);
    moduletest::processMono (amp, after, blockSize);
    EXPECT_EQ (amp.getAppliedOversamplingIndex(), 3);
    EXPECT_EQ (amp.getFadeState(), MBMVC1Amp::On);
    expectFiniteAndBounded (after, "after the switch");
    // The rms skips the first switchFadeLength samples, the fade-in after the switch, so it
    // measures sound at the new factor.
    EXPECT_GT (rms (after, (size_t) amp.switchFadeLength()), 1e-3);
}

// A second thread writes random values to twelve parameters in a loop while this thread runs 48000
// noise samples in 64-sample blocks; seed 3 fixes the values, but the interleaving with the blocks
// varies from run to run.
TEST (MBMVC1Amp, KnobTrafficFromAnotherThreadWhileBlocksRun)
{
    MBMVC1Amp amp;
    moduletest::prepare (amp, rate, blockSize, {});
    std::atomic<bool> running{ true };
    std::thread knobs (
        [&]
        {
            std::mt19937 rng (3);
            std::uniform_real_distribution<float> value (0.0f, 1.0f);
            const int indices[] = { ampParameters::channel,    ampParameters::modeOn, ampParameters::gain,
                                    ampParameters::low,        ampParameters::mid,    ampParameters::high,
                                    ampParameters::presence,   ampParameters::master, ampParameters::eqOn,
                                    ampParameters::eqLevel750, ampParameters::bias,   ampParameters::sag };
            while (running.load())
                for (int index : indices)
                    moduletest::change (amp, index, value (rng));
        });
    auto x = chaintest::noise (48000, 0.5, 9);
    moduletest::processMono (amp, x, 64);
    // The flag is cleared only after all blocks have run, and the join comes before the check, so
    // the thread no longer touches amp.
    running = false;
    knobs.join();
    expectFiniteAndBounded (x, "under knob traffic");
}
