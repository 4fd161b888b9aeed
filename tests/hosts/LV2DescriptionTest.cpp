// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/ParameterTable.h"

#include <gtest/gtest.h>
#include <lilv/lilv.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

// The built LV2 bundle's description as a host reads it (through lilv): every parameter is a
// control port whose range, default and scale points are in the units the plug-in runs.

namespace
{
// Namespace of the LV2 core vocabulary; hasProperty and the feature queries append local names
// such as "toggled" or "requiredFeature" to it to form full URIs.
const char* const lv2 = "http://lv2plug.in/ns/lv2core#";

// Lets std::unique_ptr release lilv nodes that the caller owns. A unique_ptr never calls its
// deleter on a null pointer, so a Node can also hold an absent result, such as a missing author
// email.
struct NodeDeleter
{
    void operator() (LilvNode* n) const { lilv_node_free (n); }
};
using Node = std::unique_ptr<LilvNode, NodeDeleter>;

// One lilv world and one plugin are shared by every test in the suite. They are loaded once before
// the first test and freed after the last, so no test may free or replace them.
class LV2Description : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The world owns everything loaded into it, including the plugin description looked up
        // below.
        world = lilv_world_new();
        // The bundle folder's name has a blank: load it by its file URI, as a host would.
        Node bundle (lilv_new_file_uri (world, nullptr, CELLARO_LV2_BUNDLE "/"));
        // Reads the bundle's manifest and data into the world; the plugin lookup that follows
        // depends on this.
        lilv_world_load_bundle (world, bundle.get());
        Node uri (lilv_new_uri (world, CELLARO_LV2_URI));
        // Stays null if the bundle did not load or holds no plugin with this URI. Each test
        // therefore asserts it before use.
        plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri.get());
    }

    static void TearDownTestSuite()
    {
        // The plugin belongs to the world, so both pointers are cleared once the world is gone.
        lilv_world_free (world);
        world = nullptr;
        plugin = nullptr;
    }

    // Returns an owned node. When used as a temporary, as in uri(...).get(), it lives until the
    // end of the full expression, which covers the lilv call it is passed to.
    static Node uri (const std::string& s) { return Node (lilv_new_uri (world, s.c_str())); }

    // Ports are found by symbol, which is the parameter table's identifier; the result is null if
    // no port has that symbol.
    static const LilvPort* portBySymbol (const char* symbol)
    {
        Node s (lilv_new_string (world, symbol));
        return lilv_plugin_get_port_by_symbol (plugin, s.get());
    }

    static bool hasProperty (const LilvPort* port, const char* property)
    {
        // For example, property "integer" is checked as the full URI lv2core#integer.
        return lilv_port_has_property (plugin, port, uri (std::string (lv2) + property).get());
    }

    static LilvWorld* world;
    static const LilvPlugin* plugin;
};

LilvWorld* LV2Description::world = nullptr;
const LilvPlugin* LV2Description::plugin = nullptr;

struct Range
{
    // NaN marks a bound the port does not declare. Any EXPECT_EQ against NaN fails, so a missing
    // default, minimum or maximum shows up as a test failure.
    float def = NAN, min = NAN, max = NAN;
};

Range rangeOf (const LilvPlugin* plugin, const LilvPort* port)
{
    LilvNode *d = nullptr, *lo = nullptr, *hi = nullptr;
    // lilv hands back new nodes for the caller to free, or leaves a pointer null when the port has
    // no such value.
    lilv_port_get_range (plugin, port, &d, &lo, &hi);
    Range r;
    if (d != nullptr)
        r.def = lilv_node_as_float (d);
    if (lo != nullptr)
        r.min = lilv_node_as_float (lo);
    if (hi != nullptr)
        r.max = lilv_node_as_float (hi);
    lilv_node_free (d);
    lilv_node_free (lo);
    lilv_node_free (hi);
    return r;
}
} // namespace

TEST_F (LV2Description, PluginIsAnAmplifierSimulatorWithoutEmptyMailbox)
{
    ASSERT_NE (plugin, nullptr);
    Node name (lilv_plugin_get_name (plugin));
    EXPECT_STREQ (lilv_node_as_string (name.get()), "Drivemodeller Cellaro");

    Node a (lilv_new_uri (world, "http://www.w3.org/1999/02/22-rdf-syntax-ns#type"));
    EXPECT_TRUE (lilv_world_ask (world, lilv_plugin_get_uri (plugin), a.get(),
                                 uri (std::string (lv2) + "SimulatorPlugin").get()));

    // An empty address resolves to the bundle's own path; there must be none.
    Node mbox (lilv_plugin_get_author_email (plugin));
    EXPECT_EQ (mbox, nullptr);
    Node author (lilv_plugin_get_author_name (plugin));
    ASSERT_NE (author, nullptr);
    EXPECT_STREQ (lilv_node_as_string (author.get()), "Torvel");

    EXPECT_TRUE (lilv_world_ask (world, lilv_plugin_get_uri (plugin),
                                 uri ("http://usefulinc.com/ns/doap#license").get(),
                                 uri ("http://spdx.org/licenses/GPL-3.0-or-later").get()));
}

// The editor: an X11 UI that embeds in the host's window and resizes both ways.
TEST_F (LV2Description, EditorIsAnEmbeddedResizableX11Ui)
{
    ASSERT_NE (plugin, nullptr);
    LilvUIs* uis = lilv_plugin_get_uis (plugin);
    ASSERT_NE (uis, nullptr);
    // Exactly one UI is expected, so the first entry is the editor.
    ASSERT_EQ (lilv_uis_size (uis), 1u);
    const LilvUI* ui = lilv_uis_get (uis, lilv_uis_begin (uis));
    EXPECT_TRUE (lilv_ui_is_a (ui, uri ("http://lv2plug.in/ns/extensions/ui#X11UI").get()));
    const auto* uiUri = lilv_ui_get_uri (ui);
    // A host reads the UI's own description when it is about to show it.
    lilv_world_load_resource (world, uiUri);
    const std::string ns = "http://lv2plug.in/ns/extensions/ui#";
    const Node required (lilv_new_uri (world, (std::string (lv2) + "requiredFeature").c_str()));
    const Node optional (lilv_new_uri (world, (std::string (lv2) + "optionalFeature").c_str()));
    const Node extension (lilv_new_uri (world, (std::string (lv2) + "extensionData").c_str()));
    // The editor needs the host's parent window and idle calls, may ask the host to resize,
    // provides both interfaces as extension data, and must not forbid user resizing.
    EXPECT_TRUE (lilv_world_ask (world, uiUri, required.get(), uri (ns + "parent").get()));
    EXPECT_TRUE (lilv_world_ask (world, uiUri, required.get(), uri (ns + "idleInterface").get()));
    EXPECT_TRUE (lilv_world_ask (world, uiUri, optional.get(), uri (ns + "resize").get()));
    EXPECT_TRUE (lilv_world_ask (world, uiUri, extension.get(), uri (ns + "idleInterface").get()));
    EXPECT_TRUE (lilv_world_ask (world, uiUri, extension.get(), uri (ns + "resize").get()));
    EXPECT_FALSE (lilv_world_ask (world, uiUri, optional.get(), uri (ns + "noUserResize").get()));
    lilv_uis_free (uis);
}

TEST_F (LV2Description, EveryParameterIsAControlPortInItsOwnUnits)
{
    ASSERT_NE (plugin, nullptr);
    Node input (lilv_new_uri (world, LILV_URI_INPUT_PORT));
    Node control (lilv_new_uri (world, LILV_URI_CONTROL_PORT));
    // Only consecutive ports are compared: the first parameter may sit at any index. If it sits at
    // 5, the next one must be at 6, and so on.
    uint32_t previousIndex = 0;

    for (int i = 0; i < numHostParameters; ++i)
    {
        const auto& spec = hostParameterSpec (i);
        SCOPED_TRACE (spec.name);
        const auto* port = portBySymbol (spec.identifier);
        ASSERT_NE (port, nullptr);
        EXPECT_TRUE (lilv_port_is_a (plugin, port, input.get()));
        EXPECT_TRUE (lilv_port_is_a (plugin, port, control.get()));
        Node portName (lilv_port_get_name (plugin, port));
        EXPECT_STREQ (lilv_node_as_string (portName.get()), spec.name);

        // Host-index order.
        const auto index = lilv_port_get_index (plugin, port);
        if (i > 0)
        {
            EXPECT_EQ (index, previousIndex + 1);
        }
        previousIndex = index;

        const auto r = rangeOf (plugin, port);
        // Every port range starts at 0, whatever its kind.
        EXPECT_EQ (r.min, 0.0f);
        switch (spec.kind)
        {
            case ParameterKind::Bool:
                EXPECT_EQ (r.max, 1.0f);
                EXPECT_EQ (r.def, spec.defaultValue);
                EXPECT_TRUE (hasProperty (port, "toggled"));
                break;
            case ParameterKind::Choice:
                // A choice port covers its choice indices. With 3 choices the maximum is 2, and
                // the default is compared directly, so it is a choice index.
                EXPECT_EQ (r.max, (float) (spec.choices.count - 1));
                EXPECT_EQ (r.def, spec.defaultValue);
                EXPECT_TRUE (hasProperty (port, "integer"));
                EXPECT_TRUE (hasProperty (port, "enumeration"));
                break;
            case ParameterKind::Float:
                // Continuous parameters are described on 0..1. The default is compared within 1e-6
                // because it passes through the description's text form.
                EXPECT_EQ (r.max, 1.0f);
                EXPECT_NEAR (r.def, spec.defaultValue, 1e-6f);
                EXPECT_FALSE (hasProperty (port, "enumeration"));
                break;
        }
    }
}

// A host that offers the scale points as a menu sets the port to the point's value: each
// choice's point must be its own index, labelled with its own text, inside the port's range.
TEST_F (LV2Description, ScalePointsLieOnThePortRangeAtTheirChoiceIndex)
{
    ASSERT_NE (plugin, nullptr);
    int choicesSeen = 0;
    for (int i = 0; i < numHostParameters; ++i)
    {
        const auto& spec = hostParameterSpec (i);
        if (spec.kind != ParameterKind::Choice)
            continue;
        SCOPED_TRACE (spec.name);
        ++choicesSeen;
        const auto* port = portBySymbol (spec.identifier);
        ASSERT_NE (port, nullptr);
        const auto r = rangeOf (plugin, port);

        // The caller owns this collection and frees it after the loop.
        LilvScalePoints* points = lilv_port_get_scale_points (plugin, port);
        ASSERT_NE (points, nullptr);
        EXPECT_EQ ((int) lilv_scale_points_size (points), spec.choices.count);
        int matched = 0;
        // Iteration order is not relied on; each point is checked by its own value.
        LILV_FOREACH (scale_points, it, points)
        {
            const auto* point = lilv_scale_points_get (points, it);
            const float value = lilv_node_as_float (lilv_scale_point_get_value (point));
            const std::string label = lilv_node_as_string (lilv_scale_point_get_label (point));
            EXPECT_GE (value, r.min) << label;
            EXPECT_LE (value, r.max) << label;
            // The value must be whole for the cast below to give an exact choice index. For
            // example, 2.0 gives index 2, and the label must then equal texts[2].
            ASSERT_EQ (value, std::round (value)) << label;
            const int index = (int) value;
            ASSERT_GE (index, 0);
            ASSERT_LT (index, spec.choices.count);
            EXPECT_EQ (label, spec.choices.texts[index]);
            ++matched;
        }
        // Together with the size check above, this confirms that every point was visited and none
        // was skipped.
        EXPECT_EQ (matched, spec.choices.count);
        lilv_scale_points_free (points);
    }
    // The table holds eight choice parameters. This check keeps the loop from passing simply
    // because it skipped every entry.
    EXPECT_EQ (choicesSeen, 8);
}

// Switches carry no scale points of their own; a continuous parameter none at all.
TEST_F (LV2Description, OnlyChoicesHaveScalePoints)
{
    ASSERT_NE (plugin, nullptr);
    for (int i = 0; i < numHostParameters; ++i)
    {
        const auto& spec = hostParameterSpec (i);
        if (spec.kind == ParameterKind::Choice)
            continue;
        const auto* port = portBySymbol (spec.identifier);
        ASSERT_NE (port, nullptr) << spec.name;
        LilvScalePoints* points = lilv_port_get_scale_points (plugin, port);
        // A port with no scale points may return either no collection or an empty one; both are
        // accepted.
        EXPECT_TRUE (points == nullptr || lilv_scale_points_size (points) == 0) << spec.name;
        lilv_scale_points_free (points);
    }
}
