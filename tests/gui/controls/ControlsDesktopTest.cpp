// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/CabinetControl.h"
#include "gui/controls/MouseEnterParent.h"
#include "gui/controls/Torvel2StateButton.h"
#include "gui/controls/TorvelKnobFamily.h"
#include "gui/controls/TorvelKnobMidiLearn.h"
#include "gui/controls/TorvelMicSliderJ5.h"
#include "gui/controls/TorvelVerticalSwitchJ5.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tools/desktop/MessagePump.h"
#include "tools/desktop/XInput.h"

#include <gtest/gtest.h>

// The controls in a real window, driven by real pointer input from the X server.
//
// The waits here look only at what the window's event handling recorded. Asking JUCE where
// the pointer is (isMouseOver and the like) reads the X connection and can leave events that
// arrived meanwhile unread until the next one comes, so a wait on it may never end.
namespace
{
namespace xinput = desktop::xinput;
using controltest::codedFilmstrip;

/** What pointer events a component tree has handled: the component the pointer last entered or
    moved over, and the number of button releases. */
struct PointerLog : juce::MouseListener
{
    void mouseEnter (const juce::MouseEvent& e) override { under = e.eventComponent; }
    void mouseMove (const juce::MouseEvent& e) override { under = e.eventComponent; }
    void mouseExit (const juce::MouseEvent& e) override
    {
        if (under == e.eventComponent)
            under = nullptr;
    }
    void mouseUp (const juce::MouseEvent&) override { ++releases; }

    juce::Component* under = nullptr;
    int releases = 0;
};

/** A plug-in editor with one of each filmstrip control, as the amplifier section holds them. */
struct Panel : controltest::TestEditor
{
    Panel()
        : controltest::TestEditor (420, 300)
    {
        knob.setImage (codedFilmstrip (101, 66, 70), 101);
        knob.setBounds (20, 20, 66, 70);
        knob.setDoubleClickReturnValue (true, 0.5);
        sw.setImage (codedFilmstrip (3, 64, 70), 3);
        sw.setBounds (120, 20, 64, 70);
        sw.setDragLength (80);
        button.setImage (codedFilmstrip (2, 46, 90));
        button.setBounds (200, 20, 46, 90);
        pad.setImage (codedFilmstrip (33, 40, 30), 33);
        pad.setBounds (0, 120, 420, 180);
        pad.setHandleSize (40, 30);
        pad.setDragArea (20, 20, 300, 100);
        midiKnob.setImage (codedFilmstrip (101, 66, 70), 101);
        midiKnob.setBounds (300, 20, 66, 70);
        for (auto* c : std::initializer_list<juce::Component*>{ &knob, &sw, &button, &pad, &midiKnob })
            addAndMakeVisible (c);
    }

    TorvelKnob10 knob{ "ampGainKnob_" };
    TorvelVerticalSwitchJ5 sw{ "ampChannelSwitch_" };
    Torvel2StateButton button{ "ampOnSwitch_" };
    TorvelMicSliderJ5 pad{ "micAxisDistancePadA_" };
    TorvelKnobMidiLearn midiKnob{ "gain" };
};

class ControlsDesktop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_DESKTOP();
        window = std::make_unique<guitest::DesktopWindow> (panel);
        ASSERT_TRUE (window->isSettled());
        panel.addMouseListener (&log, true);
        park();
    }
    void TearDown() override
    {
        panel.removeMouseListener (&log);
        window.reset();
    }
    /** Runs the message loop until the window has handled this many more button releases. */
    void waitForReleases (int count)
    {
        const int target = log.releases + count;
        ASSERT_TRUE (desktop::runUntil ([&] { return log.releases >= target; }));
    }
    /** Moves the pointer onto a free spot of the panel. */
    void park()
    {
        ASSERT_TRUE (xinput::moveTo (xinput::screenPoint (panel, { 400, 100 })));
        ASSERT_TRUE (desktop::runUntil ([&] { return log.under == &panel; }));
    }

    PointerLog log;

    Panel panel;
    std::unique_ptr<guitest::DesktopWindow> window;
};

// 250 pixels of vertical travel cover the whole range (down decreases); the bubble appears on arrival for
// 1.5 s, follows the drag and goes the moment the pointer leaves.
TEST_F (ControlsDesktop, KnobTurnsWithAVerticalDragAndShowsItsBubble)
{
    auto& knob = panel.knob;
    auto& bubble = knob.getValueBubble();
    knob.setValue (1.0, juce::dontSendNotification);
    ASSERT_TRUE (xinput::moveTo (xinput::screenCentre (knob)));
    ASSERT_TRUE (desktop::runUntil ([&] { return bubble.isVisible(); }));
    EXPECT_EQ (bubble.getTimeout(), 1500);
    EXPECT_EQ (bubble.getParentComponent(), &panel);
    EXPECT_EQ (bubble.getText().getText(), "10");

    // A drag that stays on the knob: 50 pixels down take a fifth of the range off, and the
    // bubble follows with the new text until the pointer leaves.
    ASSERT_TRUE (
        xinput::drag (xinput::screenPoint (knob, { 33, 10 }), xinput::screenPoint (knob, { 33, 60 }), 10));
    waitForReleases (1);
    EXPECT_NEAR (knob.getValue(), 0.8, 0.005);
    EXPECT_TRUE (bubble.isVisible());
    EXPECT_EQ (bubble.getTimeout(), 0);
    EXPECT_EQ (bubble.getText().getText(), knob.getTextFromValue (knob.getValue()));
    EXPECT_EQ (knob.getFrameIndex(), (int) std::ceil (knob.getValue() * 100.0 - 1e-9));

    park();
    EXPECT_FALSE (bubble.isVisible());
    EXPECT_FALSE (juce::Desktop::getInstance().getAnimator().isAnimating (&bubble)); // no fade

    // A long drag goes on past the knob's edge: 125 pixels are half the range.
    const auto from = xinput::screenCentre (knob);
    ASSERT_TRUE (xinput::drag (from, from + juce::Point<int> (0, 125), 25));
    waitForReleases (1);
    EXPECT_NEAR (knob.getValue(), 0.3, 0.005);

    // A double click returns the knob to its default.
    ASSERT_TRUE (
        xinput::doubleClickUntil (xinput::screenCentre (knob), [&] { return knob.getValue() == 0.5; }));
}

// Top of the track is position 0; with a drag length of 80 on a 70-pixel switch the bottom
// still reaches the last position.
TEST_F (ControlsDesktop, SwitchFollowsThePointerToItsLastPosition)
{
    auto& sw = panel.sw;
    int changes = 0;
    sw.onValueChange = [&] { ++changes; };
    ASSERT_TRUE (
        xinput::drag (xinput::screenPoint (sw, { 32, 2 }), xinput::screenPoint (sw, { 32, 69 }), 10));
    waitForReleases (1);
    EXPECT_EQ (sw.getPosition(), 2);
    EXPECT_EQ (controltest::frameAt (guitest::paintComponent (sw), 10, 10), 2);
    EXPECT_GT (changes, 0);

    ASSERT_TRUE (xinput::click (xinput::screenPoint (sw, { 32, 35 })));
    waitForReleases (1);
    EXPECT_EQ (sw.getPosition(), 1);
    ASSERT_TRUE (xinput::click (xinput::screenPoint (sw, { 32, 1 })));
    waitForReleases (1);
    EXPECT_EQ (sw.getPosition(), 0);
}

TEST_F (ControlsDesktop, ButtonTogglesOnClick)
{
    ASSERT_TRUE (xinput::click (xinput::screenCentre (panel.button)));
    waitForReleases (1);
    EXPECT_TRUE (panel.button.getToggleState());
    EXPECT_EQ (controltest::frameAt (guitest::paintComponent (panel.button), 20, 40), 1);
    ASSERT_TRUE (xinput::click (xinput::screenCentre (panel.button), 1, 1));
    waitForReleases (1);
    EXPECT_FALSE (panel.button.getToggleState());
}

// The handle goes where it is dragged (in steps of 1 / 300 of the width here); with shift held
// the move keeps to the axis it started along.
TEST_F (ControlsDesktop, PadHandleFollowsDragsAndShiftLocksTheAxis)
{
    auto& pad = panel.pad;
    int notified = 0;
    pad.onValueChange = [&] { ++notified; };
    pad.repaint();
    ASSERT_TRUE (
        desktop::runUntil ([&] { return pad.getHandleArea().getPosition() == juce::Point<int> (20, 20); }));

    const auto grab = xinput::screenPoint (pad, { 30, 30 });
    ASSERT_TRUE (xinput::drag (grab, grab + juce::Point<int> (60, 25), 10));
    waitForReleases (1);
    EXPECT_FLOAT_EQ (pad.getPositionX(), 0.2f);
    EXPECT_FLOAT_EQ (pad.getPositionY(), 0.25f);
    EXPECT_GT (notified, 0);
    ASSERT_TRUE (
        desktop::runUntil ([&] { return pad.getHandleArea().getPosition() == juce::Point<int> (80, 45); }));

    // Mostly to the right with shift: y stays put.
    const auto grab2 = xinput::screenPoint (pad, { 90, 55 });
    ASSERT_TRUE (xinput::drag (grab2, grab2 + juce::Point<int> (120, 10), 15, 1, "shift"));
    waitForReleases (1);
    EXPECT_GT (pad.getPositionX(), 0.35f);
    EXPECT_FLOAT_EQ (pad.getPositionY(), 0.25f);

    // A press beside the handle moves nothing.
    const float x = pad.getPositionX();
    ASSERT_TRUE (
        xinput::drag (xinput::screenPoint (pad, { 5, 150 }), xinput::screenPoint (pad, { 200, 170 })));
    waitForReleases (1);
    EXPECT_FLOAT_EQ (pad.getPositionX(), x);
}

// A right click opens the menu; its "Learn" item sends the learn message naming the knob, a
// click beside the menu sends nothing, and the left button still turns the knob.
TEST_F (ControlsDesktop, MidiLearnKnobMenu)
{
    auto& knob = panel.midiKnob;
    struct Recorder : juce::ActionListener
    {
        void actionListenerCallback (const juce::String& message) override { messages.add (message); }
        juce::StringArray messages;
    } recorder;
    knob.addActionListener (&recorder);
    auto& desktopWindows = juce::Desktop::getInstance();
    const int windowsBefore = desktopWindows.getNumComponents();

    ASSERT_TRUE (xinput::click (xinput::screenCentre (knob), 3));
    ASSERT_TRUE (desktop::runUntil ([&] { return desktopWindows.getNumComponents() > windowsBefore; }));
    desktop::runFor (200);
    const auto menu = desktopWindows.getComponent (desktopWindows.getNumComponents() - 1)->getScreenBounds();
    ASSERT_TRUE (xinput::click (juce::Desktop::getInstance().getDisplays().logicalToPhysical (
        menu.getTopLeft() + juce::Point<int> (30, 12))));
    ASSERT_TRUE (desktop::runUntil ([&] { return recorder.messages.size() == 1; }));
    EXPECT_EQ (recorder.messages[0], "TorvelKnobMidiLearn midiLearn paramName:gain");
    ASSERT_TRUE (desktop::runUntil ([&] { return desktopWindows.getNumComponents() == windowsBefore; }));

    ASSERT_TRUE (xinput::click (xinput::screenCentre (knob), 3));
    ASSERT_TRUE (desktop::runUntil ([&] { return desktopWindows.getNumComponents() > windowsBefore; }));
    desktop::runFor (200);
    ASSERT_TRUE (xinput::click (xinput::screenPoint (panel, { 100, 100 }))); // left of the menu
    ASSERT_TRUE (desktop::runUntil ([&] { return desktopWindows.getNumComponents() == windowsBefore; }));
    knob.sendActionMessage ("marker");
    ASSERT_TRUE (desktop::runUntil ([&] { return recorder.messages.contains ("marker"); }));
    EXPECT_EQ (recorder.messages.size(), 2); // the learn message and the marker: dismissing sent nothing

    ASSERT_TRUE (
        xinput::drag (xinput::screenPoint (knob, { 33, 60 }), xinput::screenPoint (knob, { 33, 10 }), 10));
    waitForReleases (1);
    EXPECT_NEAR (knob.getValue(), 0.2, 0.005);
    knob.removeActionListener (&recorder);
}

/** A panel that tracks the pointer over itself and two children. */
struct TrackedPanel : juce::Component, Torvel::Mouse::EnterParent
{
    TrackedPanel()
        : Torvel::Mouse::EnterParent (static_cast<juce::Component&> (*this))
    {
        setSize (300, 120);
        a.setBounds (20, 20, 100, 80);
        b.setBounds (121, 20, 100, 80);
        addAndMakeVisible (a);
        addAndMakeVisible (b);
        addMouseListener (&log, true);
    }
    ~TrackedPanel() override { removeMouseListener (&log); }
    void mouseEnterParent (const juce::MouseEvent&) override { reports.add ("enter"); }
    void mouseExitParent (const juce::MouseEvent&) override { reports.add ("exit"); }

    juce::Component a, b;
    juce::StringArray reports;
    PointerLog log;
};

TEST (EnterParentDesktop, OneReportPerCrossingOfTheOutline)
{
    REQUIRE_DESKTOP();
    TrackedPanel panel;
    guitest::DesktopWindow window (panel);
    ASSERT_TRUE (window.isSettled());
    // Right of the window: outside the tree.
    ASSERT_TRUE (xinput::moveTo (xinput::screenPoint (panel, { 340, 60 })));
    desktop::runFor (100);
    panel.reports.clear();

    ASSERT_TRUE (xinput::moveTo (xinput::screenPoint (panel, { 10, 60 })));
    ASSERT_TRUE (desktop::runUntil ([&] { return panel.reports.size() == 1; }));
    const struct
    {
        int x;
        juce::Component* under;
    } path[] = { { 60, &panel.a }, { 170, &panel.b }, { 250, &panel }, { 170, &panel.b }, { 60, &panel.a } };
    for (const auto& step : path)
    {
        ASSERT_TRUE (xinput::moveTo (xinput::screenPoint (panel, { step.x, 60 })));
        ASSERT_TRUE (desktop::runUntil ([&] { return panel.log.under == step.under; })) << step.x;
    }
    ASSERT_TRUE (xinput::moveTo (xinput::screenPoint (panel, { 340, 60 })));
    ASSERT_TRUE (desktop::runUntil ([&] { return panel.reports.size() == 2; }));
    desktop::runFor (100);
    EXPECT_EQ (panel.reports, juce::StringArray ("enter", "exit"));
}

// While its cabinet is off the side is faded and disabled, but its on/off button still
// takes a real click.
TEST (CabinetDesktop, BypassButtonWorksWhileTheSideIsFaded)
{
    REQUIRE_DESKTOP();
    juce::AudioParameterChoice cabinet (juce::ParameterID ("cabTypeA", 1), "cab", { "A", "B" }, 0);
    juce::AudioParameterChoice microphone (juce::ParameterID ("micTypeA", 1), "mic", { "A", "B" }, 0);
    Torvel::Control::Cabinet side (0, &cabinet, &microphone);
    side.setSize (280, 90);
    guitest::DesktopWindow window (side);
    ASSERT_TRUE (window.isSettled());
    side.setCabinetEnabled (true);
    side.setCabinetEnabled (false);
    auto& animator = juce::Desktop::getInstance().getAnimator();
    ASSERT_TRUE (desktop::runUntil ([&] { return !animator.isAnimating (&side.getContent()); }));
    EXPECT_NEAR (side.getContent().getAlpha(), 0.3f, 1.0f / 255.0f);

    bool clicked = false;
    side.getButton (0)->onClick = [&] { clicked = true; };
    ASSERT_TRUE (xinput::click (xinput::screenCentre (*side.getButton (0))));
    ASSERT_TRUE (desktop::runUntil ([&] { return clicked; }));
    EXPECT_TRUE (side.getButton (0)->getToggleState());

    // The faded phase button takes no click.
    ASSERT_TRUE (xinput::click (xinput::screenCentre (*side.getButton (1))));
    desktop::runFor (200);
    EXPECT_FALSE (side.getButton (1)->getToggleState());
}
} // namespace
