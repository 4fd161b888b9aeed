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
