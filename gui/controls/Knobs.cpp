// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/Knobs.h"

namespace Torvel::Control
{
// The row is one 75-wide column per knob, so the three gate knobs make a row 225 wide.
Knobs::Knobs (KnobSet& knobSet)
{
    const int count = knobSet.knobs.size();
    setSize (columnWidth * count, height);

    for (int i = 0; i < count; ++i)
    {
        auto* knob = knobSet.knobs[i];
        const juce::Rectangle<int> column (columnWidth * i, 0, columnWidth, height);

        // The caption labels are owned by the row, but the knobs stay in the set and are only
        // tracked through SafePointers.
        auto* label = labels.add (new juce::Label (knob->getName() + "Caption", knob->getName()));
        label->setJustificationType (juce::Justification::centred);
        label->setBounds (column.withHeight (captionHeight));
        addAndMakeVisible (label);

        knob->setTextBoxStyle (juce::Slider::TextBoxBelow, false, textBoxWidth, textBoxHeight);
        // Each knob takes its column below the 14-high caption and the 5 gap, starting at y = 19,
        // inset by 1 on every side.
        knob->setBounds (column.withTrimmedTop (captionHeight + captionGap).reduced (1));
        addAndMakeVisible (knob);
        knobs.add (knob);
    }
}

// A null SafePointer means the knob was deleted first. The parent check skips a knob that some
// other component has already taken.
Knobs::~Knobs()
{
    // The knobs belong to their set: hand them back before the row goes.
    for (auto& knob : knobs)
        if (knob != nullptr && knob->getParentComponent() == this)
            removeChildComponent (knob.getComponent());
}
} // namespace Torvel::Control
