// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/KnobSet.h"
#include "gui/controls/KnobTexts.h"
#include "gui/controls/Knobs.h"
#include "gui/controls/Toggle.h"
#include "gui/lookandfeel/LookAndFeel.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tools/desktop/MessagePump.h"
#include "tools/desktop/XInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

// The GATE toggle in a bar of a real window, its kebab and its call-out box, driven by real
// pointer and keyboard input from the X server.
namespace
{
namespace xinput = desktop::xinput;
using namespace Torvel::Control;

/** An editor with a black bar across its top (scaled like the editor's bars) holding a GATE
    toggle whose kebab opens the gate's knobs; the parameters are a map. */
struct GatePanel : controltest::TestEditor
{
    explicit GatePanel (float barScale)
        : controltest::TestEditor (juce::roundToInt (400 * barScale), juce::roundToInt (260 * barScale))
        , gate (createGateKnobs (access()))
    {
        setLookAndFeel (&lookAndFeel);
        bar.setBounds (0, 0, 400, 30);
        bar.setTransform (juce::AffineTransform::scale (barScale));
        addAndMakeVisible (bar);
        toggle.setBounds (180, 0, 58, 30);
        toggle.getButton().setButtonText ("GATE");
        toggle.getButton().onClick = [this]
        {
            values["gateOn"] = toggle.getButton().getToggleState() ? 1.0f : 0.0f;
            toggle.updateKnobsButton();
        };
        toggle.updateKnobsButton();
        bar.addAndMakeVisible (toggle);
    }
    ~GatePanel() override { setLookAndFeel (nullptr); }

    ParameterAccess access()
    {
        return { [this] (const juce::String& n) { return values[n]; },
                 [this] (const juce::String& n, float v)
                 {
                     values[n] = v;
                     writes.add (n);
                 } };
    }

    struct Bar : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    };

    std::map<juce::String, float> values{ { "gateThr", 0.5f }, { "gateAtt", 0.5f }, { "gateDec", 0.5f } };
    juce::StringArray writes;
    Torvel::LookAndFeel lookAndFeel;
    KnobSet gate;
    Bar bar;
    Toggle toggle{ &gate };
};

class ToggleDesktop : public ::testing::Test
{
protected:
    void open (float barScale = 1.0f)
    {
        panel = std::make_unique<GatePanel> (barScale);
        window = std::make_unique<guitest::DesktopWindow> (*panel);
        ASSERT_TRUE (window->isSettled());
        ASSERT_TRUE (xinput::moveTo (xinput::screenPoint (*panel, { 5, panel->getHeight() - 5 })));
        desktop::runFor (100);
    }
    void TearDown() override
    {
        window.reset();
        panel.reset();
        desktop::runFor (100);
    }
    /** Clicks the toggle on and waits for its kebab. */
    void switchOn()
    {
        ASSERT_TRUE (xinput::click (xinput::screenPoint (panel->toggle, { 40, 15 })));
        ASSERT_TRUE (desktop::runUntil ([&] { return panel->toggle.getKnobsButton()->isVisible(); }));
    }
    /** Clicks the kebab and waits for the box. */
    juce::CallOutBox& openKnobs()
    {
        auto& kebab = *panel->toggle.getKnobsButton();
        EXPECT_TRUE (xinput::click (xinput::screenCentre (kebab)));
        EXPECT_TRUE (desktop::runUntil ([&] { return panel->toggle.getCallOutBox() != nullptr; }));
        desktop::runFor (300); // a click on the box in its first 200 ms could be taken for a dismissal
        return *panel->toggle.getCallOutBox();
    }
    Torvel::Knob& knob (int index) { return *panel->gate.knobs[index]; }
    juce::Label* textBox (int index)
    {
        for (auto* child : knob (index).getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;
        return nullptr;
    }

    std::unique_ptr<GatePanel> panel;
    std::unique_ptr<guitest::DesktopWindow> window;
};

TEST_F (ToggleDesktop, ClicksSwitchTheToggleAndTheKebabShowsOnlyWhileOn)
{
    REQUIRE_DESKTOP();
    open();
    auto& button = panel->toggle.getButton();
    EXPECT_FALSE (panel->toggle.getKnobsButton()->isVisible());
    switchOn();
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (panel->values["gateOn"], 1.0f);

    ASSERT_TRUE (xinput::click (xinput::screenPoint (panel->toggle, { 40, 15 })));
    ASSERT_TRUE (desktop::runUntil ([&] { return !button.getToggleState(); }));
    EXPECT_FALSE (panel->toggle.getKnobsButton()->isVisible());
    EXPECT_EQ (panel->values["gateOn"], 0.0f);
    EXPECT_EQ (panel->toggle.getCallOutBox(), nullptr);
}

// The kebab opens the three knobs under the bar; a double click resets a knob, a typed number
// sets one, a text without a number changes nothing, and a click beside the box closes it and
// hands the knobs back.
TEST_F (ToggleDesktop, KebabOpensTheGateKnobsInACallOutBox)
{
    REQUIRE_DESKTOP();
    open();
    switchOn();
    auto& box = openKnobs();
    auto* row = dynamic_cast<Knobs*> (box.getChildComponent (0));
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (box.getParentComponent(), panel.get()); // the editor, not the window frame
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (knob (i).getParentComponent(), row);
        EXPECT_TRUE (knob (i).isShowing());
    }
    EXPECT_TRUE (row->getTransform().isIdentity());
    // Under the bar, around the toggle.
    const auto boxOnScreen = box.getScreenBounds();
    const auto toggleOnScreen = panel->toggle.getScreenBounds();
    EXPECT_GT (boxOnScreen.getY(), toggleOnScreen.getY()); // the arrow's tip reaches into the bar
    EXPECT_GT (boxOnScreen.getCentreY(), toggleOnScreen.getBottom());
    EXPECT_TRUE (boxOnScreen.getHorizontalRange().contains (toggleOnScreen.getCentreX()));

    panel->writes.clear();
    ASSERT_TRUE (xinput::doubleClickUntil (xinput::screenCentre (knob (0)),
                                           [&] { return knob (0).getValue() == 0.0; }));
    EXPECT_EQ (panel->values["gateThr"], 0.0f);
    EXPECT_EQ (textBox (0)->getText(), "-INF dB");

    ASSERT_TRUE (xinput::doubleClickUntil (xinput::screenCentre (knob (1)),
                                           [&] { return panel->values["gateAtt"] == 0.1f; }));
    EXPECT_EQ (textBox (1)->getText(), "1 ms");

    // DECAY: a number typed into the box, then an emptied box (0 ms).
    ASSERT_TRUE (xinput::click (xinput::screenCentre (*textBox (2))));
    ASSERT_TRUE (desktop::runUntil ([&] { return textBox (2)->isBeingEdited(); }));
    ASSERT_TRUE (xinput::pressKeys ("ctrl+a BackSpace"));
    ASSERT_TRUE (xinput::typeText ("200"));
    ASSERT_TRUE (xinput::pressKeys ("Return"));
    ASSERT_TRUE (desktop::runUntil ([&] { return !textBox (2)->isBeingEdited(); }));
    EXPECT_FLOAT_EQ (panel->values["gateDec"], gateTimeFromText ("200", gateDecayLongestMs));
    EXPECT_NEAR (knob (2).getValue(), 0.5, 0.001);

    const auto writes = panel->writes.size();
    ASSERT_TRUE (xinput::click (xinput::screenCentre (*textBox (2))));
    ASSERT_TRUE (desktop::runUntil ([&] { return textBox (2)->isBeingEdited(); }));
    ASSERT_TRUE (xinput::pressKeys ("ctrl+a BackSpace Return"));
    ASSERT_TRUE (desktop::runUntil ([&] { return !textBox (2)->isBeingEdited(); }));
    // An emptied box reads as the number 0, as the framework reads numbers.
    ASSERT_TRUE (desktop::runUntil ([&] { return panel->writes.size() > writes; }));
    EXPECT_EQ (panel->values["gateDec"], 0.0f);
    EXPECT_NEAR (knob (2).getValue(), 0.0, 0.001);
    EXPECT_EQ (textBox (2)->getText(), "0 ms");

    // A click beside the box closes it; the knobs belong to nobody until the next opening.
    ASSERT_TRUE (xinput::click (xinput::screenPoint (*panel, { 20, panel->getHeight() - 10 })));
    ASSERT_TRUE (desktop::runUntil ([&] { return panel->toggle.getCallOutBox() == nullptr; }));
    ASSERT_TRUE (desktop::runUntil ([&] { return knob (0).getParentComponent() == nullptr; }));

    // It opens again with the same knobs.
    auto& again = openKnobs();
    EXPECT_EQ (knob (2).getParentComponent(), again.getChildComponent (0));
}

// In a bar scaled by the editor, the knobs are scaled alike and the box hangs from the bar.
TEST_F (ToggleDesktop, CallOutFollowsTheBarScale)
{
    REQUIRE_DESKTOP();
    open (1.5f);
    switchOn();
    auto& box = openKnobs();
    auto* row = box.getChildComponent (0);
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->getTransform(), juce::AffineTransform::scale (1.5f));
    EXPECT_GE (box.getWidth(), juce::roundToInt (225 * 1.5f));
    EXPECT_GT (box.getScreenBounds().getY(), panel->toggle.getScreenBounds().getY());
    EXPECT_GT (box.getScreenBounds().getCentreY(), panel->toggle.getScreenBounds().getBottom());
}

// The owner closes with the box open: first the panel with its toggle and knobs while the
// window stays, then the window with everything in it. Nothing is left pointing at them.
TEST_F (ToggleDesktop, ClosingTheOwnerWithTheBoxOpenIsSafe)
{
    REQUIRE_DESKTOP();
    open();
    switchOn();
    openKnobs();
    juce::Component::SafePointer<juce::CallOutBox> box (panel->toggle.getCallOutBox());
    window->window().clearContentComponent();
    panel.reset();
    ASSERT_TRUE (desktop::runUntil ([&] { return box == nullptr; }));

    open();
    switchOn();
    openKnobs();
    box = panel->toggle.getCallOutBox();
    window.reset();
    ASSERT_TRUE (desktop::runUntil ([&] { return box == nullptr; }));
    EXPECT_EQ (panel->toggle.getCallOutBox(), nullptr);
    EXPECT_EQ (knob (0).getParentComponent(), nullptr);
}
} // namespace
