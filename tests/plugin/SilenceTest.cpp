// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/common/SilenceGate.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

// After the input stops, the output reaches exact digital zero at most 1.1 s later and stays
// there, whatever the model, oversampling and settings. It used to sit near 1e-38, at
// -277 dB, or (every knob at its top) near -160 dBFS for as long as the render ran.
TEST (Silence, OutputReachesDigitalZeroSoonAfterTheInputStops)
{
    struct Case
    {
        int ampType, oversampling;
        bool everyKnobAtTheTop;
    };
    constexpr double rate = 48000.0;
    constexpr int block = 512, loud = 12000, total = 127 * block; // 1.35 s
    for (const Case c : { Case{ 0, 0, false }, Case{ 1, 0, false }, Case{ 2, 0, false }, Case{ 0, 3, false },
                          Case{ 1, 0, true } })
    {
        SCOPED_TRACE (testing::Message() << "model " << c.ampType << ", oversampling " << c.oversampling
                                         << (c.everyKnobAtTheTop ? ", every knob at the top" : ""));
        ProcessorHarness h (2, 2);
        h.setChoice (HostIndex::ampType, c.ampType);
        h.setChoice (HostIndex::oversampling, c.oversampling);
        h.set (hostIndexOfName ("ampGain"), 1.0f);
        if (c.everyKnobAtTheTop)
        {
            for (auto* name : { "inputVolume", "outputVolume", "ampMaster", "ampLow", "ampMid", "ampHigh",
                                "ampPresence", "ampSag", "ampBias" })
                h.set (hostIndexOfName (name), 1.0f);
            h.set (hostIndexOfName ("ampChannel"), 0.0f);
        }
        h.prepare (rate, block);

        int lastNonZero = -1;
        for (int start = 0; start < total; start += block)
        {
            auto b = h.constant (block, 0.0f, 0.0f);
            for (int i = 0; i < block && start + i < loud; ++i)
            {
                const float v = 0.8f * (float) std::sin (0.0411 * (start + i));
                b.setSample (0, i, v);
                b.setSample (1, i, v);
            }
            h.process (b);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < block; ++i)
                    if (b.getSample (ch, i) != 0.0f)
                        lastNonZero = std::max (lastNonZero, start + i);
        }
        EXPECT_GT (lastNonZero, loud - block) << "the signal came through";
        EXPECT_LT (lastNonZero, loud + (int) (1.1 * rate))
            << "zero from " << (lastNonZero - loud) / rate << " s on";
    }
}

// The gate: quiet blocks snap to zero; after a second of silent input the rest fades out over
// the fade length; the first block of input opens it again at once.
TEST (Silence, GateSnapsQuietBlocksAndClosesAfterIdleInput)
{
    constexpr int rate = 1000, fade = 8, block = 10;
    SilenceGate gate;
    gate.prepare (rate, fade);
    std::vector<float> silent (block, 0.0f), input (block, 0.5f), out (block);
    auto run = [&] (const std::vector<float>& in, float level)
    {
        std::fill (out.begin(), out.end(), level);
        float* channels[] = { out.data() };
        gate.process (channels, 1, in.data(), in.data(), block);
        return out;
    };

    EXPECT_EQ (run (input, 1.0e-10f), std::vector<float> (block, 0.0f)); // below -180 dBFS
    EXPECT_EQ (run (input, 1.0e-6f), std::vector<float> (block, 1.0e-6f));
    for (int i = 0; i < rate / block; ++i) // one second of silence: nothing changes yet
        EXPECT_EQ (run (silent, 1.0e-6f).back(), 1.0e-6f);
    const auto closing = run (silent, 1.0e-6f);
    EXPECT_EQ (closing.front(), 1.0e-6f);
    EXPECT_FLOAT_EQ (closing[4], 0.5e-6f);
    EXPECT_EQ (closing[8], 0.0f);
    EXPECT_EQ (run (silent, 1.0e-3f), std::vector<float> (block, 0.0f));
    EXPECT_EQ (run (input, 1.0e-3f), std::vector<float> (block, 1.0e-3f));
}

// One loud (or NaN) sample anywhere in a long block counts, whichever part of the block it
// falls in: in the output it keeps the block from being snapped, in the input it opens a
// closed gate.
TEST (Silence, OneLoudSampleAnywhereInALongBlockCounts)
{
    constexpr int rate = 1000, fade = 8, block = 300;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const int at : { 0, 63, 64, 127, 200, 299 })
        for (const float loud : { 1.0e-6f, -1.0e-6f, nan })
        {
            SCOPED_TRACE (testing::Message() << "sample " << at << " = " << loud);
            SilenceGate gate;
            gate.prepare (rate, fade);
            std::vector<float> silent (block, 0.0f), out (block, 1.0e-10f);
            out[(size_t) at] = loud;
            float* channels[] = { out.data() };
            gate.process (channels, 1, silent.data(), silent.data(), block);
            EXPECT_EQ (out[(size_t) (at == 0 ? 1 : 0)], 1.0e-10f) << "the block was snapped";

            for (int i = 0; i < 5; ++i) // 1.5 s of silent input: the gate closes
                gate.process (channels, 1, silent.data(), silent.data(), block);
            std::vector<float> input (block, 0.0f);
            input[(size_t) at] = loud;
            std::fill (out.begin(), out.end(), 1.0e-6f);
            gate.process (channels, 1, input.data(), silent.data(), block);
            EXPECT_EQ (out, std::vector<float> (block, 1.0e-6f)) << "the input did not open the gate";
        }
}

// Once closed, the gate gives +0 for every finite output sample (never -0), while a NaN or an
// infinity stays non-finite and the rest of that block is scaled by 0 as before; a mono input
// (no right channel) is told silent or loud from its left alone.
TEST (Silence, ClosedGateZeroesFiniteOutputAndKeepsNonFiniteSamples)
{
    constexpr int rate = 1000, fade = 8, block = 100;
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float odd; // the value of sample 37 (the others are -0.25)
        bool staysNonFinite;
    };
    for (const Case c : { Case{ -0.25f, false }, Case{ 3.0f, false }, Case{ inf, true }, Case{ nan, true } })
    {
        SCOPED_TRACE (c.odd);
        SilenceGate gate;
        gate.prepare (rate, fade);
        std::vector<float> silent (block, 0.0f), out (block);
        float* channels[] = { out.data() };
        for (int i = 0; i < 12; ++i) // 1.2 s of silent mono input: the gate closes
            gate.process (channels, 1, silent.data(), nullptr, block);

        std::fill (out.begin(), out.end(), -0.25f);
        out[37] = c.odd;
        gate.process (channels, 1, silent.data(), nullptr, block);
        EXPECT_EQ (std::isfinite (out[37]), !c.staysNonFinite);
        EXPECT_EQ (out[0], 0.0f);
        EXPECT_EQ (std::signbit (out[0]), c.staysNonFinite) << "-0.25 x 0 is -0, kept only beside a NaN";

        std::vector<float> input (block, 0.0f);
        input[99] = 0.5f;
        std::fill (out.begin(), out.end(), 1.0e-6f);
        gate.process (channels, 1, input.data(), nullptr, block);
        EXPECT_EQ (out, std::vector<float> (block, 1.0e-6f)) << "the left input did not open the gate";
    }
}
