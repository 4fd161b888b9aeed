// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/controls/TorvelKnob.h"

// The filmstrip knobs that differ from TorvelKnob only in their range step and value texts.
// Every typed value is limited to 0..1, and a text that reads as no finite number keeps the
// current value, so no text can put a NaN or an out-of-range value into the knob.

/** 0 to 10: text v × 10 as a plain number (6.54), typed t → t / 10. Step 0.001. */
class TorvelKnob10 : public TorvelKnob
{
public:
    explicit TorvelKnob10 (const juce::String& name);
    juce::String getTextFromValue (double value) override;
    double getValueFromText (const juce::String& text) override;
};

/** −10 to +10: text v × 20 − 10 with two decimals, typed t → (t + 10) / 20. Step 0.001. */
class TorvelKnobPlusMin10 : public TorvelKnob
{
public:
    explicit TorvelKnobPlusMin10 (const juce::String& name);
    juce::String getTextFromValue (double value) override;
    double getValueFromText (const juce::String& text) override;
};

/** A frequency on the curve low + (high − low) × (81^v − 1) / 80, shown with two decimals and
    " Hz". A typed frequency outside low … high reads as the nearer end. */
class TorvelFrequencyKnob : public TorvelKnob
{
public:
    TorvelFrequencyKnob (const juce::String& name, double lowHz, double highHz);
    juce::String getTextFromValue (double value) override;
    double getValueFromText (const juce::String& text) override;

private:
    const double low, high;
};

/** The output filter's high-pass, 5 Hz to 1000 Hz. */
class TorvelOutputFilterHpKnob : public TorvelFrequencyKnob
{
public:
    explicit TorvelOutputFilterHpKnob (const juce::String& name);
};

/** The output filter's low-pass, 1000 Hz to 20000 Hz. */
class TorvelOutputFilterLpKnob : public TorvelFrequencyKnob
{
public:
    explicit TorvelOutputFilterLpKnob (const juce::String& name);
};

/** 200 to 800 hz, shown as the whole-number part and " hz"; reading typed text is the
    framework's (limited to 0..1). Step 0.00001. */
class TorvelTrebleBoosterFreqKnob : public TorvelKnob
{
public:
    explicit TorvelTrebleBoosterFreqKnob (const juce::String& name);
    juce::String getTextFromValue (double value) override;
};
