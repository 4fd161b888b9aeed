// SPDX-License-Identifier: GPL-3.0-or-later
#include "LV2PluginInstance.h"

#include "LV2Layout.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>

#include <cstring>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace cellaro::lv2
{
namespace
{
    std::unique_ptr<juce::AudioProcessor> createProcessor()
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_LV2);
        std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        return processor;
    }

    // The largest block the host promises, from its options; 0 when it says nothing usable.
    int blockLengthOption (const LV2_URID_Map& map, const LV2_Options_Option* options)
    {
        if (options == nullptr)
            return 0;
        const LV2_URID atomInt = map.map (map.handle, LV2_ATOM__Int);
        const LV2_URID keys[] = { map.map (map.handle, LV2_BUF_SIZE__maxBlockLength),
                                  map.map (map.handle, LV2_BUF_SIZE__nominalBlockLength) };
        for (const auto key : keys)
            for (const auto* o = options; o->key != 0; ++o)
                if (o->key == key && o->type == atomInt && o->size == sizeof (int32_t) && o->value != nullptr)
                {
                    int32_t value;
                    std::memcpy (&value, o->value, sizeof value);
                    if (value > 0 && value <= 65536)
                        return value;
                }
        return 0;
    }
} // namespace

LV2PluginInstance::LV2PluginInstance (double rate, const LV2_URID_Map& map, const LV2_Options_Option* options)
    : processor (createProcessor())
    , sampleRate (rate)
{
    if (const int promised = blockLengthOption (map, options); promised > 0)
        maxBlockSize = promised;
    stateKey = map.map (map.handle, stateKeyUri);
    atomString = map.map (map.handle, LV2_ATOM__String);
    processor->setPlayConfigDetails (numAudioChannels, numAudioChannels, sampleRate, maxBlockSize);
}

LV2PluginInstance::~LV2PluginInstance()
{
    if (active)
        deactivate();
}

void LV2PluginInstance::connectPort (uint32_t index, void* data) noexcept
{
    switch (index)
    {
        case port::audioIn1:
        case port::audioIn2:
            inputs[index - port::audioIn1] = static_cast<const float*> (data);
            return;
        case port::audioOut1:
        case port::audioOut2:
            outputs[index - port::audioOut1] = static_cast<float*> (data);
            return;
        case port::latency:
            latencyPort = static_cast<float*> (data);
            return;
        case port::freeWheeling:
            freeWheelingPort = static_cast<const float*> (data);
            return;
        case port::enabled:
            enabledPort = static_cast<const float*> (data);
            return;
        default:
            parameterPorts.connect ((int) index - (int) port::firstParameter,
                                    static_cast<const float*> (data));
    }
}

void LV2PluginInstance::activate()
{
    // Work on a copy of the input: the host may hand one buffer as an input and an output.
    scratch.setSize (numAudioChannels, maxBlockSize);
    midi.ensureSize (64);
    // Ports the host set before activation (a session's values, an automation lane's start) are
    // what the processor is prepared with; from then on a run applies what moves from there.
    // Otherwise a port set to one value before activation and back to its default before the
    // first run would look untouched at that run, and the change would never be heard.
    parameterPorts.applyHostValues();
    processor->setRateAndBufferSizeDetails (sampleRate, maxBlockSize);
    processor->prepareToPlay (sampleRate, maxBlockSize);
    active = true;
}

void LV2PluginInstance::deactivate()
{
    processor->releaseResources();
    active = false;
}

void LV2PluginInstance::run (uint32_t frames) noexcept
{
    if (!active)
        return;
    parameterPorts.applyHostValues();

    // Free-wheeling is the host's offline export: the processor may take its time.
    const bool freeWheeling = freeWheelingPort != nullptr && *freeWheelingPort >= 0.5f;
    if (freeWheeling != processor->isNonRealtime())
        processor->setNonRealtime (freeWheeling);
    const bool enabled = enabledPort == nullptr || !(*enabledPort < 0.5f);

    for (uint32_t done = 0; done < frames;)
    {
        const uint32_t n = std::min (frames - done, (uint32_t) maxBlockSize);
        processChunk (done, n, enabled);
        done += n;
    }

    if (latencyPort != nullptr)
        *latencyPort = (float) processor->getLatencySamples();
}

void LV2PluginInstance::processChunk (uint32_t offset, uint32_t frames, bool enabled) noexcept
{
    for (int ch = 0; ch < numAudioChannels; ++ch)
    {
        if (inputs[(size_t) ch] != nullptr)
            scratch.copyFrom (ch, 0, inputs[(size_t) ch] + offset, (int) frames);
        else
            scratch.clear (ch, 0, (int) frames);
    }

    juce::AudioBuffer<float> block (scratch.getArrayOfWritePointers(), numAudioChannels, (int) frames);
    midi.clear();
    {
        const juce::ScopedLock lock (processor->getCallbackLock());
        if (processor->isSuspended())
            block.clear();
        else if (enabled)
            processor->processBlock (block, midi);
        else
            processor->processBlockBypassed (block, midi);
    }

    for (int ch = 0; ch < numAudioChannels; ++ch)
        if (outputs[(size_t) ch] != nullptr)
            std::memcpy (outputs[(size_t) ch] + offset, block.getReadPointer (ch), sizeof (float) * frames);
}

LV2_State_Status LV2PluginInstance::save (LV2_State_Store_Function store, LV2_State_Handle handle)
{
    // Port values the host has set but not yet run belong in the saved state: the host saves
    // them beside it.
    parameterPorts.applyPendingHostValues();

    juce::MemoryBlock block;
    processor->getStateInformation (block);
    const auto text = block.toBase64Encoding();
    return store (handle, stateKey, text.toRawUTF8(), text.getNumBytesAsUTF8() + 1, atomString,
                  LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status LV2PluginInstance::restore (LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle)
{
    size_t size = 0;
    uint32_t type = 0, flags = 0;
    const auto* data = static_cast<const char*> (retrieve (handle, stateKey, &size, &type, &flags));
    if (data == nullptr)
        return LV2_STATE_ERR_NO_PROPERTY;
    if (type != atomString)
        return LV2_STATE_ERR_BAD_TYPE;

    // The text ends at its terminator or at the stored size, whichever comes first.
    const auto length = (size_t) (std::find (data, data + size, '\0') - data);
    juce::MemoryBlock block;
    if (!block.fromBase64Encoding (juce::String::fromUTF8 (data, (int) length)) || block.isEmpty())
        return LV2_STATE_ERR_UNKNOWN;
    processor->setStateInformation (block.getData(), (int) block.getSize());
    return LV2_STATE_SUCCESS;
}
} // namespace cellaro::lv2
