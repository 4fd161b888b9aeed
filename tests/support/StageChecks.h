// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/FilterAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// Checks shared by the stage tests of the amplifier models: a network's coefficients
// against values worked out from the circuit, a stage's digital response against its
// network, and the stability of a stage's feedback coefficients.
namespace stagecheck
{
using Network = std::function<void (double*, double*)>;

struct GoldenCase
{
    std::string name;
    int order;
    Network network;
    std::vector<double> den, num; // from the circuit values, worked out independently
};

inline void expectCoefficients (const std::vector<double>& expected, const double* got,
                                const std::string& what)
{
    for (size_t i = 0; i < expected.size(); ++i)
    {
        if (expected[i] == 0.0)
            EXPECT_EQ (got[i], 0.0) << what << " [" << i << "]";
        else
            EXPECT_NEAR (got[i], expected[i], 1e-9 * std::abs (expected[i])) << what << " [" << i << "]";
    }
}

inline void expectGolden (const std::vector<GoldenCase>& cases)
{
    for (const auto& c : cases)
    {
        double den[5] = {}, num[5] = {};
        c.network (den, num);
        ASSERT_EQ ((int) c.den.size(), c.order + 1) << c.name;
        expectCoefficients (c.den, den, c.name + " den");
        expectCoefficients (c.num, num, c.name + " num");
        for (int k = c.order + 1; k < 5; ++k)
            EXPECT_TRUE (den[k] == 0.0 && num[k] == 0.0) << c.name << " writes beyond its order";
    }
}

/** Digital response of a stage against its network's analog response at the frequency
    the bilinear transform maps there. */
template <class Stage>
void expectStageFollowsNetwork (Stage& stage, const Network& network, const std::string& name)
{
    using namespace filteranalysis;
    constexpr double pi = 3.141592653589793;
    constexpr int N = Stage::order;
    constexpr double rate = 96000.0;
    stage.setSampleRate ((float) rate);
    stage.update();
    std::vector<double> den (N + 1), num (N + 1);
    network (den.data(), num.data());
    for (double f : { 100.0, 1000.0, 10000.0 })
    {
        const double analogHz = rate / pi * std::tan (pi * f / rate);
        const cplx s (0.0, 2.0 * pi * analogHz);
        const cplx expected = polyAt (num, s) / polyAt (den, s);
        const cplx got = digitalResponse (stage, N, f, rate);
        EXPECT_LT (std::abs (got - expected), 1e-9 * std::max (1.0, std::abs (expected)))
            << name << " at " << f;
    }
}

/** A fresh stage, configured, against network. */
template <class Stage, typename Configure>
void expectInstalls (Configure&& configure, const Network& network, const std::string& name)
{
    Stage stage;
    configure (stage);
    expectStageFollowsNetwork (stage, network, name);
}

/** Configures nothing (fixed stages). */
inline const auto nothing = [] (auto&) {};

/** Feedback coefficients a1..aN of a freshly configured stage at rate (installed at once). */
template <class Stage, typename Configure>
std::vector<double> feedbackAt (double rate, Configure&& configure)
{
    Stage stage;
    stage.setSampleRate ((float) rate);
    configure (stage);
    stage.update();
    std::vector<double> a;
    for (int k = 1; k <= Stage::order; ++k)
        a.push_back (stage.getA (k));
    return a;
}

/** Every set a linear ramp passes through between any two of sets is stable. */
inline void expectRampsStable (const std::vector<std::vector<double>>& sets, const std::string& what)
{
    for (const auto& from : sets)
        for (const auto& to : sets)
            for (double t : { 0.25, 0.5, 0.75 })
            {
                std::vector<double> a (from.size());
                for (size_t i = 0; i < a.size(); ++i)
                    a[i] = from[i] + t * (to[i] - from[i]);
                ASSERT_TRUE (filteranalysis::isStable (a)) << what;
            }
}

inline const std::vector<float> knobGrid{ 0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f };
} // namespace stagecheck
