// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/EditorInterface.h"
#include "plugin/PatchCodec.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

// The processor as the editor reaches it: every call below goes through EditorInterface.
namespace
{
// Fixture that gives each test a processor prepared at 48 kHz with 256-sample blocks, plus a
// reference to it as EditorInterface, so every call resolves through that interface.
struct EditorSide : ::testing::Test
{
    void SetUp() override { h.prepare (48000.0, 256); }

    /** Takes every change flag, so that the next check sees only what follows. */
    void clearFlags() { editor.getChangeFlags().clearAll(); }

    ProcessorHarness h;
    // Declared after h because members are built in declaration order; above h it would bind to
    // the processor before the processor was constructed.
    EditorInterface& editor = h.processor;
};
} // namespace

TEST_F (EditorSide, FindsParametersByIdentifierOrName)
{
    EXPECT_EQ (editor.findParameter ("DCel_000182"), HostIndex::ampEQFreqLevel320);
    EXPECT_EQ (editor.findParameter ("ampEQFreqLevel320"), HostIndex::ampEQFreqLevel320);
    EXPECT_EQ (editor.findParameter ("DCel_000480"), HostIndex::limiterOn);
    EXPECT_EQ (editor.findParameter ("DCel_000190"), -1); // a number the identifiers skip
    EXPECT_EQ (editor.findParameter ("ampgain"), -1);     // names match exactly
    EXPECT_EQ (editor.getParameterPropertyName (HostIndex::micAxisB), "micAxisB");
}

TEST_F (EditorSide, AWriteReachesTheParameterTheProgramAndTheFlags)
{
    clearFlags();
    editor.setParameterValue (HostIndex::ampGain, 0.3f);
    EXPECT_FLOAT_EQ (editor.getParameterValue (HostIndex::ampGain), 0.3f);
    EXPECT_FLOAT_EQ (editor.getStoredParameterValue (HostIndex::ampGain), 0.3f);
    auto& flags = editor.getChangeFlags();
    // take reads a flag and clears it, so the second take of refreshAll returns false.
    EXPECT_TRUE (ChangeFlags::take (flags.refreshAll));
    EXPECT_TRUE (ChangeFlags::take (flags.recheckPresetMark));
    EXPECT_FALSE (ChangeFlags::take (flags.refreshAll)); // taken once

    // The locked input channel changes without asking for a refresh of every control.
    editor.setParameterValue (HostIndex::inputChannel, 1.0f);
    // inputChannel is locked, and a write to it raises recheckPresetMark but not refreshAll.
    EXPECT_FALSE (ChangeFlags::take (flags.refreshAll));
    EXPECT_TRUE (ChangeFlags::take (flags.recheckPresetMark));
}

TEST_F (EditorSide, SelectChannelAppliesTheOtherChannelButKeepsLockedValues)
{
    editor.setParameterValue (HostIndex::ampGain, 0.3f);
    editor.setParameterValue (HostIndex::inputChannel, 1.0f / 3.0f); // "Right", locked
    clearFlags();

    // Channel B's stored values were never written, so ampGain reads B's default 0.654, while the
    // locked inputChannel keeps the value set on A.
    editor.selectChannel (1); // B still holds the defaults
    EXPECT_EQ (editor.getActiveChannel(), 1);
    EXPECT_FLOAT_EQ (editor.getParameterValue (HostIndex::ampGain), 0.654f);
    EXPECT_FLOAT_EQ (editor.getParameterValue (HostIndex::inputChannel), 1.0f / 3.0f);
    // Selecting a channel leaves the signal chain's modules matching the newly applied values.
    EXPECT_TRUE (h.processor.getSignalChain().areModulesSynced());
    auto& flags = editor.getChangeFlags();
    // A switch raises each listed flag, covering cabinet A, microphone B and the impulse path,
    // because all of B's values become current.
    for (auto* flag : { &flags.refreshAll, &flags.recheckPresetMark, &flags.cabinetAChanged,
                        &flags.micBChanged, &flags.impulsePathChanged })
        EXPECT_TRUE (ChangeFlags::take (*flag));

    editor.selectChannel (0);
    // Switching back applies A's stored ampGain of 0.3 again.
    EXPECT_FLOAT_EQ (editor.getParameterValue (HostIndex::ampGain), 0.3f);

    // Once inputChannel is unlocked, the next switch applies B's own stored value for it, still
    // 0.0.
    editor.setStaticParameter ("inputChannel", false);
    editor.selectChannel (1);
    EXPECT_FLOAT_EQ (editor.getParameterValue (HostIndex::inputChannel), 0.0f); // B's own "Left"
}

TEST_F (EditorSide, CopyChannelValuesCopiesValuesAndTextsButNotThePresetPath)
{
    editor.setParameterValue (HostIndex::ampGain, 0.25f);
    editor.setImpulsePath ("/impulses/room.wav");
    editor.setPresetPath ("A.tvdcp");
    // Copying writes only into the stored program: the applied ampGain stays unchanged until
    // channel 1 is selected.
    editor.copyChannelValues (0, 1);
    EXPECT_FLOAT_EQ (editor.getParameterValue (HostIndex::ampGain), 0.25f); // nothing applied

    editor.selectChannel (1);
    EXPECT_FLOAT_EQ (editor.getParameterValue (HostIndex::ampGain), 0.25f);
    EXPECT_EQ (editor.getImpulsePath(), "/impulses/room.wav");
    // The preset path stays per channel: B keeps its own path and does not get the A.tvdcp set on
    // A.
    EXPECT_EQ (editor.getPresetPath(), "Tight Riffs.tvdcp");
}

TEST_F (EditorSide, PresetsThroughTheInterface)
{
    // The preset is taken from the current state, so it compares as unmodified at once.
    const auto preset = editor.createPresetXml();
    ASSERT_NE (preset, nullptr);
    EXPECT_FALSE (editor.isPresetModified (preset.get()));

    editor.setParameterValue (HostIndex::ampMaster, 0.9f);
    EXPECT_TRUE (editor.isPresetModified (preset.get()));
    // Loading restores the stored ampMaster, so the program matches the preset again and ampMaster
    // is back to 0.507.
    EXPECT_EQ (editor.loadPreset (preset.get()), EditorInterface::presetApplied);
    EXPECT_FALSE (editor.isPresetModified (preset.get()));
    EXPECT_FLOAT_EQ (editor.getParameterValue (HostIndex::ampMaster), 0.507f);

    // With a different product identifier loadPreset refuses the document as foreign; a null
    // document gives notAPreset.
    preset->getChildByName ("Properties")->setAttribute ("deviceProductID", "com.example.other");
    EXPECT_EQ (editor.loadPreset (preset.get()), EditorInterface::foreignProduct);
    EXPECT_EQ (editor.loadPreset (nullptr), EditorInterface::notAPreset);
    EXPECT_EQ (editor.getPresetExtension(), "tvdcp");
}

TEST_F (EditorSide, ScaleViewAndTheLastImpulsePathAreKeptForTheEditor)
{
    editor.setEditorScale (1.5f);
    editor.setCabinetViewShown (false);
    editor.setLastImpulsePath ("/impulses");
    juce::MemoryBlock state;
    // Saves the whole session; the editor scale and the cabinet view travel in it.
    h.processor.getStateInformation (state);

    ProcessorHarness other;
    EditorInterface& reopened = other.processor;
    other.processor.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_FLOAT_EQ (reopened.getEditorScale(), 1.5f);
    EXPECT_FALSE (reopened.isCabinetViewShown());
    // The last impulse path lives only in the processor's memory: the restored processor reads it
    // empty, while the original still has it.
    EXPECT_EQ (reopened.getLastImpulsePath(), ""); // not part of any document
    EXPECT_EQ (editor.getLastImpulsePath(), "/impulses");
}

// Stored choices are written as the index the host's choice parameter runs them at; the
// reference here is JUCE's own parameter object, across the whole range and at every
// rounding edge.
TEST (PatchCodec, ChoicesAreEncodedAsJuceRunsThem)
{
    // For each choice count, choiceOf is compared with juce::AudioParameterChoice over 10001
    // evenly spaced values, the floats around each rounding edge, and two values outside 0 to 1.
    for (int count : { 2, 3, 4, 5, 9 })
    {
        juce::StringArray texts;
        for (int c = 0; c < count; ++c)
            texts.add (juce::String (c));
        juce::AudioParameterChoice parameter ({ "c", 1 }, "c", texts, 0);
        ParameterInfo info;
        info.maximum = count - 1;
        info.isChoice = true;

        std::vector<float> values;
        for (int i = 0; i <= 10000; ++i)
            values.push_back ((float) i / 10000.0f);
        for (int k = 0; k < count; ++k)
            for (float edge :
                 { ((float) k + 0.5f) / (float) (count - 1), (float) k / ((float) (count - 1) + 1e-6f) })
                for (float v = std::nextafter (edge, 0.0f); v <= std::nextafter (edge, 1.0f);
                     v = std::nextafter (v, 2.0f))
                    values.push_back (v);
        // Values outside 0 to 1 check that both sides treat out-of-range input the same way.
        for (float v : { -0.5f, 1.5f })
            values.push_back (v);

        for (float v : values)
            ASSERT_EQ (PatchCodec::choiceOf (info, v), juce::roundToInt (parameter.convertFrom0to1 (v)))
                << count << " choices at " << v;
    }
}
