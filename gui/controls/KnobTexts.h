// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

// The texts of the pop-up knobs (gate and output filter) and of the bars' level knobs, and the
// readings of what a user types into their text boxes. Values are the knobs' 0..1 positions.
//
// Every reading returns a value inside 0..1. Numbers are read as the framework reads them, so a
// text without digits (what the text box leaves of "-5" or "-INF" typed into a box that takes
// no sign) reads as the number 0, as in every other text box of the editor; only a text the
// framework reads as not-a-number gives NaN, and Torvel::Knob then keeps its current value.
// Numbers past either end of a knob's range (an HPF
// below 5 Hz, an LPF below 1000 Hz, a threshold above 0 dB) give the nearest end.
namespace Torvel::Control
{
/** The gate threshold: gain (81^v − 1) × 0.0125, as decibels with two decimals ("-INF dB" at or
    below −100 dB, "+" from 0 dB up, suffix " dB"). */
juce::String thresholdToText (double value);
/** A threshold in decibels back to 0..1; "-INF", or −100 dB or less, gives 0. */
float thresholdFromText (const juce::String& text);

/** An input or output level: gain 2v as decibels, written as the threshold is. */
juce::String levelToText (double value);

/** The gate's attack and decay: (81^v − 1) / 80 of the longest time, whole milliseconds. */
juce::String gateTimeToText (double value, double longestMs);
/** Milliseconds (the leading number; "12 ms" reads as 12) back to 0..1. */
float gateTimeFromText (const juce::String& text, double longestMs);

/** Longest gate attack and decay, in milliseconds. */
inline constexpr double gateAttackLongestMs = 200.0;
inline constexpr double gateDecayLongestMs = 2000.0;

/** The output filter's corner frequencies: lowest + (highest − lowest) × (81^v − 1) / 80, whole
    hertz with the suffix " Hz". */
juce::String filterFrequencyToText (double value, double lowestHz, double highestHz);
/** Hertz (the leading number) back to 0..1. */
float filterFrequencyFromText (const juce::String& text, double lowestHz, double highestHz);

inline constexpr double highpassLowestHz = 5.0;
inline constexpr double highpassHighestHz = 1000.0;
inline constexpr double lowpassLowestHz = 1000.0;
inline constexpr double lowpassHighestHz = 20000.0;
} // namespace Torvel::Control
