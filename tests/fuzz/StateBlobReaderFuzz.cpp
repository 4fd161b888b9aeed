// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the state reader as a host hands a state blob over, and the same
// bytes behind a valid blob header. Any crash, sanitizer report or broken promise of the
// reader (checked below) stops the fuzzer.
#include "plugin/StateBlobReader.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
void check (bool promise)
{
    if (!promise)
        __builtin_trap();
}

// Element nesting, as the reader bounds it: JUCE keeps text as child nodes, but text is a leaf
// the parser reads without going a level deeper, so it adds no depth.
int depthOf (const juce::XmlElement& e)
{
    if (e.isTextElement())
        return 0;
    int deepest = 0;
    for (auto* child : e.getChildIterator())
        deepest = std::max (deepest, depthOf (*child));
    return deepest + 1;
}

void read (const void* data, size_t size)
{
    StateBlobReader::Verdict verdict;
    auto doc = StateBlobReader::readBlob (data, (int) size, &verdict);
    check (doc == nullptr || verdict == StateBlobReader::Verdict::ok);
    if (doc == nullptr)
        return;
    check (depthOf (*doc) <= StateBlobReader::maxDepth);

    // What the parser made of an accepted text, written again, is accepted again.
    const auto text = doc->toString().toStdString();
    const auto again = StateBlobReader::check (text.data(), text.size());
    check (again == StateBlobReader::Verdict::ok || again == StateBlobReader::Verdict::tooLarge);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > StateBlobReader::maxTextBytes)
        return 0;
    read (data, size);

    // "VC2!" and the length, little-endian, as copyXmlToBinary writes them.
    std::vector<uint8_t> blob = { 'V', 'C', '2', '!' };
    for (int shift = 0; shift < 32; shift += 8)
        blob.push_back ((uint8_t) (size >> shift));
    blob.resize (size + 8);
    if (size > 0)
        std::memcpy (blob.data() + 8, data, size);
    read (blob.data(), blob.size());
    return 0;
}
