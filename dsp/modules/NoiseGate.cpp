// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/modules/NoiseGate.h"

#include "dsp/common/ParameterDecoding.h"
#include "dsp/framework/ModuleParameterTable.h"

#include <cmath>

namespace
{
// Supplies the defaults and names, and the fallback used when a value is sanitised.
constexpr ModuleParameterTable gateTable (gateParameters::specs);

// Time constants at full scale: the curve81 decoding spans 0..200 ms for the attack and
// 0..2000 ms for the decay.
constexpr float attackFullScaleMs = 200.0f;
constexpr float decayFullScaleMs = 2000.0f;
constexpr float msPerSecond = 1000.0f;

// Per-sample factor of a one-pole smoother; a time constant of 0 lets the gain jump to
// its target at once.
float smoothingCoefficient (float value, float fullScaleMs, float rate) noexcept
{
    // Written as a negated comparison so that NaN, like 0 or a negative value, gives coefficient
    // 0, letting the gain jump to its target.
    if (!(value > 0.0f))
        return 0.0f;
    // For example, if curve81 yields 0.05 for the attack, that is 10 ms. At 48000 Hz this gives
    // 480000 and a coefficient of exp(-1000/480000), about 0.99792.
    const float timeConstantMsTimesRate = decode::curve81 (value) * fullScaleMs * rate;
    return timeConstantMsTimesRate > 0.0f ? std::exp (-msPerSecond / timeConstantMsTimesRate) : 0.0f;
}

// One step of the gate's gain for a sample of the given level. The threshold test is
// strict: a level equal to the threshold closes the gate.
inline float nextGain (float gain, float level, float thresholdLevel, float attack, float decay) noexcept
{
    const float target = level > thresholdLevel ? 1.0f : 0.0f;
    const float c = target > gain ? attack : decay;
    // The gain moves toward the target by 1 - c per sample. From 0 toward 1 with c = 0.99792, the
    // first step gives about 0.00208.
    return (gain - target) * c + target;
}
} // namespace

NoiseGate::NoiseGate()
{
    name = "Noise Gate";
    initialiseParameters (gateParameters::count);
    clearState();
    initCoefficients();
}

void NoiseGate::setSampleRate (float rate)
{
    ModuleModel::setSampleRate (rate);
    // Both coefficients are computed from the sample rate in takeSettings, so the published times
    // are invalidated whenever the rate changes.
    attackValue.invalidate();
    decayValue.invalidate();
}

void NoiseGate::clearState()
{
    // Starts open, so audio passes at first until a quiet level lets the decay close the gate.
    gainLeft = gainRight = 1.0f;
}

void NoiseGate::update()
{
    bypass.requestUpdate();
    publishTimes();
}

void NoiseGate::publishTimes() noexcept
{
    // Publishes the raw normalised values. The audio thread turns them into coefficients in
    // takeSettings.
    attackValue.publish (getParameter (gateParameters::attack));
    decayValue.publish (getParameter (gateParameters::decay));
}

void NoiseGate::setParameter (int index, float value)
{
    const float v = decode::sanitiseNormalised (value, gateTable.defaultOf (index));
    if (!storeParameter (index, v))
        return;

    switch (index)
    {
        case gateParameters::bypass:
            bypass.setOn (decode::isOn (v));
            break;
        case gateParameters::dualMono:
            dualMono.store (decode::isOn (v), std::memory_order_relaxed);
            break;
        case gateParameters::threshold:
            // The threshold is stored already decoded, from the square of the normalised value.
            threshold.store (decode::curve81 (v * v), std::memory_order_relaxed);
            break;
        default:
            break; // attack and decay are decoded when they are published
    }
}

void NoiseGate::parameterChanged (int index)
{
    // Only the changed time is re-published; the other keeps its pending or taken value.
    if (index == gateParameters::bypass)
        bypass.requestUpdate();
    else if (index == gateParameters::attack)
        attackValue.publish (getParameter (gateParameters::attack));
    else if (index == gateParameters::decay)
        decayValue.publish (getParameter (gateParameters::decay));
}

float NoiseGate::getParameterDefault (int index)
{
    return gateTable.defaultOf (index);
}
const char* NoiseGate::getParameterName (int index)
{
    return gateTable.nameOf (index);
}

void NoiseGate::setMaxBlockSize (int numSamples, bool reallocate)
{
    maxBlockSize = numSamples;
    allocateBuffers (numSamples, reallocate);
}

void NoiseGate::allocateBuffers (int numSamples, bool reallocate)
{
    bypass.allocate (numSamples, reallocate);
}

void NoiseGate::commitParameters()
{
    bypass.commit (sampleRate);
    // The invalidation comes before update(), so both times are published again afresh.
    attackValue.invalidate();
    decayValue.invalidate();
    update();
}

NoiseGate::Settings NoiseGate::takeSettings() noexcept
{
    float v = 0.0f;
    // Coefficients are recomputed only when a new value is taken. Otherwise those from an earlier
    // block stay in use.
    if (attackValue.take (v))
        attackCoefficient = smoothingCoefficient (v, attackFullScaleMs, sampleRate);
    if (decayValue.take (v))
        decayCoefficient = smoothingCoefficient (v, decayFullScaleMs, sampleRate);
    return { threshold.load (std::memory_order_relaxed), attackCoefficient, decayCoefficient };
}

void NoiseGate::processMono (float* samples, int numSamples)
{
    if (numSamples <= 0)
        return;
    growForBlock (numSamples);
    // One snapshot per block, so the threshold and both coefficients are constant across the
    // block.
    const Settings settings = takeSettings();
    bypass.processMono (samples, numSamples, [&] (float* x, int n) { gateMono (x, n, settings); });
}

void NoiseGate::processStereo (float* left, float* right, int numSamples)
{
    if (numSamples <= 0)
        return;
    growForBlock (numSamples);
    const Settings settings = takeSettings();
    bypass.processStereo (left, right, numSamples,
                          [&] (float* l, float* r, int n) { gateStereo (l, r, n, settings); });
}

void NoiseGate::gateMono (float* x, int n, const Settings& s) noexcept
{
    float g = gainLeft;
    for (int i = 0; i < n; ++i)
    {
        g = nextGain (g, std::abs (x[i]), s.threshold, s.attack, s.decay);
        x[i] *= g;
    }
    // Both gains are set, so a later stereo block continues from the mono gain.
    gainLeft = gainRight = g;
}

void NoiseGate::gateStereo (float* l, float* r, int n, const Settings& s) noexcept
{
    float gl = gainLeft, gr = gainRight;
    // In dual mono each channel has its own gain, opened or closed by its own level.
    if (dualMono.load (std::memory_order_relaxed))
    {
        for (int i = 0; i < n; ++i)
        {
            gl = nextGain (gl, std::abs (l[i]), s.threshold, s.attack, s.decay);
            gr = nextGain (gr, std::abs (r[i]), s.threshold, s.attack, s.decay);
            l[i] *= gl;
            r[i] *= gr;
        }
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            const float al = std::abs (l[i]), ar = std::abs (r[i]);
            // In linked mode the louder channel drives one gain for both.
            gl = nextGain (gl, al > ar ? al : ar, s.threshold, s.attack, s.decay);
            l[i] *= gl;
            r[i] *= gl;
        }
        // Keeps the gains equal, so switching to dual mono later resumes both channels from the
        // shared gain.
        gr = gl;
    }
    gainLeft = gl;
    gainRight = gr;
}
