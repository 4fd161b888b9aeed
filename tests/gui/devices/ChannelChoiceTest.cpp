// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/devices/ChannelChoice.h"

#include <gtest/gtest.h>

// The channel lists' naming of stereo pairs and their on/off limits.
namespace
{
using namespace Torvel;

juce::BigInteger channelsOn (std::initializer_list<int> indices)
{
    juce::BigInteger bits;
    for (const int index : indices)
        bits.setBit (index);
    return bits;
}

TEST (ChannelChoice, NamesAPairByWhatTheSecondAddsAfterTheSharedWords)
{
    const struct
    {
        const char *first, *second, *expected;
    } cases[] = {
        { "Out 1", "Out 2", "Out 1 + 2" },
        { "In 11", "In 12", "In 11 + 12" }, // not "In 11 + 2": the cut falls at a blank
        { "input 1", "INPUT 2", "input 1 + 2" },
        { "Left", "Right", "Left + Right" },
        { " Out 3 ", "Out 4", "Out 3 + Out 4" },
        { "Main", "Main", "Main + Main" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (channelchoice::pairName (c.first, c.second), c.expected) << c.first << " / " << c.second;

    EXPECT_EQ (channelchoice::namesInPairs ({ "A 1", "A 2", " Solo " }),
               juce::StringArray ({ "A 1 + 2", "Solo" }));
}

TEST (ChannelChoice, TogglingKeepsWithinTheLimits)
{
    const struct
    {
        std::initializer_list<int> before;
        int index, fewest, most;
        std::initializer_list<int> after;
    } cases[] = {
        { { 0 }, 1, 0, 2, { 0, 1 } },    // room for one more
        { { 0, 1 }, 3, 0, 2, { 1, 3 } }, // full: the first one on goes
        { { 1, 2 }, 0, 0, 2, { 0, 1 } }, // full, new one before the first: the highest goes
        { { 0 }, 0, 1, 2, { 0 } },       // the last one needed stays on
        { { 0, 1 }, 1, 1, 2, { 0 } },    // above the fewest: it goes off
    };
    for (const auto& c : cases)
    {
        auto bits = channelsOn (c.before);
        channelchoice::toggle (bits, c.index, c.fewest, c.most);
        EXPECT_EQ (bits, channelsOn (c.after)) << "index " << c.index;
    }
}

TEST (ChannelChoice, PairsTurnOnAndOffTogether)
{
    auto bits = channelsOn ({ 0 }); // half of the first pair counts as the pair
    channelchoice::togglePair (bits, 1, 0, 1);
    EXPECT_EQ (bits, channelsOn ({ 2, 3 }));

    channelchoice::togglePair (bits, 0, 0, 2);
    EXPECT_EQ (bits, channelsOn ({ 0, 1, 2, 3 }));
}
} // namespace
