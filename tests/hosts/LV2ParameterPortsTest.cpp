// SPDX-License-Identifier: GPL-3.0-or-later
#include <juce_audio_processors/juce_audio_processors.h>

#include "LV2ParameterPorts.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

// How parameter values travel between an LV2 host's control ports and the plug-in: host moves
// reach the parameters, the plug-in's own changes reach the host once, and neither undoes the
// other.

namespace
{
using cellaro::lv2::LV2ParameterPorts;

class ThreeParameters : public juce::AudioProcessor
{
public:
    ThreeParameters()
    {
        addParameter (gain = new juce::AudioParameterFloat ("gain", "gain", { 0.0f, 1.0f, 0.00001f }, 0.5f));
        addParameter (type = new juce::AudioParameterChoice ("type", "type", { "A", "B", "C" }, 2));
        addParameter (on = new juce::AudioParameterBool ("on", "on", true));
    }

    const juce::String getName() const override { return "three"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioParameterFloat* gain;
    juce::AudioParameterChoice* type;
    juce::AudioParameterBool* on;
};

// A host's port buffers, at the described defaults, connected to the ports.
struct Fixture : public ::testing::Test
{
    Fixture()
    {
        for (int i = 0; i < ports.size(); ++i)
            ports.connect (i, &hostValues[(size_t) i]);
    }

    std::vector<std::pair<int, float>> reported()
    {
        std::vector<std::pair<int, float>> r;
        ports.reportPluginChanges ([&] (int index, float value) { r.emplace_back (index, value); });
        return r;
    }

    ThreeParameters processor;
    LV2ParameterPorts ports{ processor };
    std::vector<float> hostValues{ 0.5f, 2.0f, 1.0f };
};
} // namespace

TEST_F (Fixture, PortsAreInTheParametersOwnUnits)
{
    EXPECT_EQ (ports.size(), 3);
    EXPECT_EQ (LV2ParameterPorts::toPlain (*processor.type, 0.5f), 1.0f);
    EXPECT_EQ (LV2ParameterPorts::toPlain (*processor.type, 1.0f), 2.0f);
    EXPECT_EQ (LV2ParameterPorts::toNormalised (*processor.type, 1.0f), 0.5f);
    EXPECT_EQ (LV2ParameterPorts::toPlain (*processor.on, 0.0f), 0.0f);
    EXPECT_NEAR (LV2ParameterPorts::toPlain (*processor.gain, 0.25f), 0.25f, 1e-6f);
}

TEST_F (Fixture, HostMovesReachTheParametersAndAreNotEchoed)
{
    ports.applyHostValues(); // ports at their defaults: nothing to do
    EXPECT_EQ (processor.type->getIndex(), 2);

    hostValues = { 0.25f, 1.0f, 0.0f };
    ports.applyHostValues();
    EXPECT_NEAR (processor.gain->get(), 0.25f, 1e-6f);
    EXPECT_EQ (processor.type->getIndex(), 1); // scale point 1 is choice "B"
    EXPECT_FALSE (processor.on->get());
    EXPECT_TRUE (reported().empty());
}

TEST_F (Fixture, PluginChangesReachTheHostOnceAndAreNotUndone)
{
    processor.type->setValueNotifyingHost (0.0f); // chosen in the editor
    ports.applyHostValues();                      // the host has not moved the port
    EXPECT_EQ (processor.type->getIndex(), 0);

    const auto first = reported();
    ASSERT_EQ (first.size(), 1u);
    EXPECT_EQ (first[0], std::make_pair (1, 0.0f));
    EXPECT_TRUE (reported().empty());

    // The host takes the value over; then it moves the port itself, then the editor goes back.
    hostValues[1] = 0.0f;
    ports.applyHostValues();
    EXPECT_TRUE (reported().empty());
    hostValues[1] = 2.0f;
    ports.applyHostValues();
    EXPECT_EQ (processor.type->getIndex(), 2);
    processor.type->setValueNotifyingHost (0.0f);
    EXPECT_EQ (reported(), (std::vector<std::pair<int, float>>{ { 1, 0.0f } }));
}

TEST_F (Fixture, StateSavedBeforeARunHoldsTheHostsNewValues)
{
    hostValues[0] = 0.8f;
    ports.applyPendingHostValues();
    EXPECT_NEAR (processor.gain->get(), 0.8f, 1e-5f);

    // A port the host did not move keeps what the plug-in set.
    processor.type->setValueNotifyingHost (0.5f);
    ports.applyPendingHostValues();
    EXPECT_EQ (processor.type->getIndex(), 1);
}

TEST_F (Fixture, HostileValuesAreIgnoredOrClamped)
{
    hostValues = { std::numeric_limits<float>::quiet_NaN(), 7.0f, -3.0f };
    ports.applyHostValues();
    EXPECT_NEAR (processor.gain->get(), 0.5f, 1e-6f);
    EXPECT_EQ (processor.type->getIndex(), 2);
    EXPECT_FALSE (processor.on->get());

    hostValues[0] = std::numeric_limits<float>::infinity();
    ports.applyHostValues();
    EXPECT_NEAR (processor.gain->get(), 0.5f, 1e-6f);
}
