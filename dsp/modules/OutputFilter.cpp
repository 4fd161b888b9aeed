// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/modules/OutputFilter.h"

#include "dsp/common/ParameterDecoding.h"
#include "dsp/framework/ModuleParameterTable.h"

#include <algorithm>

namespace
{
constexpr ModuleParameterTable filterTable (outputFilterParameters::specs);

// Exponential scales: 5..1000 Hz for the high-pass, 1000..20000 Hz for the low-pass.
constexpr float highpassLowestHz = 5.0f, highpassSpanHz = 995.0f;
constexpr float lowpassLowestHz = 1000.0f, lowpassSpanHz = 19000.0f;
constexpr float lowpassHighestHz = lowpassLowestHz + lowpassSpanHz;
} // namespace

// Returns 20000 Hz only when that lies below half the rate, so above 40 kHz; otherwise 0.45 of the
// rate. For example, 44100 Hz gives 20000 Hz, 32000 Hz gives 14400 Hz, and exactly 40000 Hz gives
// 18000 Hz, since the comparison is strict.
float OutputFilter::highestCutoff (float sampleRate) noexcept
{
    if (lowpassHighestHz < 0.5f * sampleRate)
        return lowpassHighestHz;
    return maxCutoffRatio * sampleRate;
}

OutputFilter::OutputFilter()
{
    name = "Output Filter";
    initialiseParameters (outputFilterParameters::count);
    // Starts with empty filter states and initial coefficients. The cut-offs reach the filters
    // only once they are published and taken at a block start.
    clearState();
    initCoefficients();
}

void OutputFilter::setSampleRate (float rate)
{
    // The filters take the new rate before the published cut-offs are invalidated.
    ModuleModel::setSampleRate (rate);
    highpass.setSampleRate (rate);
    lowpass.setSampleRate (rate);
    highpassHz.invalidate();
    lowpassHz.invalidate();
}

void OutputFilter::clearState()
{
    highpass.clearState();
    lowpass.clearState();
}

void OutputFilter::initCoefficients()
{
    highpass.initCoefficients();
    lowpass.initCoefficients();
    highpassHz.invalidate();
    lowpassHz.invalidate();
}

void OutputFilter::update()
{
    // Republishes both cut-offs from the stored parameters.
    bypass.requestUpdate();
    publishCutoff (outputFilterParameters::highpass);
    publishCutoff (outputFilterParameters::lowpass);
}

void OutputFilter::publishCutoff (int index) noexcept
{
    // The decoded value is scaled by the span and offset by the lowest cut-off, so a decoded 0
    // gives 5 Hz for the high-pass and 1000 Hz for the low-pass. Indices other than the two
    // cut-offs publish nothing.
    if (index == outputFilterParameters::highpass)
        highpassHz.publish (decode::curve81 (getParameter (index)) * highpassSpanHz + highpassLowestHz);
    else if (index == outputFilterParameters::lowpass)
        lowpassHz.publish (decode::curve81 (getParameter (index)) * lowpassSpanHz + lowpassLowestHz);
}

void OutputFilter::setParameter (int index, float value)
{
    // Out-of-range input falls back to the table default. The crossfade switches only when
    // storeParameter reports that the value was stored.
    const float v = decode::sanitiseNormalised (value, filterTable.defaultOf (index));
    if (storeParameter (index, v) && index == outputFilterParameters::bypass)
        bypass.setOn (decode::isOn (v));
}

void OutputFilter::parameterChanged (int index)
{
    // Any index other than bypass goes to publishCutoff, which ignores indices it does not know.
    if (index == outputFilterParameters::bypass)
        bypass.requestUpdate();
    else
        publishCutoff (index);
}

float OutputFilter::getParameterDefault (int index)
{
    return filterTable.defaultOf (index);
}
const char* OutputFilter::getParameterName (int index)
{
    return filterTable.nameOf (index);
}

void OutputFilter::setMaxBlockSize (int numSamples, bool reallocate)
{
    maxBlockSize = numSamples;
    allocateBuffers (numSamples, reallocate);
}

void OutputFilter::allocateBuffers (int numSamples, bool reallocate)
{
    bypass.allocate (numSamples, reallocate);
}

void OutputFilter::commitParameters()
{
    // The cut-offs are invalidated before update republishes both, so the next block takes fresh
    // values for both filters.
    bypass.commit (sampleRate);
    highpassHz.invalidate();
    lowpassHz.invalidate();
    update();
}

void OutputFilter::takeCutoffs() noexcept
{
    // A filter recomputes its coefficients only when take reports a pending value. Each cut-off is
    // capped at the rate's limit.
    const float highest = highestCutoff (sampleRate);
    float hz = 0.0f;
    if (highpassHz.take (hz))
    {
        highpass.setCutoff (std::min (hz, highest));
        highpass.update();
    }
    if (lowpassHz.take (hz))
    {
        lowpass.setCutoff (std::min (hz, highest));
        lowpass.update();
    }
}

void OutputFilter::processMono (float* samples, int numSamples)
{
    // An empty or negative block returns before any buffer growth or cut-off taking.
    if (numSamples <= 0)
        return;
    growForBlock (numSamples);
    // The cut-offs are taken before filtering, so the whole block runs on one set of coefficients.
    takeCutoffs();
    bypass.processMono (samples, numSamples, [this] (float* x, int n) { filterMono (x, n); });
}

void OutputFilter::processStereo (float* left, float* right, int numSamples)
{
    if (numSamples <= 0)
        return;
    growForBlock (numSamples);
    takeCutoffs();
    bypass.processStereo (left, right, numSamples,
                          [this] (float* l, float* r, int n) { filterStereo (l, r, n); });
}

void OutputFilter::filterMono (float* x, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        // Each sample runs in double through the high-pass and then the low-pass.
        double u = x[i];
        highpass.processMono (&u);
        lowpass.processMono (&u);
        x[i] = (float) u;
    }
    recoverFromNonFinite();
}

void OutputFilter::filterStereo (float* l, float* r, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        double u = l[i], w = r[i];
        highpass.processStereo (&u, &w);
        lowpass.processStereo (&u, &w);
        l[i] = (float) u;
        r[i] = (float) w;
    }
    recoverFromNonFinite();
}

// A NaN or infinite input sample would stay in the integrators for good; start them afresh
// so the next block is clean again.
void OutputFilter::recoverFromNonFinite() noexcept
{
    // If either filter's state is not finite, both are cleared.
    if (!highpass.hasFiniteState() || !lowpass.hasFiniteState())
        clearState();
}
