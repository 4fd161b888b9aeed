// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/irloader/AntiAliasLowpass6.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace
{
constexpr double pi = 3.14159265358979323846;
// One nominal rate for each coefficient band.
constexpr double nominalRates[] = { 22050, 24000, 44100, 48000, 88200, 96000, 176400, 192000, 384000 };

// Steady-state gain for a sine of frequency hz, measured on the filter's output.
template <typename T>
double measuredGain (AntiAliasLowpass6<T> filter, double rate, double hz)
{
    // 20000 samples let the transient die out before 200000 samples are measured.
    const int settle = 20000, measure = 200000;
    double inPower = 0.0, outPower = 0.0;
    for (int n = 0; n < settle + measure; ++n)
    {
        const double x = std::sin (2.0 * pi * hz * n / rate);
        // The sample is narrowed to T, so the float filter sees float input, while the power sums
        // stay in double.
        T y = (T) x;
        filter.processInPlace (&y);
        if (n >= settle)
        {
            inPower += x * x;
            outPower += (double) y * (double) y;
        }
    }
    // The square root of the power ratio is the RMS amplitude gain.
    return std::sqrt (outPower / inPower);
}

template <typename T>
AntiAliasLowpass6<T> makeFilter (double rate, float mode)
{
    AntiAliasLowpass6<T> filter;
    filter.setSampleRate ((float) rate);
    filter.setMode (mode);
    // selectCoefficients() comes after the rate and mode setters.
    filter.selectCoefficients();
    return filter;
}
} // namespace

TEST (AntiAliasLowpass6, CheckRowOfTheTenKilohertzSetAt44100)
{
    const auto filter = makeFilter<double> (44100.0, 0.0f);
    const double b[] = { 0.0186798658857746, 0.112079195314647, 0.280197988286619, 0.373597317715492 };
    const double a[] = { 0.551767816921095,  -0.891362330559649, 0.271870863083578,
                         -0.144222708250752, 0.0188094528496139, -0.0023745107334603 };
    for (int k = 0; k <= 3; ++k)
    {
        EXPECT_NEAR (filter.getFeedForward (k), b[k], 1e-13);
        // The feed-forward taps are symmetric: b[6 - k] equals b[k].
        EXPECT_NEAR (filter.getFeedForward (6 - k), b[k], 1e-13);
    }
    for (int k = 1; k <= 6; ++k)
        EXPECT_NEAR (filter.getFeedback (k), a[k - 1], 1e-13);

    const auto single = makeFilter<float> (44100.0, 0.0f);
    // The float filter's coefficients are the double ones rounded to float.
    EXPECT_EQ (single.getFeedForward (0), (float) filter.getFeedForward (0));
    EXPECT_EQ (single.getFeedback (3), (float) filter.getFeedback (3));
}

TEST (AntiAliasLowpass6, ModeSelectorRoundsHalvesUp)
{
    const struct
    {
        float mode;
        int selector;
    } table[] = { { 0.0f, 1 }, { 0.25f, 2 }, { 0.5f, 2 }, { 0.75f, 3 }, { 1.0f, 3 } };
    for (const auto& row : table)
    {
        AntiAliasLowpass6<double> filter;
        filter.setMode (row.mode);
        EXPECT_EQ (filter.getMode(), row.selector) << row.mode;
    }
}

TEST (AntiAliasLowpass6, SetsByBandAndSelector)
{
    for (int selector : { 1, 2, 3, 7 })
    {
        // Below the higher bands every selector gives 10 kHz, normalised to the band's nominal
        // rate rather than the rate passed in.
        EXPECT_DOUBLE_EQ (antialias::normalisedCutoff (30000.0f, selector), 10000.0 / 24000.0);
        EXPECT_DOUBLE_EQ (antialias::normalisedCutoff (11025.0f, selector), 10000.0 / 22050.0);
    }
    EXPECT_DOUBLE_EQ (antialias::normalisedCutoff (48000.0f, 2), 15000.0 / 48000.0);
    EXPECT_DOUBLE_EQ (antialias::normalisedCutoff (96000.0f, 7), 20000.0 / 96000.0);
    // A rate above the top band is normalised to 384000.
    EXPECT_DOUBLE_EQ (antialias::normalisedCutoff (500000.0f, 1), 10000.0 / 384000.0);
    // 184199 falls in the 176400 band.
    EXPECT_DOUBLE_EQ (antialias::normalisedCutoff (184199.0f, 3), 20000.0 / 176400.0);
}

// Every set, run at its band's nominal rate: unity at DC and -3 dB at its cutoff.
TEST (AntiAliasLowpass6, EverySetHasUnityDcAndMinusThreeDecibelsAtItsCutoff)
{
    for (double rate : nominalRates)
        for (float mode : { 0.0f, 0.5f, 1.0f })
        {
            SCOPED_TRACE (::testing::Message() << rate << " Hz, mode " << mode);
            auto filter = makeFilter<double> (rate, mode);
            // The rate is nominal here, so the normalised cut-off times the rate gives the cut-off
            // in Hz.
            const double cutoff = antialias::normalisedCutoff ((float) rate, filter.getMode()) * rate;

            double y = 0.0;
            // After 20000 samples of a unit step, the output is the DC gain.
            for (int n = 0; n < 20000; ++n)
                y = filter.process (1.0);
            EXPECT_NEAR (y, 1.0, 1e-9);

            const double halfPower = 1.0 / std::sqrt (2.0);
            EXPECT_NEAR (measuredGain (makeFilter<double> (rate, mode), rate, cutoff), halfPower, 2e-3);
            EXPECT_NEAR (measuredGain (makeFilter<float> (rate, mode), rate, cutoff), halfPower, 2e-3);
        }
}

// A set meant for one rate, run on data at another: its cutoff stays where it is in Hz.
TEST (AntiAliasLowpass6, SetRunAtAnotherRateKeepsItsCutoffInHertz)
{
    EXPECT_DOUBLE_EQ (antialias::cutoffFrequency (44100.0f, 3), 20000.0);
    EXPECT_DOUBLE_EQ (antialias::cutoffFrequency (48000.0f, 2), 15000.0);
    EXPECT_DOUBLE_EQ (antialias::cutoffFrequency (30000.0f, 3), 10000.0);

    constexpr double dataRate = 96000.0;
    for (const auto& [targetRate, cutoff] :
         { std::pair{ 44100.0, 20000.0 }, std::pair{ 48000.0, 20000.0 }, std::pair{ 22050.0, 10000.0 } })
    {
        SCOPED_TRACE (::testing::Message() << "meant for " << targetRate << " Hz");
        AntiAliasLowpass6<float> filter;
        filter.setSampleRate ((float) targetRate);
        filter.setMode (1.0f);
        // The set chosen for targetRate and mode 1 is placed at the 96000 Hz data rate.
        filter.selectCoefficientsAt (dataRate);
        EXPECT_NEAR (measuredGain (filter, dataRate, cutoff), 1.0 / std::sqrt (2.0), 2e-3);
        // 1000 Hz lies well in the passband, so its gain stays within 1e-4 of unity.
        EXPECT_NEAR (measuredGain (filter, dataRate, 1000.0), 1.0, 1e-4);
    }
}
