// SPDX-License-Identifier: GPL-3.0-or-later
// The built LV2's editor opened and closed in quick succession, the way an LV2 host does it:
// the UI binary's descriptor instantiated into a plain X window of ours, driven through its idle
// interface and port events, cleaned up, while the plug-in runs on an audio thread of its own.
// Nothing the editor started may run once cleanup has returned; under AddressSanitizer a late
// delivery is reported, in a release build it crashes.

#include <gtest/gtest.h>
#include <lilv/lilv.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Last: X11's macros (None, Bool, Status) break the headers above.
#include <X11/Xlib.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int32_t blockLength = 256;

// The URID map a host hands both the plug-in and its UI; called from either thread.
class UridMap
{
public:
    LV2_URID_Map* get() noexcept { return &map; }

private:
    static LV2_URID mapUri (LV2_URID_Map_Handle handle, const char* uri)
    {
        auto& self = *static_cast<UridMap*> (handle);
        const std::lock_guard<std::mutex> lock (self.mutex);
        for (size_t i = 0; i < self.uris.size(); ++i)
            if (self.uris[i] == uri)
                return (LV2_URID) (i + 1);
        self.uris.emplace_back (uri);
        return (LV2_URID) self.uris.size();
    }

    std::mutex mutex;
    std::vector<std::string> uris;
    LV2_URID_Map map{ this, mapUri };
};

struct LilvWorldDeleter
{
    void operator() (LilvWorld* world) const { lilv_world_free (world); }
};

struct DisplayCloser
{
    void operator() (Display* display) const { XCloseDisplay (display); }
};

// The plug-in on an audio thread of its own: every port connected to a buffer of ours, one
// parameter port moved now and then as a host's automation would, input a steady tone.
class RunningPlugin
{
public:
    RunningPlugin (const LilvPlugin& plugin, LilvWorld& world, UridMap& uridMap)
    {
        const uint32_t numPorts = lilv_plugin_get_num_ports (&plugin);
        std::vector<float> defaults (numPorts);
        lilv_plugin_get_port_ranges_float (&plugin, nullptr, nullptr, defaults.data());
        controls.resize (numPorts, 0.0f);
        audio.resize (numPorts);

        LilvNode* audioClass = lilv_new_uri (&world, LV2_CORE__AudioPort);
        LilvNode* inputClass = lilv_new_uri (&world, LV2_CORE__InputPort);
        for (uint32_t i = 0; i < numPorts; ++i)
        {
            const LilvPort* port = lilv_plugin_get_port_by_index (&plugin, i);
            if (lilv_port_is_a (&plugin, port, audioClass))
            {
                audio[i].resize ((size_t) blockLength);
                if (lilv_port_is_a (&plugin, port, inputClass))
                    audioInputs.push_back (i);
                continue;
            }
            controls[i] = std::isnan (defaults[i]) ? 0.0f : defaults[i];
            LilvNode* name = lilv_port_get_name (&plugin, port);
            if (name != nullptr && std::strcmp (lilv_node_as_string (name), "ampGain") == 0)
                automatedPort = (int) i;
            lilv_node_free (name);
        }
        lilv_node_free (inputClass);
        lilv_node_free (audioClass);

        const LV2_URID atomInt =
            uridMap.get()->map (uridMap.get()->handle, "http://lv2plug.in/ns/ext/atom#Int");
        options[0] = { LV2_OPTIONS_INSTANCE,
                       0,
                       uridMap.get()->map (uridMap.get()->handle,
                                           "http://lv2plug.in/ns/ext/buf-size#maxBlockLength"),
                       sizeof (int32_t),
                       atomInt,
                       &maxBlock };
        options[1] = { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr };
        const LV2_Feature mapFeature{ LV2_URID__map, uridMap.get() };
        const LV2_Feature optionsFeature{ LV2_OPTIONS__options, options };
        const LV2_Feature* features[] = { &mapFeature, &optionsFeature, nullptr };
        instance = lilv_plugin_instantiate (&plugin, sampleRate, features);
        if (instance == nullptr)
            return;
        for (uint32_t i = 0; i < numPorts; ++i)
            lilv_instance_connect_port (instance, i,
                                        audio[i].empty() ? (void*) &controls[i] : audio[i].data());
        lilv_instance_activate (instance);
        audioThread = std::thread ([this] { runUntilStopped(); });
    }

    ~RunningPlugin()
    {
        if (instance == nullptr)
            return;
        stopping.store (true, std::memory_order_release);
        audioThread.join();
        lilv_instance_deactivate (instance);
        lilv_instance_free (instance);
    }

    RunningPlugin (const RunningPlugin&) = delete;
    RunningPlugin& operator= (const RunningPlugin&) = delete;

    bool isRunning() const noexcept { return instance != nullptr; }
    LV2_Handle getHandle() const noexcept { return lilv_instance_get_handle (instance); }
    bool hasAutomatedPort() const noexcept { return automatedPort >= 0; }
    uint64_t getRuns() const noexcept { return runs.load (std::memory_order_acquire); }

private:
    void runUntilStopped()
    {
        double phase = 0.0;
        while (!stopping.load (std::memory_order_acquire))
        {
            for (const auto port : audioInputs)
                for (auto& sample : audio[port])
                    sample = 0.3f * (float) std::sin (phase += 2.0 * M_PI * 220.0 / sampleRate);
            const uint64_t run = runs.load (std::memory_order_relaxed);
            if (automatedPort >= 0 && run % 8 == 0)
                controls[(size_t) automatedPort] = (float) ((run / 8) % 10);
            lilv_instance_run (instance, (uint32_t) blockLength);
            runs.store (run + 1, std::memory_order_release);
            // About a block's worth of time between runs, as a sound card would pace it.
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }

    int32_t maxBlock = blockLength;
    LV2_Options_Option options[2]{};
    std::vector<float> controls;
    std::vector<std::vector<float>> audio;
    std::vector<uint32_t> audioInputs;
    int automatedPort = -1;
    LilvInstance* instance = nullptr;
    std::atomic<bool> stopping{ false };
    std::atomic<uint64_t> runs{ 0 };
    std::thread audioThread;
};

// What the host learns from the UI through its write function and its resize feature.
struct HostSide
{
    Display* display = nullptr;
    Window parent = 0;
    int writes = 0;

    static void write (LV2UI_Controller controller, uint32_t, uint32_t size, uint32_t protocol, const void*)
    {
        auto& self = *static_cast<HostSide*> (const_cast<void*> (controller));
        if (protocol == 0 && size == sizeof (float))
            ++self.writes;
    }

    static int resize (LV2UI_Feature_Handle handle, int width, int height)
    {
        auto& self = *static_cast<HostSide*> (handle);
        if (width <= 0 || height <= 0)
            return 1;
        XResizeWindow (self.display, self.parent, (unsigned) width, (unsigned) height);
        return 0;
    }
};

TEST (LV2EditorLifetime, OpensAndClosesQuicklyIntoAPlainWindowWhileAudioRuns)
{
    std::unique_ptr<Display, DisplayCloser> display (XOpenDisplay (nullptr));
    if (display == nullptr)
    {
        const char* required = std::getenv ("CELLARO_REQUIRE_DESKTOP");
        if (required != nullptr && std::strcmp (required, "1") == 0)
            FAIL() << "CELLARO_REQUIRE_DESKTOP=1 but no X display can be opened";
        GTEST_SKIP() << "no X display";
    }

    std::unique_ptr<LilvWorld, LilvWorldDeleter> world (lilv_world_new());
    const std::string bundleDir = std::string (CELLARO_LV2_BUNDLE) + "/";
    LilvNode* bundle = lilv_new_file_uri (world.get(), nullptr, bundleDir.c_str());
    lilv_world_load_bundle (world.get(), bundle);
    lilv_node_free (bundle);
    LilvNode* pluginUri = lilv_new_uri (world.get(), CELLARO_LV2_URI);
    const LilvPlugin* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world.get()), pluginUri);
    lilv_node_free (pluginUri);
    ASSERT_NE (plugin, nullptr);

    // The UI's binary and descriptor, found the way a host finds them.
    LilvUIs* uis = lilv_plugin_get_uis (plugin);
    ASSERT_EQ (lilv_uis_size (uis), 1u);
    const LilvUI* ui = lilv_uis_get (uis, lilv_uis_begin (uis));
    const std::string uiUri = lilv_node_as_uri (lilv_ui_get_uri (ui));
    char* uiBinary = lilv_file_uri_parse (lilv_node_as_uri (lilv_ui_get_binary_uri (ui)), nullptr);
    void* library = dlopen (uiBinary, RTLD_NOW | RTLD_LOCAL);
    lilv_free (uiBinary);
    lilv_uis_free (uis);
    ASSERT_NE (library, nullptr) << dlerror();
    const auto uiDescriptors =
        reinterpret_cast<LV2UI_DescriptorFunction> (dlsym (library, "lv2ui_descriptor"));
    ASSERT_NE (uiDescriptors, nullptr);
    const LV2UI_Descriptor* descriptor = nullptr;
    for (uint32_t i = 0; (descriptor = uiDescriptors (i)) != nullptr; ++i)
        if (uiUri == descriptor->URI)
            break;
    ASSERT_NE (descriptor, nullptr);

    UridMap uridMap;
    {
        RunningPlugin running (*plugin, *world, uridMap);
        ASSERT_TRUE (running.isRunning());
        ASSERT_TRUE (running.hasAutomatedPort());

        HostSide host;
        host.display = display.get();
        const LV2UI_Resize hostResize{ &host, HostSide::resize };
        LilvNode* latencySymbol = lilv_new_string (world.get(), "latency");
        const LilvPort* latencyOutput = lilv_plugin_get_port_by_symbol (plugin, latencySymbol);
        lilv_node_free (latencySymbol);
        ASSERT_NE (latencyOutput, nullptr);
        const uint32_t latencyPort = lilv_port_get_index (plugin, latencyOutput);
        const float latency = 0.0f;
        constexpr int cycles = 40;
        constexpr auto openFor = std::chrono::milliseconds (20);

        for (int cycle = 0; cycle < cycles; ++cycle)
        {
            SCOPED_TRACE ("cycle " + std::to_string (cycle));
            host.parent = XCreateSimpleWindow (display.get(), DefaultRootWindow (display.get()), 0, 0, 650,
                                               650, 0, 0, 0);
            XMapWindow (display.get(), host.parent);
            XSync (display.get(), False);
            // The pointer rests on the editor, as a user's does when closing it from the host.
            XWarpPointer (display.get(), 0, host.parent, 0, 0, 0, 0, 100 + 7 * cycle, 200 + 5 * cycle);

            const LV2_Feature parentFeature{ LV2_UI__parent, (void*) (uintptr_t) host.parent };
            const LV2_Feature instanceFeature{ LV2_INSTANCE_ACCESS_URI, running.getHandle() };
            const LV2_Feature mapFeature{ LV2_URID__map, uridMap.get() };
            const LV2_Feature resizeFeature{ LV2_UI__resize, const_cast<LV2UI_Resize*> (&hostResize) };
            const LV2_Feature idleFeature{ LV2_UI__idleInterface, nullptr };
            const LV2_Feature* features[] = { &parentFeature, &instanceFeature, &mapFeature,
                                              &resizeFeature, &idleFeature,     nullptr };
            LV2UI_Widget widget = nullptr;
            LV2UI_Handle handle = descriptor->instantiate (descriptor, CELLARO_LV2_URI, bundleDir.c_str(),
                                                           HostSide::write, &host, &widget, features);
            ASSERT_NE (handle, nullptr);
            EXPECT_NE (widget, nullptr);
            const auto* idle =
                static_cast<const LV2UI_Idle_Interface*> (descriptor->extension_data (LV2_UI__idleInterface));
            ASSERT_NE (idle, nullptr);

            // Open for a moment: idle calls as a host's UI loop makes them, its own window's
            // events handled, the latency output forwarded.
            const auto closeAt = std::chrono::steady_clock::now() + openFor;
            do
            {
                EXPECT_EQ (idle->idle (handle), 0);
                descriptor->port_event (handle, latencyPort, sizeof (float), 0, &latency);
                while (XPending (display.get()) > 0)
                {
                    XEvent event;
                    XNextEvent (display.get(), &event);
                }
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            } while (std::chrono::steady_clock::now() < closeAt);

            descriptor->cleanup (handle);
            XDestroyWindow (display.get(), host.parent);
            XSync (display.get(), False);
        }

        // The audio thread was running throughout.
        const uint64_t runsBefore = running.getRuns();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (60);
        while (running.getRuns() == runsBefore && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        EXPECT_GT (running.getRuns(), runsBefore);
    }
    // The UI's binary is the plug-in's: it stays loaded as long as lilv keeps it.
    dlclose (library);
}
} // namespace
