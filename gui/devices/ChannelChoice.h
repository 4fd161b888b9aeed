// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

namespace Torvel::channelchoice
{
/** Channel names two by two: "Left + Right", or "In 1 + 2" when both share a first word; an odd
    last channel keeps its own name. */
juce::StringArray namesInPairs (const juce::StringArray& channelNames);

/** One name for two channels: the first in full, then what the second adds to the words the
    two share. */
juce::String pairName (const juce::String& first, const juce::String& second);

/** Turns one channel on or off within the limits: the last channels needed stay on, and a
    channel beyond the most allowed turns another off (the first one on, or the highest when the
    new one comes before it). */
void toggle (juce::BigInteger& channels, int index, int fewestOn, int mostOn);

/** As toggle(), for channels taken two by two: a pair counts as on when either of its channels
    is, and turning a pair on or off sets both. */
void togglePair (juce::BigInteger& channels, int pairIndex, int fewestPairsOn, int mostPairsOn);
} // namespace Torvel::channelchoice
