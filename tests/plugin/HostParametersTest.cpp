// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/PluginProcessor.h"
#include "plugin/SignalChain.h"

#include <gtest/gtest.h>

namespace
{
// One row per host parameter, in host order: expected[i] is compared with the i-th parameter the
// processor reports.
struct Expected
{
    const char* id;
    const char* name;
    const char* kind; // "bool", "choice", "float"
    // Number of entries for choice rows; 0 for bool and float rows, where it is not read.
    int choices;
    float defaultValue; // bool 0/1, choice index, float value
};

// Written out from the parameter list as the host must see it.
const Expected expected[] = {
    { "DCel_000000", "onBypass", "bool", 0, 1 },
    { "DCel_000010", "inputChannel", "choice", 4, 0 },
    { "DCel_000020", "inputVolume", "float", 0, 0.5f },
    { "DCel_000030", "gateOn", "bool", 0, 0 },
    { "DCel_000040", "gateThr", "float", 0, 0.1152f },
    { "DCel_000050", "gateAtt", "float", 0, 0.052f },
    { "DCel_000060", "gateDec", "float", 0, 0.244f },
    { "DCel_000070", "oversampling", "choice", 4, 0 },
    { "DCel_000080", "ampOn", "bool", 0, 1 },
    { "DCel_000090", "ampType", "choice", 3, 2 },
    { "DCel_000100", "ampChannel", "choice", 3, 2 },
    { "DCel_000110", "ampModOn", "bool", 0, 1 },
    { "DCel_000120", "ampGain", "float", 0, 0.654f },
    { "DCel_000130", "ampLow", "float", 0, 0 },
    { "DCel_000140", "ampMid", "float", 0, 0.162f },
    { "DCel_000150", "ampHigh", "float", 0, 0.679f },
    { "DCel_000160", "ampPresence", "float", 0, 0.506f },
    { "DCel_000170", "ampMaster", "float", 0, 0.507f },
    { "DCel_000180", "ampEQOn", "bool", 0, 1 },
    { "DCel_000181", "ampEQFreqLevel80", "float", 0, 0.758f },
    { "DCel_000182", "ampEQFreqLevel320", "float", 0, 0.484f },
    { "DCel_000183", "ampEQFreqLevel750", "float", 0, 0.285f },
    { "DCel_000184", "ampEQFreqLevel2200", "float", 0, 0.509f },
    { "DCel_000185", "ampEQFreqLevel6600", "float", 0, 0.683f },
    { "DCel_000210", "ampBias", "float", 0, 0.5f },
    { "DCel_000220", "ampSag", "float", 0, 0 },
    { "DCel_000230", "stereoCabIrOn", "bool", 0, 0 },
    { "DCel_000240", "cabOnA", "bool", 0, 1 },
    { "DCel_000250", "cabTypeA", "choice", 5, 4 },
    { "DCel_000260", "micTypeA", "choice", 9, 0 },
    { "DCel_000270", "micPhaseOnA", "bool", 0, 0 },
    { "DCel_000280", "micAngledOnA", "bool", 0, 0 },
    { "DCel_000290", "micAxisA", "float", 0, 0.89684f },
    { "DCel_000300", "micDistanceA", "float", 0, 0 },
    { "DCel_000310", "micPanningA", "float", 0, 0.5f },
    { "DCel_000320", "micVolumeA", "float", 0, 0.5f },
    { "DCel_000330", "cabOnB", "bool", 0, 1 },
    { "DCel_000340", "cabTypeB", "choice", 5, 4 },
    { "DCel_000350", "micTypeB", "choice", 9, 5 },
    { "DCel_000360", "micPhaseOnB", "bool", 0, 0 },
    { "DCel_000370", "micAngledOnB", "bool", 0, 0 },
    { "DCel_000380", "micAxisB", "float", 0, 0.40233f },
    { "DCel_000390", "micDistanceB", "float", 0, 0.50385f },
    { "DCel_000400", "micPanningB", "float", 0, 0.5f },
    { "DCel_000410", "micVolumeB", "float", 0, 0.5f },
    { "DCel_000420", "micMixAB", "float", 0, 0.5f },
    { "DCel_000430", "autoIrResampleOn", "bool", 0, 0 },
    { "DCel_000440", "outputFilterOn", "bool", 0, 0 },
    { "DCel_000450", "outputHighpass", "float", 0, 0.389f },
    { "DCel_000460", "outputLowpass", "float", 0, 1.0f },
    { "DCel_000470", "outputVolume", "float", 0, 0.5f },
    { "DCel_000480", "limiterOn", "bool", 0, 0 },
};
} // namespace

TEST (HostParameters, IdentifiersNamesKindsAndDefaults)
{
    DrivemodellerCellaroAudioProcessor p;
    const auto& params = p.getParameters();
    // The count is asserted first because the loop indexes the 52-row table, and a different count
    // would read past it or skip rows.
    ASSERT_EQ (params.size(), 52);
    for (int i = 0; i < 52; ++i)
    {
        const auto& e = expected[i];
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), e.id) << i;
        EXPECT_EQ (ranged->getName (100), e.name) << i;
        EXPECT_EQ (ranged->getLabel(), "") << i;
        // The processor's own name lookup must agree with the name the host sees for the same
        // index.
        EXPECT_EQ (p.getParameterPropertyName (i), e.name);

        const auto& info = p.getParameterInfo (i);
        // The info record for index i must report host index i, so table order and host order
        // match.
        EXPECT_EQ (info.hostIndex, i);
        if (std::string (e.kind) == "bool")
        {
            ASSERT_NE (dynamic_cast<juce::AudioParameterBool*> (ranged), nullptr) << e.name;
            EXPECT_EQ (info.maximum, 0);
            // A bool's default is given as 0 or 1 and compared with the info record, not with the
            // parameter object.
            EXPECT_EQ (info.defaultValue, e.defaultValue) << e.name;
        }
        else if (std::string (e.kind) == "choice")
        {
            auto* choice = dynamic_cast<juce::AudioParameterChoice*> (ranged);
            ASSERT_NE (choice, nullptr) << e.name;
            EXPECT_EQ (choice->choices.size(), e.choices) << e.name;
            // For choices the table's default is a choice index, cast to int and compared with the
            // selected index.
            EXPECT_EQ (choice->getIndex(), (int) e.defaultValue) << e.name;
            EXPECT_TRUE (info.isChoice);
            EXPECT_EQ (info.maximum, e.choices - 1);
        }
        else
        {
            auto* f = dynamic_cast<juce::AudioParameterFloat*> (ranged);
            ASSERT_NE (f, nullptr) << e.name;
            EXPECT_FLOAT_EQ (f->get(), e.defaultValue) << e.name;
            // Every float parameter steps in units of 0.00001 over its range.
            EXPECT_FLOAT_EQ (f->range.interval, 0.00001f);
            EXPECT_EQ (info.maximum, 1);
        }
    }
}

TEST (HostParameters, ChoiceTexts)
{
    DrivemodellerCellaroAudioProcessor p;
    // The cast to a reference throws std::bad_cast if the index is not a choice parameter, which
    // ends the test with an error.
    auto texts = [&] (int i)
    { return dynamic_cast<juce::AudioParameterChoice&> (p.getHostParameter (i)).choices; };
    EXPECT_EQ (texts (1), juce::StringArray ({ "Left", "Right", "Sum L+R", "Stereo" }));
    EXPECT_EQ (texts (7), juce::StringArray ({ "OFF", "2x", "4x", "8x" }));
    EXPECT_EQ (texts (9), juce::StringArray ({ "A", "B", "C" }));
    EXPECT_EQ (texts (10), juce::StringArray ({ "1", "2", "3" }));
    EXPECT_EQ (texts (28), juce::StringArray ({ "MK3 Combo (1 x 12)", "MK5 Combo (1 x 12)", "Shadow (4 x 12)",
                                                "Special (4 x 10)", "Vertical (2 x 12)" }));
    // The B cabinet and B microphone offer exactly the same lists as the A ones.
    EXPECT_EQ (texts (37), texts (28));
    EXPECT_EQ (texts (29),
               juce::StringArray ({ "Dynamic 57", "Dynamic 201", "Dynamic 421", "Dynamic 441", "Dynamic 609",
                                    "Condenser 103", "Condenser 414", "Ribbon 121", "Ribbon 353" }));
    EXPECT_EQ (texts (38), texts (29));
}

TEST (HostParameters, NormalisedDefaultsOfChoicesSitJustBelowTheFraction)
{
    DrivemodellerCellaroAudioProcessor p;
    // Each pair holds a host index and its expected normalised default. For a choice this is
    // default index / (choices − 1), taken just below the fraction: micTypeB defaults to 5 of 9,
    // giving 5/8 = 0.625, expected as 0.62499994. ampType defaults to 2 of 3, giving 1.0, expected
    // as 0.9999995. Floats and bools keep their plain defaults: inputVolume 0.5, onBypass 1.0.
    const std::pair<int, float> cases[] = { { 1, 0.0f },         { 7, 0.0f },         { 29, 0.0f },
                                            { 9, 0.9999995f },   { 10, 0.9999995f },  { 28, 0.99999976f },
                                            { 37, 0.99999976f }, { 38, 0.62499994f }, { 2, 0.5f },
                                            { 0, 1.0f },         { 3, 0.0f } };
    for (auto [index, value] : cases)
    {
        EXPECT_FLOAT_EQ (p.getNormalisedDefault (index), value) << index;
        // Still selects its default when given to the parameter.
        auto& param = p.getHostParameter (index);
        const float before = param.getValue();
        // Giving the slightly-below value back must round to the same choice: 0.62499994 × 8 =
        // 4.9999995 still selects index 5, so the stored value must not move.
        param.setValueNotifyingHost (p.getNormalisedDefault (index));
        EXPECT_FLOAT_EQ (param.getValue(), before) << index;
    }
}

TEST (HostParameters, LookupsOutsideTheTableAreHarmless)
{
    DrivemodellerCellaroAudioProcessor p;
    // Both -1 and 52, one past the last index, must give empty or zero answers. The setters are
    // expected to accept these indices without crashing.
    EXPECT_EQ (p.getParameterPropertyName (-1), "");
    EXPECT_EQ (p.getParameterPropertyName (52), "");
    EXPECT_EQ (p.getStoredParameterValue (52), 0.0f);
    EXPECT_EQ (p.getStoredParameterValue (-1), 0.0f);
    EXPECT_EQ (p.getNormalisedDefault (52), 0.0f);
    p.setParameterValue (52, 0.3f);
    p.setParameterValue (-1, 0.3f);
    // There is only one text parameter, so index 1 is already outside the text table.
    EXPECT_EQ (p.getTextParameterName (1), "");
    EXPECT_EQ (p.getTextParameter (-1), "");
}

TEST (HostParameters, LockFlags)
{
    DrivemodellerCellaroAudioProcessor p;
    // inputChannel starts out static and the flag can be cleared. Setting ampGain to true must
    // leave it non-static, so the setter does not make every named parameter static.
    EXPECT_TRUE (p.isStaticParameter ("inputChannel"));
    p.setStaticParameter ("inputChannel", false);
    EXPECT_FALSE (p.isStaticParameter ("inputChannel"));
    p.setStaticParameter ("ampGain", true);
    EXPECT_FALSE (p.isStaticParameter ("ampGain"));
}

TEST (HostParameters, TextParameter)
{
    DrivemodellerCellaroAudioProcessor p;
    EXPECT_EQ (p.getNumTextParameters(), 1);
    EXPECT_EQ (p.getTextParameterName (0), "irPathText");
    EXPECT_EQ (p.getTextParameterDefault (0), "");
    p.setTextParameter (0, "/tmp/some.wav");
    EXPECT_EQ (p.getTextParameter (0), "/tmp/some.wav");
    // Setting the text parameter must forward the same path to the IR loader in the signal chain.
    EXPECT_EQ (p.getSignalChain().irLoader.getTextParameter (0), "/tmp/some.wav");
}

TEST (HostParameters, IdentityAnswers)
{
    DrivemodellerCellaroAudioProcessor p;
    EXPECT_EQ (p.getName(), "Drivemodeller Cellaro");
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getNumPrograms(), 12);
    EXPECT_EQ (p.getProgramName (0), "Tight Riffs");
}

TEST (HostParameters, BusLayouts)
{
    DrivemodellerCellaroAudioProcessor p;
    using Set = juce::AudioChannelSet;
    // Builds a layout with exactly one input bus and one output bus.
    auto layout = [] (Set in, Set out)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.outputBuses.add (out);
        return l;
    };
    // Accepted: mono to mono, mono to stereo and stereo to stereo. Refused: stereo to mono, a
    // disabled bus on either side, 5.1 on both sides, and a three-channel LCR output.
    EXPECT_TRUE (p.checkBusesLayoutSupported (layout (Set::mono(), Set::mono())));
    EXPECT_TRUE (p.checkBusesLayoutSupported (layout (Set::mono(), Set::stereo())));
    EXPECT_TRUE (p.checkBusesLayoutSupported (layout (Set::stereo(), Set::stereo())));
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout (Set::stereo(), Set::mono())));
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout (Set::disabled(), Set::stereo())));
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout (Set::stereo(), Set::disabled())));
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout (Set::create5point1(), Set::create5point1())));
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout (Set::stereo(), Set::createLCR())));
}

#include "support/ProcessorHarness.h"

#include <cmath>
#include <limits>

// A host may write anything into a parameter, NaN and infinities included, either through the
// object (as the VST3 wrapper does: the value, then the listeners with the same value) or
// with a notification. No such value reaches the signal: every sample stays finite.
TEST (HostParameters, NonFiniteHostValuesNeverReachTheSignal)
{
    ProcessorHarness h;
    h.prepare (48000.0, 256);
    const float hostile[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity() };
    const char* hostileNames[] = { "NaN", "+inf", "-inf" };
    juce::AudioBuffer<float> buffer (2, 256);
    // Each parameter gets three values, each through two paths, which gives six trials per
    // parameter.
    for (int index = 0; index < numHostParameters; ++index)
    {
        auto& parameter = h.processor.getHostParameter (index);
        for (size_t k = 0; k < std::size (hostile); ++k)
        {
            for (const bool notify : { false, true })
            {
                if (notify)
                    parameter.setValueNotifyingHost (hostile[k]);
                else
                {
                    // setValue alone does not notify listeners, so the explicit send is what
                    // carries the hostile value to the processor's listener path.
                    parameter.setValue (hostile[k]);
                    parameter.sendValueChangedMessageToListeners (hostile[k]);
                }
                const float stored = h.processor.getParameterValue (index);
                // NaN fails both comparisons, so a NaN that is stored unchanged fails here, as
                // does an infinity that is not clamped into [0, 1].
                EXPECT_TRUE (stored >= 0.0f && stored <= 1.0f)
                    << parameter.getName (64) << " " << hostileNames[k] << " reads " << stored;

                bool finite = true;
                // Three blocks are processed so that the effect of a value applied over several
                // blocks still shows. The loop stops at the first non-finite sample.
                for (int block = 0; block < 3 && finite; ++block)
                {
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        for (int c = 0; c < 2; ++c)
                            buffer.setSample (c, i, 0.3f * std::sin (0.05f * (float) (i + 256 * block)));
                    h.process (buffer);
                    for (int c = 0; c < 2; ++c)
                        for (int i = 0; i < buffer.getNumSamples(); ++i)
                            finite = finite && std::isfinite (buffer.getSample (c, i));
                }
                EXPECT_TRUE (finite) << parameter.getName (64) << " set to " << hostileNames[k]
                                     << (notify ? " with a notification" : " through the object");
                // Restoring the default before the next trial tests each hostile value alone
                // rather than on top of the previous one.
                parameter.setValueNotifyingHost (parameter.getDefaultValue());
            }
        }
    }
}
