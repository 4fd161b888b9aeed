// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LV2MessageLoop.h"
#include "LV2ParameterPorts.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <array>
#include <memory>

namespace cellaro::lv2
{
/** One instance of the plug-in in an LV2 host: our processor behind the ports of the
    description (LV2Layout.h), its state through the state extension.

    Threads: connectPort and run on the audio thread; activate, deactivate and restore in the
    host's instantiation class; save on any non-audio thread. */
class LV2PluginInstance
{
public:
    LV2PluginInstance (double sampleRate, const LV2_URID_Map& map, const LV2_Options_Option* options);
    ~LV2PluginInstance();

    void connectPort (uint32_t index, void* data) noexcept;
    void activate();
    void run (uint32_t frames) noexcept;
    void deactivate();

    LV2_State_Status save (LV2_State_Store_Function store, LV2_State_Handle handle);
    LV2_State_Status restore (LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

    juce::AudioProcessor& getProcessor() noexcept { return *processor; }
    LV2ParameterPorts& getParameterPorts() noexcept { return parameterPorts; }

private:
    void processChunk (uint32_t offset, uint32_t frames, bool enabled) noexcept;

    // Order matters: JUCE is up and its messages dispatched before the processor exists, and
    // both outlive it.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    BackgroundMessageThread messageThread;
    std::unique_ptr<juce::AudioProcessor> processor;
    LV2ParameterPorts parameterPorts{ *processor };

    const double sampleRate;
    int maxBlockSize = 4096;
    LV2_URID stateKey = 0, atomString = 0;

    std::array<const float*, 2> inputs{};
    std::array<float*, 2> outputs{};
    float* latencyPort = nullptr;
    const float* freeWheelingPort = nullptr;
    const float* enabledPort = nullptr;

    juce::AudioBuffer<float> scratch;
    juce::MidiBuffer midi;
    bool active = false;
};
} // namespace cellaro::lv2
