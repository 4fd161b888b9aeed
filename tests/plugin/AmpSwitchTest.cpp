#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
    struct AmpSwitch : ::testing::Test
    {
        void SetUp() override
        {
            h.setChoice (HostIndex::ampType, 0);
            h.prepare (48000.0, 512); // N = 2048: four blocks
        }

        void runBlocks (int count)
        {
            for (int i = 0; i < count; ++i)
            {
                auto b = h.constant (512, 0.1f, 0.1f);
                h.process (b);
            }
        }

        ProcessorHarness h;
    };
} // namespace

TEST_F (AmpSwitch, RequestIsTakenAtTheNextBlockAndCompletesAfterTheFade)
{
    h.setChoice (HostIndex::ampType, 1);
    EXPECT_EQ (h.processor.getAmpInUse(), 0);
    EXPECT_FALSE (h.processor.isAmpCrossfadeActive()); // nothing touched off the audio thread

    runBlocks (1);
    EXPECT_TRUE (h.processor.isAmpCrossfadeActive());
    EXPECT_EQ (h.processor.getAmpSelected(), 1);
    EXPECT_EQ (h.processor.getAmpInUse(), 0);

    runBlocks (3); // 2048 samples: the fade ends exactly
    EXPECT_FALSE (h.processor.isAmpCrossfadeActive());
    EXPECT_EQ (h.processor.getAmpInUse(), 1);
}

TEST_F (AmpSwitch, SameChoiceTwiceStartsOneCrossfade)
{
    h.setChoice (HostIndex::ampType, 2);
    runBlocks (2);
    h.setChoice (HostIndex::ampType, 2);
    runBlocks (2);
    EXPECT_FALSE (h.processor.isAmpCrossfadeActive()); // not restarted half-way
    EXPECT_EQ (h.processor.getAmpInUse(), 2);
}

TEST_F (AmpSwitch, SwitchingBackMidFadeReversesFromWhereItStands)
{
    h.setChoice (HostIndex::ampType, 1);
    runBlocks (3); // 1536 of 2048 samples towards B
    h.setChoice (HostIndex::ampType, 0);
    runBlocks (1);
    // B fades out again from its 3/4 weight: the roles swap, A (still sounding) is not reset.
    EXPECT_TRUE (h.processor.isAmpCrossfadeActive());
    EXPECT_EQ (h.processor.getAmpInUse(), 1);
    EXPECT_EQ (h.processor.getAmpSelected(), 0);
    // The way back takes as long as the way there had gone: 1536 samples.
    runBlocks (2);
    EXPECT_FALSE (h.processor.isAmpCrossfadeActive());
    EXPECT_EQ (h.processor.getAmpInUse(), 0);
}

TEST_F (AmpSwitch, ThirdModelDuringAFadeKeepsTheModelInUse)
{
    h.setChoice (HostIndex::ampType, 1);
    runBlocks (1);
    h.setChoice (HostIndex::ampType, 2);
    runBlocks (1);
    EXPECT_EQ (h.processor.getAmpInUse(), 0);
    EXPECT_EQ (h.processor.getAmpSelected(), 2);
    runBlocks (3);
    EXPECT_EQ (h.processor.getAmpInUse(), 2);
}

TEST_F (AmpSwitch, ParameterChangesReachTheRequestedModel)
{
    h.setChoice (HostIndex::ampType, 1);
    h.set (12, 0.25f); // ampGain: stored by all three
    for (auto* amp : std::initializer_list<ModuleModel*> { &h.processor.ampA, &h.processor.ampB, &h.processor.ampC })
        EXPECT_FLOAT_EQ (amp->getParameter (3), 0.25f);
}

TEST (AmpSwitchBeforePreparation, SelectsNothingUntilSynchronised)
{
    ProcessorHarness h;
    h.setChoice (HostIndex::ampType, 0);
    EXPECT_EQ (h.processor.getAmpSelected(), 0);
    h.setChoice (HostIndex::ampType, 1);
    h.prepare (48000.0, 64);
    EXPECT_EQ (h.processor.getAmpSelected(), 1);
    EXPECT_EQ (h.processor.getAmpInUse(), 1);
    EXPECT_FALSE (h.processor.isAmpCrossfadeActive());
}
