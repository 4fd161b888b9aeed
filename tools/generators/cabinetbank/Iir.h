// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace cabinetbank
{
constexpr double pi = 3.14159265358979323846;
// Every design below turns hertz into radians with this rate; Nyquist is 48 kHz, so the 0.45 *
// sampleRate clamps further down cap corners at 43.2 kHz.
constexpr double sampleRate = 96000.0;

// Second-order sections designed by the bilinear transform (the familiar audio-EQ cookbook
// forms), run in double precision. First-order sections are biquads with b2 = a2 = 0.
struct Biquad
{
    // Coefficients are stored already divided by a0, so a0 is an implied 1; the defaults pass the
    // input through unchanged.
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;

    static Biquad normalised (double b0, double b1, double b2, double a0, double a1, double a2)
    {
        return { b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0 };
    }

    static Biquad lowPass (double frequency, double q)
    {
        // alpha = sin(w) / (2q) sets the bandwidth: 1000 Hz gives w ≈ 0.0654 rad, and a higher q
        // gives a smaller alpha and a narrower response.
        const double w = 2.0 * pi * frequency / sampleRate, c = std::cos (w),
                     alpha = std::sin (w) / (2.0 * q);
        return normalised ((1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
    }

    static Biquad highPass (double frequency, double q)
    {
        const double w = 2.0 * pi * frequency / sampleRate, c = std::cos (w),
                     alpha = std::sin (w) / (2.0 * q);
        return normalised ((1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
    }

    // Unity gain at the centre frequency.
    static Biquad bandPass (double frequency, double q)
    {
        const double w = 2.0 * pi * frequency / sampleRate, c = std::cos (w),
                     alpha = std::sin (w) / (2.0 * q);
        return normalised (alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
    }

    static Biquad peak (double frequency, double gainDb, double q)
    {
        const double w = 2.0 * pi * frequency / sampleRate, c = std::cos (w),
                     alpha = std::sin (w) / (2.0 * q);
        // This is the square root of the linear gain, so the centre reaches a^2: +6 dB gives a ≈
        // 1.41 and a centre gain of about 2, and 0 dB leaves the signal unchanged.
        const double a = std::pow (10.0, gainDb / 40.0);
        return normalised (1.0 + alpha * a, -2.0 * c, 1.0 - alpha * a, 1.0 + alpha / a, -2.0 * c,
                           1.0 - alpha / a);
    }

    static Biquad onePoleLowPass (double frequency)
    {
        // The clamp keeps tan away from its pole at Nyquist.
        const double k = std::tan (pi * std::fmin (frequency, 0.45 * sampleRate) / sampleRate);
        // Bilinear one-pole: (b0 + b1) / (1 + a1) works out to 1, so DC passes at unity.
        return { k / (1.0 + k), k / (1.0 + k), 0.0, (k - 1.0) / (k + 1.0), 0.0 };
    }

    // First-order all-pass: unity gain, phase from 0 at DC to -180 degrees at Nyquist.
    static Biquad allPass (double frequency)
    {
        // There is no clamp here, so the frequency must stay below Nyquist.
        const double k = std::tan (pi * frequency / sampleRate);
        const double a = (k - 1.0) / (k + 1.0);
        return { a, 1.0, 0.0, a, 0.0 };
    }

    // 1 / (1 - lambda z^-1): a running sum that forgets below the given frequency.
    static Biquad leakyIntegrator (double forgetFrequency)
    {
        // lambda = exp(-2 pi f / fs); 10 Hz gives lambda ≈ 0.99935 and a DC gain of about 1528.
        return { 1.0, 0.0, 0.0, -std::exp (-2.0 * pi * forgetFrequency / sampleRate), 0.0 };
    }

    void process (std::vector<double>& x, std::size_t from = 0, std::size_t to = 0) const
    {
        // A `to` of 0 means the end of the buffer.
        const std::size_t end = (to == 0 || to > x.size()) ? x.size() : to;
        // Transposed direct form II that starts at rest on every call: samples before `from` are
        // neither read nor changed.
        double s1 = 0.0, s2 = 0.0;
        for (std::size_t n = from; n < end; ++n)
        {
            const double in = x[n];
            const double out = b0 * in + s1;
            s1 = b1 * in - a1 * out + s2;
            s2 = b2 * in - a2 * out;
            x[n] = out;
        }
    }
};

// Fourth-order Butterworth low-pass as two sections.
inline void butterworthLowPass4 (std::vector<double>& x, double frequency, std::size_t from = 0)
{
    // These Q values are the two pole-pair Qs of a fourth-order Butterworth; the cascade runs from
    // `from` to the end.
    Biquad::lowPass (frequency, 0.5412).process (x, from);
    Biquad::lowPass (frequency, 1.3066).process (x, from);
}
} // namespace cabinetbank
