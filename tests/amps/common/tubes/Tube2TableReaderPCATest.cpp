// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/common/tubes/Tube2TableReaderPCA.h"
#include "amps/common/tubes/TableConnection.h"
#include "amps/common/tubes/TableRates.h"
#include "amps/common/tubes/TubeCircuitModels.h"
#include "resources/TubeTables.h"
#include "support/FusedArithmeticScope.h"
#include "support/SignalMeasure.h"
#include "support/StereoCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// A small synthetic table set whose surfaces are bilinear in (input, state), so the
// reader's interpolation must reproduce them exactly: input -2..2 (5 points), state 0..2
// (3 points). Output = w0 (x + 2 s) + w1 x s + offset with rate-dependent weights; the
// next state equals the state.
struct SyntheticTables
{
    static constexpr int nx = 5, ny = 3, size = nx * ny;
    std::vector<float> outputSurface = std::vector<float> (2 * size),
                       stateSurface = std::vector<float> (2 * size);
    float outputWeights[16], outputOffsets[8], stateWeights[16], stateOffsets[8];

    static double xAt (int i) { return -2.0 + i; }
    static double yAt (int j) { return (double) j; }

    SyntheticTables()
    {
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j)
            {
                const int n = i * ny + j;
                outputSurface[(size_t) n] = (float) (xAt (i) + 2.0 * yAt (j));
                outputSurface[(size_t) (size + n)] = (float) (xAt (i) * yAt (j));
                stateSurface[(size_t) n] = (float) yAt (j);
                stateSurface[(size_t) (size + n)] = 0.0f;
            }
        for (int r = 0; r < 8; ++r)
        {
            outputWeights[r] = 1.0f + (float) r;
            outputWeights[8 + r] = 0.5f * (float) r;
            outputOffsets[r] = 100.0f + (float) r;
            stateWeights[r] = 1.0f;
            stateWeights[8 + r] = 0.0f;
            stateOffsets[r] = 0.0f;
        }
    }

    double expected (double x, double s, int r) const
    {
        x = std::clamp (x, -2.0, 2.0);
        s = std::clamp (s, 0.0, 2.0);
        return outputWeights[r] * (x + 2.0 * s) + outputWeights[8 + r] * x * s + outputOffsets[r];
    }

    void attach (Tube2TableReaderPCA& reader) const
    {
        reader.setTableRange (-2.0f, 2.0f, nx, 0.0f, 2.0f, ny);
        reader.setTables (outputSurface.data(), outputWeights, outputOffsets, stateSurface.data(),
                          stateWeights, stateOffsets);
    }
};

// Tables of any input size whose next state jumps about: below, on and above the state
// range 0..2, far beyond it and not a number, so that the lookups' clamps on the state
// recurrence are taken at almost every step.
struct JumpingTables
{
    static constexpr int ny = 3;
    const int nx;
    std::vector<float> outputSurface, stateSurface;
    float weights[16] = {}, offsets[8] = {};

    explicit JumpingTables (int inputs)
        : nx (inputs)
        , outputSurface ((size_t) (2 * inputs * ny))
        , stateSurface ((size_t) (2 * inputs * ny))
    {
        // An infinite cell makes the states of lookups that weigh it not a number.
        const float states[] = { -3.0f, 0.7f, 2.0f, 5.0f, 1.0e30f, -1.0e30f, 1.999f, INFINITY };
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j)
            {
                const int n = i * ny + j;
                outputSurface[(size_t) n] = (float) std::sin (0.37 * n);
                stateSurface[(size_t) n] = states[(3 * i + 5 * j) % 8];
            }
        for (int r = 0; r < 8; ++r)
            weights[r] = 1.0f;
    }

    void attach (Tube2TableReaderPCA& reader, float rate) const
    {
        reader.setTableRange (-2.0f, 2.0f, nx, 0.0f, 2.0f, ny);
        reader.setTables (outputSurface.data(), weights, offsets, stateSurface.data(), weights, offsets);
        reader.setSampleRate (rate);
        reader.update();
        reader.startBlock();
    }
};

// Equal bits, or both not a number.
bool sameOutput (double a, double b)
{
    return std::memcmp (&a, &b, sizeof (double)) == 0 || (std::isnan (a) && std::isnan (b));
}

// The reader's output for input x from a cleared state (0).
double firstOutput (Tube2TableReaderPCA& reader, double x)
{
    reader.clearState();
    reader.processMono (&x);
    return x;
}
} // namespace

TEST (Tube2TableReaderPCA, InterpolatesAndHoldsTheEdges)
{
    SyntheticTables tables;
    Tube2TableReaderPCA reader;
    tables.attach (reader);
    reader.update();

    // State 0 after clearState; inputs inside, on and beyond the grid.
    struct Case
    {
        double x;
        double expectedInput; // the input the edge clamp should read
    };
    const Case cases[] = { { 0.3, 0.3 },      { -1.75, -1.75 },   { 2.0, 2.0 },       { -2.0, -2.0 },
                           { -100.0, -2.0 },  { 1.0e30, 2.0 },    { -1.0e300, -2.0 }, { std::nan (""), -2.0 },
                           { INFINITY, 2.0 }, { -INFINITY, -2.0 } };
    for (const auto& c : cases)
    {
        const double y = firstOutput (reader, c.x);
        EXPECT_NEAR (y, tables.expected (c.expectedInput, 0.0, 0), 1.0e-5) << c.x;
        EXPECT_EQ (reader.getState (0), 0.0);
    }
}

TEST (Tube2TableReaderPCA, StateOnTheUpperEdgeUsesTheLastRow)
{
    SyntheticTables tables;
    // A state surface that sends every state to the upper edge, 2.0 exactly.
    for (int n = 0; n < SyntheticTables::size; ++n)
        tables.stateSurface[(size_t) n] = 2.0f;
    Tube2TableReaderPCA reader;
    tables.attach (reader);
    reader.update();

    double y = 0.5;
    reader.processMono (&y); // state 0 -> 2
    ASSERT_EQ (reader.getState (0), 2.0);
    y = 0.5;
    reader.processMono (&y);
    EXPECT_NEAR (y, tables.expected (0.5, 2.0, 0), 1.0e-5);

    // And a state beyond every edge (NaN included) reads the nearest edge.
    for (int n = 0; n < SyntheticTables::size; ++n)
        tables.stateSurface[(size_t) n] = 1.0e9f;
    reader.clearState();
    y = 0.5;
    reader.processMono (&y);
    y = -1.0;
    reader.processMono (&y);
    EXPECT_NEAR (y, tables.expected (-1.0, 2.0, 0), 1.0e-5);
}

TEST (Tube2TableReaderPCA, RateIndexFollowsTheEffectiveRate)
{
    struct Case
    {
        float hostRate;
        int factor;
        float effectiveRate;
        int rateIndex;
    };
    const Case cases[] = {
        { 44100.0f, 0, 44100.0f, 0 },   { 48000.0f, 0, 48000.0f, 1 },   { 44100.0f, 1, 88200.0f, 2 },
        { 48000.0f, 1, 96000.0f, 3 },   { 44100.0f, 2, 176400.0f, 4 },  { 48000.0f, 3, 384000.0f, 7 },
        { 96000.0f, 3, 384000.0f, 7 },  { 192000.0f, 2, 384000.0f, 7 }, { 176400.0f, 3, 352800.0f, 6 },
        { 352800.0f, 0, 352800.0f, 6 },
    };
    SyntheticTables tables;
    for (const auto& c : cases)
    {
        Tube2TableReaderPCA reader;
        tables.attach (reader);
        reader.setSampleRate (c.hostRate);
        reader.setOversamplingFactor (c.factor);
        reader.update();
        EXPECT_EQ (reader.getEffectiveRate(), c.effectiveRate) << c.hostRate << " x" << (1 << c.factor);
        EXPECT_EQ (reader.getRateIndex(), c.rateIndex) << c.hostRate << " x" << (1 << c.factor);
        const double y = firstOutput (reader, 0.7);
        EXPECT_NEAR (y, tables.expected (0.7, 0.0, c.rateIndex), 1.0e-4);
    }
}

TEST (Tube2TableReaderPCA, UnlistedRatesInterpolateTheWeightsInInverseRate)
{
    // 32 kHz at every factor: 32, 64, 128 and 256 kHz are not listed. The rate index stays as
    // it was, and the weights and offsets are interpolated between the neighbouring rates.
    SyntheticTables tables;
    for (int k = 0; k <= 3; ++k)
    {
        Tube2TableReaderPCA reader;
        tables.attach (reader);
        reader.setSampleRate (32000.0f);
        reader.setOversamplingFactor (k);
        reader.update();
        EXPECT_EQ (reader.getRateIndex(), 0);

        const double rate = 32000.0 * (1 << k);
        const auto at = tablerates::interpolationFor (rate);
        const double h = 1.0 / rate, hLo = 1.0 / tubetables::tableRates[at.lo],
                     hHi = 1.0 / tubetables::tableRates[at.hi];
        EXPECT_NEAR (at.t, (h - hLo) / (hHi - hLo), 1.0e-12);
        if (rate > 44100.0)
        {
            EXPECT_LE (tubetables::tableRates[at.lo], rate);
            EXPECT_GE (tubetables::tableRates[at.hi], rate);
        }

        const auto mix = reader.currentMix();
        const double t = at.t;
        EXPECT_NEAR (mix.output0, (1.0 - t) * tables.outputWeights[at.lo] + t * tables.outputWeights[at.hi],
                     1.0e-5);
        EXPECT_NEAR (mix.output1,
                     (1.0 - t) * tables.outputWeights[8 + at.lo] + t * tables.outputWeights[8 + at.hi],
                     1.0e-5);
        EXPECT_NEAR (mix.outputOffset,
                     (1.0 - t) * tables.outputOffsets[at.lo] + t * tables.outputOffsets[at.hi], 1.0e-4);
    }
}

TEST (Tube2TableReaderPCA, StereoChannelsAreIndependent)
{
    const auto& set = tubetables::TubeTables::get().preamp (0);
    ASSERT_NE (set.outputSurface, nullptr);
    auto setup = [&] (Tube2TableReaderPCA& r)
    {
        connectTable (r, set);
        r.setSampleRate (48000.0f);
        r.update();
    };
    Tube2TableReaderPCA stereo, left, right;
    for (auto* r : { &stereo, &left, &right })
        setup (*r);
    expectStereoMatchesMono (
        stereo, left, right, 3000, [] (int n) { return 30.0 * std::sin (0.01 * n); },
        [] (int n) { return n % 7 == 0 ? 100.0 : -3.0; });
    EXPECT_NE (stereo.getState (0), stereo.getState (1));
}

TEST (Tube2TableReaderPCA, WithoutTablesPassesSamplesThrough)
{
    Tube2TableReaderPCA reader;
    reader.update();
    double x = 1.5;
    reader.processMono (&x);
    EXPECT_EQ (x, 1.5);
}

// Around the rest point a small tone's second harmonic follows its level (the curvature of
// the tube), as the circuit solved directly does: a bend in the table reading would leave
// a floor of even harmonics at every level.
TEST (Tube2TableReaderPCA, SecondHarmonicOfASmallToneScalesWithLevel)
{
    constexpr double rate = 48000.0, f = 750.0; // 64 samples a cycle
    constexpr int settle = 96000, length = 64 * 100;
    struct Harmonics
    {
        double reader, circuit; // second harmonic relative to the fundamental, dB
    };
    auto measure = [&] (int set, double amplitude)
    {
        Tube2TableReaderPCA reader;
        const auto& tables = tubetables::TubeTables::get().preamp (set);
        reader.setTableRange (tables.inputMin, tables.inputMax, tables.inputCount, tables.stateMin,
                              tables.stateMax, tables.stateCount);
        reader.setTables (tables.outputSurface, tables.outputWeights, tables.outputOffsets,
                          tables.stateSurface, tables.stateWeights, tables.stateOffsets);
        reader.setSampleRate ((float) rate);
        reader.update();
        const auto& stage = tubemodel::preampStages[set];
        double cathode = 0.0;
        tubemodel::operatingPoint (stage, cathode);
        std::vector<double> fromReader, fromCircuit;
        for (int n = 0; n < settle + length; ++n)
        {
            const double x = amplitude * std::sin (2.0 * testsignal::pi * f * n / rate);
            double y = x;
            reader.processMono (&y);
            const auto solution = tubemodel::solvePlate (stage, x, cathode);
            cathode = tubemodel::nextCathode (stage, cathode, solution.current, rate);
            if (n >= settle)
            {
                fromReader.push_back (y);
                fromCircuit.push_back (tubemodel::stageOutput (stage, solution.plate));
            }
        }
        auto h2 = [&] (const std::vector<double>& v)
        {
            return testsignal::toDecibels (std::abs (testsignal::toneAmplitude (v, 2.0 * f, rate))
                                           / std::abs (testsignal::toneAmplitude (v, f, rate)));
        };
        return Harmonics{ h2 (fromReader), h2 (fromCircuit) };
    };

    for (int set = 0; set < tubetables::numPreampSets; ++set)
    {
        const auto quiet = measure (set, 1.0e-3); // -60 dB relative to 1 V
        const auto louder = measure (set, 1.0e-2);
        EXPECT_LT (quiet.reader, -40.0) << set;
        EXPECT_NEAR (louder.reader - quiet.reader, 20.0, 2.0) << set;
        EXPECT_NEAR (quiet.reader, quiet.circuit, 3.0) << set;
    }
}

// The combined table reads as the stored components do (up to double rounding) everywhere,
// in either arithmetic: inside the grid, on and past every edge, and for inputs that are not
// finite; at a listed and at an interpolated rate.
TEST (Tube2TableReaderPCA, CombinedTableReadsAsTheComponents)
{
    const auto& set = tubetables::TubeTables::get().preamp (0);
    ASSERT_NE (set.outputSurface, nullptr);
    for (const bool fused : { false, true })
        for (const float rate : { 48000.0f, 50000.0f })
        {
            const FusedArithmeticScope arithmetic (fused);
            Tube2TableReaderPCA fast, reference;
            for (auto* r : { &fast, &reference })
            {
                connectTable (*r, set);
                r->setSampleRate (rate);
                referencearithmetic::set (r == &reference);
                r->update();
            }
            referencearithmetic::set (false);

            const double span = set.inputMax - set.inputMin;
            std::vector<double> inputs = { set.inputMin,       set.inputMax,
                                           set.inputMin - 1.0, set.inputMax + 1.0,
                                           std::nan (""),      INFINITY,
                                           -INFINITY,          0.0 };
            for (int i = 0; i <= 4000; ++i)
                inputs.push_back (set.inputMin - 0.25 * span + 1.5 * span * i / 4000.0);
            for (const double in : inputs)
            {
                double a = in, b = in;
                fast.processMono (&a);
                reference.processMono (&b);
                ASSERT_NEAR (a, b, 1.0e-9 * (1.0 + std::abs (b))) << "input " << in << " at " << rate;
                ASSERT_NEAR (fast.getState (0), reference.getState (0),
                             1.0e-9 * (1.0 + std::abs (reference.getState (0))));
            }
        }
}

// The four-wide forms are built for AVX2 and for AVX-512VL (the same operations with twice
// the registers), taken where the CPU has it, and every form sums in the plain or the fused
// arithmetic: the parameters (AVX-512VL allowed, fused arithmetic) let a test run each.
class Tube2TableReaderPCABuild : public ::testing::TestWithParam<std::tuple<bool, bool>>
{
protected:
    void SetUp() override
    {
        const auto [registers, fused] = GetParam();
        if (registers && !Tube2TableReaderPCA::hasWideRegisters())
            GTEST_SKIP() << "no AVX-512VL build of the four-wide forms on this CPU or target";
        if (fused && !fusedarithmetic::isAvailable())
            GTEST_SKIP() << "no fused arithmetic on this CPU or target";
        Tube2TableReaderPCA::allowWideRegisters (registers);
        fusedarithmetic::setAllowed (fused);
    }
    void TearDown() override
    {
        Tube2TableReaderPCA::allowWideRegisters (true);
        fusedarithmetic::setAllowed (true);
    }
};

INSTANTIATE_TEST_SUITE_P (Builds, Tube2TableReaderPCABuild,
                          ::testing::Combine (::testing::Bool(), ::testing::Bool()),
                          [] (const ::testing::TestParamInfo<std::tuple<bool, bool>>& build)
                          {
                              return std::string (std::get<0> (build.param) ? "Avx512" : "Avx2")
                                     + (std::get<1> (build.param) ? "Fused" : "Plain");
                          });

// Where the CPU runs the four-wide stereo form, it must give the bits of the two-lane form;
// and two tubes stepped together in two lanes must give the bits of their own runs: both
// channels different, edges, NaN and infinities included, at 1x and 8x rates.
TEST_P (Tube2TableReaderPCABuild, WideStereoFormGivesTheBitsOfTheTwoLaneForm)
{
    if (!Tube2TableReaderPCA::hasWideForms())
        GTEST_SKIP() << "no four-wide form on this CPU or target";

    const auto& first = tubetables::TubeTables::get().preamp (0);
    const auto& second = tubetables::TubeTables::get().preamp (1);
    ASSERT_NE (first.outputSurface, nullptr);
    ASSERT_NE (second.outputSurface, nullptr);
    auto attach = [] (Tube2TableReaderPCA& r, const tubetables::PreampTableSet& set, float rate)
    {
        connectTable (r, set);
        r.setSampleRate (rate);
        r.update();
        r.startBlock();
    };

    const int n = 700;
    std::vector<double> left ((size_t) n), right ((size_t) n);
    const double span = first.inputMax - first.inputMin;
    for (int i = 0; i < n; ++i)
    {
        left[(size_t) i] = first.inputMin + span * (0.5 + 0.8 * std::sin (0.013 * i));
        right[(size_t) i] = first.inputMin + span * (0.5 + 0.7 * std::sin (0.029 * i + 1.0));
    }
    const double specials[] = { std::nan (""), INFINITY, -INFINITY, first.inputMin, first.inputMax, 0.0 };
    for (int k = 0; k < 6; ++k)
    {
        left[(size_t) (100 + k)] = specials[k];
        right[(size_t) (300 + 2 * k)] = specials[k];
    }

    for (const float rate : { 48000.0f, 384000.0f, 50000.0f })
    {
        // One span run.
        Tube2TableReaderPCA narrow, wide;
        attach (narrow, first, rate);
        attach (wide, first, rate);
        std::vector<double> nl = left, nr = right, wl = left, wr = right;
        for (int at = 0; at < n; at += 61)
        {
            const int len = std::min (61, n - at);
            narrow.processSpanStereoNarrow (nl.data() + at, nr.data() + at, len);
            wide.processSpanStereo (wl.data() + at, wr.data() + at, len);
        }
        for (int i = 0; i < n; ++i)
        {
            ASSERT_EQ (std::memcmp (&nl[(size_t) i], &wl[(size_t) i], sizeof (double)), 0)
                << rate << " left " << i;
            ASSERT_EQ (std::memcmp (&nr[(size_t) i], &wr[(size_t) i], sizeof (double)), 0)
                << rate << " right " << i;
        }

        // Tube pairs: a over one part, b over another, b's span longer.
        Tube2TableReaderPCA na, nb, wa, wb;
        attach (na, first, rate);
        attach (nb, second, rate);
        attach (wa, first, rate);
        attach (wb, second, rate);
        std::vector<double> l1 = left, r1 = right, l2 = left, r2 = right;
        const int lengths[][2] = { { 32, 32 }, { 17, 40 }, { 0, 5 }, { 1, 1 }, { 31, 200 } };
        int at = 0;
        for (const auto& len : lengths)
        {
            double* a1 = l1.data() + at;
            double* a2 = l2.data() + at;
            double* ar1 = r1.data() + at;
            double* ar2 = r2.data() + at;
            double* b1 = l1.data() + at + 300;
            double* b2 = l2.data() + at + 300;
            double* br1 = r1.data() + at + 300;
            double* br2 = r2.data() + at + 300;
            Tube2TableReaderPCA::processTwoSpansStereoNarrow (na, a1, ar1, len[0], nb, b1, br1, len[1]);
            wa.processSpanStereo (a2, ar2, len[0]);
            wb.processSpanStereo (b2, br2, len[1]);
            at += 40;
        }
        for (int i = 0; i < n; ++i)
        {
            ASSERT_EQ (std::memcmp (&l1[(size_t) i], &l2[(size_t) i], sizeof (double)), 0)
                << rate << " pair left " << i;
            ASSERT_EQ (std::memcmp (&r1[(size_t) i], &r2[(size_t) i], sizeof (double)), 0)
                << rate << " pair right " << i;
        }
        for (int c = 0; c < 2; ++c)
        {
            EXPECT_EQ (na.getState (c), wa.getState (c));
            EXPECT_EQ (nb.getState (c), wb.getState (c));
        }
    }
}

// Tubes stepped together in one loop (two to a vector where the CPU has the four-wide form;
// in stereo, one tube's channels to a vector) must each give the bits of their own span run:
// one to six tubes of different table sets, spans of several lengths, edges, NaN and
// infinities included, at 1x and 8x rates.
TEST_P (Tube2TableReaderPCABuild, TubesSteppedTogetherGiveTheBitsOfTheirOwnSpanRuns)
{
    const auto& tables = tubetables::TubeTables::get();
    auto attach = [] (Tube2TableReaderPCA& r, const tubetables::PreampTableSet& set, float rate)
    {
        connectTable (r, set);
        r.setSampleRate (rate);
        r.update();
        r.startBlock();
    };

    const int n = 400;
    const auto& first = tables.preamp (0);
    const double span = first.inputMax - first.inputMin;
    const double specials[] = { std::nan (""), INFINITY, -INFINITY, first.inputMin, first.inputMax, 0.0 };
    constexpr int most = Tube2TableReaderPCA::maxSpansTogether;
    for (const bool stereo : { false, true })
        for (const float rate : { 48000.0f, 384000.0f })
            for (int count = 1; count <= most; ++count)
            {
                Tube2TableReaderPCA together[most], alone[most];
                std::vector<double> inTogether[most][2], inAlone[most][2];
                for (int k = 0; k < count; ++k)
                {
                    attach (together[k], tables.preamp (k % 3), rate);
                    attach (alone[k], tables.preamp (k % 3), rate);
                    for (int c = 0; c < 2; ++c)
                    {
                        auto& x = inTogether[k][c];
                        x.resize ((size_t) n);
                        for (int i = 0; i < n; ++i)
                            x[(size_t) i] =
                                first.inputMin + span * (0.5 + 0.8 * std::sin (0.011 * (k + 1 + c) * i + k));
                        for (int s = 0; s < 6; ++s)
                            x[(size_t) (50 * k + 7 * s + 3 * c)] = specials[s];
                        inAlone[k][c] = x;
                    }
                }
                Tube2TableReaderPCA* tubes[most];
                double* at[most][2];
                int position = 0;
                for (const int length : { 8, 3, 0, 1, 64, 8, 100 })
                {
                    for (int k = 0; k < count; ++k)
                    {
                        tubes[k] = &together[k];
                        at[k][0] = inTogether[k][0].data() + position;
                        at[k][1] = inTogether[k][1].data() + position;
                        if (stereo)
                            alone[k].processSpanStereoNarrow (inAlone[k][0].data() + position,
                                                              inAlone[k][1].data() + position, length);
                        else
                            alone[k].processSpanMono (inAlone[k][0].data() + position, length);
                    }
                    double* left[most];
                    double* right[most];
                    for (int k = 0; k < count; ++k)
                    {
                        left[k] = at[k][0];
                        right[k] = at[k][1];
                    }
                    if (stereo)
                        Tube2TableReaderPCA::processSpansStereo (tubes, left, right, count, length);
                    else
                        Tube2TableReaderPCA::processSpansMono (tubes, left, count, length);
                    position += length;
                }
                for (int k = 0; k < count; ++k)
                    for (int c = 0; c < (stereo ? 2 : 1); ++c)
                    {
                        for (int i = 0; i < position; ++i)
                            ASSERT_EQ (std::memcmp (&inTogether[k][c][(size_t) i], &inAlone[k][c][(size_t) i],
                                                    sizeof (double)),
                                       0)
                                << (stereo ? "stereo " : "mono ") << rate << " tubes " << count << " tube "
                                << k << " channel " << c << " sample " << i;
                        EXPECT_EQ (together[k].getState (c), alone[k].getState (c));
                    }
            }
}

// States that leave the table every step or two, and a table too wide for the four-wide
// forms' indices (which then take the two-lane ones): tubes stepped together and the stereo
// span run must still give the bits of each tube's own per-sample steps.
TEST_P (Tube2TableReaderPCABuild, StatesBeyondTheTableAndWideTablesGiveTheOwnRunsBits)
{
    constexpr int n = 300, most = Tube2TableReaderPCA::maxSpansTogether;
    for (const int inputs : { 5, 17000 })
    {
        const JumpingTables tables (inputs);
        std::vector<double> input[most];
        for (int k = 0; k < most; ++k)
        {
            input[k].resize ((size_t) n);
            for (int i = 0; i < n; ++i)
                input[k][(size_t) i] = 3.0 * std::sin (0.05 * (k + 1) * i + k);
            input[k][(size_t) (40 + k)] = std::nan ("");
            input[k][(size_t) (90 + k)] = INFINITY;
            input[k][(size_t) (95 + k)] = -INFINITY;
        }
        for (int count = 1; count <= most; ++count)
        {
            Tube2TableReaderPCA together[most], alone[most];
            Tube2TableReaderPCA* tubes[most];
            std::vector<double> a[most], b[most];
            double* x[most];
            for (int k = 0; k < count; ++k)
            {
                tables.attach (together[k], 384000.0f);
                tables.attach (alone[k], 384000.0f);
                tubes[k] = &together[k];
                a[k] = b[k] = input[k];
                x[k] = a[k].data();
                for (int i = 0; i < n; ++i)
                    alone[k].processMono (&b[k][(size_t) i]);
            }
            Tube2TableReaderPCA::processSpansMono (tubes, x, count, n);
            for (int k = 0; k < count; ++k)
                for (int i = 0; i < n; ++i)
                    ASSERT_TRUE (sameOutput (a[k][(size_t) i], b[k][(size_t) i]))
                        << inputs << " inputs, tubes " << count << " tube " << k << " sample " << i;
        }

        Tube2TableReaderPCA stereo, narrow;
        tables.attach (stereo, 48000.0f);
        tables.attach (narrow, 48000.0f);
        std::vector<double> l1 = input[0], r1 = input[1], l2 = input[0], r2 = input[1];
        stereo.processSpanStereo (l1.data(), r1.data(), n);
        for (int i = 0; i < n; ++i)
            narrow.processStereo (&l2[(size_t) i], &r2[(size_t) i]);
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE (sameOutput (l1[(size_t) i], l2[(size_t) i])
                         && sameOutput (r1[(size_t) i], r2[(size_t) i]))
                << inputs << " inputs, stereo sample " << i;
    }
}
