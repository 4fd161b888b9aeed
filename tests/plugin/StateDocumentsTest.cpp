// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/AppInfo.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace
{
using Processor = DrivemodellerCellaroAudioProcessor;

// createPatchXml fills the given element in place and sets its tag itself (the test below expects
// "torvelPatch"), so the "x" name here is never seen; false asks for the full state of all
// programs.
std::unique_ptr<juce::XmlElement> fullState (Processor& p)
{
    auto root = std::make_unique<juce::XmlElement> ("x");
    p.createPatchXml (*root, false);
    return root;
}

// true asks for the preset document of the current program only, with its values directly under
// Properties instead of under program and channel elements.
std::unique_ptr<juce::XmlElement> presetDocument (Processor& p)
{
    auto root = std::make_unique<juce::XmlElement> ("x");
    p.createPatchXml (*root, true);
    return root;
}

// Linear search for the first child whose "property" attribute matches; returns null when none
// does, and the tests dereference the result, so a missing name fails by crashing the test rather
// than by an assertion.
const juce::XmlElement* valueElement (const juce::XmlElement& channel, const juce::String& name)
{
    for (auto* e : channel.getChildIterator())
        if (e->getStringAttribute ("property") == name)
            return e;
    return nullptr;
}

// A value every parameter kind stores exactly through a document.
float documentValue (const ParameterInfo& info, int seed)
{
    // A maximum of 0 marks a switch, which gets 0 or 1.
    if (info.maximum == 0)
        return (float) (seed % 2);
    // A choice gets index / (maximum + 0.000001): with maximum 3 and seed 7 the index is 3 and the
    // value 3 / 3.000001, just under 1.
    if (info.isChoice)
        return (float) (seed % (info.maximum + 1)) / ((float) info.maximum + 0.000001f);
    // Other values keep five decimals, the precision the document writes ("0.50000" in
    // DefaultFullStateTexts), so they survive a write and read.
    return (float) (seed % 100000) / 100000.0f;
}

void fillPrograms (Processor& p)
{
    for (int prog = 0; prog < numPrograms; ++prog)
        for (int ch = 0; ch < 2; ++ch)
        {
            auto& slot = p.getProgramStore().program (prog).channel[(size_t) ch];
            // Distinct multipliers for program, channel and parameter give each slot its own
            // value: program 1, channel 0, parameter 2 gives seed 7919 + 62 = 7981.
            for (int i = 0; i < numHostParameters; ++i)
                slot.value[(size_t) i] =
                    documentValue (p.getParameterInfo (i), 7919 * prog + 104729 * ch + 31 * i);
            slot.text[0] = "/irs/program " + juce::String (prog) + (ch == 0 ? "A" : "B") + ".wav";
            p.getProgramStore().program (prog).presetPath[(size_t) ch] =
                "P" + juce::String (prog) + juce::String (ch) + ".tvdcp";
        }
}

// ASSERT_NEAR returns from this helper at the first mismatch, so only the first differing value is
// reported; texts and paths use EXPECT and are all reported.
void expectSamePrograms (Processor& a, Processor& b)
{
    for (int prog = 0; prog < numPrograms; ++prog)
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto& sa = a.getProgramStore().program (prog).channel[(size_t) ch];
            const auto& sb = b.getProgramStore().program (prog).channel[(size_t) ch];
            for (int i = 0; i < numHostParameters; ++i)
                ASSERT_NEAR (sa.value[(size_t) i].get(), sb.value[(size_t) i].get(), 1e-6f)
                    << "program " << prog << " channel " << ch << " " << a.getParameterPropertyName (i);
            EXPECT_EQ (sa.text[0], sb.text[0]);
            EXPECT_EQ (a.getProgramStore().program (prog).presetPath[(size_t) ch],
                       b.getProgramStore().program (prog).presetPath[(size_t) ch]);
        }
}
} // namespace

TEST (StateDocuments, DefaultFullStateTexts)
{
    Processor p;
    auto doc = fullState (p);
    // Fixes the default document's layout by position: DeviceName, Properties,
    // StaticParameterProperties, then the VIEW and SCALE elements, with 12 programs of 2 channels
    // of 53 values each.
    EXPECT_TRUE (doc->hasTagName ("torvelPatch"));
    EXPECT_EQ (doc->getStringAttribute ("version"), "1.0");
    EXPECT_EQ (doc->getChildElement (0)->getTagName(), "DeviceName");
    EXPECT_EQ (doc->getChildElement (0)->getAllSubText(), "Drivemodeller Cel");
    auto* properties = doc->getChildElement (1);
    ASSERT_TRUE (properties->hasTagName ("Properties"));
    EXPECT_EQ (properties->getAttributeName (0), "deviceProductID");
    EXPECT_EQ (properties->getAttributeValue (0), AppInfo::productIdentifier);
    EXPECT_EQ (properties->getAttributeName (3), "activePreset");
    EXPECT_EQ (properties->getNumChildElements(), 12);
    for (auto* preset : properties->getChildIterator())
    {
        ASSERT_EQ (preset->getNumChildElements(), 2);
        for (auto* channel : preset->getChildIterator())
        {
            EXPECT_EQ (channel->getStringAttribute ("presetPath"), "Tight Riffs.tvdcp");
            EXPECT_EQ (channel->getNumChildElements(), 53);
            EXPECT_EQ (valueElement (*channel, "ampType")->getAllSubText(), "2");
            EXPECT_EQ (valueElement (*channel, "cabTypeA")->getAllSubText(), "4");
            EXPECT_EQ (valueElement (*channel, "micTypeB")->getAllSubText(), "5");
            // Continuous values are written with five decimals, switches as "true"/"false" typed
            // "boolean", and texts typed "text", empty by default.
            EXPECT_EQ (valueElement (*channel, "inputVolume")->getAllSubText(), "0.50000");
            EXPECT_EQ (valueElement (*channel, "micAxisA")->getAllSubText(), "0.89684");
            EXPECT_EQ (valueElement (*channel, "onBypass")->getAllSubText(), "true");
            EXPECT_EQ (valueElement (*channel, "onBypass")->getStringAttribute ("type"), "boolean");
            EXPECT_EQ (valueElement (*channel, "gateOn")->getAllSubText(), "false");
            EXPECT_EQ (valueElement (*channel, "irPathText")->getAllSubText(), "");
            EXPECT_EQ (valueElement (*channel, "irPathText")->getStringAttribute ("type"), "text");
        }
    }
    auto* statics = doc->getChildElement (2);
    ASSERT_TRUE (statics->hasTagName ("StaticParameterProperties"));
    EXPECT_EQ (statics->getChildElement (0)->getStringAttribute ("property"), "inputChannel");
    // The input channel is static by default, which
    // LockedInputChannelSurvivesAPresetAndIsNotAModification relies on.
    EXPECT_EQ (statics->getChildElement (0)->getAllSubText(), "true");
    EXPECT_EQ (doc->getChildElement (3)->getStringAttribute ("id"), "VIEW");
    EXPECT_EQ (doc->getChildElement (3)->getStringAttribute ("value"), "1");
    EXPECT_EQ (doc->getChildElement (4)->getStringAttribute ("id"), "SCALE");
    EXPECT_EQ (doc->getChildElement (4)->getDoubleAttribute ("value"), 1.0);
}

TEST (StateDocuments, FullStateRoundTripThroughTheHostBlob)
{
    Processor a;
    fillPrograms (a);
    // Each setting below differs from a default one, so the round trip shows it was written and
    // read rather than left at its default.
    a.getProgramStore().program (5).activeChannel = 1;
    a.setStaticParameter ("inputChannel", false);
    a.setCabinetViewShown (false);
    a.setEditorScale (1.5f);
    a.setCurrentProgram (5);

    juce::MemoryBlock blob;
    a.getStateInformation (blob);

    Processor b;
    b.setStateInformation (blob.getData(), (int) blob.getSize());
    expectSamePrograms (a, b);
    EXPECT_EQ (b.getCurrentProgram(), 5);
    EXPECT_EQ (b.getProgramStore().program (5).activeChannel.get(), 1);
    EXPECT_FALSE (b.isStaticParameter ("inputChannel"));
    EXPECT_FALSE (b.isCabinetViewShown());
    EXPECT_FLOAT_EQ (b.getEditorScale(), 1.5f);
    // The current program reached the host parameters.
    for (int i = 0; i < numHostParameters; ++i)
        EXPECT_NEAR (b.getHostParameter (i).getValue(), a.getHostParameter (i).getValue(), 1e-5f) << i;
    EXPECT_EQ (b.getTextParameter (0), a.getTextParameter (0));
}

TEST (StateDocuments, CurrentProgramRoundTrip)
{
    Processor a;
    fillPrograms (a);
    a.getProgramStore().program (0).activeChannel = 1;
    juce::MemoryBlock blob;
    // Only the current program is written; a's current program is the default, program 0.
    a.getCurrentProgramStateInformation (blob);

    Processor b;
    b.setCurrentProgramStateInformation (blob.getData(), (int) blob.getSize());
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numHostParameters; ++i)
            ASSERT_NEAR (a.getProgramStore().program (0).channel[(size_t) ch].value[(size_t) i].get(),
                         b.getProgramStore().program (0).channel[(size_t) ch].value[(size_t) i].get(), 1e-6f);
    EXPECT_EQ (b.getProgramStore().program (0).activeChannel.get(), 1);
    EXPECT_EQ (b.getProgramStore().program (0).presetPath[1], "P01.tvdcp");
    // A program other than the current one keeps its default path, showing the current-program
    // blob touched program 0 alone.
    EXPECT_EQ (b.getProgramStore().program (1).presetPath[0],
               "Tight Riffs.tvdcp"); // other programs untouched
}

TEST (StateDocuments, PresetRoundTripAndResultCodes)
{
    Processor a;
    fillPrograms (a);
    a.setCurrentProgram (0);
    auto doc = presetDocument (a);
    // The preset's Properties element carries exactly three attributes, among them deviceProductID
    // first and presetVersion.
    EXPECT_EQ (doc->getChildElement (1)->getNumAttributes(), 3);

    Processor b;
    // b's input channel is not static here, so the preset's input channel is applied and the
    // comparison of all parameters holds.
    b.setStaticParameter ("inputChannel", false);
    EXPECT_EQ (b.loadPatchXml (doc.get(), true), Processor::presetApplied);
    for (int i = 0; i < numHostParameters; ++i)
        ASSERT_NEAR (b.getStoredParameterValue (i), a.getStoredParameterValue (i), 1e-5f) << i;
    EXPECT_EQ (b.getTextParameter (0), a.getTextParameter (0));
    EXPECT_FALSE (b.isPresetModified (doc.get()));

    // A higher presetVersion is still applied but reported by its own result code.
    doc->getChildElement (1)->setAttribute ("presetVersion", "1.1");
    EXPECT_EQ (b.loadPatchXml (doc.get(), true), Processor::newerPresetApplied);

    Processor c;
    const float before = c.getStoredParameterValue (12);
    doc->getChildElement (1)->setAttribute ("deviceProductID", "com.example.other");
    // A foreign product identifier refuses the whole preset, leaving parameter 12 as it was.
    EXPECT_EQ (c.loadPatchXml (doc.get(), true), Processor::foreignProduct);
    EXPECT_EQ (c.getStoredParameterValue (12), before);

    juce::XmlElement foreign ("somethingElse");
    EXPECT_EQ (c.loadPatchXml (&foreign, true), Processor::notAPreset);
    // The same element that is notAPreset in preset mode yields stateRead in full-state mode; a
    // null element is notAPreset in both modes.
    EXPECT_EQ (c.loadPatchXml (&foreign, false), PatchDocuments::stateRead);
    EXPECT_EQ (c.loadPatchXml (nullptr, true), Processor::notAPreset);
    EXPECT_EQ (c.loadPatchXml (nullptr, false), Processor::notAPreset);
    EXPECT_EQ (c.getStoredParameterValue (12), before);
}

TEST (StateDocuments, ProductIdentifierIsReadByPosition)
{
    Processor p;
    auto doc = presetDocument (p);
    auto* properties = doc->getChildElement (1);
    // Removing and re-adding the attribute moves it from first to last place with the right value,
    // and the loader then reports foreignProduct: only the first attribute is taken as the product
    // identifier.
    properties->removeAttribute ("deviceProductID");
    properties->setAttribute ("deviceProductID", AppInfo::productIdentifier); // now last, not first
    EXPECT_EQ (p.loadPatchXml (doc.get(), true), Processor::foreignProduct);
}

TEST (StateDocuments, LockedInputChannelSurvivesAPresetAndIsNotAModification)
{
    Processor p;
    auto doc = presetDocument (p);
    // With the input channel static (the default), its differing value is neither counted as a
    // modification nor overwritten by loading the preset.
    p.getHostParameter (HostIndex::inputChannel).setValueNotifyingHost (1.0f); // "Stereo", locked
    EXPECT_FALSE (p.isPresetModified (doc.get()));
    p.loadPatchXml (doc.get(), true);
    EXPECT_EQ (p.getHostParameter (HostIndex::inputChannel).getValue(), 1.0f);

    // Once unlocked, the same difference counts as a modification.
    p.setStaticParameter ("inputChannel", false);
    EXPECT_TRUE (p.isPresetModified (doc.get()));
}

TEST (StateDocuments, ModifiedMarkCases)
{
    Processor p;
    // The stored value keeps full precision while the document holds 0.12346, so the comparison
    // must tolerate the written rounding to report no modification.
    p.getHostParameter (12).setValueNotifyingHost (0.123456f); // stored raw, written 0.12346
    auto doc = presetDocument (p);
    EXPECT_FALSE (p.isPresetModified (doc.get()));

    p.getHostParameter (12).setValueNotifyingHost (0.2f);
    EXPECT_TRUE (p.isPresetModified (doc.get()));
    p.getHostParameter (12).setValueNotifyingHost (0.123456f);

    // The text parameter counts too, and restoring the empty text makes the document match again.
    p.setTextParameter (0, "/other.wav");
    EXPECT_TRUE (p.isPresetModified (doc.get()));
    p.setTextParameter (0, "");
    EXPECT_FALSE (p.isPresetModified (doc.get()));
    // Without a document nothing is reported as modified.
    EXPECT_FALSE (p.isPresetModified (nullptr));
}

TEST (StateDocuments, ActivePresetWithoutItsChannelFallsBackToTheFirstProgram)
{
    Processor a;
    a.setCurrentProgram (3);
    auto doc = fullState (a);
    auto* properties = doc->getChildElement (1);
    auto* program3 = properties->getChildElement (3);
    // Program 3 is the active preset in the document but its channel elements are gone; the load
    // falls back to program 0, channel 0, overriding b's program 7.
    program3->deleteAllChildElements(); // no channel elements for the active program

    Processor b;
    b.setCurrentProgram (7);
    b.loadPatchXml (doc.get(), false);
    EXPECT_EQ (b.getCurrentProgram(), 0);
    EXPECT_EQ (b.getProgramStore().program (0).activeChannel.get(), 0);
}

namespace
{
struct HostileCase
{
    const char* what;
    std::function<void (juce::XmlElement&)> mutate;
};

// Reaches program program, channel A (its first child) inside Properties without null checks, so
// it needs a document with the full-state layout.
juce::XmlElement& channelA (juce::XmlElement& doc, int program)
{
    return *doc.getChildElement (1)->getChildElement (program)->getChildElement (0);
}

/** A mutation that replaces the content of value element index of program 0, channel A. */
std::function<void (juce::XmlElement&)> contentOf (int index, const char* text)
{
    // Captures text as a pointer, so it must outlive the returned mutation; every caller passes a
    // string literal. All text children of the element are replaced by one.
    return [index, text] (juce::XmlElement& d)
    {
        auto* e = channelA (d, 0).getChildElement (index);
        e->deleteAllTextElements();
        e->addTextElement (text);
    };
}
} // namespace

TEST (StateDocuments, HostileDocumentsLeaveAWorkingProcessor)
{
    const std::vector<HostileCase> cases = {
        { "thirteen presets",
          [] (juce::XmlElement& d)
          {
              d.getChildElement (1)->addChildElement (
                  new juce::XmlElement (*d.getChildElement (1)->getChildElement (0)));
          } },
        { "three channels",
          [] (juce::XmlElement& d)
          {
              auto* preset = d.getChildElement (1)->getChildElement (0);
              preset->addChildElement (new juce::XmlElement (*preset->getChildElement (0)));
          } },
        { "active channel 7", [] (juce::XmlElement& d)
          { d.getChildElement (1)->getChildElement (0)->setAttribute ("activeChannel", 7); } },
        { "active channel -2", [] (juce::XmlElement& d)
          { d.getChildElement (1)->getChildElement (0)->setAttribute ("activeChannel", -2); } },
        { "active preset 99",
          [] (juce::XmlElement& d) { d.getChildElement (1)->setAttribute ("activePreset", 99); } },
        { "value nan", contentOf (12, "nan") },
        { "value inf", contentOf (12, "inf") },
        { "value -3", contentOf (12, "-3") },
        { "choice 40", contentOf (9, "40") },
        { "scale absurd",
          [] (juce::XmlElement& d) { d.getChildElement (4)->setAttribute ("value", 1.0e9); } },
        { "scale nan", [] (juce::XmlElement& d) { d.getChildElement (4)->setAttribute ("value", "nan"); } },
        { "scale missing", [] (juce::XmlElement& d) { d.getChildElement (4)->removeAttribute ("value"); } },
        { "attributes missing",
          [] (juce::XmlElement& d) { channelA (d, 0).getChildElement (3)->removeAllAttributes(); } },
    };

    for (const auto& c : cases)
    {
        // Each case starts from a fresh default full state, so mutations never build on one
        // another.
        ProcessorHarness good;
        auto doc = fullState (good.processor);
        c.mutate (*doc);

        ProcessorHarness h;
        h.prepare (48000.0, 64);
        h.processor.loadPatchXml (doc.get(), false);
        // Whatever the case, every stored value in every program and channel must end up in 0 to
        // 1, the scale in 1 to 2, and processing must give finite output.
        for (int prog = 0; prog < numPrograms; ++prog)
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < numHostParameters; ++i)
                {
                    const float v = h.processor.getProgramStore()
                                        .program (prog)
                                        .channel[(size_t) ch]
                                        .value[(size_t) i]
                                        .get();
                    ASSERT_TRUE (v >= 0.0f && v <= 1.0f) << c.what;
                }
        const float scale = h.processor.getEditorScale();
        EXPECT_TRUE (scale >= 1.0f && scale <= 2.0f) << c.what;
        auto b = h.constant (64, 0.1f, 0.1f);
        h.process (b);
        EXPECT_TRUE (std::isfinite (b.getSample (0, 63))) << c.what;
    }
}

TEST (StateDocuments, NonFiniteValuesTakeTheDefault)
{
    Processor good;
    auto doc = fullState (good);
    // A value that is not a number falls back to the parameter's default, 0.654, rather than to
    // the clamped range or the value stored before.
    contentOf (12, "nan") (*doc); // ampGain
    Processor p;
    p.loadPatchXml (doc.get(), false);
    EXPECT_FLOAT_EQ (p.getStoredParameterValue (12), 0.654f);
}

// Numbers too large for a float are still numbers: clamped like any other out of range.
TEST (StateDocuments, NumbersOutOfRangeAreClampedHoweverLarge)
{
    struct Case
    {
        const char* text;
        float expected; // ampGain, default 0.654
    };
    const Case cases[] = {
        { "7.5", 1.0f },   { "1e23", 1.0f },   { "1e39", 1.0f },  { "1e308", 1.0f },
        { "-1e23", 0.0f }, { "-1e308", 0.0f }, { "nan", 0.654f }, { "inf", 0.654f },
    };
    for (const auto& c : cases)
    {
        Processor good;
        auto doc = fullState (good);
        contentOf (12, c.text) (*doc); // ampGain
        Processor p;
        p.loadPatchXml (doc.get(), false);
        EXPECT_FLOAT_EQ (p.getStoredParameterValue (12), c.expected) << c.text;
    }
}

// The editor's scale changes only with a usable value; a SCALE element without one leaves it.
TEST (StateDocuments, ScaleWithoutAUsableValueStaysAsItWas)
{
    struct Case
    {
        const char* what;
        std::function<void (juce::XmlElement&)> mutate;
        float expected;
    };
    const Case cases[] = {
        { "value 1.25", [] (juce::XmlElement& s) { s.setAttribute ("value", 1.25); }, 1.25f },
        { "no value", [] (juce::XmlElement& s) { s.removeAttribute ("value"); }, 1.5f },
        { "blank value", [] (juce::XmlElement& s) { s.setAttribute ("value", " "); }, 1.5f },
        { "value nan", [] (juce::XmlElement& s) { s.setAttribute ("value", "nan"); }, 1.5f },
    };
    for (const auto& c : cases)
    {
        Processor p;
        auto doc = fullState (p);
        c.mutate (*doc->getChildElement (4));
        // The document was taken with the default scale of 1.0; setting 1.5 afterwards shows
        // whether the load changed the scale or kept it.
        p.setEditorScale (1.5f);
        p.loadPatchXml (doc.get(), false);
        EXPECT_FLOAT_EQ (p.getEditorScale(), c.expected) << c.what;
    }
}

TEST (StateDocuments, BrokenBlobsChangeNothing)
{
    Processor p;
    p.getHostParameter (12).setValueNotifyingHost (0.3f);
    juce::MemoryBlock blob;
    p.getStateInformation (blob);

    const std::vector<juce::MemoryBlock> blobs = {
        juce::MemoryBlock ("not xml at all", 14),
        juce::MemoryBlock (blob.getData(), blob.getSize() / 2), // truncated
        juce::MemoryBlock(),
    };
    for (const auto& broken : blobs)
    {
        p.setStateInformation (broken.getData(), (int) broken.getSize());
        // Each broken blob goes through both the full-state and the current-program path, and
        // neither may move parameter 12.
        p.setCurrentProgramStateInformation (broken.getData(), (int) broken.getSize());
        EXPECT_FLOAT_EQ (p.getStoredParameterValue (12), 0.3f);
    }
    const char plainText[] = "<torvelPatch><Properties"; // XML text, not the binary wrapper, cut short
    // sizeof includes the terminating zero, so the bytes passed end in a zero after the cut-off
    // XML text.
    p.setStateInformation (plainText, (int) sizeof (plainText));
    EXPECT_FLOAT_EQ (p.getStoredParameterValue (12), 0.3f);
}

TEST (StateDocuments, ChoicesAndSwitchesAreWrittenAsTheyRun)
{
    Processor p;
    auto& slot = p.getProgramStore().program (0).active();
    slot.value[9] = 0.74f; // ampType: JUCE runs 0.74 x 2 = 1.48 as "B"
    slot.value[0] = 0.3f;  // onBypass: off below one half
    auto doc = presetDocument (p);
    auto* properties = doc->getChildElement (1);
    // The choice is written as the index it runs as, 1, not from its raw value; the switch at 0.3
    // is written "false".
    EXPECT_EQ (valueElement (*properties, "ampType")->getAllSubText(), "1");
    EXPECT_EQ (valueElement (*properties, "onBypass")->getAllSubText(), "false");
}

TEST (AppInfo, FoldersAndHelpers)
{
    // The default preset file sits under the maker's preset folder; the expected path is converted
    // to the platform's separators before comparing.
    EXPECT_TRUE (AppInfo::getDefaultPresetFile ("tvdcp", false)
                     .getFullPathName()
                     .endsWith (juce::String ("Torvel/Presets/DrivemodellerCellaro/Init.tvdcp")
                                    .replace ("/", juce::File::getSeparatorString())));
    EXPECT_EQ (AppInfo::formatCredits().size(), 7);
    EXPECT_EQ (AppInfo::formatNames().size(), 9);
    // The first entries of both format lists are empty.
    EXPECT_EQ (AppInfo::formatCredits()[0], "");
    EXPECT_EQ (AppInfo::formatNames()[0], "");
    EXPECT_EQ (AppInfo::impulseFilePattern(), "*.wav");
    EXPECT_TRUE (AppInfo::makerSiteAddress().endsWith ("/"));
    EXPECT_TRUE (AppInfo::copyrightLine().contains (juce::String (AppInfo::loadYear)));
    EXPECT_LE (std::abs (AppInfo::loadYear - juce::Time::getCurrentTime().getYear()), 1);
    // The notice names the licence and disclaims a warranty, as the licence asks of the program.
    EXPECT_EQ (AppInfo::copyrightLine (2027),
               juce::String (juce::CharPointer_UTF8 ("Copyright \xc2\xa9 2027 The Torvel Audio Company. "))
                   + "GPL-3.0-or-later, no warranty.");

    const auto temp =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("cellaro-common");
    // setCommonDataFolder redirects the folders beneath the given folder; passing an empty File
    // afterwards moves them away from it again.
    AppInfo::setCommonDataFolder (temp);
    EXPECT_EQ (AppInfo::folders().userManualsFolder,
               temp.getChildFile ("Torvel").getChildFile ("User Manuals"));
    AppInfo::setCommonDataFolder ({});
    EXPECT_NE (AppInfo::folders().commonMakerFolder.getParentDirectory(), temp);
}

TEST (Programs, ChangesLandInTheCurrentProgramsActiveChannelOnly)
{
    Processor p;
    p.setCurrentProgram (3);
    p.getProgramStore().program (3).activeChannel = 1;
    // A host parameter change reaches only the current program's active channel: channel 0 of
    // program 3 and program 2 keep the default 0.654.
    p.getHostParameter (12).setValueNotifyingHost (0.2f);
    EXPECT_FLOAT_EQ (p.getProgramStore().program (3).channel[1].value[12].get(), 0.2f);
    EXPECT_FLOAT_EQ (p.getProgramStore().program (3).channel[0].value[12].get(), 0.654f);
    EXPECT_FLOAT_EQ (p.getProgramStore().program (2).channel[1].value[12].get(), 0.654f);
}

TEST (Programs, ProgramChangeAppliesTheStoredValuesEvenWhenLocked)
{
    Processor p;
    // The stored input channel differs from the current one while it is static, yet switching
    // programs applies it.
    p.getProgramStore().program (4).channel[0].value[HostIndex::inputChannel] = 1.0f;
    p.getProgramStore().program (4).channel[0].value[12] = 0.9f;
    p.setCurrentProgram (4);
    EXPECT_EQ (p.getHostParameter (HostIndex::inputChannel).getValue(), 1.0f);
    EXPECT_NEAR (p.getHostParameter (12).getValue(), 0.9f, 1e-5f);
    // The program's value reaches the signal chain's amplifier as well as the host parameter.
    EXPECT_NEAR (p.getSignalChain().ampB.getParameter (3), 0.9f, 1e-5f);

    const int before = p.getCurrentProgram();
    // Program numbers 12 and -1 lie outside the 12 programs and are ignored, leaving the current
    // program as it was.
    p.setCurrentProgram (12);
    p.setCurrentProgram (-1);
    EXPECT_EQ (p.getCurrentProgram(), before);
}

TEST (Programs, NamesComeFromThePresetPath)
{
    Processor p;
    // A program's name is its preset path's file name without folder or extension, taken from the
    // active channel's path.
    EXPECT_EQ (p.getProgramName (0), "Tight Riffs");
    p.getProgramStore().program (1).presetPath[0] = "/home/someone/presets/Crunch Lead.tvdcp";
    EXPECT_EQ (p.getProgramName (1), "Crunch Lead");
    p.getProgramStore().program (1).presetPath[1] = "Sub/Clean.tvdcp";
    p.getProgramStore().program (1).activeChannel = 1;
    EXPECT_EQ (p.getProgramName (1), "Clean");
}

TEST (Programs, ChangeBeforePreparationRaisesNoModuleFlags)
{
    Processor p;
    // Before prepareToPlay a program change raises only the display refresh; after preparation it
    // also raises the cabinet and impulse flags.
    p.getChangeFlags().clearAll();
    p.setCurrentProgram (2);
    EXPECT_FALSE (p.getChangeFlags().cabinetAChanged.load());
    EXPECT_FALSE (p.getChangeFlags().impulsePathChanged.load());
    EXPECT_TRUE (p.getChangeFlags().refreshProgramDisplay.load());

    p.prepareToPlay (48000.0, 64);
    p.getChangeFlags().clearAll();
    p.setCurrentProgram (3);
    EXPECT_TRUE (p.getChangeFlags().cabinetAChanged.load());
    EXPECT_TRUE (p.getChangeFlags().impulsePathChanged.load());
}
