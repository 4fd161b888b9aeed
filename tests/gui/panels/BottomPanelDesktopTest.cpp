// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/about/AboutContent.h"
#include "gui/about/AboutDialogWindow.h"
#include "gui/panels/BottomPanel.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tools/desktop/FakeEditorInterface.h"
#include "tools/desktop/MessagePump.h"
#include "tools/desktop/XInput.h"

#include <gtest/gtest.h>

// The bottom bar and the About box in a real window, driven by real pointer and key input.
namespace
{
namespace xinput = desktop::xinput;
using Torvel::Panel::Bottom;

/** Counts button releases anywhere in a component tree. */
struct ReleaseLog : juce::MouseListener
{
    // The fixture registers this listener on the editor with children included, so a release over
    // any of the editor's components is counted.
    void mouseUp (const juce::MouseEvent&) override { ++releases; }
    int releases = 0;
};

/** An editor-sized window with the bar along its bottom, as the editor holds it. */
struct Editor : controltest::TestEditor
{
    // Builds a 650 x 650 editor with the bar 30 high along its bottom. The bar is given this
    // editor, where the headless tests pass nullptr.
    explicit Editor (desktop::FakeEditorInterface& processor)
        : controltest::TestEditor (650, 650)
        , bar (processor, this)
    {
        bar.setBounds (0, 620, 650, 30);
        addAndMakeVisible (bar);
    }

    Bottom bar;
};

/** The About box open now, if any. */
Torvel::About::DialogWindow* openAboutBox()
{
    // Returns nullptr when nothing is modal or the modal component is not an About box.
    return dynamic_cast<Torvel::About::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
}

class BottomPanelDesktop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_DESKTOP();
        // Output volume starts at 0.9, so the double-click test can see it change to 0.5.
        processor.values[HostIndex::outputVolume] = 0.9f;
        editor = std::make_unique<Editor> (processor);
        // Far enough from the screen edges for a box of twice the editor's design size around it.
        window = std::make_unique<guitest::DesktopWindow> (*editor, juce::Point<int> (500, 300));
        ASSERT_TRUE (window->isSettled());
        // true adds the listener to all child components as well.
        editor->addMouseListener (&log, true);
    }
    void TearDown() override
    {
        // An About box still open is deleted before the editor and window it was opened from.
        if (auto* about = openAboutBox())
            delete about;
        // Editor can be null here, for example after AboutBoxGoesAtOnceWithItsEditor has reset it
        // itself.
        if (editor != nullptr)
            editor->removeMouseListener (&log);
        window.reset();
        editor.reset();
    }
    // The target is relative to the releases already logged, so earlier clicks cannot satisfy the
    // wait. The ASSERT only returns from this helper, not from the test.
    void waitForReleases (int count)
    {
        const int target = log.releases + count;
        ASSERT_TRUE (desktop::runUntil ([&] { return log.releases >= target; }));
    }
    /** Opens the About box with a real click on the logo button. */
    Torvel::About::DialogWindow* clickLogo()
    {
        // Clicks the logo's screen centre, then waits until the box exists and is showing, because
        // it opens through the message loop.
        EXPECT_TRUE (xinput::click (xinput::screenCentre (editor->bar.getLogoButton())));
        EXPECT_TRUE (
            desktop::runUntil ([] { return openAboutBox() != nullptr && openAboutBox()->isShowing(); }));
        return openAboutBox();
    }

    desktop::FakeEditorInterface processor;
    ReleaseLog log;
    std::unique_ptr<Editor> editor;
    std::unique_ptr<guitest::DesktopWindow> window;
};

// A click at (35, 15) inside the 58-wide filter toggle turns it on, shows the kebab and writes 1.
// A second click turns it off and writes 0.
TEST_F (BottomPanelDesktop, FilterKebabAppearsWhenFilterIsClickedOn)
{
    auto& filter = editor->bar.getFilterToggle();
    ASSERT_TRUE (xinput::click (xinput::screenPoint (filter, { 35, 15 })));
    // Waits for the release so the toggle state is read after the click has been fully handled.
    waitForReleases (1);
    EXPECT_TRUE (filter.getButton().getToggleState());
    EXPECT_TRUE (filter.getKnobsButton()->isVisible());
    EXPECT_EQ (processor.values[HostIndex::outputFilterOn], 1.0f);

    ASSERT_TRUE (xinput::click (xinput::screenPoint (filter, { 35, 15 })));
    waitForReleases (1);
    EXPECT_FALSE (filter.getKnobsButton()->isVisible());
    EXPECT_EQ (processor.values[HostIndex::outputFilterOn], 0.0f);
}

TEST_F (BottomPanelDesktop, DoubleClickOnTheOutputKnobGivesZeroDecibels)
{
    auto& knob = editor->bar.getOutputKnob();
    // A double click returns the knob to 0.5, shown as +0.00 dB. The processor's value then
    // changes from the 0.9 set in SetUp to 0.5.
    ASSERT_TRUE (xinput::doubleClickUntil (xinput::screenCentre (knob),
                                           [&] { return (float) knob.getValue() == 0.5f; }));
    EXPECT_EQ (knob.getTextFromValue (knob.getValue()), "+0.00 dB");
    ASSERT_TRUE (desktop::runUntil ([&] { return processor.values[HostIndex::outputVolume] == 0.5f; }));
}

TEST_F (BottomPanelDesktop, AboutBoxAtScaleTwoClosesOnAClick)
{
    // At scale 2 the box is 920 x 700, twice the 460 width seen at scale 1. It is centred on the
    // editor, draws its own title bar and stays on top.
    processor.scale = 2.0f;
    auto* about = clickLogo();
    ASSERT_NE (about, nullptr);
    juce::Component::SafePointer<juce::Component> safeAbout (about);
    auto* content = dynamic_cast<Torvel::About::Content*> (about->getContentComponent());
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (about->getWidth(), 920);
    EXPECT_EQ (about->getHeight(), 700);
    EXPECT_EQ (content->getBounds(), juce::Rectangle<int> (0, 0, 920, 700));
    EXPECT_FALSE (about->isUsingNativeTitleBar());
    EXPECT_TRUE (about->isAlwaysOnTop());
    EXPECT_EQ (about->getScreenBounds().getCentre(), editor->getScreenBounds().getCentre());

    // A click beside the logo closes it; the window goes with its animations.
    juce::Component::SafePointer<juce::Component> logo (&content->getLogo());
    // The click at (700, 600) lands in the content, away from the logo.
    ASSERT_TRUE (xinput::click (xinput::screenPoint (*content, { 700, 600 })));
    ASSERT_TRUE (desktop::runUntil ([&] { return safeAbout == nullptr; }));
    EXPECT_EQ (logo, nullptr);
}

TEST_F (BottomPanelDesktop, AboutBoxClosesOnEscape)
{
    juce::Component::SafePointer<juce::Component> about (clickLogo());
    ASSERT_NE (about, nullptr);
    EXPECT_EQ (about->getWidth(), 460);
    // The box must hold the keyboard focus first, or the Escape key would not reach it.
    ASSERT_TRUE (desktop::runUntil ([&] { return about != nullptr && about->hasKeyboardFocus (true); }));
    ASSERT_TRUE (xinput::pressKeys ("Escape"));
    ASSERT_TRUE (desktop::runUntil ([&] { return about == nullptr; }));
}

TEST_F (BottomPanelDesktop, AboutBoxClosesWhenAnotherWindowTakesTheFocus)
{
    juce::Component::SafePointer<juce::Component> about (clickLogo());
    ASSERT_NE (about, nullptr);
    ASSERT_TRUE (desktop::runUntil ([&] { return about != nullptr && about->hasKeyboardFocus (true); }));

    // The window manager gives the focus to the editor's window, as a click on another
    // application would.
    auto* peer = window->window().getPeer();
    ASSERT_NE (peer, nullptr);
    juce::ChildProcess activate;
    // Asks xdotool to activate the editor's native window, then waits up to 20 seconds for the
    // process to end.
    ASSERT_TRUE (
        activate.start (juce::StringArray{ "xdotool", "windowactivate",
                                           juce::String ((juce::pointer_sized_int) peer->getNativeHandle()) },
                        0));
    activate.waitForProcessToFinish (20000);
    ASSERT_TRUE (desktop::runUntil ([&] { return about == nullptr; }));
}

TEST_F (BottomPanelDesktop, AboutBoxGoesAtOnceWithItsEditor)
{
    juce::Component::SafePointer<juce::Component> about (clickLogo());
    ASSERT_NE (about, nullptr);
    // The listener comes off before the editor is destroyed, as in TearDown.
    editor->removeMouseListener (&log);
    window.reset();
    editor.reset();
    // Checked without running the message loop, so the box must be deleted within editor.reset()
    // itself.
    EXPECT_EQ (about, nullptr); // deleted synchronously, timers and all
}
} // namespace
