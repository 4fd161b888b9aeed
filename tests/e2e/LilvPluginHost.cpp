// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/LilvPluginHost.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace
{
// Lets the lilv nodes created here free themselves with lilv_node_free when they leave scope, so
// every early return in the constructor and in describePorts still releases them.
struct NodeDeleter
{
    void operator() (LilvNode* n) const { lilv_node_free (n); }
};
using Node = std::unique_ptr<LilvNode, NodeDeleter>;
} // namespace

// The steps run in order: load the bundle into a new world, find the plug-in, build the options
// and feature lists, instantiate, then connect every port. A failure at any step stores a message
// in error and returns. If that happens before instantiation, instance stays null, and every
// method that checks it then does nothing.
LilvPluginHost::LilvPluginHost (const std::string& bundlePath, const std::string& pluginUri,
                                double sampleRate, int maxBlock)
    : maxBlockLength (maxBlock)
{
    world = lilv_world_new();
    // The bundle folder's name may hold blanks: load it by its file URI, as a host does.
    Node bundle (lilv_new_file_uri (world, nullptr, (bundlePath + "/").c_str()));
    lilv_world_load_bundle (world, bundle.get());
    Node uri (lilv_new_uri (world, pluginUri.c_str()));
    plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri.get());
    if (plugin == nullptr)
    {
        error = "no plug-in " + pluginUri + " in " + bundlePath;
        return;
    }

    // Both block-length options point at this one int32, which must outlive the instance because
    // the plug-in may keep the options pointer.
    blockLengthValue = maxBlockLength;
    const LV2_URID atomInt = urid (LV2_ATOM__Int);
    for (const char* key : { LV2_BUF_SIZE__maxBlockLength, LV2_BUF_SIZE__nominalBlockLength })
        options.push_back (
            { LV2_OPTIONS_INSTANCE, 0, urid (key), sizeof (int32_t), atomInt, &blockLengthValue });
    // The all-zero option ends the array. It is pushed last, and options never grows afterwards,
    // so options.data() below stays valid.
    options.push_back ({ LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr });
    // features holds pointers into featureStore and ends with a null entry, as LV2 feature arrays
    // must. featureStore is not resized after this, so those pointers stay valid. The class cannot
    // be copied, so &uridMap and &blockLengthValue also stay valid.
    featureStore = { { LV2_URID__map, &uridMap }, { LV2_OPTIONS__options, options.data() } };
    for (auto& f : featureStore)
        features.push_back (&f);
    features.push_back (nullptr);

    instance = lilv_plugin_instantiate (plugin, sampleRate, features.data());
    if (instance == nullptr)
    {
        error = "the plug-in did not instantiate";
        return;
    }
    // Until this runs, no port has a buffer, so the plug-in must not be run before describePorts
    // completes.
    describePorts();
}

LilvPluginHost::~LilvPluginHost()
{
    // An active instance is deactivated before it is freed. The instance is freed before the world
    // that holds the plug-in's description.
    if (instance != nullptr)
    {
        if (active)
            deactivate();
        lilv_instance_free (instance);
    }
    lilv_world_free (world);
}

// The plug-in calls this with the handle given in uridMap, which is this host. A null URI is
// mapped as the empty string.
LV2_URID LilvPluginHost::map (LV2_URID_Map_Handle handle, const char* uri)
{
    return static_cast<LilvPluginHost*> (handle)->urid (uri != nullptr ? uri : "");
}

// Each new URI gets the next number, starting at 1, so 0 is never returned. For example, mapping
// "a", then "b", then "a" again gives 1, 2, 1. The lookup is a linear search over every URI mapped
// so far.
LV2_URID LilvPluginHost::urid (const std::string& uri)
{
    const auto found = std::find (uris.begin(), uris.end(), uri);
    if (found != uris.end())
        return (LV2_URID) (found - uris.begin()) + 1;
    uris.push_back (uri);
    return (LV2_URID) uris.size();
}

void LilvPluginHost::describePorts()
{
    Node audioClass (lilv_new_uri (world, LILV_URI_AUDIO_PORT));
    Node controlClass (lilv_new_uri (world, LILV_URI_CONTROL_PORT));
    Node inputClass (lilv_new_uri (world, LILV_URI_INPUT_PORT));
    Node freeWheeling (lilv_new_uri (world, LV2_CORE__freeWheeling));

    const uint32_t count = lilv_plugin_get_num_ports (plugin);
    ports.resize (count);
    // Ranges the plug-in leaves unspecified come back as NaN; the control branch below replaces
    // them.
    std::vector<float> minimum (count), maximum (count), defaults (count);
    lilv_plugin_get_port_ranges_float (plugin, minimum.data(), maximum.data(), defaults.data());
    for (uint32_t i = 0; i < count; ++i)
    {
        const LilvPort* lilvPort = lilv_plugin_get_port_by_index (plugin, i);
        auto& p = ports[i];
        p.audio = lilv_port_is_a (plugin, lilvPort, audioClass.get());
        p.input = lilv_port_is_a (plugin, lilvPort, inputClass.get());
        // Only audio and control ports are connected. Any other kind of port stops the loop with
        // an error and leaves the later ports unconnected.
        if (!p.audio && !lilv_port_is_a (plugin, lilvPort, controlClass.get()))
        {
            error = "port " + std::to_string (i) + " is neither audio nor control";
            return;
        }
        p.symbol = lilv_node_as_string (lilv_port_get_symbol (plugin, lilvPort));
        Node name (lilv_port_get_name (plugin, lilvPort));
        p.name = name != nullptr ? lilv_node_as_string (name.get()) : "";
        if (p.audio)
        {
            // The buffer is sized to the maximum block, which is why run clamps its frame count to
            // maxBlockLength.
            p.samples.assign ((size_t) maxBlockLength, 0.0f);
            (p.input ? audioInputs : audioOutputs).push_back ((int) i);
            // The connected addresses point into ports, which was resized once above and never
            // resized again, so they stay valid for the instance's life.
            lilv_instance_connect_port (instance, i, p.samples.data());
        }
        else
        {
            // If no range is given, the port falls back to 0 to 1, and its default falls back to
            // the minimum.
            p.minimum = std::isnan (minimum[i]) ? 0.0f : minimum[i];
            p.maximum = std::isnan (maximum[i]) ? 1.0f : maximum[i];
            p.value = std::isnan (defaults[i]) ? p.minimum : defaults[i];
            lilv_instance_connect_port (instance, i, &p.value);
        }
    }
    // If no port carries the free-wheeling designation, freeWheelingPort stays -1 and
    // setFreeWheeling does nothing.
    if (const LilvPort* fw =
            lilv_plugin_get_port_by_designation (plugin, inputClass.get(), freeWheeling.get()))
        freeWheelingPort = (int) lilv_port_get_index (plugin, fw);
    // run always copies exactly two channels in and two out, so any other count is reported as an
    // error.
    if (audioInputs.size() != 2 || audioOutputs.size() != 2)
        error = "the plug-in does not have two audio inputs and two outputs";
}

// Returns the first control input port whose name or symbol matches. Its index in ports is the
// plug-in's port index.
int LilvPluginHost::findControlInput (const std::string& nameOrSymbol) const
{
    for (size_t i = 0; i < ports.size(); ++i)
        if (!ports[i].audio && ports[i].input
            && (ports[i].name == nameOrSymbol || ports[i].symbol == nameOrSymbol))
            return (int) i;
    return -1;
}

// at() throws for -1, the value findControlInput returns when no port is found.
float LilvPluginHost::getMinimum (int port) const
{
    return ports.at ((size_t) port).minimum;
}

float LilvPluginHost::getMaximum (int port) const
{
    return ports.at ((size_t) port).maximum;
}

// Only the connected buffer is written; the plug-in reads the new value at its next run.
void LilvPluginHost::setControl (int port, float value)
{
    ports.at ((size_t) port).value = value;
}

void LilvPluginHost::setFreeWheeling (bool on)
{
    if (freeWheelingPort >= 0)
        setControl (freeWheelingPort, on ? 1.0f : 0.0f);
}

// This is null when the plug-in provides no state interface, and saveState and restoreState both
// check for that.
const LV2_State_Interface* LilvPluginHost::stateInterface() const
{
    if (instance == nullptr)
        return nullptr;
    return static_cast<const LV2_State_Interface*> (
        lilv_instance_get_extension_data (instance, LV2_STATE__interface));
}

// Only atom String values are accepted, and only the first one stored: a second property, key 0,
// or a URID this host never handed out gets an error. The text is cut at its first NUL within
// size, so "ab\0" with size 3 is kept as "ab".
LV2_State_Status LilvPluginHost::store (LV2_State_Handle handle, uint32_t key, const void* value, size_t size,
                                        uint32_t type, uint32_t)
{
    auto& host = *static_cast<LilvPluginHost*> (handle);
    if (type != host.urid (LV2_ATOM__String))
        return LV2_STATE_ERR_BAD_TYPE;
    if (!host.stateText.key.empty() || key == 0 || key > host.uris.size())
        return LV2_STATE_ERR_UNKNOWN;
    const auto* text = static_cast<const char*> (value);
    host.stateText = { host.uris[key - 1], std::string (text, std::find (text, text + size, '\0')) };
    return LV2_STATE_SUCCESS;
}

// Only the key given to restoreState is answered. The size counts the terminating NUL, and the
// returned pointer stays valid because stateText is not touched while restore runs.
const void* LilvPluginHost::retrieve (LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type,
                                      uint32_t* flags)
{
    auto& host = *static_cast<LilvPluginHost*> (handle);
    if (key != host.stateKey)
        return nullptr;
    *size = host.stateText.text.size() + 1;
    *type = host.urid (LV2_ATOM__String);
    *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
    return host.stateText.text.c_str();
}

LilvPluginHost::StateText LilvPluginHost::saveState()
{
    // Clearing stateText lets store accept the first property of this save. With no state
    // interface, the key comes back empty.
    stateText = {};
    if (const auto* state = stateInterface())
        state->save (lilv_instance_get_handle (instance), store, this,
                     LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features.data());
    return stateText;
}

bool LilvPluginHost::restoreState (const StateText& state)
{
    const auto* interface = stateInterface();
    if (interface == nullptr || state.key.empty())
        return false;
    stateText = state;
    // The key's URI is mapped through the same table as the plug-in's own lookups, so the
    // plug-in's request for that URI yields the same URID.
    stateKey = urid (state.key);
    const auto status = interface->restore (lilv_instance_get_handle (instance), retrieve, this,
                                            LV2_STATE_IS_POD, features.data());
    return status == LV2_STATE_SUCCESS;
}

void LilvPluginHost::activate()
{
    // These guards make repeated calls harmless, and the destructor relies on them.
    if (instance != nullptr && !active)
    {
        lilv_instance_activate (instance);
        active = true;
    }
}

void LilvPluginHost::deactivate()
{
    if (instance != nullptr && active)
    {
        lilv_instance_deactivate (instance);
        active = false;
    }
}

void LilvPluginHost::run (const float* const* inputs, float* const* outputs, int frames)
{
    if (instance == nullptr || !active)
        return;
    // The frame count is clamped to the port buffers: with a maximum of 256, a request for 300
    // frames copies and runs 256, and a negative count runs 0. The callers' arrays must hold one
    // pointer per audio port, which is two after a successful describePorts.
    frames = std::clamp (frames, 0, maxBlockLength);
    for (size_t ch = 0; ch < audioInputs.size(); ++ch)
        std::memcpy (ports[(size_t) audioInputs[ch]].samples.data(), inputs[ch],
                     sizeof (float) * (size_t) frames);
    lilv_instance_run (instance, (uint32_t) frames);
    for (size_t ch = 0; ch < audioOutputs.size(); ++ch)
        std::memcpy (outputs[ch], ports[(size_t) audioOutputs[ch]].samples.data(),
                     sizeof (float) * (size_t) frames);
}
