// SPDX-License-Identifier: GPL-3.0-or-later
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

    // Each block is followed by the worker finishing what the block asked of it.
    void runBlocks (int count)
    {
        for (int i = 0; i < count; ++i)
        {
            auto b = h.constant (512, 0.1f, 0.1f);
            h.process (b);
            h.processor.getBackgroundWorker().waitUntilIdle();
        }
    }

    ProcessorHarness h;
};
} // namespace

TEST_F (AmpSwitch, IncomingModelIsPreparedOffTheAudioThreadThenCrossfaded)
{
    h.setChoice (HostIndex::ampType, 1);
    EXPECT_EQ (h.processor.getSignalChain().getAmplifierSwitch().getInUse(), 0);
    EXPECT_FALSE (h.processor.getSignalChain()
                      .getAmplifierSwitch()
                      .isCrossfading()); // nothing touched off the audio thread

    runBlocks (1); // the request is taken; B is prepared on the worker
    EXPECT_FALSE (h.processor.getSignalChain().getAmplifierSwitch().isCrossfading());
    EXPECT_TRUE (h.processor.getSignalChain().getAmplifierSwitch().isPreparing());
    runBlocks (1); // B reported ready: the crossfade starts
    EXPECT_TRUE (h.processor.getSignalChain().getAmplifierSwitch().isCrossfading());
    EXPECT_EQ (h.processor.getSignalChain().getAmplifierSwitch().getSelected(), 1);
    EXPECT_EQ (h.processor.getSignalChain().getAmplifierSwitch().getInUse(), 0);

    runBlocks (3); // 2048 samples: the fade ends exactly
    EXPECT_FALSE (h.processor.getSignalChain().getAmplifierSwitch().isCrossfading());
    EXPECT_EQ (h.processor.getSignalChain().getAmplifierSwitch().getInUse(), 1);
}

TEST_F (AmpSwitch, SameChoiceTwiceStartsOneCrossfade)
{
    h.setChoice (HostIndex::ampType, 2);
    runBlocks (3);
    h.setChoice (HostIndex::ampType, 2);
    runBlocks (2);
    EXPECT_FALSE (
        h.processor.getSignalChain().getAmplifierSwitch().isCrossfading()); // not restarted half-way
    EXPECT_EQ (h.processor.getSignalChain().getAmplifierSwitch().getInUse(), 2);
}

TEST_F (AmpSwitch, SwitchingBackMidFadeReversesFromWhereItStands)
{
    h.setChoice (HostIndex::ampType, 1);
    runBlocks (4); // preparation, then 1536 of 2048 samples towards B
    h.setChoice (HostIndex::ampType, 0);
    runBlocks (1);
    // B fades out again from its 3/4 weight: the roles swap, A (still sounding) is not reset.
    EXPECT_TRUE (h.processor.getSignalChain().getAmplifierSwitch().isCrossfading());
    EXPECT_EQ (h.processor.getSignalChain().getAmplifierSwitch().getInUse(), 1);
    EXPECT_EQ (h.processor.getSignalChain().getAmplifierSwitch().getSelected(), 0);
    // The way back takes as long as the way there had gone: 1536 samples.
    runBlocks (2);
    EXPECT_FALSE (h.processor.getSignalChain().getAmplifierSwitch().isCrossfading());
    EXPECT_EQ (h.processor.getSignalChain().getAmplifierSwitch().getInUse(), 0);
}

TEST_F (AmpSwitch, ThirdModelDuringAFadeWaitsForItToEnd)
{
    h.setChoice (HostIndex::ampType, 1);
    runBlocks (2); // crossfading A -> B, 512 samples in
    h.setChoice (HostIndex::ampType, 2);
    runBlocks (1);
    EXPECT_EQ (h.processor.getSignalChain().getAmplifierSwitch().getInUse(), 0);
    EXPECT_EQ (h.processor.getSignalChain().getAmplifierSwitch().getSelected(), 1); // B is not cut off
    runBlocks (2);                                                                  // A -> B ends
    EXPECT_EQ (h.processor.getSignalChain().getAmplifierSwitch().getInUse(), 1);
    EXPECT_FALSE (h.processor.getSignalChain().getAmplifierSwitch().isCrossfading());
    runBlocks (1); // B -> C starts
    EXPECT_EQ (h.processor.getSignalChain().getAmplifierSwitch().getSelected(), 2);
    EXPECT_TRUE (h.processor.getSignalChain().getAmplifierSwitch().isCrossfading());
    runBlocks (4);
    EXPECT_EQ (h.processor.getSignalChain().getAmplifierSwitch().getInUse(), 2);
    EXPECT_FALSE (h.processor.getSignalChain().getAmplifierSwitch().isCrossfading());
}

TEST_F (AmpSwitch, ChangingTheMindBeforeTheModelIsReadyCancelsTheSwitch)
{
    h.setChoice (HostIndex::ampType, 1);
    runBlocks (1);
    h.setChoice (HostIndex::ampType, 0);
    runBlocks (3);
    EXPECT_FALSE (h.processor.getSignalChain().getAmplifierSwitch().isCrossfading());
    EXPECT_EQ (h.processor.getSignalChain().getAmplifierSwitch().getInUse(), 0);
}

TEST_F (AmpSwitch, ParameterChangesReachTheRequestedModel)
{
    h.setChoice (HostIndex::ampType, 1);
    h.set (12, 0.25f); // ampGain: stored by all three
    for (auto* amp : std::initializer_list<ModuleModel*>{ &h.processor.getSignalChain().ampA,
                                                          &h.processor.getSignalChain().ampB,
                                                          &h.processor.getSignalChain().ampC })
        EXPECT_FLOAT_EQ (amp->getParameter (3), 0.25f);
}

TEST (AmpSwitchBeforePreparation, SelectsNothingUntilSynchronised)
{
    ProcessorHarness h;
    h.setChoice (HostIndex::ampType, 0);
    EXPECT_EQ (h.processor.getSignalChain().getAmplifierSwitch().getSelected(), 0);
    h.setChoice (HostIndex::ampType, 1);
    h.prepare (48000.0, 64);
    EXPECT_EQ (h.processor.getSignalChain().getAmplifierSwitch().getSelected(), 1);
    EXPECT_EQ (h.processor.getSignalChain().getAmplifierSwitch().getInUse(), 1);
    EXPECT_FALSE (h.processor.getSignalChain().getAmplifierSwitch().isCrossfading());
}

TEST_F (AmpSwitch, ChangesReachTheSoundingModelWhenATypeChangeIsCancelled)
{
    // A is in use; B is asked for, and the oversampling changes while B is the latest
    // choice; then A is chosen again before B came in. A, still sounding, must follow.
    h.setChoice (HostIndex::ampType, 1);
    h.setChoice (HostIndex::oversampling, 1);
    h.setChoice (HostIndex::ampType, 0);
    runBlocks (1);
    EXPECT_EQ (h.processor.getSignalChain().getAmplifierSwitch().getInUse(), 0);
    EXPECT_NE (h.processor.getSignalChain().ampA.getFadeState(), MBMVC1Amp::On); // fading out for the switch
}

// Warming a model up is most of the time a prepare or a state restore takes: only the model
// in use does it then. The others still hold every current value and are committed (and
// warmed up) when they are chosen.
TEST (AmpSwitchPreparation, OnlyTheModelInUseIsCommittedAtPrepareAndRestore)
{
    ProcessorHarness h;
    h.setChoice (HostIndex::ampType, 1);
    h.set (12, 0.25f); // ampGain
    h.prepare (48000.0, 512);
    auto& chain = h.processor.getSignalChain();
    EXPECT_FALSE (chain.ampA.isReady());
    EXPECT_TRUE (chain.ampB.isReady());
    EXPECT_FALSE (chain.ampC.isReady());

    juce::MemoryBlock state;
    h.processor.getStateInformation (state);
    DrivemodellerCellaroAudioProcessor& p = h.processor;
    p.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_FALSE (chain.ampA.isReady());
    EXPECT_FALSE (chain.ampC.isReady());

    h.setChoice (HostIndex::ampType, 2);
    for (int i = 0; i < 3; ++i)
    {
        auto b = h.constant (512, 0.1f, 0.1f);
        h.process (b);
        p.getBackgroundWorker().waitUntilIdle();
    }
    EXPECT_TRUE (chain.ampC.isReady());
    EXPECT_TRUE (chain.getAmplifierSwitch().isCrossfading());
    EXPECT_FLOAT_EQ (chain.ampC.getParameter (3), 0.25f);
}
