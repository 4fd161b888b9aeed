// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/modules/NewAmpLimiter.h"

#include "dsp/common/ParameterDecoding.h"
#include "dsp/framework/ModuleParameterTable.h"
#include "dsp/modules/NewAmpLimiterParameters.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr ModuleParameterTable limiterTable (limiterParameters::specs);

// -0.1 dB as a natural logarithm of the gain.
constexpr float ceilingLog = -0.01151292584836483f;
// Sets the attack share p by p^(W + 1) = 1/101.
constexpr double attackResidual = 0.00990099009900991;
constexpr float releaseSeconds = 0.1f;
// Keeps the rings and the window mean clear of denormals and of a zero mean.
constexpr float denormalOffset = 1e-20f;
// An age beyond any window: the first sample after a clear scans the window.
constexpr int staleAge = 255;

struct WindowBand
{
    double below;
    int window;
};
// About half a millisecond per band.
constexpr WindowBand windowBands[] = {
    { 23025.0, 11 }, { 34050.0, 12 },  { 46000.0, 22 },  { 68000.0, 24 },
    { 92000.0, 44 }, { 136200.0, 48 }, { 184200.0, 88 },
};

// A NaN or infinity would stay in the smoothed ring and the window mean for good; it
// enters as silence instead.
inline float finiteOrSilence (float x) noexcept
{
    return std::abs (x) <= std::numeric_limits<float>::max() ? x : 0.0f;
}
} // namespace

NewAmpLimiter::NewAmpLimiter()
{
    name = "New Amp Limiter";
    initialiseParameters (limiterTable.size());
    deriveCoefficients();
    clearState();
    initCoefficients();
}

int NewAmpLimiter::windowForRate (double rate) noexcept
{
    for (const auto& band : windowBands)
        if (rate < band.below)
            return band.window;
    return maxWindow;
}

void NewAmpLimiter::setSampleRate (float rate)
{
    ModuleModel::setSampleRate (rate);
    deriveCoefficients();
}

void NewAmpLimiter::deriveCoefficients() noexcept
{
    window = windowForRate (sampleRate);
    ceiling = (double) std::exp (ceilingLog);

    // A higher peak pulls the smoothed level by the share p per sample.
    const double p = std::exp (std::log (attackResidual) / (double) (window + 1));
    attack = 1.0 - p;

    // Peaks are raised against the running mean so that the window mean of the smoothed
    // ring has reached a new peak by the time that peak leaves the delay line.
    double sum = 0.0;
    for (int e = window + 1; e >= 2; --e)
        sum += std::pow (p, (double) e);
    correction = sum / (double) window;
    // Reciprocals keep divisions out of the per-sample feedback path.
    correctionScale = 1.0 / (1.0 - correction);
    inverseWindow = 1.0 / (double) window;

    release = std::exp (-1.0 / (double) (sampleRate * releaseSeconds));
}

void NewAmpLimiter::clearState()
{
    inputLeft.fill (0.0);
    inputRight.fill (0.0);
    smoothed.fill (0.0);
    peaks.fill (0.0);
    maxAge = staleAge;
    mean = 0.0;
    position = 0;
}

void NewAmpLimiter::update()
{
    bypass.requestUpdate();
}

void NewAmpLimiter::setParameter (int index, float value)
{
    const float v = decode::sanitiseNormalised (value, limiterTable.defaultOf (index));
    if (storeParameter (index, v) && index == limiterParameters::on)
        bypass.setOn (decode::isOn (v));
}

void NewAmpLimiter::parameterChanged (int index)
{
    if (index == limiterParameters::on)
        bypass.requestUpdate();
}

float NewAmpLimiter::getParameterDefault (int index)
{
    return limiterTable.defaultOf (index);
}
const char* NewAmpLimiter::getParameterName (int index)
{
    return limiterTable.nameOf (index);
}

void NewAmpLimiter::setMaxBlockSize (int numSamples, bool reallocate)
{
    maxBlockSize = numSamples;
    allocateBuffers (numSamples, reallocate);
}

void NewAmpLimiter::allocateBuffers (int numSamples, bool reallocate)
{
    bypass.allocate (numSamples, reallocate);
}

void NewAmpLimiter::commitParameters()
{
    bypass.commit (sampleRate);
    update();
}

// Steps for the sample at the current position, given its peak level; returns its gain.
double NewAmpLimiter::nextGain (double level) noexcept
{
    const int n = position;
    const double f = (level - correction * mean) * correctionScale;
    peaks[(size_t) n] = level > f ? level : f;

    // Window maximum, tracked by the age of the last maximum; rescanned only when that one
    // has left the window. Among equal values the oldest wins.
    double highest;
    if (maxAge > window - 1)
    {
        highest = peaks[(size_t) n];
        maxAge = 0;
        for (int age = 1; age < window; ++age)
        {
            const double v = peaks[(size_t) ((n - age) & ringMask)];
            if (v >= highest)
            {
                highest = v;
                maxAge = age;
            }
        }
    }
    else
    {
        highest = peaks[(size_t) ((n - maxAge) & ringMask)];
        if (peaks[(size_t) n] >= highest)
        {
            highest = peaks[(size_t) n];
            maxAge = 0;
        }
    }
    ++maxAge;

    const double c = highest > mean ? attack : release;
    smoothed[(size_t) n] = c * smoothed[(size_t) ((n - 1) & ringMask)] + (1.0 - c) * highest;

    // Four partial sums: one serial chain of W additions would bound the speed of the loop.
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    int age = 0;
    for (; age + 4 <= window; age += 4)
    {
        s0 += smoothed[(size_t) ((n - age) & ringMask)];
        s1 += smoothed[(size_t) ((n - age - 1) & ringMask)];
        s2 += smoothed[(size_t) ((n - age - 2) & ringMask)];
        s3 += smoothed[(size_t) ((n - age - 3) & ringMask)];
    }
    for (; age < window; ++age)
        s0 += smoothed[(size_t) ((n - age) & ringMask)];
    mean = ((s0 + s1) + (s2 + s3)) * inverseWindow;

    return mean > 1.0 ? 1.0 / mean : 1.0;
}

void NewAmpLimiter::limitMono (float* x, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const int n = position;
        inputLeft[(size_t) n] = (double) (finiteOrSilence (x[i]) + denormalOffset);
        const double gain = nextGain (std::abs (inputLeft[(size_t) n]));
        const auto delayed = (size_t) ((n - window + 1) & ringMask);
        x[i] = (float) (gain * inputLeft[delayed] * ceiling);
        position = (n + 1) & ringMask;
    }
}

void NewAmpLimiter::limitStereo (float* l, float* r, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const int n = position;
        const double inL = (double) (finiteOrSilence (l[i]) + denormalOffset);
        const double inR = (double) (finiteOrSilence (r[i]) + denormalOffset);
        inputLeft[(size_t) n] = inL;
        inputRight[(size_t) n] = inR;
        const double gain = nextGain (std::max (std::abs (inL), std::abs (inR)));
        const auto delayed = (size_t) ((n - window + 1) & ringMask);
        l[i] = (float) (gain * inputLeft[delayed] * ceiling);
        r[i] = (float) (gain * inputRight[delayed] * ceiling);
        position = (n + 1) & ringMask;
    }
}

void NewAmpLimiter::processMono (float* samples, int numSamples)
{
    if (numSamples <= 0)
        return;
    growForBlock (numSamples);
    bypass.processMono (samples, numSamples, [this] (float* x, int n) { limitMono (x, n); });
}

void NewAmpLimiter::processStereo (float* left, float* right, int numSamples)
{
    if (numSamples <= 0)
        return;
    growForBlock (numSamples);
    bypass.processStereo (left, right, numSamples,
                          [this] (float* l, float* r, int n) { limitStereo (l, r, n); });
}
