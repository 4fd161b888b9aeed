// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/KnobTexts.h"

#include "gui/common/EditorConstants.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <limits>

namespace Torvel::Control
{
namespace
{
    // The knobs' law: position v in 0..1 maps to (81^v − 1) / 80, a curve from 0 to 1 that
    // gives the low end of times, frequencies and thresholds most of the travel.
    constexpr double curveBase = 81.0;
    constexpr double curveSpan = curveBase - 1.0;
    constexpr double thresholdGainScale = 0.0125; // 1 / 80: the top of the curve is unity gain
    constexpr double floorDb = -100.0;
    constexpr float levelGainScale = 2.0f;

    constexpr float noReading = std::numeric_limits<float>::quiet_NaN();

    double curve (double value)
    {
        const double v = std::isfinite (value) ? juce::jlimit (0.0, 1.0, value) : 0.0;
        return (std::pow (curveBase, v) - 1.0) / curveSpan;
    }

    /** The inverse of the curve for a fraction of the range, in single precision, limited to
        0..1 (a fraction below 0 would give a NaN or a negative position). */
    float curveInverse (float fraction)
    {
        if (std::isnan (fraction))
            return noReading;
        const float f = juce::jlimit (0.0f, 1.0f, fraction);
        return juce::jlimit (0.0f, 1.0f,
                             std::log ((float) curveSpan * f + 1.0f) / std::log ((float) curveBase));
    }

    /** Written as an integer, rounded to nearest with ties to even. */
    juce::String wholeNumber (double x)
    {
        return juce::String ((juce::int64) std::nearbyint (x));
    }

    juce::String decibelText (double gain)
    {
        const double db = gain > 0.0 ? juce::jmax (floorDb, 20.0 * std::log10 (gain)) : floorDb;
        return juce::Decibels::toString (db, 2, floorDb);
    }

    /** The number in the leading run of digits and points, read as the framework reads
        numbers: a run without digits reads as 0. */
    double leadingUnsignedNumber (const juce::String& text)
    {
        return text.trimStart()
            .initialSectionContainingOnly (shared::editor::unsignedNumberCharacters)
            .getDoubleValue();
    }
} // namespace

juce::String thresholdToText (double value)
{
    return decibelText (curve (value) * curveSpan * thresholdGainScale);
}

float thresholdFromText (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.startsWithIgnoreCase ("-inf"))
        return 0.0f;
    const double db = trimmed.getDoubleValue();
    if (std::isnan (db))
        return noReading;
    const float gain = db > floorDb ? (float) std::pow (10.0, db * 0.05) : 0.0f;
    // Unity gain is the top of the knob; anything louder is the top too.
    return curveInverse (gain / (float) (curveSpan * thresholdGainScale));
}

juce::String levelToText (double value)
{
    const float v = std::isfinite (value) ? (float) value : 0.0f;
    return decibelText ((double) (levelGainScale * v));
}

juce::String gateTimeToText (double value, double longestMs)
{
    return wholeNumber (curve (value) * longestMs) + " ms";
}

float gateTimeFromText (const juce::String& text, double longestMs)
{
    const double ms = leadingUnsignedNumber (text);
    if (std::isnan (ms) || !(longestMs > 0.0))
        return noReading;
    return curveInverse ((float) (ms / longestMs));
}

juce::String filterFrequencyToText (double value, double lowestHz, double highestHz)
{
    return wholeNumber (lowestHz + (highestHz - lowestHz) * curve (value)) + " Hz";
}

float filterFrequencyFromText (const juce::String& text, double lowestHz, double highestHz)
{
    const double hz = leadingUnsignedNumber (text);
    if (std::isnan (hz) || !(highestHz > lowestHz))
        return noReading;
    return curveInverse ((float) ((hz - lowestHz) / (highestHz - lowestHz)));
}
} // namespace Torvel::Control
