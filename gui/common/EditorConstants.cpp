// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/EditorConstants.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace shared::editor
{
// The search is linear with an exact, case-sensitive match, and returns the first matching item.
int MenuDescriptor::indexOfItem (juce::StringRef text) const noexcept
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (text == juce::StringRef (items[i]))
            return (int) i;
    return -1;
}

const juce::StringArray& creditNameArray()
{
    // The array is built once on the first call. It lives until the program ends, so a pointer to
    // it stays valid.
    static const juce::StringArray names = toStringArray (creditNames);
    return names;
}

// Each call returns a new array by value.
juce::StringArray sliderLabelSet (int kind)
{
    switch (kind)
    {
        case 0:
            return toStringArray (volumeSliderLabels);
        case 1:
            return toStringArray (panSliderLabels);
        case 2:
            return toStringArray (mixSliderLabels);
        default:
            return {};
    }
}

const juce::Path& meterBarPath (int index)
{
    // The first loop fills slots 1 to 10 from data entries 0 to 9 and leaves slot 0 empty. The
    // second loop then adds every bar to slot 0 in backdrop order.
    static const std::array<juce::Path, numMeterShapes> shapes = []
    {
        std::array<juce::Path, numMeterShapes> made;
        for (int bar = 1; bar <= numMeterBars; ++bar)
            made[(std::size_t) bar] = juce::Drawable::parseSVGPath (meterBarPathData[(std::size_t) bar - 1]);
        for (int bar : meterBackdropOrder)
            made[0].addPath (made[(std::size_t) bar]);
        return made;
    }();
    static const juce::Path none;
    // An index out of range gets a shared empty path, not an out-of-bounds read.
    return juce::isPositiveAndBelow (index, numMeterShapes) ? shapes[(std::size_t) index] : none;
}
} // namespace shared::editor
