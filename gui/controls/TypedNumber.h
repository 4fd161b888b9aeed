// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Reading numbers that a user typed into a control's text box.
namespace Torvel
{
/** The reading every text box of the filmstrip family shares (the framework slider's): leading
    blanks skipped, the slider's suffix cut from the end, leading "+" signs (and blanks after
    each) dropped, then the longest leading run of "0123456789.,-" read as a number (none reads
    as 0). */
double readSliderNumber (const juce::Slider& slider, const juce::String& text);

/** A value worked out from a typed text, made safe for a 0..1 control: a result that is not a
    finite number keeps the current value; any other is limited to 0..1. */
double limitTypedValue (double value, double currentValue) noexcept;
} // namespace Torvel
