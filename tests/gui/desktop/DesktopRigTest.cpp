// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/gui/GuiTestSupport.h"
#include "tools/desktop/MessagePump.h"
#include "tools/desktop/ScreenCapture.h"
#include "tools/desktop/XInput.h"

#include <gtest/gtest.h>

// The desktop the GUI tests run on: real windows, real pointer input, and the screen read back.
namespace
{
namespace xinput = desktop::xinput;

// A 260 × 120 panel with a 0..1 slider resting at 0 and a button that toggles on click. The
// background is a flat colour that the capture test looks for.
struct Panel : juce::Component
{
    Panel()
    {
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        // No text box, so the slider's whole 200 px width is its control area.
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setRange (0.0, 1.0);
        slider.setValue (0.0, juce::dontSendNotification);
        slider.setBounds (20, 20, 200, 30);
        toggle.setClickingTogglesState (true);
        toggle.setBounds (20, 70, 80, 30);
        addAndMakeVisible (slider);
        addAndMakeVisible (toggle);
        setSize (260, 120);
    }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff204060)); }

    juce::Slider slider;
    juce::TextButton toggle{ "toggle" };
};

TEST (DesktopRig, DragsAndClicksReachTheWindow)
{
    REQUIRE_DESKTOP();
    Panel panel;
    guitest::DesktopWindow window (panel);
    ASSERT_TRUE (window.isSettled());

    // The drag runs from x 20 to x 150 of the 200 px slider, past its middle. The wait also needs
    // the button released, so the drag has ended.
    ASSERT_TRUE (xinput::drag (xinput::screenPoint (panel.slider, { 20, 15 }),
                               xinput::screenPoint (panel.slider, { 150, 15 })));
    EXPECT_TRUE (desktop::runUntil (
        [&] { return panel.slider.getValue() > 0.5 && !panel.slider.isMouseButtonDown(); }));

    ASSERT_TRUE (xinput::click (xinput::screenCentre (panel.toggle)));
    EXPECT_TRUE (desktop::runUntil ([&] { return panel.toggle.getToggleState(); }));

    // A double click with a modifier held arrives as one.
    bool doubleClickWithShift = false;
    struct Listener : juce::MouseListener
    {
        explicit Listener (bool& f)
            : flag (f)
        {
        }
        void mouseDoubleClick (const juce::MouseEvent& e) override { flag = e.mods.isShiftDown(); }
        bool& flag;
    } listener (doubleClickWithShift);
    // Added non-recursively, so only events on the panel itself reach the listener.
    panel.addMouseListener (&listener, false);
    // (240, 100) lies on the panel outside both child controls, so the panel gets the double
    // click.
    ASSERT_TRUE (xinput::click (xinput::screenPoint (panel, { 240, 100 }), 1, 2, "shift"));
    EXPECT_TRUE (desktop::runUntil ([&] { return doubleClickWithShift; }));
    panel.removeMouseListener (&listener);
}

TEST (DesktopRig, CaptureReadsTheWindowsPixels)
{
    REQUIRE_DESKTOP();
    Panel panel;
    guitest::DesktopWindow window (panel);
    ASSERT_TRUE (window.isSettled());
    // The pointer is parked at a fixed point and the message loop runs for 200 ms before the
    // capture.
    ASSERT_TRUE (xinput::moveTo ({ 1900, 1500 }));
    desktop::runFor (200);

    // The logical bounds are turned into physical pixels for the capture, so the size asserts hold
    // only when the two scales match. (250, 5) and (250, 115) lie right of the slider and below
    // the toggle, where only the background shows.
    const auto area = juce::Desktop::getInstance().getDisplays().logicalToPhysical (panel.getScreenBounds());
    const auto shot = desktop::captureScreen (area);
    ASSERT_EQ (shot.getWidth(), panel.getWidth());
    ASSERT_EQ (shot.getHeight(), panel.getHeight());
    EXPECT_EQ (shot.getPixelAt (250, 5).getARGB(), 0xff204060u);
    EXPECT_EQ (shot.getPixelAt (250, 115).getARGB(), 0xff204060u);
}
} // namespace
