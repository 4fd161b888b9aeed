// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/devices/AudioDeviceSelectorComponent.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/devices/QuietDevices.h"
#include "tools/desktop/MessagePump.h"
#include "tools/desktop/XInput.h"

#include <gtest/gtest.h>

// The device panel's buttons under a real pointer.
namespace
{
namespace xinput = desktop::xinput;

/** Records the component the pointer last entered. */
struct EnterLog : juce::MouseListener
{
    void mouseEnter (const juce::MouseEvent& e) override { under = e.eventComponent; }
    juce::Component* under = nullptr;
};

/** Pixels that are (nearly) white. */
int whitePixels (const juce::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            count += c.getAlpha() == 255 && c.getRed() > 240 && c.getGreen() > 240 && c.getBlue() > 240;
        }
    return count;
}

TEST (AudioDeviceSelectorDesktop, HoveringTheTestButtonBrightensItAndWhitensItsText)
{
    REQUIRE_DESKTOP();
    juce::AudioDeviceManager manager;
    manager.addAudioDeviceType (std::make_unique<devicetest::QuietType> ("Quiet", true));
    ASSERT_EQ (manager.initialise (2, 2, nullptr, true), juce::String());
    Torvel::AudioDeviceSelectorComponent selector (manager, 0, 2, 0, 2, false, false, true, false);
    selector.setSize (500, 400);

    juce::TextButton* testButton = nullptr;
    std::function<void (juce::Component&)> find = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            if (auto* b = dynamic_cast<juce::TextButton*> (child);
                b != nullptr && b->getButtonText() == "TEST")
                testButton = b;
            find (*child);
        }
    };
    find (selector);
    ASSERT_NE (testButton, nullptr);

    guitest::DesktopWindow window (selector);
    ASSERT_TRUE (window.isSettled());
    EnterLog log;
    selector.addMouseListener (&log, true);

    ASSERT_TRUE (xinput::moveTo (xinput::screenPoint (selector, { 5, selector.getHeight() - 5 })));
    ASSERT_TRUE (desktop::runUntil ([&] { return log.under != nullptr && log.under != testButton; }));
    const auto away = guitest::paintComponent (*testButton);

    ASSERT_TRUE (xinput::moveTo (xinput::screenCentre (*testButton)));
    ASSERT_TRUE (desktop::runUntil ([&] { return log.under == testButton; }));
    const auto over = guitest::paintComponent (*testButton);
    selector.removeMouseListener (&log);

    // Away: the flat translucent grey (0x33a5a4a4, less saturated) and no white; over: the
    // highlight and the brightening make it lighter over the window, and the text turns white.
    const auto shade = [] (const juce::Image& image)
    {
        const auto c = image.getPixelAt (3, image.getHeight() / 2);
        return c.getFloatRed() * c.getFloatAlpha(); // as it shows over black
    };
    EXPECT_GT (shade (over), shade (away));
    EXPECT_EQ (whitePixels (away), 0);
    EXPECT_GT (whitePixels (over), 10);
}
} // namespace
