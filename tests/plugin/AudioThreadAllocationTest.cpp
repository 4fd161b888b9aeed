#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

// After prepareToPlay, blocks of the prepared size allocate nothing on the audio thread,
// whatever the parameters do between them.
TEST (AudioThreadAllocations, NoneAfterPrepare)
{
    if (! allocations::isAvailable())
        GTEST_SKIP() << "no allocation counter in this build";
    ProcessorHarness h;
    h.prepare (48000.0, 256);
    juce::AudioBuffer<float> b (2, 256);
    juce::MidiBuffer midi;
    juce::Random random (11);

    long total = 0;
    for (int block = 0; block < 400; ++block)
    {
        if (block % 10 == 0)
        {
            h.set (random.nextInt (numHostParameters), random.nextFloat());
            h.setChoice (HostIndex::ampType, (block / 10) % 3);
        }
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                b.setSample (ch, i, random.nextFloat() - 0.5f);
        {
            allocations::CountingScope scope;
            h.processor.processBlock (b, midi);
            total += scope.count();
        }
        h.processor.getBackgroundWorker().waitUntilIdle();
    }
    EXPECT_EQ (total, 0);
}

TEST (AudioThreadAllocations, CounterSeesAnAllocation)
{
    if (! allocations::isAvailable())
        GTEST_SKIP() << "no allocation counter in this build";
    allocations::CountingScope scope;
    auto v = std::make_unique<std::vector<int>> (100);
    EXPECT_GE (scope.count(), 2);
}
