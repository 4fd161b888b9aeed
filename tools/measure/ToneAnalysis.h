// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

// Measurements of a steady tone through the amplifier: level, harmonic distortion and the
// energy that lands between the harmonics (aliases of the harmonics above half the sample
// rate, and noise). Plain C++, shared by the measurement tool and the tests.
//
// The analysed stretch must hold a whole number of periods of the tone: every harmonic then
// sits on one DFT bin and Parseval's rule splits the energy exactly, with no window.
namespace toneanalysis
{
constexpr double pi = 3.141592653589793;

/** Samples of the shortest stretch holding whole periods of f at rate (f and rate given to
    a tenth of a hertz), or 0 if there is none below maxLength. */
inline int wholePeriodLength (double f, double rate, int maxLength = 1 << 20)
{
    const long tenthsRate = std::lround (rate * 10.0), tenthsTone = std::lround (f * 10.0);
    long a = tenthsRate, b = tenthsTone;
    while (b != 0)
    {
        const long t = a % b;
        a = b;
        b = t;
    }
    const long n = a > 0 ? tenthsRate / a : 0;
    return n > 0 && n <= maxLength ? (int) n : 0;
}

/** Single-bin DFT: complex amplitude of frequency f (a sine of amplitude A measures A). */
inline std::complex<double> amplitudeAt (const float* x, int n, double f, double rate)
{
    // The phase steps by a rotation, renormalised now and then: no sin/cos per sample.
    const std::complex<double> step = std::polar (1.0, -2.0 * pi * f / rate);
    std::complex<double> w = 1.0, sum = 0.0;
    for (int i = 0; i < n; ++i)
    {
        sum += (double) x[i] * w;
        w *= step;
        if ((i & 1023) == 1023)
            w /= std::abs (w);
    }
    return sum * (2.0 / (double) n);
}

struct ToneFigures
{
    double rmsDb = -300.0;         // level of the whole output, dBFS (RMS of a full-scale sine: -3 dB)
    double fundamentalDb = -300.0; // level of the fundamental, dBFS (peak amplitude)
    double thdPercent = 0.0;       // harmonics 2.. below half the rate, relative to the fundamental
    double oddPercent = 0.0;       // the odd harmonics 3, 5, .. of that, alone
    double evenPercent = 0.0;      // the even harmonics 2, 4, .. alone
    double inharmonicDb = -300.0;  // energy off the harmonics and DC, relative to the whole output
};

inline double toDb (double gain)
{
    return gain > 1.0e-15 ? 20.0 * std::log10 (gain) : -300.0;
}

/** Figures of x[0..n), which must hold whole periods of f (see wholePeriodLength). */
inline ToneFigures analyseTone (const float* x, int n, double f, double rate)
{
    ToneFigures r;
    double total = 0.0, mean = 0.0;
    for (int i = 0; i < n; ++i)
    {
        total += (double) x[i] * (double) x[i];
        mean += (double) x[i];
    }
    mean /= (double) n;
    total /= (double) n;
    const double ac = std::max (total - mean * mean, 0.0);
    r.rmsDb = 10.0 * std::log10 (std::max (total, 1.0e-30));

    // Power of a sine of amplitude A is A^2 / 2; the bin at half the rate would count once.
    double harmonics = 0.0, fundamental = 0.0, odd = 0.0, even = 0.0;
    for (int h = 1; h * f < 0.5 * rate; ++h)
    {
        const double a = std::abs (amplitudeAt (x, n, h * f, rate));
        const double power = 0.5 * a * a;
        harmonics += power;
        if (h == 1)
            fundamental = a;
        else
            (h % 2 == 0 ? even : odd) += power;
    }
    r.fundamentalDb = toDb (fundamental);
    const auto percent = [fundamental] (double power)
    { return fundamental > 0.0 ? 100.0 * std::sqrt (2.0 * power) / fundamental : 0.0; };
    r.thdPercent = percent (odd + even);
    r.oddPercent = percent (odd);
    r.evenPercent = percent (even);
    const double rest = std::max (ac - harmonics, 0.0);
    r.inharmonicDb = ac > 0.0 ? 10.0 * std::log10 (std::max (rest / ac, 1.0e-30)) : -300.0;
    return r;
}

struct Loudness
{
    double peakDb = -300.0;
    double rmsDb = -300.0;
    double crestDb = 0.0; // peak over RMS
};

inline Loudness loudness (const float* x, int n)
{
    double peak = 0.0, sum = 0.0;
    for (int i = 0; i < n; ++i)
    {
        peak = std::max (peak, (double) std::abs (x[i]));
        sum += (double) x[i] * (double) x[i];
    }
    Loudness l;
    l.peakDb = toDb (peak);
    l.rmsDb = n > 0 ? 10.0 * std::log10 (std::max (sum / (double) n, 1.0e-30)) : -300.0;
    l.crestDb = l.peakDb - l.rmsDb;
    return l;
}

/** How far apart the loud and the quiet passages of a performance lie: the spread (dB) between
    the 90th and the 10th percentile of its RMS levels in 50 ms windows, over the windows within
    40 dB of the loudest one (the silences between phrases left out). */
inline double dynamicSpreadDb (const float* x, int n, double rate)
{
    const int window = (int) (0.05 * rate);
    std::vector<double> levels;
    for (int start = 0; window > 0 && start + window <= n; start += window)
    {
        double sum = 0.0;
        for (int i = start; i < start + window; ++i)
            sum += (double) x[i] * (double) x[i];
        levels.push_back (10.0 * std::log10 (sum / (double) window + 1.0e-30));
    }
    if (levels.empty())
        return 0.0;
    const double loudest = *std::max_element (levels.begin(), levels.end());
    levels.erase (
        std::remove_if (levels.begin(), levels.end(), [&] (double l) { return l < loudest - 40.0; }),
        levels.end());
    std::sort (levels.begin(), levels.end());
    const auto at = [&] (double q) { return levels[(size_t) (q * (double) (levels.size() - 1))]; };
    return at (0.9) - at (0.1);
}

/** Plucked notes: a 110 Hz sawtooth (its harmonics below 5 kHz) that starts at the given peak
    level (dBFS) and dies away with a 0.25 s time constant, plucked again every second. */
inline std::vector<float> pluckedBursts (double levelDb, double rate, int n)
{
    constexpr double f = 110.0, decaySeconds = 0.25, spacingSeconds = 1.0;
    // The band-limited sawtooth's peak, so that the level names the first peak of a pluck.
    constexpr double sawPeak = 1.82;
    std::vector<float> s ((size_t) n);
    const double a = std::pow (10.0, levelDb / 20.0) / sawPeak;
    const int spacing = (int) (spacingSeconds * rate);
    for (int i = 0; i < n; ++i)
    {
        const double t = (double) (i % spacing) / rate;
        double v = 0.0;
        for (int h = 1; h * f < 5000.0; ++h)
            v += std::sin (2.0 * pi * f * h * t) / h;
        s[(size_t) i] = (float) (a * v * std::exp (-t / decaySeconds));
    }
    return s;
}

/** A sine of the given level (dBFS, peak) and frequency. */
inline std::vector<float> sine (double f, double levelDb, double rate, int n)
{
    std::vector<float> s ((size_t) n);
    const double a = std::pow (10.0, levelDb / 20.0);
    for (int i = 0; i < n; ++i)
        s[(size_t) i] = (float) (a * std::sin (2.0 * pi * f * (double) i / rate));
    return s;
}
} // namespace toneanalysis
