// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/hosted/PeerSetup.h"

#include "tools/hosting/OfflineRenderer.h"

#include <cstdint>

namespace
{
// 8u << 20 is 8 × 1,048,576 = 8,388,608 bytes, which is 1,048,576 words of 8 bytes each.
constexpr size_t otherMemoryBytes = 8u << 20;
// Eight 8-byte words make 64 bytes, so touchOtherMemory writes one word per 64-byte line: 131,072
// writes per call.
constexpr size_t wordsPerCacheLine = 8;

const char* const gxAmp = "http://guitarix.sourceforge.net/plugins/gx_amp#GUITARIX";
const char* const gxAmpStereo = "http://guitarix.sourceforge.net/plugins/gx_amp_stereo#GUITARIX_ST";
const char* const gxCabinet = "http://guitarix.sourceforge.net/plugins/gx_cabinet#CABINET";
const char* const lv2Folder = "/usr/lib/lv2/";

/** The bundle folder of a Guitarix URI: .../plugins/gx_amp#GUITARIX lies in gx_amp.lv2. */
juce::String bundleOf (const char* uri)
{
    // lv2Folder already ends in '/', so the bundle name is appended without a separator.
    return juce::String (lv2Folder)
           + juce::URL (uri)
                 .getSubPath()
                 .fromLastOccurrenceOf ("/", false, false)
                 .upToFirstOccurrenceOf ("#", false, false)
           + ".lv2";
}
} // namespace

std::vector<PeerSetup> PeerSetup::all()
{
    using Values = std::vector<std::pair<const char*, float>>;
    const Values mono = { { "cabOnA", 0.0f }, { "cabOnB", 0.0f }, { "inputChannel", 0.0f } };
    const Values stereo = { { "cabOnA", 0.0f }, { "cabOnB", 0.0f }, { "inputChannel", 1.0f } };
    const Values mono8x = { { "cabOnA", 0.0f },
                            { "cabOnB", 0.0f },
                            { "inputChannel", 0.0f },
                            { "oversampling", 1.0f } };
    // Fields left out take blockSize 512 and coldCaches false; the 8x case has no Guitarix URI, so
    // it runs ours alone.
    return {
        { "amplifier mono 512", mono, gxAmp, 4.0 },
        { "amplifier mono 64", mono, gxAmp, 4.0, 64 },
        { "amplifier stereo 512", stereo, gxAmpStereo, 4.0 },
        { "amplifier mono 64 cold", mono, gxAmp, 2.0, 64, true },
        { "cabinet only 512", { { "ampOn", 0.0f }, { "inputChannel", 0.0f } }, gxCabinet, 4.0 },
        { "amplifier mono 8x 512", mono8x, nullptr, 2.0 },
    };
}

bool PeerSetup::guitarixInstalled()
{
    // Only the mono amplifier's bundle is checked; the stereo amplifier and cabinet bundles are
    // not.
    return juce::File (bundleOf (gxAmp)).isDirectory();
}

std::unique_ptr<juce::AudioPluginInstance>
PeerSetup::loadOurs (PluginLoader& loader, const juce::String& path, juce::String& error) const
{
    auto plugin = loader.load ("VST3", path, {}, sampleRate, blockSize, error);
    if (plugin == nullptr)
        return nullptr;
    // Parameters are set before preparePlugin; the first name not found stops loading, names
    // itself in error, and drops the instance.
    for (const auto& [parameter, value] : ours)
    {
        auto* p = findHostedParameter (*plugin, parameter);
        if (p == nullptr)
        {
            error = juce::String ("no parameter ") + parameter;
            return nullptr;
        }
        p->setValueNotifyingHost (value);
    }
    if (!preparePlugin (*plugin, 2, sampleRate, blockSize, error))
        return nullptr;
    return plugin;
}

std::unique_ptr<juce::AudioPluginInstance> PeerSetup::loadTheirs (PluginLoader& loader,
                                                                  juce::String& error) const
{
    // A case without a Guitarix plug-in reports an error here instead of trying to load.
    if (theirs == nullptr)
    {
        error = "no Guitarix plug-in for this case";
        return nullptr;
    }
    auto plugin = loader.load ("LV2", bundleOf (theirs), theirs, sampleRate, blockSize, error);
    if (plugin == nullptr)
        return nullptr;
    // Unlike loadOurs, no parameters are set and no channel count is given; the plug-in keeps its
    // own defaults.
    plugin->setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin->prepareToPlay (sampleRate, blockSize);
    return plugin;
}

void PeerSetup::touchOtherMemory (int position)
{
    // The vector is static, so it is allocated and zero-filled once, on the first call, and shared
    // by every later call.
    static std::vector<std::uint64_t> otherMemory (otherMemoryBytes / sizeof (std::uint64_t));
    // Adding position turns each touch into a write, so the line is dirtied rather than only read.
    for (size_t i = 0; i < otherMemory.size(); i += wordsPerCacheLine)
        otherMemory[i] += (std::uint64_t) position;
}
