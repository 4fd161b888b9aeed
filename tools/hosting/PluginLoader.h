// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Loads a built plug-in (a VST3 bundle by path, an LV2 bundle by folder and URI) through
// JUCE's plug-in hosting.
class PluginLoader
{
public:
    PluginLoader();

    /** formatName "VST3" or "LV2". For LV2, location is the bundle folder and uri the
        plug-in's URI. Returns nullptr and sets error on failure. */
    std::unique_ptr<juce::AudioPluginInstance> load (const juce::String& formatName,
                                                     const juce::String& location, const juce::String& uri,
                                                     double sampleRate, int blockSize, juce::String& error);

private:
    juce::AudioPluginFormatManager formats;
};

/** A hosted parameter by our identifier ("DCel_000120") or by name ("ampGain"). */
juce::AudioProcessorParameter* findHostedParameter (juce::AudioProcessor& plugin,
                                                    const juce::String& idOrName);
