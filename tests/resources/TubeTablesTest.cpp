// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/TubeTables.h"
#include "amps/common/tubes/TableConnection.h"
#include "amps/common/tubes/TransformerCurve.h"
#include "amps/common/tubes/Tube2TableReaderPCA.h"
#include "amps/common/tubes/TubeCircuitModels.h"
#include "support/SignalMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Checks of the generated tables against the circuit models they were solved from.

using namespace tubetables;

namespace
{
const TubeTables& tables()
{
    return TubeTables::get();
}

// Surface value of a preamp set at grid point n and rate index r, as the reader forms it.
float surfaceAt (const float* surface, const float* weights, const float* offsets, int n, int r)
{
    // A stored value is rebuilt from two component surfaces placed back to back, the second
    // starting preampComponentSize floats after the first. Weight r scales the first, weight 8 + r
    // scales the second, and offset r is added on top.
    return weights[r] * surface[n] + weights[8 + r] * surface[preampComponentSize + n] + offsets[r];
}

// The rate and oversampling factor are set before update(), and the tests read getEffectiveRate()
// only after that call.
void attach (Tube2TableReaderPCA& reader, const PreampTableSet& set, float hostRate, int factor)
{
    connectTable (reader, set);
    reader.setSampleRate (hostRate);
    reader.setOversamplingFactor (factor);
    reader.update();
}

constexpr double statedOutputOffsets[numPreampSets] = { 195.5, 175.3, 213.6 };
constexpr double statedStateOffsets[numPreampSets] = { 3.0, 5.0, 3.5 };
} // namespace

TEST (TubeTables, LayoutIsValid)
{
    ASSERT_TRUE (tables().isValid());
    for (int s = 0; s < numPreampSets; ++s)
    {
        const auto& set = tables().preamp (s);
        ASSERT_NE (set.outputSurface, nullptr);
        EXPECT_EQ (set.inputCount, 2049);
        EXPECT_EQ (set.stateCount, 129);
        EXPECT_EQ (set.inputMin, -270.0f);
        EXPECT_EQ (set.inputMax, 270.0f);
        // Stored order: surface, two zero floats, 16 weights, 8 offsets; then the same for the state.
        EXPECT_EQ (set.outputWeights - set.outputSurface, 2 * 2049 * 129 + 2);
        EXPECT_EQ (set.outputOffsets - set.outputWeights, 16);
        // Worked layout: 2 × 2049 × 129 = 528642 surface floats, plus 2 zeros gives 528644, then
        // 16 weights and 8 offsets give 528668, where the state block begins.
        EXPECT_EQ (set.stateSurface - set.outputSurface, 528668);
        EXPECT_EQ (set.outputWeights[-1], 0.0f);
        EXPECT_EQ (set.outputWeights[-2], 0.0f);
    }
    // Each set has its own cathode range, so the state axis is scaled per set, while the input
    // axis is shared.
    EXPECT_EQ (tables().preamp (0).stateMax, 5.0f);
    EXPECT_EQ (tables().preamp (1).stateMax, 10.0f);
    EXPECT_EQ (tables().preamp (2).stateMax, 6.0f);
    // Index 3 is one past the three stated sets and reads as a null surface instead of failing.
    EXPECT_EQ (tables().preamp (3).outputSurface, nullptr);
    EXPECT_EQ (tables().phaseInverter().count, 2049);
    // The power-tube values follow directly after the 2049 phase-inverter values.
    EXPECT_EQ (tables().powerTube().values - tables().phaseInverter().values, 2049);
    EXPECT_NE (tables().transformerTable (7), nullptr);
    // Transformer tables exist up to index 7; index 8 gives null.
    EXPECT_EQ (tables().transformerTable (8), nullptr);
}

TEST (TubeTables, PreampOffsetsAreNearTheStatedValues)
{
    for (int s = 0; s < numPreampSets; ++s)
        for (int r = 0; r < numRates; ++r)
        {
            EXPECT_NEAR (tables().preamp (s).outputOffsets[r], statedOutputOffsets[s], 0.5) << "set " << s;
            EXPECT_NEAR (tables().preamp (s).stateOffsets[r], statedStateOffsets[s], 0.05) << "set " << s;
        }
}

TEST (TubeTables, PreampSurfacesMatchTheSolverAndFallWithTheInput)
{
    // Checking every fourth input point and every second state point keeps the run short while
    // still spanning the whole grid.
    constexpr int inputStride = 4, stateStride = 2;
    for (int s = 0; s < numPreampSets; ++s)
    {
        const auto& set = tables().preamp (s);
        const auto& stage = tubemodel::preampStages[s];
        double worst = 0.0;
        for (int j = 0; j < preampStatePoints; j += stateStride)
        {
            const double cathode = tubemodel::axisValue (set.stateMin, set.stateMax, preampStatePoints, j);
            // Holds each rate's output at the previous input point of this state column; it is
            // only read when i > 0.
            float previous[numRates];
            for (int i = 0; i < preampInputPoints; i += inputStride)
            {
                const double grid =
                    tubemodel::axisValue (preampInputMin, preampInputMax, preampInputPoints, i);
                const auto solved = tubemodel::solvePlate (stage, grid, cathode);
                // Points are stored input-major with the state index running fastest, so for
                // example i = 4, j = 2 gives n = 4 × 129 + 2 = 518.
                const int n = i * preampStatePoints + j;
                for (int r = 0; r < numRates; ++r)
                {
                    const float out =
                        surfaceAt (set.outputSurface, set.outputWeights, set.outputOffsets, n, r);
                    const float next = surfaceAt (set.stateSurface, set.stateWeights, set.stateOffsets, n, r);
                    ASSERT_TRUE (std::isfinite (out) && std::isfinite (next));
                    // Tracks the largest absolute error of both surfaces against the solver over
                    // every checked point and rate.
                    worst = std::max (worst, std::abs (out - tubemodel::stageOutput (stage, solved.plate)));
                    worst = std::max (worst, std::abs (next
                                                       - tubemodel::nextCathode (
                                                           stage, cathode, solved.current, tableRates[r])));
                    if (i > 0)
                    {
                        // The stage inverts, so output must not rise as the grid voltage rises;
                        // 1e-4 allows for float rounding.
                        ASSERT_LE (out, previous[r] + 1.0e-4f) << "set " << s << " rises at input " << grid;
                    }
                    previous[r] = out;
                }
            }
        }
        EXPECT_LT (worst, 1.0e-4) << "set " << s;
    }
}

TEST (TubeTables, ZeroInputSettlesAtTheOperatingPoint)
{
    // Every listed rate, and the unlisted ones whose weights are interpolated.
    struct Rate
    {
        float host;
        int factor;
    };
    std::vector<Rate> rates;
    for (double r : tableRates)
        rates.push_back ({ (float) r, 0 });
    // 22050, 32000 and 50000 Hz are not listed. 32000 Hz with factor 1 or 3 runs at 64000 or
    // 256000 Hz, since factor k oversamples by 2^k.
    for (Rate r : { Rate{ 22050.0f, 0 }, Rate{ 32000.0f, 0 }, Rate{ 50000.0f, 0 }, Rate{ 32000.0f, 1 },
                    Rate{ 32000.0f, 3 } })
        rates.push_back (r);

    for (int s = 0; s < numPreampSets; ++s)
    {
        // Starts at 0 and is then compared with the reader's settled state, so operatingPoint is
        // expected to leave the resting cathode value in it.
        double cathode = 0.0;
        const auto rest = tubemodel::operatingPoint (tubemodel::preampStages[s], cathode);
        for (const auto& rate : rates)
        {
            Tube2TableReaderPCA reader;
            attach (reader, tables().preamp (s), rate.host, rate.factor);
            // Ten seconds at the effective rate cover many cathode time constants.
            const int samples = (int) (10.0f * reader.getEffectiveRate());
            double y = 0.0;
            for (int n = 0; n < samples; ++n)
            {
                // The reader works in place, so the input is set to zero before every sample;
                // after the loop, y holds the last settled output.
                y = 0.0;
                reader.processMono (&y);
            }
            const float effective = reader.getEffectiveRate();
            EXPECT_NEAR (reader.getState (0), cathode, 2.0e-3) << "set " << s << " at " << effective;
            EXPECT_NEAR (y, tubemodel::stageOutput (tubemodel::preampStages[s], rest.plate), 0.05)
                << "set " << s << " at " << effective;
        }
    }
}

TEST (TubeTables, PreampSmallSignalGainIsTheSameAtUnlistedRates)
{
    // 1 kHz at 0.05 V on the grid: the plate swing relative to 44.1 kHz within 0.1 dB.
    auto gainAt = [] (int set, float host, int factor)
    {
        Tube2TableReaderPCA reader;
        attach (reader, tables().preamp (set), host, factor);
        const double rate = reader.getEffectiveRate();
        double rest = 0.0;
        // Settles first. The resting output is then subtracted from each sample so that only the
        // swing around it is measured.
        for (int n = 0; n < (int) (10.0 * rate); ++n)
        {
            rest = 0.0;
            reader.processMono (&rest);
        }
        return testsignal::sineGain (
            [&] (double& x)
            {
                // The probe sine is scaled down to 0.05 V before it reaches the grid.
                x *= 0.05;
                reader.processMono (&x);
                x -= rest;
            },
            1000.0, rate, (int) rate, (int) rate);
    };
    for (int s = 0; s < numPreampSets; ++s)
    {
        const double reference = gainAt (s, 44100.0f, 0);
        // The measured value must exceed 0.5, ten times the 0.05 drive.
        EXPECT_GT (reference, 0.05 * 10.0) << "set " << s; // a gain stage
        for (auto [host, factor] :
             { std::pair{ 22050.0f, 0 }, std::pair{ 32000.0f, 1 }, std::pair{ 50000.0f, 0 } })
            EXPECT_NEAR (testsignal::toDecibels (gainAt (s, host, factor) / reference), 0.0, 0.1)
                << "set " << s << " at " << host << " x" << (1 << factor);
    }
}

TEST (TubeTables, PowerTablesFallFromCutOffToSaturation)
{
    const auto& inverter = tables().phaseInverter();
    const auto& power = tables().powerTube();
    EXPECT_EQ (inverter.min, -200.0f);
    EXPECT_EQ (power.max, 500.0f);
    // Both tables must never rise from one point to the next.
    for (int i = 1; i < powerTablePoints; ++i)
    {
        ASSERT_LE (inverter.values[i], inverter.values[i - 1]);
        ASSERT_LE (power.values[i], power.values[i - 1]);
    }
    // The sampled points include both ends, the centre index 1024 of the 2049 points, and points
    // on either side of it.
    for (int i : { 0, 700, 1000, 1024, 1100, 2048 })
    {
        const double x = tubemodel::axisValue (phaseInverterMin, phaseInverterMax, powerTablePoints, i);
        const double grid = tubemodel::axisValue (powerTubeMin, powerTubeMax, powerTablePoints, i);
        EXPECT_NEAR (inverter.values[i], tubemodel::phaseInverterOutput (tubemodel::phaseInverter, x), 1.0e-3)
            << i;
        EXPECT_NEAR (power.values[i], tubemodel::powerTubeOutput (tubemodel::powerTube, grid), 1.0e-5) << i;
    }

    // The phase inverter swings the output grids symmetrically about zero: the two cells
    // around the centre, where the power amp's signal stays, read as one straight line of
    // the fitted gain.
    for (int i = 0; i < powerTablePoints; ++i)
        ASSERT_NEAR (inverter.values[i], -inverter.values[powerTablePoints - 1 - i], 1.0e-3) << i;
    // The inverter axis spans 400 (min -200), so one cell is 400 / 2048 ≈ 0.195. The central
    // difference between 1023 and 1025 spans two cells and is negated because the table falls.
    const double cell = 400.0 / (powerTablePoints - 1);
    EXPECT_NEAR ((inverter.values[1023] - inverter.values[1025]) / (2.0 * cell),
                 tubemodel::phaseInverterTargetGain, 0.5);
    EXPECT_GT (inverter.values[0], 500.0);

    // The power tube conducts at the most negative bias the controls reach (-54 V grid
    // offset, -40 V bias), so no bias setting mutes the pair, and its plate is near the
    // knee at the hottest (-48 V, +40 V).
    const auto& p = tubemodel::powerTube;
    const double atRest = tubemodel::powerTubePlate (p, tubemodel::powerTubeRestGrid);
    EXPECT_NEAR (atRest, tubemodel::powerTubeRestFraction * p.supply, 1.0e-3);
    // -94 V is -54 V of offset plus -40 V of bias, and the plate must stay below 95 % of the
    // supply. -8 V is -48 V plus +40 V, where it must fall below 30 %.
    EXPECT_LT (tubemodel::powerTubePlate (p, -94.0), 0.95 * p.supply);
    EXPECT_LT (tubemodel::powerTubePlate (p, -8.0), 0.3 * p.supply);
    // At index 0 the tube is cut off, and the table holds turns × supply within 1 %.
    EXPECT_NEAR (power.values[0], p.turns * p.supply, 0.01 * p.turns * p.supply);
}

TEST (TubeTables, TransformerCurvesAreOddMonotoneAndSaturating)
{
    std::vector<double> rebuilt ((size_t) transformerTablePoints);
    for (int r = 0; r < numRates; ++r)
    {
        const double* curve = tables().transformerTable (r);
        // Each stored table must match a fresh build at its listed rate and scale to within 1e-12.
        transformer::buildCurve (tableRates[r], transformer::listedScales[r], rebuilt.data());
        for (int i = 0; i < transformerTablePoints; ++i)
        {
            ASSERT_NEAR (curve[i], rebuilt[(size_t) i], 1.0e-12);
            // Odd symmetry is checked exactly, so mirrored points must be bit-equal negatives.
            ASSERT_EQ (curve[i], -curve[transformerTablePoints - 1 - i]);
            if (i > 0)
            {
                ASSERT_GE (curve[i], curve[i - 1]);
            }
        }
        EXPECT_NEAR (curve[transformerTablePoints - 1], 1.31, 0.01);
        EXPECT_GT (curve[1024], curve[1023]);
        // Saturating: the end slope is far below the slope at the centre.
        const double centre = curve[1024] - curve[1023], end = curve[2047] - curve[2046];
        // The step from 2046 to 2047 must be under a thousandth of the step from 1023 to 1024
        // across the middle.
        EXPECT_LT (end, 1.0e-3 * centre);
    }
}
