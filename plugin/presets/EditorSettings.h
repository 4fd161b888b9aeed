// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

// The editor's settings file: its default size and whether the versioned factory presets
// were installed. An XML document in the default text format (declaration, UTF-8, CRLF):
//
//   <torvelPluginProperty>
//     <PluginProperties defaultWidth="650" defaultHeight="650"/>
//     <PresetProperties v100Copied="true"/>
//   </torvelPluginProperty>
//
// The root's tag is not compared on reading; a missing, broken or hostile file gives the
// defaults.
struct EditorSettings
{
    static constexpr int defaultSize = 650;
    static constexpr int largestSize = 2 * defaultSize; // the editor scales 1x to 2x

    int defaultWidth = defaultSize;
    int defaultHeight = defaultSize;
    bool v100Copied = false;

    /** Documents / Torvel / Settings / DrivemodellerCellaro.setting */
    static juce::File settingsFile();

    /** Reads the file (through the checks every document of ours passes); every value not
        found keeps its default. The size comes back square and inside the editor's range. */
    void loadSettings (const juce::File& file);
    /** The same from a parsed document. */
    void readDocument (const juce::XmlElement& document);

    /** Writes the file (with its folders) whole or not at all; a failure names the file and
        the reason. */
    juce::Result saveSettings (const juce::File& file) const;

    std::unique_ptr<juce::XmlElement> createDocument() const;
};

/** Sets file to the application-data folder / "DrivemodellerCellaro.settings" and, when that
    file does not exist, writes the tree there as XML (creating its folder). */
juce::Result writeValueTreeIfMissing (const juce::ValueTree& tree, juce::File& file);
