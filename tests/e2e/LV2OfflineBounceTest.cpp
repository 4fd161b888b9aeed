// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/LilvPluginHost.h"
#include "tests/e2e/OfflineBounceCases.h"
#include "tools/hosting/DemoGuitar.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <iostream>
#include <set>
#include <string>

// Offline bounces of the built LV2, run as an LV2 host runs them: the free-wheeling port at 1,
// fixed blocks, an automated control port changed between two runs. Five bounces give one
// output, and from the change's block on, once the crossfade to the new impulse is over, it is
// the output of a bounce whose session had the new value from the start (the state saved with
// it restored and the port set to it before activation).

namespace
{
using namespace offlinebounce;

constexpr double seconds = 2.0;
constexpr int middleBlock = 188; // about 1 s in

/** A port's value for a normalised parameter value: every parameter's range is linear in its
    port's units (choices count their index, switches are 0 or 1). */
float portValue (const LilvPluginHost& host, int port, float normalised)
{
    return host.getMinimum (port) + normalised * (host.getMaximum (port) - host.getMinimum (port));
}

/** The session a host would save with the automated port at value: the plug-in's state
    through its state interface, with every impulse path at the test impulse when the value
    acts on one. */
LilvPluginHost::StateText savedSession (const Automation& a, float value)
{
    LilvPluginHost host (CELLARO_LV2_BUNDLE, CELLARO_LV2_URI, rate, block);
    EXPECT_EQ (host.getError(), "");
    const int port = host.findControlInput (a.parameter);
    EXPECT_GE (port, 0) << a.parameter;
    if (!host.getError().empty() || port < 0)
        return {};
    // Saving takes the port values the host has set, as a stopped session's controls.
    host.setControl (port, portValue (host, port, value));
    auto state = host.saveState();
    EXPECT_FALSE (state.key.empty());
    if (!a.needsImpulseFile || state.key.empty())
        return state;

    juce::MemoryBlock binary;
    EXPECT_TRUE (binary.fromBase64Encoding (state.text));
    auto document = juce::AudioProcessor::getXmlFromBinary (binary.getData(), (int) binary.getSize());
    EXPECT_NE (document, nullptr);
    if (document == nullptr)
        return {};
    setImpulsePaths (*document, impulseFile());
    juce::MemoryBlock edited;
    juce::AudioProcessor::copyXmlToBinary (*document, edited);
    state.text = edited.toBase64Encoding().toStdString();
    return state;
}

/** A free-wheeling bounce of the demo riff (on both inputs) from a restored session whose
    automated port holds value; before the block at changeBlock the port is set to changed
    (none when changeBlock < 0). */
Render bounce (const Automation& a, const LilvPluginHost::StateText& session, float value, float changed,
               int changeBlock)
{
    LilvPluginHost host (CELLARO_LV2_BUNDLE, CELLARO_LV2_URI, rate, block);
    EXPECT_EQ (host.getError(), "");
    const int port = host.findControlInput (a.parameter);
    if (!host.getError().empty() || port < 0)
        return {};
    EXPECT_TRUE (host.restoreState (session));
    host.setControl (port, portValue (host, port, value));
    host.setFreeWheeling (true);
    host.activate();

    const auto riff = makeDemoGuitar (rate, seconds);
    const int length = riff.getNumSamples();
    Render r;
    r.output.setSize (2, length);
    for (int start = 0, index = 0; start < length; start += block, ++index)
    {
        if (index == changeBlock)
            host.setControl (port, portValue (host, port, changed));
        const int n = std::min (block, length - start);
        const float* in[] = { riff.getReadPointer (0, start), riff.getReadPointer (0, start) };
        float* out[] = { r.output.getWritePointer (0, start), r.output.getWritePointer (1, start) };
        host.run (in, out, n);
    }
    host.deactivate();
    r.hash = renderHash (r.output);
    return r;
}

class LV2OfflineBounce : public ::testing::TestWithParam<BounceCase>
{
};
} // namespace

TEST_P (LV2OfflineBounce, IsTheSameEveryTimeAndHearsTheChangeAtItsBlock)
{
    const auto c = GetParam();
    const auto& a = automations[c.automation];
    const auto before = savedSession (a, a.from);
    const auto after = savedSession (a, a.to);
    ASSERT_FALSE (before.key.empty());
    ASSERT_FALSE (after.key.empty());

    std::set<std::uint64_t> distinct;
    Render first;
    for (int i = 0; i < renders; ++i)
    {
        auto r = bounce (a, before, a.from, a.to, c.changeBlock);
        ASSERT_GT (r.output.getNumSamples(), 0);
        distinct.insert (r.hash);
        if (i == 0)
            first = std::move (r);
    }
    const auto fromStart = bounce (a, after, a.to, a.to, -1);
    ASSERT_GT (fromStart.output.getNumSamples(), 0);
    const int changeAt = c.changeBlock * block;
    const int last = lastDifference (first.output, fromStart.output);
    std::cout << "[ table    ] " << a.parameter << " LV2 at sample " << changeAt << ": " << distinct.size()
              << " distinct of " << renders << "; differs from the from-start render until " << last << "\n";

    EXPECT_EQ (distinct.size(), 1u) << a.parameter;
    EXPECT_LT (last, changeAt + crossfadeSamples) << a.parameter << " heard late";
    if (changeAt > 0)
    {
        // The old value played until the change: before it the bounce differs from the one
        // with the new value.
        EXPECT_GT (last, 0) << a.parameter;
    }
    else
    {
        // A change at the very start is still a change: the bounce differs from one that kept
        // the old value.
        const auto unchanged = bounce (a, before, a.from, a.from, -1);
        EXPECT_GE (lastDifference (first.output, unchanged.output), crossfadeSamples) << a.parameter;
    }
}

INSTANTIATE_TEST_SUITE_P (Automation, LV2OfflineBounce,
                          ::testing::Values (BounceCase{ 0, middleBlock }, BounceCase{ 0, 0 },
                                             BounceCase{ 1, middleBlock }, BounceCase{ 1, 0 },
                                             BounceCase{ 2, middleBlock }, BounceCase{ 2, 0 },
                                             BounceCase{ 3, middleBlock }, BounceCase{ 3, 0 },
                                             BounceCase{ 4, middleBlock }, BounceCase{ 4, 0 }),
                          [] (const ::testing::TestParamInfo<BounceCase>& param)
                          { return caseName ("LV2", param.param); });
