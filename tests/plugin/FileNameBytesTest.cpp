// SPDX-License-Identifier: GPL-3.0-or-later
// File names are bytes: a Latin-1 name, a lone surrogate (ED A0 80), control characters. A
// session or preset that holds such a name saves and loads back exactly, every program
// survives, and the impulse of such a name plays again after a preset reload.
#include "dsp/irloader/WavTestFiles.h"
#include "plugin/AppInfo.h"
#include "plugin/PatchCodec.h"
#include "plugin/StateBlobReader.h"
#include "plugin/presets/PresetFileReader.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
using Processor = DrivemodellerCellaroAudioProcessor;

// Reads the bytes as UTF-8 between two explicit pointers, so the input need not end in a zero
// byte.
juce::String fromBytes (const std::string& bytes)
{
    return juce::String (juce::CharPointer_UTF8 (bytes.data()),
                         juce::CharPointer_UTF8 (bytes.data() + bytes.size()));
}

std::string bytesOf (const juce::String& text)
{
    // Returns the UTF-8 bytes up to the first zero byte; no name in the table holds one.
    return std::string (text.toRawUTF8(), std::strlen (text.toRawUTF8()));
}

struct Name
{
    const char* what;
    std::string bytes;
};

// what labels each case in failure messages; only entries whose label starts with "plain" are
// expected to need no escaping.
const Name names[] = {
    { "lone surrogate", "/irs/\xed\xa0\x80 cab.wav" },
    { "Latin-1", "/irs/cr\xe8me.wav" },
    { "control characters", "/irs/\x01\x0f\x0e\t\r\n.wav" },
    { "cut-short sequence", "/irs/end\xe2\x82" },
    { "overlong slash", "/irs/\xc0\xaf.wav" },
    { "a percent sign with them", "/irs/100%41 \xff.wav" },
    { "only blanks", "   " },
    { "plain UTF-8 with a percent", "/irs/caf\xc3\xa9 100%41.wav" },
};

void fillWithNames (Processor& p)
{
    // k counts channel slots across all programs, so names cycle through the table; the preset
    // path is offset by 3, so it is never the name used for text slot 0 in the same slot.
    size_t k = 0;
    for (int prog = 0; prog < numPrograms; ++prog)
        for (int ch = 0; ch < 2; ++ch, ++k)
        {
            auto& program = p.getProgramStore().program (prog);
            program.channel[(size_t) ch].text[0] = fromBytes (names[k % std::size (names)].bytes);
            program.presetPath[(size_t) ch] = fromBytes (names[(k + 3) % std::size (names)].bytes + ".tvdcp");
            // Each slot gets its own gain: program 2, channel B is slot 5 and gets 0.05.
            program.channel[(size_t) ch].value[(size_t) HostIndex::ampGain] = 0.01f * (float) k;
        }
}
} // namespace

TEST (FileNameBytes, EscapingGivesBackEveryByte)
{
    for (const auto& n : names)
    {
        const auto text = fromBytes (n.bytes);
        // rfind with position 0 tests for a prefix.
        const bool plain = std::string (n.what).rfind ("plain", 0) == 0;
        EXPECT_EQ (PatchCodec::needsEscaping (text), !plain) << n.what;
        // The escaped text must need no further escaping, and unescaping must return the exact
        // original bytes.
        const auto escaped = PatchCodec::escapeBytes (text);
        EXPECT_FALSE (PatchCodec::needsEscaping (escaped)) << n.what;
        EXPECT_EQ (bytesOf (PatchCodec::unescapeBytes (escaped)), n.bytes) << n.what;
    }
}

TEST (FileNameBytes, ASessionWithSuchNamesLoadsBackExactly)
{
    Processor a;
    fillWithNames (a);
    a.setCurrentProgram (3);
    juce::MemoryBlock blob;
    a.getStateInformation (blob);

    // The document written is one our own reader accepts.
    StateBlobReader::Verdict verdict;
    // The blob is first checked with the project's own reader, so a failure reports the reader's
    // verdict before any load is tried.
    ASSERT_NE (StateBlobReader::readBlob (blob.getData(), (int) blob.getSize(), &verdict), nullptr)
        << StateBlobReader::describe (verdict);

    Processor b;
    // b starts from its own defaults; every program and both channels must then match a byte for
    // byte.
    b.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (b.getCurrentProgram(), 3);
    for (int prog = 0; prog < numPrograms; ++prog)
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto& pa = a.getProgramStore().program (prog);
            const auto& pb = b.getProgramStore().program (prog);
            EXPECT_EQ (bytesOf (pb.channel[(size_t) ch].text[0]), bytesOf (pa.channel[(size_t) ch].text[0]))
                << prog << "/" << ch;
            EXPECT_EQ (bytesOf (pb.presetPath[(size_t) ch]), bytesOf (pa.presetPath[(size_t) ch]))
                << prog << "/" << ch;
            EXPECT_NEAR (pb.channel[(size_t) ch].value[(size_t) HostIndex::ampGain].get(),
                         pa.channel[(size_t) ch].value[(size_t) HostIndex::ampGain].get(), 1e-5f)
                << prog << "/" << ch;
        }

    // The current program's state too.
    juce::MemoryBlock current;
    // Only the current program is written here, and it is loaded into c's current program, so c
    // selects program 3 first.
    a.getCurrentProgramStateInformation (current);
    ASSERT_NE (StateBlobReader::readBlob (current.getData(), (int) current.getSize()), nullptr);
    Processor c;
    c.setCurrentProgram (3);
    c.setCurrentProgramStateInformation (current.getData(), (int) current.getSize());
    EXPECT_EQ (bytesOf (c.getProgramStore().program (3).channel[0].text[0]),
               bytesOf (a.getProgramStore().program (3).channel[0].text[0]));
}

TEST (FileNameBytes, AnImpulseOfSuchANamePlaysAgainAfterAPresetReload)
{
    wavtest::TempDir dir;
    // The file name carries a Latin-1 byte and a lone surrogate.
    const auto path = fromBytes (
        dir.write ("cr\xe8me \xed\xa0\x80.wav", wavtest::floatWav (std::vector<float> (64, 0.1f), 1, 48000)));
    const auto presetFile = juce::File (fromBytes ((dir.path / "Cr\xe8me.tvdcp").string()));
    {
        // The first processor lives in its own scope and is destroyed before the second one
        // starts; the two share only the preset file.
        ProcessorHarness h;
        h.prepare (48000.0, 256);
        h.processor.setTextParameter (0, path);
        h.processor.getBackgroundWorker().waitUntilIdle();
        // An empty problem text means the impulse loaded without trouble.
        ASSERT_EQ (h.processor.getImpulseLoadProblem(), "");
        ASSERT_TRUE (h.processor.createPresetXml()->writeTo (presetFile));
    }
    ProcessorHarness h;
    h.prepare (48000.0, 256);
    // The preset is read back from disk, so the name has to survive writing and parsing the file,
    // not only memory.
    auto document = PresetFileReader::read (presetFile);
    ASSERT_TRUE (document.isValid()) << document.problem;
    EXPECT_EQ (h.processor.loadPreset (document.xml.get()), EditorInterface::presetApplied);
    // Loading the preset starts the impulse load on the worker; waiting lets the checks below see
    // its result.
    h.processor.getBackgroundWorker().waitUntilIdle();
    EXPECT_EQ (bytesOf (h.processor.getTextParameter (0)), bytesOf (path));
    EXPECT_EQ (h.processor.getImpulseLoadProblem(), "");
    EXPECT_FALSE (h.processor.getSignalChain().irLoader.hasLoadFailed());
    // Right after the reload the processor matches the document, so no modified mark shows.
    EXPECT_FALSE (h.processor.isPresetModified (document.xml.get()));
}

// The "*" compares what loading applied: a preset with an infinite or out-of-range number, or
// a value given twice, is unmodified right after it was loaded.
TEST (FileNameBytes, APresetJustLoadedShowsNoModifiedMark)
{
    struct Case
    {
        const char* name;
        juce::String values;
    };
    // Each case is a preset body whose raw text differs from what loading applies; the comparison
    // has to use the applied values for the preset to count as unmodified.
    const Case cases[] = {
        { "infinite", "<Value property=\"ampGain\" type=\"number\">inf</Value>" },
        { "not a number", "<Value property=\"ampGain\" type=\"number\">nan</Value>" },
        { "beyond the range", "<Value property=\"ampGain\" type=\"number\">7.5</Value>"
                              "<Value property=\"ampType\" type=\"number\">99</Value>" },
        { "twice", "<Value property=\"ampGain\" type=\"number\">0.2</Value>"
                   "<Value property=\"ampGain\" type=\"number\">0.7</Value>"
                   "<Value property=\"onBypass\" type=\"boolean\">false</Value>"
                   "<Value property=\"onBypass\" type=\"boolean\">true</Value>"
                   "<Text property=\"irPathText\" type=\"text\">/a.wav</Text>"
                   "<Text property=\"irPathText\" type=\"text\"></Text>" },
    };
    for (const auto& c : cases)
    {
        ProcessorHarness h;
        h.prepare (48000.0, 256);
        // Wraps the values in a minimal preset carrying this product's identifier, so loadPreset
        // accepts it as its own.
        const auto text = juce::String ("<torvelPatch version=\"1.0\"><Properties deviceProductID=\"")
                          + AppInfo::productIdentifier + "\" deviceVersion=\"1.0.0\" presetVersion=\"1.0\">"
                          + c.values + "</Properties></torvelPatch>";
        const auto document = juce::parseXML (text);
        ASSERT_NE (document, nullptr) << c.name;
        EXPECT_EQ (h.processor.loadPreset (document.get()), EditorInterface::presetApplied) << c.name;
        EXPECT_FALSE (h.processor.isPresetModified (document.get())) << c.name;
        // A real edit afterwards must still register as a change, which shows the comparison has
        // not stopped seeing differences.
        h.set (HostIndex::ampGain, 0.33f);
        EXPECT_TRUE (h.processor.isPresetModified (document.get())) << c.name;
    }
}
