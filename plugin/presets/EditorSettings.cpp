// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/presets/EditorSettings.h"

#include "plugin/AppInfo.h"
#include "plugin/presets/AtomicFileWriter.h"
#include "plugin/presets/PresetFileReader.h"

namespace
{
constexpr const char* rootTag = "torvelPluginProperty";
constexpr const char* pluginTag = "PluginProperties";
constexpr const char* presetTag = "PresetProperties";
// Only this attribute is read back. Because readDocument takes both sides from the width,
// heightAttribute is written but never consulted.
constexpr const char* widthAttribute = "defaultWidth";
constexpr const char* heightAttribute = "defaultHeight";
constexpr const char* copiedAttribute = "v100Copied";
} // namespace

// The path is only built here, from the shared settings folder and the product's file name.
// Nothing is created or checked, so the folder may not exist until saveSettings writes it.
juce::File EditorSettings::settingsFile()
{
    return AppInfo::folders().settingsFolder.getChildFile (juce::String (AppInfo::productFileName)
                                                           + ".setting");
}

void EditorSettings::loadSettings (const juce::File& file)
{
    *this = EditorSettings();
    // The parser's reason is thrown away: an unreadable file just leaves the defaults set above.
    juce::String problem;
    if (const auto document = PresetFileReader::parse (file, problem))
        readDocument (*document);
}

void EditorSettings::readDocument (const juce::XmlElement& document)
{
    *this = EditorSettings();
    // A missing PluginProperties element keeps 650 by 650. For example, a stored width of 3000
    // becomes 1300, 200 becomes 650, and a missing width gives 650.
    if (const auto* plugin = document.getChildByName (pluginTag))
    {
        // The window is square: the stored width decides both sides, as it does when the
        // editor opens, so a file written by hand or by a fault comes back as a square.
        const int side =
            juce::jlimit (defaultSize, largestSize, plugin->getIntAttribute (widthAttribute, defaultSize));
        defaultWidth = defaultHeight = side;
    }
    // A file without this element or attribute reads as false, so the versioned factory presets
    // count as not yet installed.
    if (const auto* presets = document.getChildByName (presetTag))
        v100Copied = presets->getBoolAttribute (copiedAttribute, false);
}

std::unique_ptr<juce::XmlElement> EditorSettings::createDocument() const
{
    auto root = std::make_unique<juce::XmlElement> (rootTag);
    auto* plugin = root->createNewChildElement (pluginTag);
    plugin->setAttribute (widthAttribute, defaultWidth);
    plugin->setAttribute (heightAttribute, defaultHeight);
    // The flag is stored as the words true or false, which getBoolAttribute in readDocument reads
    // back.
    root->createNewChildElement (presetTag)->setAttribute (copiedAttribute, v100Copied ? "true" : "false");
    return root;
}

juce::Result EditorSettings::saveSettings (const juce::File& file) const
{
    // The temporary document from createDocument lives until the end of this statement, long
    // enough for writeXml to use it.
    return AtomicFileWriter::writeXml (file, *createDocument());
}

juce::Result writeValueTreeIfMissing (const juce::ValueTree& tree, juce::File& file)
{
    // file is set before anything else, so the caller gets the path whether the file was written,
    // was already there, or could not be written.
    file = AppInfo::folders().appDataFolder.getChildFile (juce::String (AppInfo::productFileName)
                                                          + AppInfo::settingsFileExtension);
    // Anything at the path counts as present, even a folder, so an existing file is never
    // replaced.
    if (file.exists())
        return juce::Result::ok();
    const auto xml = tree.createXml();
    // createXml gives null for a tree that has no valid type, and that becomes a failure naming
    // the file.
    if (xml == nullptr)
        return juce::Result::fail ("\"" + file.getFullPathName() + "\": the settings are empty");
    return AtomicFileWriter::writeXml (file, *xml);
}
