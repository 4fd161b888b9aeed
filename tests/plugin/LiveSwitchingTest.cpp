// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

// Amplifier changes while a live host plays: the blocks never wait for the worker, and the
// worker finishes its work between blocks, as it does in real time. Here the test waits for
// the worker after every block (on its completion, not for a time), so every run sees the
// same order of events.
namespace
{
constexpr double rate = 48000.0;
constexpr int block = 256;

struct LiveHost
{
    LiveHost()
    {
        h.setLayout (1, 1);
        h.setChoice (HostIndex::ampType, 0); // model A
        h.switchCabinetOff();
        h.prepare (rate, block);
    }

    /** seconds of a 220 Hz sine at level, with before (position) called ahead of each block. */
    std::vector<float> play (double seconds, float level, const std::function<void (int)>& before)
    {
        std::vector<float> out;
        const int n = (int) (seconds * rate);
        juce::AudioBuffer<float> b (1, block);
        for (int start = 0; start + block <= n; start += block)
        {
            before (start);
            for (int i = 0; i < block; ++i)
                b.setSample (0, i,
                             level
                                 * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 220.0
                                                     * (start + i) / rate));
            h.process (b);
            out.insert (out.end(), b.getReadPointer (0), b.getReadPointer (0) + block);
            h.processor.getBackgroundWorker().waitUntilIdle();
        }
        return out;
    }

    ProcessorHarness h;
};

float largestStep (const std::vector<float>& x, int start, int end)
{
    float step = 0.0f;
    for (int i = std::max (start, 1); i < end; ++i)
        step = std::max (step, std::abs (x[(size_t) i] - x[(size_t) i - 1]));
    return step;
}

float peak (const std::vector<float>& x, int start, int length)
{
    float p = 0.0f;
    for (int i = start; i < start + length; ++i)
        p = std::max (p, std::abs (x[(size_t) i]));
    return p;
}
} // namespace

TEST (LiveSwitching, OversamplingSwitchFadesToSilenceAndBackWithoutAClick)
{
    LiveHost host;
    const int switchAt = 94 * block; // about 0.5 s, on a block boundary
    const auto out = host.play (2.5, 0.1f,
                                [&] (int position)
                                {
                                    if (position == switchAt)
                                        host.h.set (HostIndex::oversampling, 1.0f); // 8x
                                });

    const float steady = largestStep (out, (int) (0.2 * rate), switchAt);
    ASSERT_GT (steady, 0.0f);
    // Through the switch the signal only fades: no step larger than the steady signal's.
    EXPECT_LE (largestStep (out, switchAt, (int) out.size()), steady * 1.05f);
    // It went silent in between (after the quarter-second fade out, until the worker has
    // switched, here at the end of that block), and came back.
    int silentRun = 0, longestSilentRun = 0;
    for (int i = switchAt; i < switchAt + (int) (0.3 * rate); ++i)
    {
        silentRun = std::abs (out[(size_t) i]) < 1.0e-6f ? silentRun + 1 : 0;
        longestSilentRun = std::max (longestSilentRun, silentRun);
    }
    EXPECT_GE (longestSilentRun, 64);
    EXPECT_GT (peak (out, (int) out.size() - (int) (0.2 * rate), (int) (0.2 * rate)), 0.5f * steady);
}

TEST (LiveSwitching, TypeChangesBackAndForthDuringACrossfadeStayContinuous)
{
    LiveHost host;
    const int first = 94 * block;
    const int back = first + 8 * block;
    const auto out = host.play (1.5, 0.1f,
                                [&] (int position)
                                {
                                    if (position == first)
                                        host.h.setChoice (HostIndex::ampType, 1); // B
                                    if (position == back)
                                        host.h.setChoice (HostIndex::ampType, 0); // back during the crossfade
                                });

    // Continuous: no step beyond what the two models' own signals and a linear crossfade
    // between them can make.
    const float steady = largestStep (out, (int) (0.2 * rate), first);
    EXPECT_LE (largestStep (out, first, (int) out.size()), steady * 2.0f + 0.01f);
    for (float v : out)
        ASSERT_TRUE (std::isfinite (v));
}
