// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/cabinet/NewAmpCabinet.h"

#include "dsp/common/ParameterDecoding.h"
#include "dsp/framework/ModuleParameterTable.h"

#include <cmath>

namespace
{
// The table built from the specs answers the size, default and name lookups by index, and tells
// which indices belong to this module.
constexpr ModuleParameterTable parameterTable (cabinetParameters::specs);

// Side B's parameters follow side A's in the same order.
constexpr int sideStride = cabinetParameters::cabOnB - cabinetParameters::cabOnA;
// Side B's indices are mapped onto side A's case labels by subtracting this stride. The assert
// checks the last side parameter as well, so a reordering that breaks the stride fails at compile
// time. Example: cabOnB 11 minus cabOnA 2 gives 9, so micAxisB 16 lands on micAxisA 7.
static_assert (cabinetParameters::micVolumeB - cabinetParameters::micVolumeA == sideStride);

// Sent when the output of a module fed one channel turns mono or stereo.
const char* const layoutMessage = "ModuleViewController arrangeModelInputsOutputs";
} // namespace

NewAmpCabinet::NewAmpCabinet()
{
    name = "New Amp Cabinet";
    initialiseParameters (parameterTable.size());
    clearState();
    initCoefficients();
    convolution.reset();
    // The crossfade is committed at the rate the module starts with; commitParameters commits it
    // again.
    crossfade.commit (sampleRate);
}

NewAmpCabinet::~NewAmpCabinet() = default;

void NewAmpCabinet::setBackgroundWorker (BackgroundWorker* worker)
{
    rebuildJob.setWorker (worker);
}

void NewAmpCabinet::setSampleRate (float rate)
{
    ModuleModel::setSampleRate (rate);
    // Only a finite, positive rate reaches the builder, so a rebuild keeps the last usable rate
    // (44100 until one is set). The module and the convolution still take whatever rate was given.
    if (std::isfinite (rate) && rate > 0.0f)
        buildRate.store (rate, std::memory_order_release);
    convolution.setSampleRate (rate);
}

void NewAmpCabinet::reset()
{
    clearState();
    initCoefficients();
    convolution.reset();
}

void NewAmpCabinet::clearState()
{
    convolution.clearState();
}

void NewAmpCabinet::initCoefficients()
{
    // The impulse in use is silenced by reset(); the next rebuild (the commit's) replaces it.
}

void NewAmpCabinet::update()
{
    crossfade.requestUpdate();
    // An update both refreshes the crossfade and asks the worker for new impulses; it never builds
    // on the calling thread.
    rebuildImpulseResponses();
}

void NewAmpCabinet::processMono (float* samples, int numSamples)
{
    growForBlock (numSamples);
    crossfade.processMono (samples, numSamples,
                           [this] (float* x, int n)
                           {
                               convolution.takeOver (crossfade.wetGain() > 0.0f);
                               convolution.processMono (x, n);
                           });
}

void NewAmpCabinet::processStereo (float* left, float* right, int numSamples)
{
    growForBlock (numSamples);
    crossfade.processStereo (left, right, numSamples,
                             [this] (float* l, float* r, int n)
                             {
                                 convolution.takeOver (crossfade.wetGain() > 0.0f);
                                 convolution.processStereo (l, r, n);
                             });
}

void NewAmpCabinet::setParameter (int index, float value)
{
    // An index the store rejects changes no decoded setting.
    if (!storeParameter (index, value))
        return;

    // Values are clamped (NaN takes the default) before any conversion to an index.
    const float fallback = parameterTable.defaultOf (index);
    switch (index)
    {
        case cabinetParameters::onBypass:
            crossfade.setOn (decode::isOn (value));
            return;
        case cabinetParameters::stereoOn:
            stereo.store (decode::isOn (value), std::memory_order_release);
            return;
        case cabinetParameters::micMixAB:
            mix.store (decode::sanitiseNormalised (value, fallback), std::memory_order_release);
            return;
        case cabinetParameters::micVolumeAB:
            volume.store (decode::sanitiseNormalised (value, fallback), std::memory_order_release);
            return;
        default:
            break;
    }
    // Only side parameters get here, because the global ones after side B were returned above.
    // Every index from cabOnB up is taken as side B.
    const int side = index >= cabinetParameters::cabOnB ? 1 : 0;
    decodeSideParameter (sides[side], index - side * sideStride, value, fallback);
}

void NewAmpCabinet::decodeSideParameter (SideControls& side, int sideIndex, float value,
                                         float fallback) noexcept
{
    constexpr auto order = std::memory_order_release;
    // Decoded once for every case, but used only by the four continuous controls; the switches and
    // choices decode the raw value themselves.
    const float level = decode::sanitiseNormalised (value, fallback);
    switch (sideIndex)
    {
        case cabinetParameters::cabOnA:
            side.on.store (decode::isOn (value), order);
            break;
        case cabinetParameters::cabTypeA:
            // The choice is spread over the bank's cabinet count, so the stored index always names
            // a cabinet the bank holds.
            side.cabinet.store (decode::choiceHalfUp (value, CabinetBank::cabinetCount), order);
            break;
        case cabinetParameters::micTypeA:
            side.microphone.store (decode::choiceHalfUp (value, CabinetBank::microphoneCount), order);
            break;
        case cabinetParameters::micPhaseOnA:
            side.phase.store (decode::isOn (value), order);
            break;
        case cabinetParameters::micAngledOnA:
            side.angled.store (decode::isOn (value), order);
            break;
        case cabinetParameters::micAxisA:
            side.axis.store (level, order);
            break;
        case cabinetParameters::micDistanceA:
            side.distance.store (level, order);
            break;
        case cabinetParameters::micPanningA:
            side.pan.store (level, order);
            break;
        case cabinetParameters::micVolumeA:
            side.volume.store (level, order);
            break;
        default:
            break;
    }
}

void NewAmpCabinet::parameterChanged (int index)
{
    // On/off needs only the crossfade. Every other index in the table, stereoOn included, asks for
    // a rebuild, and indices outside the table are ignored.
    if (index == cabinetParameters::onBypass)
        crossfade.requestUpdate();
    else if (parameterTable.contains (index))
        rebuildImpulseResponses();
}

float NewAmpCabinet::getParameterDefault (int index)
{
    return parameterTable.defaultOf (index);
}

const char* NewAmpCabinet::getParameterName (int index)
{
    return parameterTable.nameOf (index);
}

void NewAmpCabinet::setMaxBlockSize (int numSamples, bool reallocate)
{
    maxBlockSize = numSamples;
    allocateBuffers (numSamples, reallocate);
}

void NewAmpCabinet::allocateBuffers (int numSamples, bool reallocate)
{
    crossfade.allocate (numSamples, reallocate);
}

void NewAmpCabinet::commitParameters()
{
    crossfade.commit (sampleRate);
    // Synchronisation runs while no block is processed: building here, after any rebuild
    // under way, lets the first block after a reset start with the new impulse.
    rebuildJob.runNow();
}

void NewAmpCabinet::rebuildImpulseResponses()
{
    rebuildJob.request();
}

CabinetSettings NewAmpCabinet::getDecodedSettings() const noexcept
{
    constexpr auto order = std::memory_order_acquire;
    CabinetSettings s;
    // Each atomic is loaded separately, so a rebuild can mix values from before and after a
    // concurrent change. The rebuild requested by that change then runs again with all of them.
    for (int i = 0; i < 2; ++i)
    {
        const auto& c = sides[i];
        auto& side = i == 0 ? s.a : s.b;
        side.on = c.on.load (order);
        side.cabinet = c.cabinet.load (order);
        side.microphone = c.microphone.load (order);
        side.phase = c.phase.load (order);
        side.angled = c.angled.load (order);
        side.axis = c.axis.load (order);
        side.distance = c.distance.load (order);
        side.pan = c.pan.load (order);
        side.volume = c.volume.load (order);
    }
    s.stereo = stereo.load (order);
    s.mix = mix.load (order);
    s.volume = volume.load (order);
    return s;
}

void NewAmpCabinet::runRebuild()
{
    const CabinetSettings settings = getDecodedSettings();
    // The layout is announced before the build, so whoever arranges the chain hears of a stereo
    // switch no later than the impulse built for it.
    announceLayout (settings.stereo);
    builder.build (settings, (double) buildRate.load (std::memory_order_acquire));
    // The impulses are staged and then published; the audio thread takes them over at the start of
    // its next block.
    convolution.stage (builder.getLeft(), builder.getRight(), CabinetImpulseBuilder::length);
    convolution.publish();
    // Counted after publishing, so a reader that sees the new count finds the impulse already
    // handed over.
    rebuildCount.fetch_add (1, std::memory_order_acq_rel);
}

void NewAmpCabinet::announceLayout (bool stereoOn)
{
    // Fed one channel, the module's output turns stereo with the switch; whoever arranges the
    // chain hears about each change once.
    if (getNumInputChannels() == 1)
    {
        stereoOutput.store (stereoOn, std::memory_order_release);
        // A message goes out only when the switch differs from the last announcement, so rebuilds
        // that leave the layout unchanged send nothing.
        if (announcedStereo != stereoOn)
        {
            sendActionMessage (layoutMessage);
            announcedStereo = stereoOn;
        }
    }
    else
    {
        // With more than one input channel the stereo flag is left alone, and the remembered
        // announcement is set to its opposite. Example: with stereoOutput false, announcedStereo
        // becomes true, so a later one-channel rebuild with the switch off sends the message
        // again.
        announcedStereo = !stereoOutput.load (std::memory_order_relaxed);
    }
}
