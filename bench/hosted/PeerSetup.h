// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/hosting/PluginLoader.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <utility>
#include <vector>

/** One case in which the built plug-in runs beside Debian's Guitarix LV2 plug-ins: our
    parameters, the Guitarix plug-in that does the same work, and how the audio is fed. */
struct PeerSetup
{
    const char* name;
    std::vector<std::pair<const char*, float>> ours; // normalised values by parameter name
    const char* theirs;                              // Guitarix URI, or null: ours alone
    double seconds;                                  // of audio per round
    int blockSize = 512;
    bool coldCaches = false; // 8 MB of other memory touched between blocks

    static constexpr double sampleRate = 48000.0;

    /** The cases, in the order they are printed: the amplifier alone (both cabinets off, the
        default program's model) mono at 512 and 64 samples, stereo, mono at 64 with cold
        caches, the cabinet section alone, and mono 8x (ours alone). */
    static std::vector<PeerSetup> all();

    /** Whether Debian's guitarix-lv2 package is installed (scripts/setup --bench). */
    static bool guitarixInstalled();

    /** Our VST3 at path, this case's parameters set, prepared for stereo input. */
    std::unique_ptr<juce::AudioPluginInstance> loadOurs (PluginLoader& loader, const juce::String& path,
                                                         juce::String& error) const;

    /** The Guitarix plug-in of this case, prepared; nullptr with error if it would not load. */
    std::unique_ptr<juce::AudioPluginInstance> loadTheirs (PluginLoader& loader, juce::String& error) const;

    /** Writes one word per cache line of 8 MB of other memory, as a busy session does between
        blocks: the next block finds its own data evicted. */
    static void touchOtherMemory (int position);
};
