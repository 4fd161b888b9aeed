// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>

// Sixth-order Butterworth low-pass for resampling impulse responses. The coefficient set is
// chosen by sample-rate band and a cutoff selector (1: 10 kHz, 2: 15 kHz, other: 20 kHz at
// the band's nominal rate; below 34050 Hz always 10 kHz) and computed from the analog
// prototype by the bilinear transform with the cutoff prewarped, so the gain is exactly
// 1 at DC and -3 dB at the cutoff. T is float or double; the float form uses the double
// coefficients rounded once.
namespace antialias
{
/** Cutoff over rate of the set for a filter rate and selector. */
double normalisedCutoff (float sampleRate, int selector) noexcept;

/** The same set's cutoff in Hz (its normalised cutoff times the band's nominal rate). */
double cutoffFrequency (float sampleRate, int selector) noexcept;

/** The set for a normalised cutoff: b[0..6] feed-forward, a[0..5] the feedback
    coefficients of y[n-1]..y[n-6] with the sign that is added. */
void design (double normalisedCutoff, double b[7], double a[6]) noexcept;
} // namespace antialias

template <typename T = double>
class AntiAliasLowpass6
{
public:
    AntiAliasLowpass6() { clearState(); }

    void clearState() noexcept
    {
        first = {};
        second = {};
    }

    void setSampleRate (float rate) noexcept { sampleRate = rate; }
    float getSampleRate() const noexcept { return sampleRate; }

    /** Selector round(2x + 1), halves up: 0 -> 1, 0.5 -> 2, 1 -> 3. */
    void setMode (float x) noexcept
    {
        selector = std::isfinite (x) ? (int) std::floor (2.0 * (double) x + 1.5) : defaultSelector;
    }
    int getMode() const noexcept { return selector; }

    /** Loads the set for the stored rate and selector. Not per sample. */
    void selectCoefficients() noexcept { load (antialias::normalisedCutoff (sampleRate, selector)); }

    /** Loads the cutoff (in Hz) of the set for the stored rate and selector, designed for data
        that runs at dataRate instead: the filter meant for the rate an impulse goes to, run on
        the impulse before it is brought down to that rate. Not per sample. */
    void selectCoefficientsAt (double dataRate) noexcept
    {
        // Just below Nyquist at most, where the prewarp still has a finite tangent.
        constexpr double highestNormalisedCutoff = 0.49;
        const double normalised = antialias::cutoffFrequency (sampleRate, selector) / dataRate;
        load (normalised > 0.0 && normalised < highestNormalisedCutoff ? normalised
                                                                       : highestNormalisedCutoff);
    }

    T getFeedForward (int k) const noexcept { return b[k]; }
    T getFeedback (int k) const noexcept { return a[k - 1]; }

    void processInPlace (T* sample) noexcept { *sample = step (*sample, first); }
    /** A whole buffer, in order, through the first channel. */
    void processInPlace (T* samples, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            samples[i] = step (samples[i], first);
    }
    T process (T x) noexcept { return step (x, first); }
    void processStereoInPlace (T* s1, T* s2) noexcept
    {
        *s1 = step (*s1, first);
        *s2 = step (*s2, second);
    }
    T processSecond (T x) noexcept { return step (x, second); }

private:
    static constexpr int defaultSelector = 3;

    struct History
    {
        T x[6]{};
        T y[6]{};
    };

    void load (double normalisedCutoff) noexcept
    {
        double bd[7], ad[6];
        antialias::design (normalisedCutoff, bd, ad);
        for (int i = 0; i < 7; ++i)
            b[i] = (T) bd[i];
        for (int i = 0; i < 6; ++i)
            a[i] = (T) ad[i];
    }

    T step (T in, History& h) noexcept
    {
        T out = b[0] * (in + h.x[5]) + b[1] * (h.x[0] + h.x[4]) + b[2] * (h.x[1] + h.x[3]) + b[3] * h.x[2]
                + a[0] * h.y[0] + a[1] * h.y[1] + a[2] * h.y[2] + a[3] * h.y[3] + a[4] * h.y[4]
                + a[5] * h.y[5];
        // Flushes values in the denormal range to zero.
        out += (T) 1e-20;
        out -= (T) 1e-20;
        for (int i = 5; i > 0; --i)
        {
            h.x[i] = h.x[i - 1];
            h.y[i] = h.y[i - 1];
        }
        h.x[0] = in;
        h.y[0] = out;
        return out;
    }

    float sampleRate = 44100.0f;
    int selector = defaultSelector;
    T b[7]{};
    T a[6]{};
    History first, second;
};
