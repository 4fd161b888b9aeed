// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/about/AboutDialogWindow.h"
#include "gui/panels/BottomPanel.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/gui/GuiTestSupport.h"
#include "tools/desktop/MessagePump.h"
#include "tools/desktop/XInput.h"

#include <gtest/gtest.h>

// The editor in a real window, driven by real pointer input from the X server (xdotool), as a
// guitarist drives it: every amplifier control and both pads change their parameters.
namespace
{
namespace xinput = desktop::xinput;

class EditorDesktop : public editortest::DesktopFixture
{
protected:
    juce::Component& control (const char* name)
    {
        auto* c = editor().findControl (name);
        if (c == nullptr)
            ADD_FAILURE() << name;
        return *c;
    }

    void hostSetsAndWait (int parameter, float value)
    {
        instance.hostSets (parameter, value);
        const int before = editor().getFullRefreshCount();
        ASSERT_TRUE (desktop::runUntil ([&] { return editor().getFullRefreshCount() > before; }, 30000));
    }

    /** Runs the loop until the parameter left the value it had (or the time is up: generous, as
        an instrumented build on a loaded machine may take seconds to handle a drag's events). */
    bool waitForChange (int parameter, float from)
    {
        return desktop::runUntil ([&] { return instance.valueOf (parameter) != from; }, 30000);
    }
};

struct Continuous
{
    const char* control;
    int parameter;
    float doubleClickValue;
};

constexpr Continuous continuous[] = {
    { "ampGainKnob_", HostIndex::ampGain, 0.5f },
    { "ampLowKnob_", HostIndex::ampLow, 0.5f },
    { "ampMidKnob_", HostIndex::ampMid, 0.5f },
    { "ampHighKnob_", HostIndex::ampHigh, 0.5f },
    { "ampPresenceKnob_", HostIndex::ampPresence, 0.5f },
    { "ampMasterKnob_", HostIndex::ampMaster, 0.5f },
    { "ampEQFreqLevel80Slider_", HostIndex::ampEQFreqLevel80, 0.5f },
    { "ampEQFreqLevel240Slider_", HostIndex::ampEQFreqLevel320, 0.5f },
    { "ampEQFreqLevel750Slider_", HostIndex::ampEQFreqLevel750, 0.5f },
    { "ampEQFreqLevel2200Slider_", HostIndex::ampEQFreqLevel2200, 0.5f },
    { "ampEQFreqLevel6600Slider_", HostIndex::ampEQFreqLevel6600, 0.5f },
    { "ampBiasKnob_", HostIndex::ampBias, 0.5f },
    { "ampSagKnob_", HostIndex::ampSag, 0.0f },
};

TEST_F (EditorDesktop, KnobsAndSlidersFollowADragUpAndReturnOnADoubleClick)
{
    for (const auto& c : continuous)
    {
        hostSetsAndWait (c.parameter, 0.2f);
        auto& slider = dynamic_cast<juce::Slider&> (control (c.control));
        const auto centre = xinput::screenCentre (slider);
        ASSERT_TRUE (xinput::drag (centre, centre - juce::Point<int> (0, 30)));
        ASSERT_TRUE (waitForChange (c.parameter, 0.2f)) << c.control;
        desktop::runFor (100);
        EXPECT_GT (instance.valueOf (c.parameter), 0.2f) << c.control;
        EXPECT_FLOAT_EQ (instance.valueOf (c.parameter), (float) slider.getValue()) << c.control;

        // The processor's answer refreshes the control without sending the value back.
        const int writes = instance.log.count (c.parameter);
        desktop::runFor (150);
        EXPECT_EQ (instance.log.count (c.parameter), writes) << c.control;

        hostSetsAndWait (c.parameter, 0.9f);
        ASSERT_TRUE (xinput::doubleClickUntil (
            xinput::screenCentre (slider),
            [&] { return std::abs (instance.valueOf (c.parameter) - c.doubleClickValue) <= 1.0e-6f; }))
            << c.control;
        EXPECT_NEAR (instance.valueOf (c.parameter), c.doubleClickValue, 1.0e-6f) << c.control;
    }
}

TEST_F (EditorDesktop, ButtonsToggleTheirParametersOnAClick)
{
    for (const auto& [name, parameter] : { std::pair{ "ampModOnSwitch_", (int) HostIndex::ampModOn },
                                           std::pair{ "ampEQOnSwitch_", (int) HostIndex::ampEQOn },
                                           std::pair{ "ampOnSwitch_", (int) HostIndex::ampOn } })
    {
        hostSetsAndWait (parameter, 0.0f);
        ASSERT_TRUE (xinput::click (xinput::screenCentre (control (name))));
        ASSERT_TRUE (waitForChange (parameter, 0.0f)) << name;
        EXPECT_FLOAT_EQ (instance.valueOf (parameter), 1.0f) << name;
        desktop::runFor (100);
        ASSERT_TRUE (xinput::click (xinput::screenCentre (control (name))));
        ASSERT_TRUE (waitForChange (parameter, 1.0f)) << name;
        EXPECT_FLOAT_EQ (instance.valueOf (parameter), 0.0f) << name;
        desktop::runFor (100);
    }
}

TEST_F (EditorDesktop, SwitchesTakeThePositionUnderThePointer)
{
    hostSetsAndWait (HostIndex::ampOn, 1.0f);
    for (const auto& [name, parameter] : { std::pair{ "ampTypeSwitch_", (int) HostIndex::ampType },
                                           std::pair{ "ampChannelSwitch_", (int) HostIndex::ampChannel } })
    {
        auto& sw = dynamic_cast<TorvelVerticalSwitchJ5&> (control (name));
        float seen[2] = {};
        const int ends[2] = { 2, sw.getHeight() - 3 };
        for (int i = 0; i < 2; ++i)
        {
            hostSetsAndWait (parameter, 0.5f);
            ASSERT_TRUE (xinput::click (xinput::screenPoint (sw, { sw.getWidth() / 2, ends[i] })));
            ASSERT_TRUE (waitForChange (parameter, 0.5f)) << name << " end " << i;
            seen[i] = instance.valueOf (parameter);
            EXPECT_FLOAT_EQ (seen[i], (float) sw.getPosition() / 2.0f) << name;
        }
        EXPECT_NE (seen[0], seen[1]) << name;
    }
}

TEST_F (EditorDesktop, PadADragToTheRightLowersItsAxisAndPadBRaisesIt)
{
    for (const auto& [sideA, axis, distance] :
         { std::tuple{ true, (int) HostIndex::micAxisA, (int) HostIndex::micDistanceA },
           std::tuple{ false, (int) HostIndex::micAxisB, (int) HostIndex::micDistanceB } })
    {
        instance.hostSets (HostIndex::cabOnA, 1.0f);
        instance.hostSets (HostIndex::cabOnB, 1.0f);
        instance.hostSets (distance, 0.5f);
        hostSetsAndWait (axis, 0.5f);
        auto& pad = editor().getPad (sideA);
        ASSERT_TRUE (pad.isVisible());
        // The pad places its handle when it paints; ask for the place it has now.
        const auto handleOnScreen = [&pad]
        {
            pad.updateHandlePosition();
            const auto handle = pad.getHandleArea().withPosition (pad.getHandlePosition());
            return xinput::screenPoint (pad, handle.getCentre());
        };
        ASSERT_TRUE (
            xinput::dragUntil (handleOnScreen, { 40, 0 }, [&] { return instance.valueOf (axis) != 0.5f; }))
            << (sideA ? "A" : "B");
        desktop::runFor (100);
        if (sideA)
            EXPECT_LT (instance.valueOf (axis), 0.5f);
        else
            EXPECT_GT (instance.valueOf (axis), 0.5f);
        // A sideways drag leaves the distance alone (inside the dead band).
        EXPECT_NEAR (instance.valueOf (distance), 0.5f, 0.0011f);
    }
}

// Closing with the main menu open takes the menu down with the editor: no menu window is left on
// the desktop and nothing stays modal.
TEST_F (EditorDesktop, ClosingTheEditorWithTheMainMenuOpenIsSafe)
{
    auto& desktopComponents = juce::Desktop::getInstance();
    auto* modal = juce::ModalComponentManager::getInstance();
    const int windowsBefore = desktopComponents.getNumComponents();
    auto& hamburger = editor().getTopBar().getMainMenu().getButton();
    ASSERT_TRUE (xinput::click (xinput::screenCentre (hamburger)));
    ASSERT_TRUE (desktop::runUntil ([&] { return modal->getNumModalComponents() > 0; }, 5000));
    EXPECT_GT (desktopComponents.getNumComponents(), windowsBefore); // the menu's own window
    window.reset();
    instance.editor.reset();
    EXPECT_TRUE (desktop::runUntil ([&] { return modal->getNumModalComponents() == 0; }, 5000));
    EXPECT_TRUE (
        desktop::runUntil ([&] { return desktopComponents.getNumComponents() <= windowsBefore - 1; }, 5000))
        << desktopComponents.getNumComponents() << " windows, " << windowsBefore << " with the editor's";
}

// A host resizing the editor closes the knob pop-ups that hang from its window, as it closes
// menus: a pop-up left open would point at the old place at the old scale. A host's window is
// no JUCE window, so the pop-up hangs from the host's component, not from the editor.
TEST_F (EditorDesktop, ResizingClosesTheKnobPopUps)
{
    window.reset();
    juce::Component hostWindow;
    hostWindow.setSize (650, 650);
    hostWindow.addAndMakeVisible (editor());
    editor().setTopLeftPosition (0, 0);
    hostWindow.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    hostWindow.setVisible (true);
    desktop::runFor (100);

    for (auto* toggle : { &editor().getTopBar().getGateToggle(), &editor().getBottomBar().getFilterToggle() })
    {
        toggle->showKnobs();
        ASSERT_TRUE (desktop::runUntil ([&] { return toggle->getCallOutBox() != nullptr; }, 5000));
        editor().setSize (editor().getWidth() + 50, editor().getHeight() + 50);
        EXPECT_TRUE (desktop::runUntil ([&] { return toggle->getCallOutBox() == nullptr; }, 5000));
    }
    hostWindow.removeChildComponent (&editor());
}
} // namespace

namespace
{
// The bottom bar inside the editor: the output knob returns to 0 dB on a double click, and the
// logo opens the About box at the editor's scale, which a click closes again.
TEST_F (EditorDesktop, BottomBarOutputKnobAndAboutBox)
{
    auto* bar = dynamic_cast<Torvel::Panel::Bottom*> (editor().findChildWithID ("BOTTOM"));
    ASSERT_NE (bar, nullptr);

    hostSetsAndWait (HostIndex::outputVolume, 0.9f);
    ASSERT_TRUE (xinput::doubleClickUntil (xinput::screenCentre (bar->getOutputKnob()), [&]
                                           { return instance.valueOf (HostIndex::outputVolume) == 0.5f; }));
    EXPECT_EQ (bar->getOutputKnob().getTextFromValue (bar->getOutputKnob().getValue()), "+0.00 dB");

    ASSERT_TRUE (xinput::click (xinput::screenCentre (bar->getLogoButton())));
    ASSERT_TRUE (desktop::runUntil (
        []
        {
            return dynamic_cast<Torvel::About::DialogWindow*> (juce::Component::getCurrentlyModalComponent())
                   != nullptr;
        }));
    juce::Component::SafePointer<juce::Component> about (juce::Component::getCurrentlyModalComponent());
    const float scale = (float) editor().getWidth() / 650.0f;
    EXPECT_EQ (about->getWidth(), (int) (460.0f * scale));
    EXPECT_EQ (about->getHeight(), (int) (350.0f * scale));

    ASSERT_TRUE (desktop::runUntil ([&] { return about != nullptr && about->isShowing(); }));
    ASSERT_TRUE (
        xinput::click (xinput::screenPoint (*about, { about->getWidth() - 40, about->getHeight() / 2 })));
    ASSERT_TRUE (desktop::runUntil ([&] { return about == nullptr; }));
}
} // namespace
