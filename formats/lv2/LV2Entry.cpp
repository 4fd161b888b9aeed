// SPDX-License-Identifier: GPL-3.0-or-later
#include "LV2EditorUI.h"
#include "LV2Layout.h"
#include "LV2PluginInstance.h"

#include <lv2/instance-access/instance-access.h>

#include <cstring>

// The binary's two entry points and the C tables behind them. Only these two symbols are
// exported; everything else stays inside the plug-in.

#define CELLARO_LV2_EXPORT extern "C" __attribute__ ((visibility ("default")))

namespace
{
using cellaro::lv2::LV2EditorUI;
using cellaro::lv2::LV2PluginInstance;

// Searches the host's null-terminated feature array by URI and returns the first match's data cast
// to T. A null array or an absent URI gives nullptr.
template <typename T>
const T* feature (const LV2_Feature* const* features, const char* uri)
{
    for (auto* const* f = features; f != nullptr && *f != nullptr; ++f)
        if (std::strcmp ((*f)->URI, uri) == 0)
            return static_cast<const T*> ((*f)->data);
    return nullptr;
}

// Every plug-in callback receives the LV2PluginInstance that instantiate created and casts it back
// here.
LV2PluginInstance* plugin (LV2_Handle h)
{
    return static_cast<LV2PluginInstance*> (h);
}
LV2EditorUI* editor (LV2UI_Handle h)
{
    return static_cast<LV2EditorUI*> (h);
}

//== The plug-in ==============================================================================
LV2_Handle instantiate (const LV2_Descriptor*, double sampleRate, const char*,
                        const LV2_Feature* const* features)
{
    // urid:map is required, as dsp.ttl states. If it is absent, or the sample rate is not positive
    // (NaN also fails the > test), the host gets a null handle.
    const auto* map = feature<LV2_URID_Map> (features, LV2_URID__map);
    if (map == nullptr || map->map == nullptr || !(sampleRate > 0.0))
        return nullptr;
    // The options feature is optional and may be null.
    return new LV2PluginInstance (sampleRate, *map,
                                  feature<LV2_Options_Option> (features, LV2_OPTIONS__options));
}

void connectPort (LV2_Handle h, uint32_t index, void* data)
{
    plugin (h)->connectPort (index, data);
}
void activate (LV2_Handle h)
{
    plugin (h)->activate();
}
void run (LV2_Handle h, uint32_t frames)
{
    plugin (h)->run (frames);
}
void deactivate (LV2_Handle h)
{
    plugin (h)->deactivate();
}
void cleanup (LV2_Handle h)
{
    // Pairs with the new in instantiate.
    delete plugin (h);
}

LV2_State_Status save (LV2_Handle h, LV2_State_Store_Function store, LV2_State_Handle handle, uint32_t,
                       const LV2_Feature* const*)
{
    return plugin (h)->save (store, handle);
}

LV2_State_Status restore (LV2_Handle h, LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle,
                          uint32_t, const LV2_Feature* const*)
{
    return plugin (h)->restore (retrieve, handle);
}

const LV2_State_Interface stateInterface{ save, restore };

// Offers only the state interface, which matches lv2:extensionData in dsp.ttl.
const void* extensionData (const char* uri)
{
    return std::strcmp (uri, LV2_STATE__interface) == 0 ? &stateInterface : nullptr;
}

// The fields follow LV2_Descriptor's order: URI, instantiate, connect_port, activate, run,
// deactivate, cleanup, extension_data.
const LV2_Descriptor pluginDescriptor{
    cellaro::lv2::pluginUri, instantiate, connectPort, activate, run, deactivate, cleanup, extensionData
};

//== The editor ===============================================================================
LV2UI_Handle instantiateUi (const LV2UI_Descriptor*, const char* pluginUri, const char*,
                            LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                            const LV2_Feature* const* features)
{
    // Refuses any plug-in URI but ours, and refuses a host that gives nowhere to put the widget.
    if (pluginUri == nullptr || std::strcmp (pluginUri, cellaro::lv2::pluginUri) != 0 || widget == nullptr)
        return nullptr;
    auto* parent = feature<void> (features, LV2_UI__parent);
    // Instance access hands over the plug-in's own handle, which instantiate created as an
    // LV2PluginInstance, so the editor reaches the processor directly.
    auto* instance = feature<void> (features, LV2_INSTANCE_ACCESS_URI);
    if (parent == nullptr || instance == nullptr)
        return nullptr;
    auto ui =
        std::make_unique<LV2EditorUI> (*plugin (const_cast<void*> (instance)), const_cast<void*> (parent),
                                       write, controller, feature<LV2UI_Resize> (features, LV2_UI__resize));
    // When no editor could be created, null tells the host the UI failed, and the unique_ptr
    // deletes the object.
    if (!ui->isOpen())
        return nullptr;
    *widget = ui->getWidget();
    // The host owns the UI until cleanupUi deletes it.
    return ui.release();
}

void cleanupUi (LV2UI_Handle h)
{
    delete editor (h);
}
// Parameter changes from the host reach the plug-in through its control ports, so the UI ignores
// port events.
void portEvent (LV2UI_Handle, uint32_t, uint32_t, uint32_t, const void*) {}

int idle (LV2UI_Handle h)
{
    return editor (h)->idle();
}
int resize (LV2UI_Feature_Handle h, int width, int height)
{
    return editor (h)->resizeFromHost (width, height);
}

const LV2UI_Idle_Interface idleInterface{ idle };
// The handle field stays null; the host passes the UI's own handle when it calls resize, which is
// why resize casts it like the other UI callbacks.
const LV2UI_Resize resizeInterface{ nullptr, resize };

const void* uiExtensionData (const char* uri)
{
    if (std::strcmp (uri, LV2_UI__idleInterface) == 0)
        return &idleInterface;
    if (std::strcmp (uri, LV2_UI__resize) == 0)
        return &resizeInterface;
    return nullptr;
}

const LV2UI_Descriptor uiDescriptor{ cellaro::lv2::uiUri, instantiateUi, cleanupUi, portEvent,
                                     uiExtensionData };
} // namespace

// There is a single plug-in, at index 0; any other index ends the host's enumeration.
CELLARO_LV2_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    return index == 0 ? &pluginDescriptor : nullptr;
}

CELLARO_LV2_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (uint32_t index)
{
    // There is a single UI, at index 0.
    return index == 0 ? &uiDescriptor : nullptr;
}
