// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Torvel
{
/** A drop-down with its caption to its left; the caption follows it into its parent, shows and
    hides with it and goes with it. */
class CaptionedComboBox : public juce::ComboBox
{
public:
    explicit CaptionedComboBox (const juce::String& captionText, const juce::String& captionName = {});

    juce::Label& getCaption() noexcept { return caption; }

private:
    juce::Label caption;
};
} // namespace Torvel
