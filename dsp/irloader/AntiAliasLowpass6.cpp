// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/irloader/AntiAliasLowpass6.h"

namespace
{
struct Band
{
    float upperRate; // the band holds rates below this
    double nominalRate;
    bool tenKilohertzOnly;
};

constexpr Band bands[] = {
    { 23025.0f, 22050.0, true },    { 34050.0f, 24000.0, true },    { 46000.0f, 44100.0, false },
    { 68000.0f, 48000.0, false },   { 92000.0f, 88200.0, false },   { 136000.0f, 96000.0, false },
    { 184200.0f, 176400.0, false }, { 272400.0f, 192000.0, false },
};
constexpr double topNominalRate = 384000.0;

constexpr double cutoffs[] = { 10000.0, 15000.0, 20000.0 };
constexpr int order = 6;
constexpr double pi = 3.14159265358979323846;

struct Choice
{
    double cutoff, nominalRate;
};

Choice choose (float sampleRate, int selector) noexcept
{
    const int choice = selector == 1 ? 0 : (selector == 2 ? 1 : 2);
    for (const auto& band : bands)
        if (sampleRate < band.upperRate)
            return { band.tenKilohertzOnly ? cutoffs[0] : cutoffs[choice], band.nominalRate };
    return { cutoffs[choice], topNominalRate };
}
} // namespace

double antialias::normalisedCutoff (float sampleRate, int selector) noexcept
{
    const auto c = choose (sampleRate, selector);
    return c.cutoff / c.nominalRate;
}

double antialias::cutoffFrequency (float sampleRate, int selector) noexcept
{
    return choose (sampleRate, selector).cutoff;
}

void antialias::design (double fc, double b[7], double a[6]) noexcept
{
    // Analog sections s^2 + c s + 1 with c = 2 sin((2k - 1) pi / 12); with s = (1/K)(1 - z^-1)/(1 + z^-1)
    // and K = tan (pi fc) each becomes (1 + cK + K^2) + (2K^2 - 2) z^-1 + (1 - cK + K^2) z^-2 over
    // K^2 (1 + z^-1)^2.
    const double k = std::tan (pi * fc);
    const double k2 = k * k;
    double den[order + 1] = { 1.0 };
    for (int section = 1; section <= order / 2; ++section)
    {
        const double c = 2.0 * std::sin ((2 * section - 1) * pi / (2.0 * order));
        const double q[3] = { 1.0 + c * k + k2, 2.0 * k2 - 2.0, 1.0 - c * k + k2 };
        double next[order + 1] = {};
        for (int i = 0; i <= order - 2; ++i)
            for (int j = 0; j < 3; ++j)
                next[i + j] += den[i] * q[j];
        for (int i = 0; i <= order; ++i)
            den[i] = next[i];
    }

    double denominatorAtDc = 0.0;
    for (int i = 0; i <= order; ++i)
        denominatorAtDc += den[i];
    const double a0 = den[0];
    // Numerator g (1 + z^-1)^6 with g chosen for a gain of exactly 1 at DC, where (1 + 1)^6 = 64.
    const double gain = denominatorAtDc / a0 / 64.0;
    constexpr double binomial[order + 1] = { 1, 6, 15, 20, 15, 6, 1 };
    for (int i = 0; i <= order; ++i)
        b[i] = gain * binomial[i];
    for (int i = 1; i <= order; ++i)
        a[i - 1] = -den[i] / a0;
}
