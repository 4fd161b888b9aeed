// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/OfflineBounceCases.h"
#include "tools/hosting/DemoGuitar.h"
#include "tools/hosting/OfflineRenderer.h"
#include "tools/hosting/PluginLoader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

// Offline bounces of the VST3 (told it renders non-real-time; the LV2's are in
// LV2OfflineBounceTest.cpp) must come out the same every time: a cabinet, microphone or impulse change is
// heard from the block that asks for it, however long the worker takes to build it. Five renders give one
// output, and from the change's block on, once the crossfade to the new impulse is over, it is the output of
// a render that had the new value from the start.

namespace
{
using namespace offlinebounce;

constexpr double seconds = 1.2;

/** The VST3's host state with every channel's impulse path set to file. */
void loadImpulseThroughState (juce::AudioPluginInstance& plugin, const juce::File& file)
{
    juce::MemoryBlock hosted;
    plugin.getStateInformation (hosted);
    auto wrapper = juce::AudioProcessor::getXmlFromBinary (hosted.getData(), (int) hosted.getSize());
    ASSERT_NE (wrapper, nullptr);
    auto* component = wrapper->getChildByName ("IComponent");
    ASSERT_NE (component, nullptr);
    juce::MemoryBlock ours;
    ASSERT_TRUE (ours.fromBase64Encoding (component->getAllSubText()));
    auto document = juce::AudioProcessor::getXmlFromBinary (ours.getData(), (int) ours.getSize());
    ASSERT_NE (document, nullptr);
    setImpulsePaths (*document, file);
    juce::MemoryBlock edited;
    juce::AudioProcessor::copyXmlToBinary (*document, edited);
    component->deleteAllTextElements();
    component->addTextElement (edited.toBase64Encoding());
    juce::MemoryBlock restored;
    juce::AudioProcessor::copyXmlToBinary (*wrapper, restored);
    plugin.setStateInformation (restored.getData(), (int) restored.getSize());
}

/** An offline render of the demo riff: the value starts at initial and is set to changed
    before the block at changeBlock (none when changeBlock < 0). */
Render render (const Automation& a, float initial, int changeBlock)
{
    PluginLoader loader;
    juce::String error;
    auto plugin = loader.load ("VST3", CELLARO_VST3_BUNDLE, "", rate, block, error);
    EXPECT_NE (plugin, nullptr) << error;
    if (plugin == nullptr)
        return {};
    if (a.needsImpulseFile)
        loadImpulseThroughState (*plugin, impulseFile());
    auto* parameter = findHostedParameter (*plugin, a.parameter);
    EXPECT_NE (parameter, nullptr) << a.parameter;
    if (parameter == nullptr)
        return {};
    parameter->setValueNotifyingHost (initial);
    plugin->setNonRealtime (true);
    EXPECT_TRUE (preparePlugin (*plugin, 1, rate, block, error)) << error;

    RenderSettings settings;
    settings.blockSize = block;
    settings.beforeBlock = [&] (int position)
    {
        if (changeBlock >= 0 && position == changeBlock * block)
            parameter->setValueNotifyingHost (a.to);
    };
    Render r;
    r.output = renderOffline (*plugin, makeDemoGuitar (rate, seconds), rate, settings).output;
    r.hash = renderHash (r.output);
    return r;
}

class OfflineBounce : public ::testing::TestWithParam<BounceCase>
{
};
} // namespace

TEST_P (OfflineBounce, IsTheSameEveryTimeAndHearsTheChangeAtItsBlock)
{
    const auto c = GetParam();
    const auto& a = automations[c.automation];

    std::set<std::uint64_t> distinct;
    Render first;
    for (int i = 0; i < renders; ++i)
    {
        auto r = render (a, a.from, c.changeBlock);
        ASSERT_GT (r.output.getNumSamples(), 0);
        distinct.insert (r.hash);
        if (i == 0)
            first = std::move (r);
    }
    const auto fromStart = render (a, a.to, -1);
    const int changeAt = c.changeBlock * block;
    const int last = lastDifference (first.output, fromStart.output);
    std::cout << "[ table    ] " << a.parameter << " VST3 at sample " << changeAt << ": " << distinct.size()
              << " distinct of " << renders << "; differs from the from-start render until " << last << "\n";

    EXPECT_EQ (distinct.size(), 1u) << a.parameter;
    // The change was heard: before it the render differs from the one with the new value.
    if (changeAt > 0)
    {
        EXPECT_GT (last, 0);
    }
    EXPECT_LT (last, changeAt + crossfadeSamples) << a.parameter << " heard late";
}

INSTANTIATE_TEST_SUITE_P (Automation, OfflineBounce,
                          ::testing::Values (BounceCase{ 0, 94 }, BounceCase{ 0, 0 }, BounceCase{ 1, 94 },
                                             BounceCase{ 1, 0 }, BounceCase{ 2, 94 }, BounceCase{ 2, 0 },
                                             BounceCase{ 3, 94 }, BounceCase{ 3, 0 }, BounceCase{ 4, 94 },
                                             BounceCase{ 4, 0 }),
                          [] (const ::testing::TestParamInfo<BounceCase>& param)
                          { return caseName ("VST3", param.param); });
