// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <lilv/lilv.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <string>
#include <vector>

/** The built LV2 run the way an LV2 host runs it, through lilv: the plug-in instantiated from
    its bundle with a URID map and the block length as an option, every port connected to a
    buffer of ours, control values set on the ports between runs, and the state saved and
    restored through the plug-in's state interface. One thread, no real time. */
class LilvPluginHost
{
public:
    LilvPluginHost (const std::string& bundlePath, const std::string& pluginUri, double sampleRate,
                    int maxBlockLength);
    ~LilvPluginHost();

    LilvPluginHost (const LilvPluginHost&) = delete;
    LilvPluginHost& operator= (const LilvPluginHost&) = delete;

    /** Empty once the plug-in is instantiated and every port connected. */
    const std::string& getError() const noexcept { return error; }

    /** The control input port whose name or symbol is nameOrSymbol; -1 when there is none. */
    int findControlInput (const std::string& nameOrSymbol) const;
    float getMinimum (int port) const;
    float getMaximum (int port) const;
    /** Sets a control input port; the plug-in reads it at its next run. */
    void setControl (int port, float value);
    /** The host's free-wheeling (offline export) port. */
    void setFreeWheeling (bool on);

    /** One text property of a saved state: its key's URI and its text. */
    struct StateText
    {
        std::string key, text;
    };

    /** Saves the plug-in's state; its first string property (key empty when it stored none). */
    StateText saveState();
    /** Hands the plug-in's restore this one string property; true when it took it. */
    bool restoreState (const StateText& state);

    void activate();
    void deactivate();
    /** One run of frames (at most the maximum block length) from two input channels to two
        output channels; nothing before activation. */
    void run (const float* const* inputs, float* const* outputs, int frames);

private:
    struct Port
    {
        bool audio = false, input = false;
        std::string name, symbol;
        float minimum = 0.0f, maximum = 1.0f;
        float value = 0.0f;         // a control port's buffer
        std::vector<float> samples; // an audio port's buffer
    };

    static LV2_URID map (LV2_URID_Map_Handle handle, const char* uri);
    static LV2_State_Status store (LV2_State_Handle handle, uint32_t key, const void* value, size_t size,
                                   uint32_t type, uint32_t flags);
    static const void* retrieve (LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type,
                                 uint32_t* flags);
    LV2_URID urid (const std::string& uri);
    void describePorts();
    const LV2_State_Interface* stateInterface() const;

    std::string error;
    const int maxBlockLength;
    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
    LilvInstance* instance = nullptr;
    bool active = false;

    std::vector<std::string> uris; // URID n is uris[n - 1]
    LV2_URID_Map uridMap{ this, map };
    int32_t blockLengthValue = 0;
    std::vector<LV2_Options_Option> options;
    std::vector<LV2_Feature> featureStore;
    std::vector<const LV2_Feature*> features;

    std::vector<Port> ports;
    int freeWheelingPort = -1;
    std::vector<int> audioInputs, audioOutputs;

    // The string property passed through save and restore.
    StateText stateText;
    LV2_URID stateKey = 0;
};
