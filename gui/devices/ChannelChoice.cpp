// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/devices/ChannelChoice.h"

namespace Torvel::channelchoice
{
namespace
{
    // The device manager's channel sets cover this many channels.
    constexpr int channelSlots = 256;

    /** Characters the two names share from their start, ignoring case, never all of the first. */
    int sharedStart (const juce::String& a, const juce::String& b)
    {
        // For "In 11" and "In 12" the limit is 4, and all four characters "In 1" match.
        const int limit = juce::jmin (a.length() - 1, b.length());
        int shared = 0;
        while (shared < limit
               && juce::CharacterFunctions::toLowerCase (a[shared])
                      == juce::CharacterFunctions::toLowerCase (b[shared]))
            ++shared;
        return shared;
    }
} // namespace

juce::String pairName (const juce::String& first, const juce::String& second)
{
    // Cut back to a blank, so that "In 11" and "In 12" give "In 11 + 12", not "In 11 + 2".
    int cut = sharedStart (first, second);
    // Here the cut moves back from 4 to 3, just past the blank, so the second name keeps "12".
    while (cut > 0 && !juce::CharacterFunctions::isWhitespace (first[cut - 1]))
        --cut;

    return first.trim() + " + " + second.substring (cut).trim();
}

juce::StringArray namesInPairs (const juce::StringArray& channelNames)
{
    juce::StringArray pairs;
    // A name left over at the end stands alone: "L", "R", "C" give "L + R" and "C".
    for (int left = 0; left < channelNames.size(); left += 2)
    {
        const bool hasPartner = left + 1 < channelNames.size();
        pairs.add (hasPartner ? pairName (channelNames[left], channelNames[left + 1])
                              : channelNames[left].trim());
    }
    return pairs;
}

void toggle (juce::BigInteger& channels, int index, int fewestOn, int mostOn)
{
    const int onNow = channels.countNumberOfSetBits();

    // Turning a channel off is refused while only fewestOn channels are on.
    if (channels[index])
    {
        if (onNow > fewestOn)
            channels.clearBit (index);
        return;
    }

    // At the limit, one channel makes room: the lowest one on if the new one lies above it, else
    // the highest. With 1 and 3 on and at most two allowed, choosing 5 drops 1 and choosing 0
    // drops 3.
    if (onNow >= mostOn)
    {
        const int lowestOn = channels.findNextSetBit (0);
        channels.clearBit (index > lowestOn ? lowestOn : channels.getHighestBit());
    }
    channels.setBit (index);
}

void togglePair (juce::BigInteger& channels, int pairIndex, int fewestPairsOn, int mostPairsOn)
{
    juce::BigInteger pairs;
    // A pair counts as on when either of its channels is. Writing back then turns both channels of
    // each pair on or off together.
    for (int pair = 0; pair < channelSlots / 2; ++pair)
        pairs.setBit (pair, channels[2 * pair] || channels[2 * pair + 1]);

    toggle (pairs, pairIndex, fewestPairsOn, mostPairsOn);

    for (int channel = 0; channel < channelSlots; ++channel)
        channels.setBit (channel, pairs[channel / 2]);
}
} // namespace Torvel::channelchoice
