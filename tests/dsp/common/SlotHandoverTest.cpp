// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/common/SlotHandover.h"

#include <gtest/gtest.h>

TEST (SlotHandover, BuilderAndAudioSidesNeverShareASlot)
{
    SlotHandover handover;
    EXPECT_FALSE (handover.take());
    EXPECT_NE (handover.getBuilderSlot(), handover.getActiveSlot());

    const int first = handover.getBuilderSlot();
    handover.publish();
    EXPECT_TRUE (handover.hasPending());
    EXPECT_NE (handover.getBuilderSlot(), first);
    EXPECT_NE (handover.getBuilderSlot(), handover.getActiveSlot());

    EXPECT_TRUE (handover.take());
    EXPECT_EQ (handover.getActiveSlot(), first);
    EXPECT_FALSE (handover.hasPending());
    EXPECT_FALSE (handover.take());
    EXPECT_NE (handover.getBuilderSlot(), first);
}

TEST (SlotHandover, NewestPublicationWinsAndPublishedSlotIsNeverHandedBack)
{
    SlotHandover handover;
    const int older = handover.getBuilderSlot();
    handover.publish();
    const int newer = handover.getBuilderSlot();
    // The builder goes on in a slot that is neither published nor in use.
    EXPECT_NE (newer, older);
    EXPECT_NE (newer, handover.getActiveSlot());
    handover.publish();
    // The superseded publication comes back to the builder; the newer one stays published.
    EXPECT_EQ (handover.getBuilderSlot(), older);
    EXPECT_TRUE (handover.take());
    EXPECT_EQ (handover.getActiveSlot(), newer);
}

// The audio side keeps the slot it used before a take (a crossfade may still read it); the
// builder never gets either of the audio side's slots.
TEST (SlotHandover, PreviousSlotStaysWithTheAudioSideUntilTheNextTake)
{
    SlotHandover handover;
    for (int round = 0; round < 6; ++round)
    {
        const int active = handover.getActiveSlot();
        handover.publish();
        handover.publish();
        ASSERT_TRUE (handover.take());
        EXPECT_EQ (handover.getPreviousSlot(), active);
        EXPECT_NE (handover.getActiveSlot(), handover.getPreviousSlot());
        for (int publishes = 0; publishes < 3; ++publishes)
        {
            EXPECT_NE (handover.getBuilderSlot(), handover.getActiveSlot());
            EXPECT_NE (handover.getBuilderSlot(), handover.getPreviousSlot());
            handover.publish();
        }
    }
}
