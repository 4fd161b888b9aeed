// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/common/EditorConstants.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Shared constants that no part of the editor reads today, kept with the others so that
// the set stays whole. Plain constant data like the rest.
namespace shared::editor::unused
{
inline constexpr TextList<4> texts{ "BYPASS", "OS", "OVERSAMPLING", "PAGE" };
inline constexpr TextList<15> identifiers{ "choices",  "COLUMN", "DATA",    "HEADERS", "ITEM",
                                           "label",    "name",   "numeric", "PARAM",   "PARAMETERS",
                                           "SETTINGS", "style",  "type",    "UI",      "VERSION" };
inline constexpr TextList<2> filterNames{ "HPF", "LPF" };
inline constexpr TextList<3> gateNames{ "Threshold", "Attack", "Decay" };
inline constexpr TextList<4> oversamplingNames{ "OFF", "2x", "4x", "8x" };
inline constexpr MenuDescriptor qualityMenu{ "FX QUALITY", { "1x", "2x", "4x", "8x" } };

/** Channel number of a channel name: "A" 0, "B" 1, anything else -1. */
inline int channelIndexForName (juce::StringRef name) noexcept
{
    return name == juce::StringRef ("A") ? 0 : name == juce::StringRef ("B") ? 1 : -1;
}

inline constexpr ArgbColour highlightRed{ 0xffcf3d28 };
inline constexpr std::array<float, 5> levels{ 0.58f, 0.512f, 0.444f, 0.376f, 0.296f };

/** Five size names, long and short, with the position of a long name. */
struct SizeNameTable
{
    static constexpr std::array<std::array<const char*, 2>, 5> names{
        { { "ENORMOUS", "XL" }, { "LARGE", "L" }, { "MEDIUM", "M" }, { "SMALL", "S" }, { "MINI", "XS" } }
    };

    /** Position 0 to 4 of a long name, -1 when it is none of them. */
    static int positionOf (juce::StringRef longName) noexcept
    {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (longName == juce::StringRef (names[i][0]))
                return (int) i;
        return -1;
    }
};

// JUCE's loaders of typefaces, texts and images from memory.
inline constexpr auto typefaceFromMemory =
    static_cast<juce::Typeface::Ptr (*) (const void*, size_t)> (&juce::Typeface::createSystemTypefaceFor);
inline constexpr auto textFromUtf8 = &juce::String::fromUTF8;
inline constexpr auto imageFromMemory =
    static_cast<juce::Image (*) (const void*, size_t)> (&juce::ImageFileFormat::loadFrom);

/** An owned object that is never made. */
inline const std::unique_ptr<juce::Component> emptyOwnedObject;

// The last of them, mediumTypeface(), lives with the other typefaces (Typefaces.h).
} // namespace shared::editor::unused
