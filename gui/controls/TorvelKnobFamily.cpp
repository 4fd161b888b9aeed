// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/TorvelKnobFamily.h"

#include <cmath>

namespace
{
constexpr double fineStep = 0.001;
constexpr double curveBase = 81.0; // the frequency knobs' curve (81^v − 1) / 80
} // namespace

TorvelKnob10::TorvelKnob10 (const juce::String& name)
    : TorvelKnob (name)
{
    // A step of 0.001 gives the 0..10 text a resolution of 0.01.
    setRange (0.0, 1.0, fineStep);
}

juce::String TorvelKnob10::getTextFromValue (double value)
{
    return juce::String (value * 10.0);
}

double TorvelKnob10::getValueFromText (const juce::String& text)
{
    // readSliderNumber parses the text and limitTypedValue keeps the result in 0..1, or the
    // current value when it is not finite: typed 6.5 → 0.65, typed 12 → 1.2 → 1.
    return Torvel::limitTypedValue (Torvel::readSliderNumber (*this, text) * 0.1, getValue());
}

TorvelKnobPlusMin10::TorvelKnobPlusMin10 (const juce::String& name)
    : TorvelKnob (name)
{
    setRange (0.0, 1.0, fineStep);
}

juce::String TorvelKnobPlusMin10::getTextFromValue (double value)
{
    // Example: 0.75 → 0.75 × 20 − 10 = 5.00; 0 → −10.00.
    return juce::String (value * 20.0 - 10.0, 2);
}

double TorvelKnobPlusMin10::getValueFromText (const juce::String& text)
{
    // Inverse of the text: typed −2.5 → 7.5 / 20 = 0.375.
    return Torvel::limitTypedValue ((Torvel::readSliderNumber (*this, text) + 10.0) / 20.0, getValue());
}

TorvelFrequencyKnob::TorvelFrequencyKnob (const juce::String& name, double lowHz, double highHz)
    : TorvelKnob (name)
    , low (lowHz)
    , high (highHz)
{
    setRange (0.0, 1.0, fineStep);
}

juce::String TorvelFrequencyKnob::getTextFromValue (double value)
{
    // Example for 5 to 1000 Hz at v = 0.5: 81^0.5 = 9, (9 − 1) / 80 = 0.1, so 5 + 995 × 0.1 =
    // 104.5 Hz; v = 0 gives low and v = 1 gives high.
    const double hz = low + (high - low) * (std::pow (curveBase, value) - 1.0) / (curveBase - 1.0);
    return juce::String (hz, 2) + " Hz";
}

double TorvelFrequencyKnob::getValueFromText (const juce::String& text)
{
    // Below the lowest frequency the logarithm's argument would turn negative (NaN): a typed
    // frequency outside the knob's span is taken as the nearer end.
    const double typed = Torvel::readSliderNumber (*this, text);
    // Checked before clamping, since jlimit passes a NaN through unchanged.
    if (!std::isfinite (typed))
        return getValue();
    const double hz = juce::jlimit (low, high, typed);
    // Inverse of the curve: 104.5 Hz on 5 to 1000 → 99.5 / 995 × 80 + 1 = 9, and log 9 / log 81 =
    // 0.5.
    const double value =
        std::log ((hz - low) / (high - low) * (curveBase - 1.0) + 1.0) / std::log (curveBase);
    return Torvel::limitTypedValue (value, getValue());
}

TorvelOutputFilterHpKnob::TorvelOutputFilterHpKnob (const juce::String& name)
    : TorvelFrequencyKnob (name, 5.0, 1000.0)
{
}

TorvelOutputFilterLpKnob::TorvelOutputFilterLpKnob (const juce::String& name)
    : TorvelFrequencyKnob (name, 1000.0, 20000.0)
{
}

TorvelTrebleBoosterFreqKnob::TorvelTrebleBoosterFreqKnob (const juce::String& name)
    : TorvelKnob (name)
{
    // A far finer step than the other knobs: 0.00001 of the 600 hz span is 0.006 hz.
    setRange (0.0, 1.0, 0.00001);
}

juce::String TorvelTrebleBoosterFreqKnob::getTextFromValue (double value)
{
    // The cast drops the fraction: 0.5 → 500 hz; 0.999 → 799.4 → 799.
    return juce::String ((int) (value * 600.0 + 200.0)) + " hz";
}
