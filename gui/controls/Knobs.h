// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/controls/KnobSet.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Torvel::Control
{
/** A labelled row of a knob set's knobs, the content of a toggle's call-out box: one 75-wide
    column per knob, its caption on top, the knob with an editable text box under it. The row
    shows the knobs without owning them: they return to nobody when the row goes, and a knob
    that goes first simply leaves the row. */
class Knobs : public juce::Component
{
public:
    explicit Knobs (KnobSet& knobSet);
    ~Knobs() override;

    static constexpr int columnWidth = 75;
    static constexpr int height = 89;
    static constexpr int captionHeight = 14;
    static constexpr int captionGap = 5;
    static constexpr int textBoxWidth = 60;
    static constexpr int textBoxHeight = 14;

private:
    juce::OwnedArray<juce::Label> labels;
    juce::Array<juce::Component::SafePointer<Torvel::Knob>> knobs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knobs)
};
} // namespace Torvel::Control
