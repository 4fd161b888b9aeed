// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/common/UpdateRequests.h"
#include "amps/common/filters/ModSZBaseRamped.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST (UpdateRequests, TakeReturnsEveryRaisedBitOnce)
{
    UpdateRequests requests;
    EXPECT_EQ (requests.take(), 0u);
    requests.request (1u << 3);
    requests.request (1u << 0 | 1u << 3);
    EXPECT_TRUE (requests.anyPending());
    EXPECT_EQ (requests.take(), (1u << 0) | (1u << 3));
    EXPECT_EQ (requests.take(), 0u);
}

namespace
{
// A knob-driven low-pass whose every coefficient set (and every linear mix of two sets)
// has unity gain at DC; the audio thread recomputes it from the published knob.
struct KnobLowpass : ModSZBase1y
{
    std::atomic<float> knob{ 0.5f };
    void update() override
    {
        const double tau = 1.0e-4 + 1.0e-3 * (double) knob.load (std::memory_order_relaxed);
        const double den[] = { 1.0, tau }, num[] = { 1.0, 0.0 };
        setAnalogCoefficients (den, num);
    }
};
} // namespace

TEST (UpdateRequests, StagesRecomputedOnTheAudioThreadFollowAParameterThread)
{
    constexpr std::uint32_t knobBit = 1u;
    KnobLowpass stage;
    stage.setSampleRate (48000.0f);
    stage.update();
    UpdateRequests requests;
    std::atomic<bool> done{ false };

    std::thread parameters (
        [&]
        {
            for (int i = 0; i < 20000; ++i)
            {
                stage.knob.store ((float) (i % 101) / 100.0f, std::memory_order_relaxed);
                requests.request (knobBit);
            }
            stage.knob.store (1.0f, std::memory_order_relaxed);
            requests.request (knobBit);
            done.store (true, std::memory_order_release);
        });

    // Audio thread: blocks of 64 samples of DC; the output stays at the DC gain of 1.
    double worst = 0.0;
    auto block = [&]
    {
        if (requests.take() & knobBit)
            stage.update();
        stage.startCoefficientRamp();
        for (int n = 0; n < 64; ++n)
        {
            double x = 1.0;
            stage.processMono (&x);
            worst = std::max (worst, std::abs (x - 1.0));
        }
    };
    // Settle at DC first.
    for (int b = 0; b < 200; ++b)
        block();
    worst = 0.0;
    while (!done.load (std::memory_order_acquire))
        block();
    parameters.join();
    for (int b = 0; b < 100; ++b)
        block();

    EXPECT_LT (worst, 1.0e-6);
    // The last published knob value is the one in place.
    KnobLowpass reference;
    reference.setSampleRate (48000.0f);
    reference.knob.store (1.0f);
    reference.update();
    EXPECT_EQ (stage.getA (1), reference.getA (1));
}
