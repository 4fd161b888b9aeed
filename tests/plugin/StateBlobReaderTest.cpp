// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/StateBlobReader.h"
#include "support/ProcessorHarness.h"
#include "support/StateBlob.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using Verdict = StateBlobReader::Verdict;

// Runs the text-level check on a string's bytes as they are, with no blob header in front, so the
// verdict covers only depth, size, encoding and markup.
Verdict check (const std::string& text)
{
    return StateBlobReader::check (text.data(), text.size());
}

// Builds unclosed tags only, so the depth climbs without ever falling: opens (3) is "<a><a><a>",
// three levels open at the end.
std::string opens (int count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += "<a>";
    return s;
}

// Opens and then closes depth elements, so the peak depth is exactly depth: nested (2) is
// "<a><a></a></a>".
std::string nested (int depth)
{
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += "<a>";
    for (int i = 0; i < depth; ++i)
        s += "</a>";
    return s;
}

// Returns the XML text inside a full-state blob by dropping the 8-byte header (two 32-bit words,
// the second being the length, as BlobHeader shows) and the one byte after the text; hence
// getSize() - 9.
std::string fullStateText (DrivemodellerCellaroAudioProcessor& p)
{
    juce::MemoryBlock blob;
    p.getStateInformation (blob);
    return std::string (static_cast<const char*> (blob.getData()) + 8, blob.getSize() - 9);
}
} // namespace

// Everything our writers produce passes, however odd the texts in it, and reads back equal.
TEST (StateBlobReader, AcceptsWhatOurWritersWrite)
{
    ProcessorHarness h;
    // Mixes characters that need escaping, quotes, a control character, two- and four-byte UTF-8
    // and the sequences that end CDATA, comments and instructions, so any escaping the writers
    // miss shows up as a refused read.
    const juce::String odd =
        juce::String::fromUTF8 ("a<b>&c\"d'e\n\tf\x01g \xc3\xa9 \xf0\x9f\x8e\xb8 ]]> --> ?>");
    for (int prog = 0; prog < numPrograms; ++prog)
        for (int ch = 0; ch < 2; ++ch)
        {
            // Appending the program number gives every program a different text, so a read that
            // mixed up programs would not compare equal.
            h.processor.getProgramStore().program (prog).channel[(size_t) ch].text[0] =
                odd + juce::String (prog);
            h.processor.getProgramStore().program (prog).presetPath[(size_t) ch] = odd;
        }

    juce::MemoryBlock full, current;
    h.processor.getStateInformation (full);
    h.processor.getCurrentProgramStateInformation (current);
    for (const auto* blob : { &full, &current })
    {
        // Starts from a verdict other than ok, so a readBlob that never sets it fails the
        // EXPECT_EQ below.
        Verdict verdict = Verdict::notABlob;
        auto doc = StateBlobReader::readBlob (blob->getData(), (int) blob->getSize(), &verdict);
        ASSERT_NE (doc, nullptr) << StateBlobReader::describe (verdict);
        EXPECT_EQ (verdict, Verdict::ok);
        // JUCE's own binary reader is the reference; passing false to isEquivalentTo makes
        // attribute order count as well.
        auto expected = juce::AudioProcessor::getXmlFromBinary (blob->getData(), (int) blob->getSize());
        ASSERT_NE (expected, nullptr);
        EXPECT_TRUE (doc->isEquivalentTo (expected.get(), false));
    }

    // A preset document is plain text with no blob header, so it goes through readText rather than
    // readBlob.
    juce::XmlElement preset ("x");
    h.processor.createPatchXml (preset, true);
    const auto text = preset.toString().toStdString();
    EXPECT_NE (StateBlobReader::readText (text.data(), text.size()), nullptr);
}

// The largest state we can write stays far below the size bound.
TEST (StateBlobReader, SizeBoundIsFarAboveAFullStateWithLongTexts)
{
    ProcessorHarness h;
    // Each "&" is written as five bytes, so each text takes 1295 bytes once written.
    const juce::String longText = juce::String::repeatedString ("&", 259); // written as "&amp;" each
    for (int prog = 0; prog < numPrograms; ++prog)
        for (int ch = 0; ch < 2; ++ch)
        {
            h.processor.getProgramStore().program (prog).channel[(size_t) ch].text[0] = longText;
            h.processor.getProgramStore().program (prog).presetPath[(size_t) ch] = longText;
        }
    const auto text = fullStateText (h.processor);
    // Requiring the text to fit four times under maxTextBytes keeps at least a fourfold margin
    // between the largest state written and the size bound.
    EXPECT_LT (text.size() * 4, StateBlobReader::maxTextBytes) << text.size();
    EXPECT_EQ (check (text), Verdict::ok);
}

TEST (StateBlobReader, RefusesBeforeParsing)
{
    struct Case
    {
        const char* what;
        std::string text;
        Verdict expected;
    };
    // A self-closing element counts as a level of its own, text at the limit does not, and
    // unclosed tags alone are not refused; tags inside comments or CDATA add no depth.
    const Case cases[] = {
        { "deepest allowed", nested (StateBlobReader::maxDepth), Verdict::ok },
        { "one level deeper", nested (StateBlobReader::maxDepth + 1), Verdict::tooDeep },
        { "text at the deepest level", opens (StateBlobReader::maxDepth) + "x", Verdict::ok },
        { "empty element at the deepest level", opens (StateBlobReader::maxDepth - 1) + "<a/>", Verdict::ok },
        { "empty element one level deeper", opens (StateBlobReader::maxDepth) + "<a/>", Verdict::tooDeep },
        { "deep behind siblings", "<r><a/><b x='1'/>" + nested (40) + "</r>", Verdict::tooDeep },
        { "close tags do not hide depth", "<r>" + opens (10) + "</a></a></a>" + opens (10),
          Verdict::tooDeep },
        { "comments, instructions, CDATA and references",
          "<?xml version=\"1.0\"?><!-- <a><a> --><r v='&lt;&#10;&#x1F3B8;'><![CDATA[<a><a>]]>x&amp;y</r>",
          Verdict::ok },
        { "instruction inside an element", "<r><?p ?>text</r>", Verdict::notPlainXml },
        { "invalid byte", std::string ("<a>\xff"), Verdict::invalidUtf8 },
        { "overlong form", std::string ("<a>\xc0\xaf</a>"), Verdict::invalidUtf8 },
        { "surrogate", std::string ("<a>\xed\xa0\x80</a>"), Verdict::invalidUtf8 },
        { "sequence cut short", std::string ("<a>\xe2\x82"), Verdict::invalidUtf8 },
        { "above U+10FFFF", std::string ("<a>\xf4\x90\x80\x80</a>"), Verdict::invalidUtf8 },
        { "document type", "<!DOCTYPE r [<!ENTITY e \"<a><a>\">]><r>&e;</r>", Verdict::notPlainXml },
        { "unknown entity", "<r>&e;</r>", Verdict::notPlainXml },
        { "reference to nothing", "<r>&#0;</r>", Verdict::notPlainXml },
        { "reference to a surrogate", "<r>&#xD800;</r>", Verdict::notPlainXml },
        { "reference above U+10FFFF", "<r>&#x110000;</r>", Verdict::notPlainXml },
        { "unquoted attribute", "<r x=1 &e;></r>", Verdict::notPlainXml },
        { "markup in an attribute", "<r x=\"<a>\"></r>", Verdict::notPlainXml },
        { "unterminated comment", "<r><!-- </r>", Verdict::notPlainXml },
        { "unterminated tag", "<r", Verdict::notPlainXml },
        { "stray slash", "<r / ></r>", Verdict::notPlainXml },
        { "empty", "", Verdict::notABlob },
    };
    for (const auto& c : cases)
        EXPECT_EQ (check (c.text), c.expected) << c.what;

    // Content alone is maxTextBytes long, so with the tags the text is 7 bytes over the bound.
    std::string huge = "<r>" + std::string (StateBlobReader::maxTextBytes, 'x') + "</r>";
    EXPECT_EQ (check (huge), Verdict::tooLarge);
}

TEST (StateBlobReader, BlobHeader)
{
    const std::string doc = "<r a=\"1\"/>";
    // The same text behind the header is accepted, while the bare text on the next lines is
    // refused as notABlob.
    auto blob = wrapAsStateBlob (doc);
    EXPECT_NE (StateBlobReader::readBlob (blob.getData(), (int) blob.getSize()), nullptr);

    Verdict verdict = Verdict::ok;
    EXPECT_EQ (StateBlobReader::readBlob (doc.data(), (int) doc.size(), &verdict), nullptr);
    EXPECT_EQ (verdict, Verdict::notABlob);
    // A null pointer with a nonzero size and a blob of only its 8-byte header both yield no
    // document.
    EXPECT_EQ (StateBlobReader::readBlob (nullptr, 100, &verdict), nullptr);
    EXPECT_EQ (StateBlobReader::readBlob (blob.getData(), 8, &verdict), nullptr);

    // A length beyond the blob reads what there is; the text up to the blob's end is checked.
    static_cast<juce::uint32*> (blob.getData())[1] =
        juce::ByteOrder::swapIfBigEndian ((juce::uint32) 1000000);
    // The length word now claims far more than the blob holds, and the last byte is cut off too,
    // yet the bytes present are still read.
    EXPECT_NE (StateBlobReader::readBlob (blob.getData(), (int) blob.getSize() - 1), nullptr);
    // A well-formed header does not let bad text through: the text check still runs and reports
    // its own verdict.
    auto invalid = wrapAsStateBlob ("<a>\xff");
    EXPECT_EQ (StateBlobReader::readBlob (invalid.getData(), (int) invalid.getSize(), &verdict), nullptr);
    EXPECT_EQ (verdict, Verdict::invalidUtf8);
}

// The blobs that crashed the plug-in: refused whole, the processor unchanged and working.
TEST (StateBlobReader, HostileBlobsThroughTheProcessorChangeNothing)
{
    ProcessorHarness h;
    h.prepare (48000.0, 64);
    // Host parameter 12 is the witness: any blob that got applied would move it away from 0.3.
    h.set (12, 0.3f);
    const float before = h.processor.getStoredParameterValue (12);

    std::string deep;
    // Each "<torvelPatch>" is 13 bytes, so 30000 of them make 390000 bytes, which is what the
    // final check against 280000 confirms.
    for (int i = 0; i < 30000; ++i)
        deep += "<torvelPatch>";
    const std::vector<juce::MemoryBlock> blobs = {
        wrapAsStateBlob (deep), wrapAsStateBlob ("<a>\xff"),
        wrapAsStateBlob ("<torvelPatch>\xed\xa0\x80</torvelPatch>"),
        wrapAsStateBlob ("<torvelPatch><?p ?>text</torvelPatch>"), // JUCE's parser never returns from this
    };
    for (const auto& blob : blobs)
    {
        h.processor.setStateInformation (blob.getData(), (int) blob.getSize());
        // No last state means the blob was refused as a whole rather than partly applied.
        EXPECT_EQ (h.processor.getLastState(), nullptr);
        h.processor.setCurrentProgramStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_EQ (h.processor.getStoredParameterValue (12), before);
        // After each refused blob the processor must still process: a 64-sample block of constant
        // input has to come out finite at its last sample.
        auto b = h.constant (64, 0.1f, 0.1f);
        h.process (b);
        EXPECT_TRUE (std::isfinite (b.getSample (0, 63)));
    }
    EXPECT_GT (deep.size(), 280000u);
}
