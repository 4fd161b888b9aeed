// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

// Every change of an impulse (cabinet, microphone, polarity) and of the routing (stereo
// cabinet, input channel) is inaudible: automated at 40 changes a second, the output never
// steps by more than twice the largest step the steady signal takes by itself.
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 240;
constexpr int changeEvery = (int) rate / 40;
constexpr int settle = (int) rate / 5;   // longer than any fade, ramp or switch's own transient
constexpr int measure = (int) rate / 10; // the steady signal's steps are measured over this
constexpr int automatedChanges = 8;

struct Case
{
    const char* parameter;
    std::vector<float> values;                       // normalised; automation cycles through them
    std::vector<std::pair<const char*, float>> base; // settings held throughout
};

// A stereo input whose channels differ, so that the input-channel choices differ too.
float inputSample (int channel, int n)
{
    const double t = n / rate, twoPi = 6.283185307179586;
    return channel == 0
               ? (float) (0.25 * std::sin (twoPi * 196.0 * t) + 0.12 * std::sin (twoPi * 587.0 * t))
               : (float) (0.22 * std::sin (twoPi * 247.0 * t) + 0.1 * std::sin (twoPi * 740.0 * t + 1.0));
}

// One processor plays the input on and on; each stretch sets the parameter first.
class Player
{
public:
    explicit Player (const Case& c)
        : index (hostIndexOfName (c.parameter))
    {
        h.set (HostIndex::ampOn, 0.0f); // unless a case says so, the amplifier plays no part
        for (const auto& [name, value] : c.base)
            h.set (hostIndexOfName (name), value);
        h.set (index, c.values.front());
        h.prepare (rate, blockSize);
    }

    /** Sets the value and plays numSamples; returns the largest sample-to-sample step of either
        output channel in that stretch when measured. */
    double play (float value, int numSamples, bool measured)
    {
        h.set (index, value);
        // A rebuild the change asked for is ready by the next block: deterministic, and the
        // hardest case (nothing delays the new impulse).
        h.processor.getBackgroundWorker().runPendingJobs();
        h.processor.getBackgroundWorker().waitUntilIdle();
        double largest = 0.0;
        for (int done = 0; done < numSamples; done += blockSize)
        {
            juce::AudioBuffer<float> b (2, blockSize);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    b.setSample (ch, i, inputSample (ch, position + i));
            h.process (b);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                {
                    const float y = b.getSample (ch, i);
                    if (measured)
                        largest = std::max (largest, (double) std::abs (y - previous[ch]));
                    previous[ch] = y;
                }
            position += blockSize;
        }
        return largest;
    }

private:
    ProcessorHarness h{ 2, 2 };
    const int index;
    int position = 0;
    float previous[2] = {};
};
} // namespace

TEST (SwitchRamps, AutomationAtFortyChangesASecondNeverClicks)
{
    const Case cases[] = {
        { "micPhaseOnA", { 0.0f, 1.0f }, {} },
        { "stereoCabIrOn", { 0.0f, 1.0f }, { { "micPanningA", 0.0f }, { "micPanningB", 1.0f } } },
        { "inputChannel", { 0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f }, {} },
        { "inputChannel", { 0.0f, 1.0f }, { { "ampOn", 1.0f } } }, // the amplifier's right side starts cold
        { "micAxisA", { 0.0f, 0.5f, 1.0f, 0.5f }, {} },
        { "micTypeA", { 0.0f, 0.375f, 1.0f }, {} },
        { "cabTypeB", { 0.0f, 0.5f, 1.0f }, {} },
        { "micPanningA", { 0.0f, 1.0f }, { { "stereoCabIrOn", 1.0f } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.parameter);
        Player player (c);
        double natural = 0.0;
        for (float v : c.values)
        {
            player.play (v, settle, false);
            natural = std::max (natural, player.play (v, measure, true));
        }
        double automated = 0.0;
        for (int change = 0; change < automatedChanges; ++change)
            automated = std::max (
                automated, player.play (c.values[(size_t) change % c.values.size()], changeEvery, true));
        EXPECT_GT (natural, 0.001);
        EXPECT_LE (automated, 2.0 * natural) << "natural step " << natural;
    }
}
