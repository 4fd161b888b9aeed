// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/hosting/PluginLoader.h"

#include "plugin/ParameterTable.h"

namespace
{
// JUCE's Windows VST3 host opens the module inside a bundle, not the bundle folder.
juce::String vst3ModulePath (const juce::String& location)
{
#if JUCE_WINDOWS
    // On Windows, a bundle folder X.vst3 maps to X.vst3/Contents/x86_64-win/X.vst3 when that file
    // exists; otherwise, and on other platforms, location is returned unchanged.
    const juce::File bundle (location);
    const auto module =
        bundle.getChildFile ("Contents").getChildFile ("x86_64-win").getChildFile (bundle.getFileName());
    if (bundle.isDirectory() && module.existsAsFile())
        return module.getFullPathName();
#endif
    return location;
}
} // namespace

PluginLoader::PluginLoader()
{
    // Registers every format this JUCE build supports; load() picks one by its name.
    formats.addDefaultFormats();
}

std::unique_ptr<juce::AudioPluginInstance> PluginLoader::load (const juce::String& formatName,
                                                               const juce::String& location,
                                                               const juce::String& uri, double sampleRate,
                                                               int blockSize, juce::String& error)
{
    juce::AudioPluginFormat* format = nullptr;
    // The loop has no break, so the last format with a matching name is kept; a name that matches
    // none leaves format null.
    for (int i = 0; i < formats.getNumFormats(); ++i)
        if (formats.getFormat (i)->getName() == formatName)
            format = formats.getFormat (i);
    if (format == nullptr)
    {
        error = "plug-in format " + formatName + " is not available";
        return nullptr;
    }

    juce::OwnedArray<juce::PluginDescription> types;
    if (formatName == "LV2")
    {
        const juce::File bundle (location);
        if (!bundle.isDirectory())
        {
            error = "no LV2 bundle at " + location;
            return nullptr;
        }
        // JUCE's LV2 host only knows bundles on its search path.
        format->searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()),
                                       true, false);
        // The LV2 format looks the plug-in up by URI, so the bundle only has to be on the search
        // path set above.
        format->findAllTypesForFile (types, uri);
    }
    else
    {
        // exists() accepts folders as well as files, since a VST3 can be a bundle folder.
        if (!juce::File (location).exists())
        {
            error = "no plug-in at " + location;
            return nullptr;
        }
        format->findAllTypesForFile (types, vst3ModulePath (location));
    }

    if (types.isEmpty())
    {
        error = "no plug-in found in " + location;
        return nullptr;
    }
    // Only the first type found is instantiated, so a module holding several plug-ins yields the
    // one listed first.
    return formats.createPluginInstance (*types[0], sampleRate, blockSize, error);
}

juce::AudioProcessorParameter* findHostedParameter (juce::AudioProcessor& plugin,
                                                    const juce::String& idOrName)
{
    juce::String name = idOrName;
    // An identifier from the parameter table becomes that parameter's name, since hosted
    // parameters are matched by name; any other string is used as a name as it stands.
    for (int i = 0; i < numHostParameters; ++i)
        if (idOrName == hostParameterSpec (i).identifier)
            name = hostParameterSpec (i).name;

    // Names are fetched up to 1024 characters so they compare whole; the first match is returned,
    // nullptr if none matches.
    for (auto* p : plugin.getParameters())
        if (p->getName (1024) == name)
            return p;
    return nullptr;
}
