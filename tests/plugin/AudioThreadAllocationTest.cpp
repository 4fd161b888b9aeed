// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/irloader/WavTestFiles.h"
#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

// After prepareToPlay, blocks of the prepared size allocate nothing on the audio thread,
// whatever the parameters do. A VST3 host delivers automation on the audio thread just
// before the block it belongs to, so each change is counted together with its block; the
// heavy work it asks for runs on the worker, which is waited for outside the count.
namespace
{
// One parameterized case: a name for the output, whether an impulse at another rate is loaded
// before the blocks, and the changes made before some of the blocks.
struct ChangeCase
{
    // Printed by PrintTo and used as the instance suffix, so it has to be a valid gtest name
    // without spaces or punctuation.
    const char* name;
    /** Whether an impulse at another rate than the host's is loaded first. */
    bool impulseLoaded;
    /** The changes delivered before one block (block: which one). */
    std::function<void (ProcessorHarness&, juce::Random&, int block)> change;
};

// gtest finds this through argument-dependent lookup, so messages show the case name instead of
// the struct's raw bytes.
void PrintTo (const ChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Gives the number of choices of a choice parameter, or 2 for any other index, so cycling an
// on/off parameter alternates 0 and 1.
int choiceCount (ProcessorHarness& h, int index)
{
    auto* choice = h.processor.getChoiceParameter (index);
    return choice != nullptr ? choice->choices.size() : 2;
}

void cycleChoice (ProcessorHarness& h, int index, int step)
{
    // Wraps the step into range: with four choices, step 6 selects choice 2.
    h.setChoice (index, step % choiceCount (h, index));
}

bool isChoice (ProcessorHarness& h, int index)
{
    return h.processor.getChoiceParameter (index) != nullptr;
}

const ChangeCase changeCases[] = {
    { "FloatParameters", false,
      [] (ProcessorHarness& h, juce::Random& random, int)
      {
          for (int k = 0; k < 4; ++k)
          {
              // Any host index may come up; choice parameters and onBypass are skipped, so at most
              // four continuous values are written per change.
              const int index = random.nextInt (numHostParameters);
              if (!isChoice (h, index) && index != HostIndex::onBypass)
                  h.set (index, random.nextFloat());
          }
      } },
    { "ChoiceParameters", false,
      [] (ProcessorHarness& h, juce::Random& random, int block)
      {
          const int index = random.nextInt (numHostParameters);
          if (isChoice (h, index))
              cycleChoice (h, index, block);
          // block / 3 moves the amplifier type once every three changes: changes 0 to 2 give type
          // 0, 3 to 5 type 1.
          cycleChoice (h, HostIndex::ampType, block / 3);
          cycleChoice (h, HostIndex::ampChannel, block);
      } },
    { "CabinetAndMicrophone", false,
      [] (ProcessorHarness& h, juce::Random& random, int block)
      {
          cycleChoice (h, HostIndex::cabTypeA, block);
          cycleChoice (h, HostIndex::micTypeA, block + 1);
          cycleChoice (h, HostIndex::cabTypeB, block + 2);
          cycleChoice (h, HostIndex::micTypeB, block + 3);
          h.set (HostIndex::micAxisA, random.nextFloat());
          h.set (HostIndex::micDistanceB, random.nextFloat());
          // Alternates the stereo cabinet impulse on and off with each change.
          h.set (HostIndex::stereoCabIrOn, (float) (block % 2));
      } },
    { "Oversampling", false,
      [] (ProcessorHarness& h, juce::Random&, int block)
      { cycleChoice (h, HostIndex::oversampling, block); } },
    { "ImpulseResampling", true,
      [] (ProcessorHarness& h, juce::Random&, int block)
      { h.set (HostIndex::autoIrResampleOn, (float) (block % 2)); } },
};

class AudioThreadAllocations : public ::testing::TestWithParam<ChangeCase>
{
};
} // namespace

// Changes come only before every fourth block, and the case's block argument counts changes rather
// than blocks: blocks 0, 4 and 8 pass 0, 1 and 2.
TEST_P (AudioThreadAllocations, NoneWhenChangesArriveWithTheirBlocks)
{
    if (!allocations::isAvailable())
        GTEST_SKIP() << "no allocation counter in this build";
    const auto& c = GetParam();
    constexpr int blockSize = 256;
    ProcessorHarness h;
    h.prepare (48000.0, blockSize);

    wavtest::TempDir dir;
    if (c.impulseLoaded)
    {
        // Interleaved stereo: 2000 frames, the left channel a decay and the right the same decay
        // at minus half.
        std::vector<float> frames (2 * 2000, 0.0f);
        for (size_t i = 0; i < frames.size(); i += 2)
        {
            // i indexes the interleaved array and grows by 2 per frame, so the decay falls by a
            // factor e every 200 frames.
            const float decay = std::exp (-(float) i / 400.0f);
            frames[i] = decay;
            frames[i + 1] = -0.5f * decay;
        }
        // Written at 44100 Hz while the host runs at 48000, so the impulse has a rate that differs
        // from the host's.
        h.processor.setTextParameter (0, dir.write ("impulse.wav", wavtest::floatWav (frames, 2, 44100)));
        // The load runs on the background worker; waiting makes the impulse present before
        // counting starts and lets the assertion read the outcome.
        h.processor.getBackgroundWorker().waitUntilIdle();
        ASSERT_FALSE (h.processor.getSignalChain().irLoader.hasLoadFailed());
    }

    juce::AudioBuffer<float> b (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (11);
    long total = 0;
    for (int block = 0; block < 120; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                b.setSample (ch, i, random.nextFloat() - 0.5f);
        {
            // Only the change and its block fall inside the scope; filling the buffer and waiting
            // for the worker are outside it.
            allocations::CountingScope scope;
            if (block % 4 == 0)
                c.change (h, random, block / 4);
            h.processor.processBlock (b, midi);
            total += scope.count();
        }
        // The worker finishes what the change asked for before the next block starts.
        h.processor.getBackgroundWorker().waitUntilIdle();
    }
    EXPECT_EQ (total, 0) << c.name;
}

// Each case's name becomes the instance suffix, e.g.
// Changes/AudioThreadAllocations.NoneWhenChangesArriveWithTheirBlocks/Oversampling.
INSTANTIATE_TEST_SUITE_P (Changes, AudioThreadAllocations, ::testing::ValuesIn (changeCases),
                          [] (const ::testing::TestParamInfo<ChangeCase>& param)
                          { return std::string (param.param.name); });

TEST (AudioThreadAllocationCounter, SeesAnAllocation)
{
    if (!allocations::isAvailable())
        GTEST_SKIP() << "no allocation counter in this build";
    allocations::CountingScope scope;
    // The vector object and its storage for 100 ints are two allocations, so at least two must be
    // seen; a counter that never counted would otherwise let the test above pass.
    auto v = std::make_unique<std::vector<int>> (100);
    EXPECT_GE (scope.count(), 2);
}
