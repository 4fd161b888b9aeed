// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/ParameterTable.h"
#include "tests/support/StateBlob.h"
#include "tools/desktop/MessagePump.h"
#include "tools/hosting/DemoGuitar.h"
#include "tools/hosting/OfflineRenderer.h"
#include "tools/hosting/PluginLoader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>

// The deliverables as a DAW sees them: loaded from the built bundles through JUCE's own
// VST3 and LV2 hosting.

namespace
{
// The defaults are 48 kHz and 512-sample blocks. A failed load only records a failure and returns
// null, so each caller asserts on the result itself.
std::unique_ptr<juce::AudioPluginInstance> loadVST3 (double rate = 48000.0, int block = 512)
{
    PluginLoader loader;
    juce::String error;
    auto plugin = loader.load ("VST3", CELLARO_VST3_BUNDLE, {}, rate, block, error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}

// Stops at the first NaN or infinity found in any channel.
bool allFinite (const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (!std::isfinite (b.getSample (ch, i)))
                return false;
    return true;
}

// Prepared at 48 kHz, the plug-in plays half a second of the demo guitar finite and audible.
void expectPlaysTheDemo (juce::AudioPluginInstance& plugin)
{
    juce::String error;
    // Two input channels are prepared, but loudness is checked only on output channel 0.
    ASSERT_TRUE (preparePlugin (plugin, 2, 48000.0, 256, error)) << error;
    RenderSettings settings;
    settings.blockSize = 256;
    const auto result = renderOffline (plugin, makeDemoGuitar (48000.0, 0.5), 48000.0, settings);
    EXPECT_TRUE (allFinite (result.output));
    EXPECT_GT (result.output.getMagnitude (0, 0, result.output.getNumSamples()), 0.01f);
}

/** Runs the message loop until every message posted so far has been handled: the host's
    parameter refresh after a state arrives this way. */
bool handlePostedMessages()
{
    // The flag is shared with the posted lambda, so it stays alive however long the message waits
    // in the queue.
    auto handled = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([handled] { handled->store (true); });
    return desktop::runUntil ([handled] { return handled->load(); });
}
} // namespace

TEST (HostedVST3, Identity)
{
    auto plugin = loadVST3();
    ASSERT_NE (plugin, nullptr);
    // These are the fields a host reads from the description before processing: an effect rather
    // than an instrument, no MIDI in or out, no tail, and twelve programs.
    const auto d = plugin->getPluginDescription();
    EXPECT_EQ (d.name, "Drivemodeller Cellaro");
    EXPECT_EQ (d.manufacturerName, "Torvel");
    EXPECT_EQ (d.version, "1.0.0");
    EXPECT_FALSE (d.isInstrument);
    EXPECT_TRUE (d.category.contains ("Fx"));
    EXPECT_TRUE (d.category.contains ("Distortion"));
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_EQ (plugin->getTailLengthSeconds(), 0.0);
    EXPECT_EQ (plugin->getNumPrograms(), 12);
}

TEST (HostedVST3, FiftyTwoParametersWithTheirNamesAndDefaults)
{
    auto plugin = loadVST3();
    ASSERT_NE (plugin, nullptr);
    // JUCE's VST3 wrapper may add a bypass parameter of its own for hosts; ours come first.
    const auto& params = plugin->getParameters();
    // The assertion guarantees that every index below numHostParameters exists before the loop
    // reads params[i].
    ASSERT_GE (params.size(), numHostParameters);
    for (int i = 0; i < numHostParameters; ++i)
    {
        const auto& spec = hostParameterSpec (i);
        EXPECT_EQ (params[i]->getName (100), spec.name) << i;
        // Only float parameters have their default value checked; every parameter is checked by
        // name and found by identifier.
        if (spec.kind == ParameterKind::Float)
        {
            EXPECT_NEAR (params[i]->getValue(), spec.defaultValue, 1e-5f) << spec.name;
        }
        EXPECT_NE (findHostedParameter (*plugin, spec.identifier), nullptr) << spec.identifier;
    }
}

TEST (HostedVST3, BusLayouts)
{
    auto plugin = loadVST3();
    ASSERT_NE (plugin, nullptr);
    using Set = juce::AudioChannelSet;
    auto layout = [] (Set in, Set out)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.outputBuses.add (out);
        return l;
    };
    // Mono in with mono or stereo out is accepted, as is stereo to stereo. Stereo down to mono and
    // 5.1 are refused.
    EXPECT_TRUE (plugin->setBusesLayout (layout (Set::mono(), Set::mono())));
    EXPECT_TRUE (plugin->setBusesLayout (layout (Set::mono(), Set::stereo())));
    EXPECT_TRUE (plugin->setBusesLayout (layout (Set::stereo(), Set::stereo())));
    EXPECT_FALSE (plugin->setBusesLayout (layout (Set::stereo(), Set::mono())));
    EXPECT_FALSE (plugin->setBusesLayout (layout (Set::create5point1(), Set::create5point1())));
}

TEST (HostedVST3, StateRoundTrip)
{
    auto a = loadVST3();
    ASSERT_NE (a, nullptr);
    findHostedParameter (*a, "ampGain")->setValueNotifyingHost (0.25f);
    findHostedParameter (*a, "cabTypeB")->setValueNotifyingHost (0.0f);
    findHostedParameter (*a, "limiterOn")->setValueNotifyingHost (1.0f);
    juce::MemoryBlock state;
    a->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto b = loadVST3();
    ASSERT_NE (b, nullptr);
    // b is loaded fresh, so only the restored state can move its values to the ones set on a.
    b->setStateInformation (state.getData(), (int) state.getSize());
    // The host refreshes its view of the parameters from the message loop.
    EXPECT_TRUE (desktop::runUntil (
        [&]
        {
            return std::abs (findHostedParameter (*b, "ampGain")->getValue() - 0.25f) < 1e-5f
                   && std::abs (findHostedParameter (*b, "cabTypeB")->getValue()) < 1e-5f
                   && std::abs (findHostedParameter (*b, "limiterOn")->getValue() - 1.0f) < 1e-5f;
        }));
    // These checks repeat the wait's condition, so that if the wait fails, the report shows which
    // value is wrong.
    EXPECT_NEAR (findHostedParameter (*b, "ampGain")->getValue(), 0.25f, 1e-5f);
    EXPECT_NEAR (findHostedParameter (*b, "cabTypeB")->getValue(), 0.0f, 1e-5f);
    EXPECT_NEAR (findHostedParameter (*b, "limiterOn")->getValue(), 1.0f, 1e-5f);

    // Both instances now render the same input to the same bits.
    juce::String error;
    ASSERT_TRUE (preparePlugin (*a, 2, 48000.0, 256, error)) << error;
    ASSERT_TRUE (preparePlugin (*b, 2, 48000.0, 256, error)) << error;
    RenderSettings settings;
    settings.blockSize = 256;
    const auto input = makeDemoGuitar (48000.0, 1.0);
    const auto outA = renderOffline (*a, input, 48000.0, settings).output;
    const auto outB = renderOffline (*b, input, 48000.0, settings).output;
    ASSERT_EQ (outA.getNumSamples(), outB.getNumSamples());
    // ASSERT stops at the first differing sample and reports its channel and index.
    for (int ch = 0; ch < outA.getNumChannels(); ++ch)
        for (int i = 0; i < outA.getNumSamples(); ++i)
            ASSERT_EQ (outA.getSample (ch, i), outB.getSample (ch, i)) << ch << " " << i;
}

namespace
{
// Our state blob wrapped the way JUCE's VST3 host stores a plug-in's state: the component's
// stream in base64 inside a "VST3PluginState" document.
juce::MemoryBlock hostedVST3State (const std::string& document)
{
    // The component stream is stored as base64 text inside an IComponent child, which is the
    // layout the VST3 host reads back.
    const auto component = wrapAsStateBlob (document);
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (component.toBase64Encoding());
    juce::MemoryBlock hosted;
    juce::AudioProcessor::copyXmlToBinary (state, hosted);
    return hosted;
}
} // namespace

// A state nested 30,000 deep overflowed the stack inside the XML parser, and one with invalid
// UTF-8 made it read past its buffer: both are refused whole, and the plug-in plays on.
TEST (HostedVST3, HostileStatesChangeNothing)
{
    auto plugin = loadVST3();
    ASSERT_NE (plugin, nullptr);
    auto* gain = findHostedParameter (*plugin, "ampGain");
    // The gain value marks the plug-in's state: a refused state leaves it at 0.25.
    gain->setValueNotifyingHost (0.25f);

    std::string deep;
    // The document has 30,000 opening tags, none of them closed.
    for (int i = 0; i < 30000; ++i)
        deep += "<torvelPatch>";
    for (const auto& document : { deep, std::string ("<a>\xff") })
    {
        const auto state = hostedVST3State (document);
        plugin->setStateInformation (state.getData(), (int) state.getSize());
        // The host's parameter refresh after a state arrives runs on the message loop, so the
        // check waits for it before reading the gain.
        ASSERT_TRUE (handlePostedMessages());
        EXPECT_NEAR (gain->getValue(), 0.25f, 1e-5f);
    }
    expectPlaysTheDemo (*plugin);
}

// A host that sends NaN or an infinity for any parameter gets finite audio back.
TEST (HostedVST3, NonFiniteParameterValuesKeepTheOutputFinite)
{
    auto plugin = loadVST3();
    ASSERT_NE (plugin, nullptr);
    juce::String error;
    ASSERT_TRUE (preparePlugin (*plugin, 2, 48000.0, 256, error)) << error;
    RenderSettings settings;
    settings.blockSize = 256;
    const auto input = makeDemoGuitar (48000.0, 0.05);
    // Every host parameter gets NaN, +inf and -inf in turn, with a 0.05 s render after each value.
    for (int index = 0; index < numHostParameters; ++index)
    {
        auto* parameter = findHostedParameter (*plugin, hostParameterSpec (index).name);
        ASSERT_NE (parameter, nullptr) << hostParameterSpec (index).name;
        const float before = parameter->getValue();
        for (const float hostile : { std::nanf (""), INFINITY, -INFINITY })
        {
            parameter->setValueNotifyingHost (hostile);
            EXPECT_TRUE (allFinite (renderOffline (*plugin, input, 48000.0, settings).output))
                << hostParameterSpec (index).name << " = " << hostile;
        }
        // The previous value is put back, so the next parameter's renders do not start from a
        // non-finite value left by this one.
        parameter->setValueNotifyingHost (before);
    }
}

namespace
{
// A case gives the rate, the block size, whether block sizes vary, and the number of input
// channels, which is 1 or 2.
struct ProcessCase
{
    double rate;
    int blockSize;
    bool vary;
    int inputChannels;
};

class HostedProcessing : public ::testing::TestWithParam<ProcessCase>
{
};
} // namespace

TEST_P (HostedProcessing, DemoSignalComesOutFiniteAndAudible)
{
    const auto c = GetParam();
    auto plugin = loadVST3 (c.rate, c.blockSize);
    ASSERT_NE (plugin, nullptr);
    juce::String error;
    ASSERT_TRUE (preparePlugin (*plugin, c.inputChannels, c.rate, c.blockSize, error)) << error;

    auto mono = makeDemoGuitar (c.rate, 0.5);
    // The mono riff is copied to every input channel.
    juce::AudioBuffer<float> input (c.inputChannels, mono.getNumSamples());
    for (int ch = 0; ch < c.inputChannels; ++ch)
        input.copyFrom (ch, 0, mono, 0, 0, mono.getNumSamples());

    RenderSettings settings;
    settings.blockSize = c.blockSize;
    settings.varyBlockSizes = c.vary;
    const auto result = renderOffline (*plugin, input, c.rate, settings);
    EXPECT_TRUE (allFinite (result.output));
    // Both output channels must be audible, so with one input channel the signal must still reach
    // the second output.
    EXPECT_GT (result.output.getMagnitude (0, 0, result.output.getNumSamples()), 0.01f);
    EXPECT_GT (result.output.getMagnitude (1, 0, result.output.getNumSamples()), 0.01f);
}

// The cases cover 44.1 to 192 kHz, blocks from 1 to 4096 samples including the odd sizes 17 and
// 700, and two cases with varying block sizes.
INSTANTIATE_TEST_SUITE_P (
    Rates, HostedProcessing,
    ::testing::Values (ProcessCase{ 44100.0, 512, false, 2 }, ProcessCase{ 48000.0, 512, false, 1 },
                       ProcessCase{ 96000.0, 512, false, 2 }, ProcessCase{ 192000.0, 512, false, 1 },
                       ProcessCase{ 48000.0, 1, false, 2 }, ProcessCase{ 48000.0, 17, false, 1 },
                       ProcessCase{ 48000.0, 64, false, 2 }, ProcessCase{ 48000.0, 4096, false, 2 },
                       ProcessCase{ 44100.0, 700, true, 2 }, ProcessCase{ 192000.0, 4096, true, 1 }));

TEST (HostedLV2, LoadsByUriAndProcesses)
{
    PluginLoader loader;
    juce::String error;
    // The LV2 is found by its URI inside the bundle, loaded at 48 kHz with 256-sample blocks, and
    // given the same demo check as the VST3.
    auto plugin = loader.load ("LV2", CELLARO_LV2_BUNDLE, CELLARO_LV2_URI, 48000.0, 256, error);
    ASSERT_NE (plugin, nullptr) << error;
    EXPECT_EQ (plugin->getName(), "Drivemodeller Cellaro");
    expectPlaysTheDemo (*plugin);
}

// The built plug-in falls silent after its input: exact digital zero at most 1.1 s after the
// last input sample, and from then on, so hosts that suspend silent plug-ins can.
TEST (HostedVST3, OutputReachesDigitalZeroAfterTheInputStops)
{
    constexpr double rate = 48000.0;
    auto plugin = loadVST3 (rate, 512);
    ASSERT_NE (plugin, nullptr);
    juce::String error;
    ASSERT_TRUE (preparePlugin (*plugin, 2, rate, 512, error)) << error;

    const auto guitar = makeDemoGuitar (rate, 1.0);
    // The riff is followed by 2.5 s of silence, which is 120,000 samples at 48 kHz. This leaves
    // more than the 1.1 s limit in which a late tail could show up.
    juce::AudioBuffer<float> input (2, guitar.getNumSamples() + (int) (2.5 * rate));
    input.clear();
    for (int ch = 0; ch < 2; ++ch)
        input.copyFrom (ch, 0, guitar, 0, 0, guitar.getNumSamples());
    // This is the last non-zero riff sample on channel 0, and stays 0 if the riff were silent.
    int lastInput = 0;
    for (int i = 0; i < guitar.getNumSamples(); ++i)
        if (guitar.getSample (0, i) != 0.0f)
            lastInput = i;

    RenderSettings settings;
    settings.blockSize = 512;
    const auto output = renderOffline (*plugin, input, rate, settings).output;
    // Since this is the last non-zero sample in any channel, every later sample is exact zero.
    int lastNonZero = -1;
    for (int ch = 0; ch < output.getNumChannels(); ++ch)
        for (int i = 0; i < output.getNumSamples(); ++i)
            if (output.getSample (ch, i) != 0.0f)
                lastNonZero = std::max (lastNonZero, i);
    // The output must outlast the input, so some tail is expected.
    EXPECT_GT (lastNonZero, lastInput);
    // The limit is 1.1 × 48000 = 52,800 samples after the last input; the failure message prints
    // the gap in seconds.
    EXPECT_LT (lastNonZero, lastInput + (int) (1.1 * rate)) << (lastNonZero - lastInput) / rate << " s";
}
