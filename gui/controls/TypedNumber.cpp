// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/TypedNumber.h"

#include <cmath>

namespace Torvel
{
double readSliderNumber (const juce::Slider& slider, const juce::String& text)
{
    // With suffix "dB", the text " +3.5dB" becomes "+3.5", then "3.5", and reads as 3.5; "12abc"
    // reads as 12.
    auto t = text.trimStart();
    const auto suffix = slider.getTextValueSuffix();
    if (suffix.isNotEmpty() && t.endsWith (suffix))
        t = t.dropLastCharacters (suffix.length());
    while (t.startsWithChar ('+'))
        t = t.substring (1).trimStart();
    return t.initialSectionContainingOnly ("0123456789.,-").getDoubleValue();
}

double limitTypedValue (double value, double currentValue) noexcept
{
    // A NaN or an infinity leaves the control where it was instead of jumping to an end.
    if (!std::isfinite (value))
        return currentValue;
    return juce::jlimit (0.0, 1.0, value);
}
} // namespace Torvel
