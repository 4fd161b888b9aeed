// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

// "ampOn", "oversampling" and "ampType" change at random on one thread while another
// processes audio and this (the message) thread runs the amplifiers' timers. Under
// ThreadSanitizer: no race; and in the end every requested setting is applied.
TEST (AmplifierThreads, RandomSwitchesWhileAudioAndTimersRun)
{
    ProcessorHarness h (1, 2);
    h.prepare (48000.0, 256);
    std::atomic<bool> stop{ false };
    std::atomic<bool> finite{ true };
    // The amplifier's fade state and applied factor belong to the audio thread (the chain's
    // own factor is written by the timer during a hand-over): only the audio thread reads
    // them while it runs, and it publishes what this thread waits for.
    std::atomic<bool> settled{ false };

    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> b (2, 256);
            int phase = 0;
            while (!stop.load())
            {
                for (int i = 0; i < 256; ++i)
                    b.setSample (0, i, 0.2f * (float) std::sin (0.05 * phase++));
                h.process (b);
                if (!std::isfinite (b.getSample (0, 255)) || !std::isfinite (b.getSample (1, 255)))
                    finite = false;
                // Order matters: model A's state is only read while it is the model in use and
                // no other model is being prepared, and its chain's factor only while it sounds
                // (the timer touches the chain only while the audio thread has handed it over).
                auto& p = h.processor;
                settled.store (p.getSignalChain().getAmplifierSwitch().getInUse() == 0
                                   && !p.getSignalChain().getAmplifierSwitch().isCrossfading()
                                   && !p.getSignalChain().getAmplifierSwitch().isPreparing()
                                   && p.getSignalChain().ampA.getFadeState() == MBMVC1Amp::On
                                   && p.getSignalChain().ampA.getPreamp().getAppliedFactorIndex() == 1,
                               std::memory_order_release);
            }
        });

    std::thread automation (
        [&]
        {
            juce::Random random (5);
            for (int i = 0; i < 60; ++i)
            {
                switch (random.nextInt (3))
                {
                    case 0:
                        h.set (HostIndex::ampOn, random.nextBool() ? 1.0f : 0.0f);
                        break;
                    case 1:
                        h.setChoice (HostIndex::oversampling, random.nextInt (4));
                        break;
                    default:
                        h.setChoice (HostIndex::ampType, random.nextInt (3));
                        break;
                }
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
            }
            // The settings that must hold in the end.
            h.set (HostIndex::ampOn, 1.0f);
            h.setChoice (HostIndex::oversampling, 1);
            h.setChoice (HostIndex::ampType, 0);
        });

    // The message thread: timers run here.
    automation.join();
    const auto deadline = juce::Time::getMillisecondCounter() + 60000;
    while (juce::Time::getMillisecondCounter() < deadline)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        if (settled.load (std::memory_order_acquire))
            break;
    }
    stop = true;
    audio.join();

    // The audio thread has stopped: its state may be read here.
    EXPECT_TRUE (finite.load());
    EXPECT_TRUE (settled.load());
    EXPECT_EQ (h.processor.getSignalChain().getAmplifierSwitch().getInUse(), 0);
    EXPECT_EQ (h.processor.getSignalChain().ampA.getPreamp().getAppliedFactorIndex(), 1);
    EXPECT_EQ (h.processor.getSignalChain().ampA.getFadeState(), MBMVC1Amp::On);
}
