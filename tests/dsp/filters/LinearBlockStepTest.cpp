// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/filters/LinearBlockStep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

// The stepped form against the recurrence it was built from, sample by sample in double.
namespace
{
/** A stable linear system with numStates states: a chain of damped two-state resonators
    (and one leaky state when the count is odd), each fed by the input and the one before,
    the output a mix of every state and the input. */
struct TestSystem
{
    int numStates;
    std::vector<double> a, b, c;
    double d = 0.3;

    explicit TestSystem (int n)
        : numStates (n)
        , a ((size_t) (n * n))
        , b ((size_t) n)
        , c ((size_t) n)
    {
        std::mt19937 rng ((unsigned) n);
        std::uniform_real_distribution<double> any (-1.0, 1.0);
        for (int i = 0; i + 1 < n; i += 2)
        {
            const double radius = 0.9 + 0.09 * std::abs (any (rng)), angle = 0.05 + std::abs (any (rng));
            at (i, i) = at (i + 1, i + 1) = radius * std::cos (angle);
            at (i, i + 1) = -radius * std::sin (angle);
            at (i + 1, i) = radius * std::sin (angle);
            if (i > 0)
                at (i, i - 1) = 0.1 * any (rng);
        }
        if (n % 2 == 1)
            at (n - 1, n - 1) = 0.95;
        for (int i = 0; i < n; ++i)
        {
            b[(size_t) i] = any (rng);
            c[(size_t) i] = any (rng);
        }
    }
    double& at (int r, int col) { return a[(size_t) (r * numStates + col)]; }

    void step (const double* s, double u, double* next, double& y) const
    {
        y = d * u;
        for (int r = 0; r < numStates; ++r)
        {
            double sum = b[(size_t) r] * u;
            for (int col = 0; col < numStates; ++col)
                sum += a[(size_t) (r * numStates + col)] * s[col];
            next[r] = sum;
            y += c[(size_t) r] * s[r];
        }
    }
};

std::vector<double> noise (int n, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> any (-1.0, 1.0);
    std::vector<double> x ((size_t) n);
    for (auto& v : x)
        v = any (rng);
    return x;
}
} // namespace

/** The test system of GetParam() states and its stepped form. */
class LinearBlockStepSizes : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        if (!LinearBlockStep::isAvailable())
            GTEST_SKIP() << "no stepped form on this machine";
        stepped.build (numStates, [this] (const double* s, double u, double* next, double& y)
                       { system.step (s, u, next, y); });
    }

    const int numStates = GetParam();
    const TestSystem system{ numStates };
    LinearBlockStep stepped;
};

TEST_P (LinearBlockStepSizes, FollowsTheRecurrenceAcrossCalls)
{
    ASSERT_EQ (stepped.getNumStates(), numStates);

    const int length = 4000;
    const auto left = noise (length, 1), right = noise (length, 2);
    // The reference: one sample at a time. Left and right start from different states.
    std::vector<double> s0 ((size_t) numStates, 0.0), s1 ((size_t) numStates, 0.25),
        next ((size_t) numStates);
    std::vector<double> expectedLeft ((size_t) length), expectedRight ((size_t) length);
    auto stateLeft = s0, stateRight = s1;
    for (int i = 0; i < length; ++i)
    {
        system.step (stateLeft.data(), left[(size_t) i], next.data(), expectedLeft[(size_t) i]);
        stateLeft = next;
        system.step (stateRight.data(), right[(size_t) i], next.data(), expectedRight[(size_t) i]);
        stateRight = next;
    }

    // Calls of 1 to 67 samples, mostly ending inside a group of four.
    LinearBlockStep::Channel monoRun, leftRun, rightRun;
    monoRun.start (s0.data(), numStates);
    leftRun.start (s0.data(), numStates);
    rightRun.start (s1.data(), numStates);
    auto mono = left, l = left, r = right;
    for (int at = 0, call = 1; at < length; at += call, call = call % 67 + 1)
    {
        const int n = std::min (call, length - at);
        stepped.processMono (mono.data() + at, n, monoRun);
        stepped.processStereo (l.data() + at, r.data() + at, n, leftRun, rightRun);
    }
    double worst = 0.0;
    for (int i = 0; i < length; ++i)
    {
        worst = std::max (worst, std::abs (mono[(size_t) i] - expectedLeft[(size_t) i]));
        worst = std::max (worst, std::abs (l[(size_t) i] - expectedLeft[(size_t) i]));
        worst = std::max (worst, std::abs (r[(size_t) i] - expectedRight[(size_t) i]));
    }
    EXPECT_LT (worst, 1.0e-11) << numStates << " states";
    // The run ends on a whole group: the states are the recurrence's.
    ASSERT_EQ (monoRun.taken, 0);
    for (int j = 0; j < numStates; ++j)
    {
        EXPECT_NEAR (monoRun.states[j], stateLeft[(size_t) j], 1.0e-11) << "state " << j;
        EXPECT_NEAR (rightRun.states[j], stateRight[(size_t) j], 1.0e-11) << "state " << j;
    }
}

TEST_P (LinearBlockStepSizes, CutsDoNotChangeTheBits)
{
    const std::vector<double> zero ((size_t) numStates, 0.0);
    const int length = 1000;
    const auto input = noise (length, 3);
    // One call; calls of 1, 2, 3, ... samples; one sample a call, in stereo beside a second run.
    auto whole = input, rising = input, single = input, other = input;
    LinearBlockStep::Channel a, b, c, d;
    for (auto* run : { &a, &b, &c, &d })
        run->start (zero.data(), numStates);
    stepped.processMono (whole.data(), length, a);
    for (int at = 0, call = 1; at < length; at += call, ++call)
        stepped.processMono (rising.data() + at, std::min (call, length - at), b);
    for (int at = 0; at < length; ++at)
        stepped.processStereo (single.data() + at, other.data() + at, 1, c, d);
    EXPECT_EQ (0, std::memcmp (whole.data(), rising.data(), sizeof (double) * (size_t) length));
    EXPECT_EQ (0, std::memcmp (whole.data(), single.data(), sizeof (double) * (size_t) length));
}

INSTANTIATE_TEST_SUITE_P (States, LinearBlockStepSizes, ::testing::Values (1, 2, 5, 10, 12));

TEST (LinearBlockStep, OutputsSeeOnlyEarlierInputs)
{
    // Input i reaches output i through D and later outputs only: the matrix is causal.
    const TestSystem system (4);
    LinearBlockStep stepped;
    stepped.build (4,
                   [&] (const double* s, double u, double* next, double& y) { system.step (s, u, next, y); });
    for (int input = 0; input < LinearBlockStep::blockLength; ++input)
        for (int output = 0; output < LinearBlockStep::blockLength; ++output)
        {
            const double e = stepped.entry (4 + output, 4 + input);
            if (output < input)
                EXPECT_EQ (e, 0.0) << "input " << input << " reaches output " << output;
            else if (output == input)
                EXPECT_EQ (e, system.d);
            else
                EXPECT_NE (e, 0.0);
        }
}
