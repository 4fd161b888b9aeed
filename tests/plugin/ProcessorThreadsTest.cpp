// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// Parameters, program changes and amplifier switches arrive on other threads while the
// audio thread processes. Run under ThreadSanitizer: no data race may be reported, and the
// audio keeps flowing.
TEST (ProcessorThreads, AutomationAndProgramChangesWhileAudioRuns)
{
    ProcessorHarness h;
    h.prepare (48000.0, 128);
    std::atomic<bool> stop{ false };
    std::atomic<int> blocks{ 0 };

    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> b (2, 128);
            // At least a few blocks, however the machine's load schedules the threads.
            while (!stop.load() || blocks.load() < 20)
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 128; ++i)
                        b.setSample (ch, i, 0.1f * (float) ((i % 7) - 3));
                h.process (b);
                ASSERT_TRUE (std::isfinite (b.getSample (0, 127)));
                ++blocks;
            }
        });

    std::thread automation (
        [&]
        {
            juce::Random random (7);
            for (int i = 0; i < 3000; ++i)
            {
                const int index = random.nextInt (numHostParameters);
                h.set (index, random.nextFloat());
                h.processor.getInputMeterLevel();
                h.processor.getClipIndicator();
                ChangeFlags::take (h.processor.getChangeFlags().refreshAll);
            }
        });

    std::thread programs (
        [&]
        {
            for (int i = 0; i < 40; ++i)
            {
                h.processor.setCurrentProgram (i % numPrograms);
                h.setChoice (HostIndex::ampType, i % 3);
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        });

    automation.join();
    programs.join();
    stop = true;
    audio.join();
    EXPECT_GT (blocks.load(), 0);
}
