// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/HostedEditor.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/PrivateHome.h"
#include "tests/support/RenderLevel.h"
#include "tools/desktop/MessagePump.h"
#include "tools/desktop/ScreenCapture.h"
#include "tools/desktop/TinyWav.h"
#include "tools/desktop/XInput.h"

#include <gtest/gtest.h>

#include <cmath>

// The built plug-in's editor in a host's window, driven by real clicks and drags; the changed
// parameters are read back through the host.
namespace
{
namespace xinput = desktop::xinput;

class HostedEditorDesktop : public ::testing::TestWithParam<const char*>
{
};

// The plug-in's own editor at 650 x 650 (its design size): the top bar's input knob spans
// x 64..94 and the bypass button x 618..648, both on the bar's row (y 0..30). The knob turns
// with vertical drags, down to lower it.
TEST_P (HostedEditorDesktop, ClicksAndDragsChangeParameters)
{
    REQUIRE_DESKTOP();
    const PrivateHome home; // the editor installs its presets there
    HostedEditor hosted (GetParam(), 650, 650);
    ASSERT_TRUE (hosted.isOpen()) << hosted.error;

    const float volume = hosted.parameter ("inputVolume");
    ASSERT_NEAR (volume, 0.5f, 1.0e-4f);
    ASSERT_TRUE (xinput::drag (hosted.screenPoint ({ 79, 15 }), hosted.screenPoint ({ 79, 215 })));
    EXPECT_TRUE (hosted.waitForParameter ("inputVolume", [] (float v) { return v < 0.25f; }))
        << hosted.parameter ("inputVolume");

    ASSERT_NEAR (hosted.parameter ("onBypass"), 1.0f, 1.0e-4f);
    ASSERT_TRUE (xinput::click (hosted.screenPoint ({ 633, 15 })));
    EXPECT_TRUE (hosted.waitForParameter ("onBypass", [] (float v) { return v < 0.5f; }));
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedEditorDesktop, ::testing::Values ("VST3", "LV2"));
} // namespace

namespace
{
using testsignal::renderedToneLevelDb;

/** Pixels of two pictures of the same size that differ clearly in some channel. */
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return a.getWidth() * a.getHeight();
    int n = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            n += std::abs (p.getRed() - q.getRed()) > 24 || std::abs (p.getGreen() - q.getGreen()) > 24
                 || std::abs (p.getBlue() - q.getBlue()) > 24;
        }
    return n;
}

namespace xinput = desktop::xinput;
constexpr const char* chooserTitle = "Select Impulse Response to load";

/** What the screen shows of an area once two looks a moment apart agree. */
juce::Image settledLook (juce::Rectangle<int> area)
{
    juce::Image look;
    desktop::runUntil (
        [&]
        {
            look = desktop::captureScreen (area);
            desktop::runFor (150);
            return differingPixels (look, desktop::captureScreen (area)) == 0;
        });
    return look;
}

/** Where a window is once two looks a moment apart agree. */
juce::Rectangle<int> settledWindow (const char* title)
{
    juce::Rectangle<int> where;
    desktop::runUntil (
        [&]
        {
            where = xinput::findWindow (title);
            desktop::runFor (200);
            return where == xinput::findWindow (title);
        },
        5000);
    return where;
}
} // namespace

// The built VST3's impulse list, driven with real input: a click opens the chooser the plug-in's
// own JUCE draws (found by its title on the desktop), a typed path loads the file, the sound
// changes and the list shows something other than its empty look; the unload cross brings back
// both the empty look and the sound.
TEST (HostedEditorImpulseDesktop, ChosenFileChangesTheSoundAndTheCrossUnloadsIt)
{
    REQUIRE_DESKTOP();
    const auto folder = juce::File::createTempFile ("hosted-impulses");
    folder.createDirectory();
    const auto comb = desktop::tapWav (600, { { 0, 0.2f }, { 97, -0.15f }, { 311, 0.1f }, { 587, -0.05f } });
    const auto chosen = folder.getChildFile ("Comb Room.wav");
    chosen.replaceWithData (comb.getData(), comb.getSize());
    {
        HostedEditor hosted ("VST3", 650, 650);
        ASSERT_TRUE (hosted.isOpen()) << hosted.error;
        auto& plugin = hosted.plugin();
        // The bottom bar's impulse list, its unload cross at its left end (editor pixels at 650).
        const juce::Rectangle<int> listArea (200, 622, 250, 26);
        const juce::Point<int> crossPoint (211, 635);
        const auto listOnScreen = [&]
        {
            const auto topLeft = hosted.screenPoint (listArea.getTopLeft());
            return desktop::captureScreen (listArea.withPosition (topLeft));
        };
        ASSERT_TRUE (desktop::runUntil ([] { return xinput::findWindow (chooserTitle).isEmpty(); }));
        desktop::runFor (500); // the editor's first paints
        const auto emptyLook = listOnScreen();
        const float plain = renderedToneLevelDb (plugin);

        ASSERT_TRUE (xinput::click (hosted.screenPoint (listArea.getCentre())));
        ASSERT_TRUE (desktop::runUntil ([] { return !xinput::findWindow (chooserTitle).isEmpty(); }));
        // JUCE's chooser lays its name box out along its bottom, 63 pixels above the bottom edge
        // at its centre, right of its caption. A busy window manager can still move the new
        // window after it first shows, so each try looks for it again once it stays put.
        juce::Rectangle<int> chooser, nameBox;
        juce::Image before;
        bool focused = false;
        for (int attempt = 0; attempt < 3 && !focused; ++attempt)
        {
            chooser = settledWindow (chooserTitle);
            nameBox = { chooser.getX() + 41, chooser.getBottom() - 74, chooser.getWidth() - 62, 22 };
            before = settledLook (nameBox);
            ASSERT_TRUE (xinput::click (nameBox.getCentre()));
            focused = desktop::runUntil ([] { return xinput::focusedWindowTitle() == chooserTitle; }, 5000);
        }
        ASSERT_TRUE (focused) << "the focus is on \"" << xinput::focusedWindowTitle() << "\", the chooser at "
                              << chooser.toString();
        ASSERT_TRUE (xinput::pressKeys ("ctrl+a"));
        ASSERT_TRUE (xinput::typeText (chosen.getFullPathName()));
        juce::Image typed;
        ASSERT_TRUE (desktop::runUntil (
            [&]
            {
                typed = settledLook (nameBox);
                return differingPixels (typed, before) > 20;
            }));
        // Return goes to the file's folder and leaves the bare name in the box; the box's look
        // changes when it has.
        ASSERT_TRUE (xinput::pressKeys ("Return"));
        ASSERT_TRUE (desktop::runUntil (
            [&] { return differingPixels (desktop::captureScreen (nameBox), typed) > 20; }));
        ASSERT_TRUE (xinput::pressKeys ("Return"));
        ASSERT_TRUE (desktop::runUntil ([] { return xinput::findWindow (chooserTitle).isEmpty(); }));

        float loaded = plain;
        EXPECT_TRUE (desktop::runUntil (
            [&]
            {
                loaded = renderedToneLevelDb (plugin);
                return std::abs (loaded - plain) > 3.0f;
            }))
            << "without the impulse " << plain << " dB, with it " << loaded << " dB";
        EXPECT_TRUE (desktop::runUntil ([&] { return differingPixels (listOnScreen(), emptyLook) > 100; }));

        ASSERT_TRUE (xinput::click (hosted.screenPoint (crossPoint)));
        xinput::moveTo (hosted.screenPoint ({ 400, 300 }));
        float unloaded = loaded;
        EXPECT_TRUE (desktop::runUntil (
            [&]
            {
                unloaded = renderedToneLevelDb (plugin);
                return std::abs (unloaded - plain) < 0.5f;
            }))
            << "without the impulse " << plain << " dB, after the unload " << unloaded << " dB";
        EXPECT_TRUE (desktop::runUntil ([&] { return differingPixels (listOnScreen(), emptyLook) < 10; }));
        EXPECT_TRUE (xinput::findWindow (chooserTitle).isEmpty()); // the press that unloads opens nothing
    }
    folder.deleteRecursively();
}
