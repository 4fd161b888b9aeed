// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The factory presets as written by hand in FactoryPresets.txt:
//
//   preset Clean/Glass Chime        starts a preset (folder/name; no folder for the top)
//   ampType = A                     sets a parameter by its document name
//   # ...                           a comment
//
// Knobs take 0..1 (0.5 is noon), switches on/off, choices their text as the editor shows it.
// Whatever a preset does not set keeps the program default.
struct PresetTable
{
    struct Setting
    {
        juce::String parameter, value;
        int line = 0;
    };
    struct Preset
    {
        juce::String relativePath; // "Clean/Glass Chime"
        std::vector<Setting> settings;
        int line = 0;
    };

    std::vector<Preset> presets;

    /** False with a message naming the line when the text does not follow the format. */
    bool parse (const juce::String& text, juce::String& error);
};
