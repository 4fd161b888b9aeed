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
constexpr int settle = (int) rate / 20;
constexpr int length = settle + 8 * changeEvery;

struct Case
{
    const char* parameter;
    std::vector<float> values;                       // normalised; automation cycles through them
    std::vector<std::pair<const char*, float>> base; // settings held throughout
};

int indexOf (const char* name)
{
    return hostIndexOfName (name);
}

// A stereo input whose channels differ, so that the input-channel choices differ too.
float inputSample (int channel, int n)
{
    const double t = n / rate, twoPi = 6.283185307179586;
    return channel == 0
               ? (float) (0.25 * std::sin (twoPi * 196.0 * t) + 0.12 * std::sin (twoPi * 587.0 * t))
               : (float) (0.22 * std::sin (twoPi * 247.0 * t) + 0.1 * std::sin (twoPi * 740.0 * t + 1.0));
}

// Runs the processor over the input with the parameter at values[(change index) mod count],
// changed every changeEvery samples from `settle` on (one value: held). Returns the largest
// sample-to-sample step of either output channel after `settle`.
double largestStep (const Case& c, const std::vector<float>& values)
{
    ProcessorHarness h (2, 2);
    h.set (HostIndex::ampOn, 0.0f); // unless a case says so, the amplifier plays no part
    for (const auto& [name, value] : c.base)
        h.set (indexOf (name), value);
    const int index = indexOf (c.parameter);
    h.set (index, values.front());
    h.prepare (rate, blockSize);

    double largest = 0.0;
    float previous[2] = {};
    for (int start = 0; start < length; start += blockSize)
    {
        if (start >= settle && (start - settle) % changeEvery == 0)
        {
            const size_t change = (size_t) ((start - settle) / changeEvery);
            h.set (index, values[change % values.size()]);
            // A rebuild the change asked for is ready by the next block: deterministic, and
            // the hardest case (nothing delays the new impulse).
            h.processor.getBackgroundWorker().runPendingJobs();
            h.processor.getBackgroundWorker().waitUntilIdle();
        }
        juce::AudioBuffer<float> b (2, blockSize);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                b.setSample (ch, i, inputSample (ch, start + i));
        h.process (b);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
            {
                const float y = b.getSample (ch, i);
                if (start + i > settle)
                    largest = std::max (largest, (double) std::abs (y - previous[ch]));
                previous[ch] = y;
            }
    }
    return largest;
}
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
        double natural = 0.0;
        for (size_t i = 0; i < c.values.size(); ++i)
            if (std::find (c.values.begin(), c.values.begin() + (long) i, c.values[i])
                == c.values.begin() + (long) i)
                natural = std::max (natural, largestStep (c, { c.values[i] }));
        const double automated = largestStep (c, c.values);
        EXPECT_GT (natural, 0.001);
        EXPECT_LE (automated, 2.0 * natural) << "natural step " << natural;
    }
}
