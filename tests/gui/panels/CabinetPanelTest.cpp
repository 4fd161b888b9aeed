// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/panels/CabinetPanel.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tools/desktop/FakeEditorInterface.h"
#include "tools/desktop/MessagePump.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

// The cabinet section driven by synthetic events: the fades of a hidden section, the pin of a
// slider drag, stereo and mono, sides switched off, and the microphone pad requests.
namespace
{
using Cab = Torvel::Panel::Cabinet;

// Each test builds its own panel through build() after optionally changing p, so the constructor
// reads the values the test chose. contentChanges counts visibility flips of the content, and pads
// records every microphone pad picture request in arrival order.
class CabinetPanel : public ::testing::Test
{
protected:
    // Both sides start switched on with the mix at its midpoint. Tests that need a side off
    // override this before build().
    void SetUp() override
    {
        p.set (HostIndex::cabOnA, 1.0f);
        p.set (HostIndex::cabOnB, 1.0f);
        p.set (HostIndex::micMixAB, 0.5f);
    }
    void TearDown() override
    {
        // The listener is removed only if build() ran, so a test that never built a panel still
        // tears down.
        if (panel != nullptr)
            panel->getContent().removeComponentListener (&contentChanges);
        panel.reset();
    }

    void build()
    {
        panel = std::make_unique<Cab> (p);
        panel->setBounds (0, 0, 588, 90);
        // Attached after construction, so flips made by the constructor itself are not counted.
        panel->getContent().addComponentListener (&contentChanges);
        // Each request is stored as (microphone number, angled, side A) so a test can compare the
        // last entry against a tuple.
        panel->onMicPadImage = [this] (int mic, bool angled, bool sideA)
        { pads.emplace_back (mic, angled, sideA); };
    }

    // These call the panel's helper directly with a synthetic event at (2, 2) relative to c, which
    // lets a test order exits and entries exactly as a pointer crossing children would produce
    // them.
    void enter (juce::Component& c) { panel->getHelper().mouseEnter (controltest::mouseEvent (c, { 2, 2 })); }
    void exit (juce::Component& c) { panel->getHelper().mouseExit (controltest::mouseEvent (c, { 2, 2 })); }
    // Anything queued before the marker runs before it, so once the marker is set the panel's
    // deferred reactions to an enter, exit or click have been delivered.
    static void settle()
    {
        bool marker = false;
        juce::MessageManager::callAsync ([&] { marker = true; });
        ASSERT_TRUE (desktop::runUntil ([&] { return marker; }));
    }
    static void click (juce::Button& b)
    {
        b.triggerClick();
        settle();
    }
    // Asks the shared desktop animator, which is what a fading component is driven by, whether c
    // is still moving.
    static bool animating (juce::Component& c)
    {
        return juce::Desktop::getInstance().getAnimator().isAnimating (&c);
    }
    static void waitForFade (juce::Component& c)
    {
        ASSERT_TRUE (desktop::runUntil ([&] { return !animating (c); }));
    }
    bool contentShown() { return panel->getContent().isVisible(); }

    desktop::FakeEditorInterface p;
    std::unique_ptr<Cab> panel;
    controltest::VisibilityCounter contentChanges;
    std::vector<std::tuple<int, bool, bool>> pads;
};

TEST_F (CabinetPanel, LayoutInPanelUnits)
{
    build();
    // Expected bounds for a 588-wide panel. Each side is 274 wide, leaving a 40-pixel gap from 274
    // to 314; the 26-wide buttons sit at 274 + (40 − 26) / 2 = 281. The 314-wide mix slider is
    // centred: (588 − 314) / 2 = 137.
    EXPECT_EQ (panel->getComponentID(), "CABINET");
    EXPECT_EQ (panel->getContent().getBounds(), juce::Rectangle<int> (0, 0, 588, 90));
    EXPECT_EQ (panel->getSide (0).getBounds(), juce::Rectangle<int> (0, 0, 274, 90));
    EXPECT_EQ (panel->getSide (1).getBounds(), juce::Rectangle<int> (314, 0, 274, 90));
    EXPECT_EQ (panel->getButton (0).getBounds(), juce::Rectangle<int> (281, 2, 26, 26));
    EXPECT_EQ (panel->getButton (1).getBounds(), juce::Rectangle<int> (281, 32, 26, 26));
    EXPECT_EQ (panel->getMixSlider().getBounds(), juce::Rectangle<int> (137, 60, 314, 30));
    // The eye sits on the panel, so it stays reachable while the content is hidden.
    EXPECT_EQ (panel->getButton (0).getParentComponent(), panel.get());
    // The channel button belongs to the content, so it hides along with the rest of the section.
    EXPECT_EQ (panel->getButton (1).getParentComponent(), &panel->getContent());
}

TEST_F (CabinetPanel, WithTheEyeOffTheContentFadesInOnEntryAndOutOnExitWithoutFlicker)
{
    p.cabinetView = false;
    build();
    EXPECT_FALSE (panel->getButton (0).getToggleState());
    EXPECT_FALSE (contentShown());

    // With the eye off the content starts hidden; one entry makes it visible and starts a fade-in
    // rather than appearing at full opacity.
    enter (*panel);
    settle();
    EXPECT_TRUE (contentShown());
    EXPECT_TRUE (animating (panel->getContent())); // fading in

    // Crossing from child to child: the exit and the entry arrive together and change nothing.
    const int changesBefore = contentChanges.changes;
    exit (*panel);
    enter (panel->getSide (0));
    exit (panel->getSide (0));
    enter (panel->getSide (1));
    // No settle runs between the exit and entry pairs, so they reach the panel together. The count
    // of visibility changes proving unchanged is the flicker check.
    settle();
    EXPECT_TRUE (contentShown());
    EXPECT_EQ (contentChanges.changes, changesBefore);

    exit (panel->getSide (1));
    settle();
    EXPECT_FALSE (contentShown());
    // Hovering never turns the stored view on; it only shows the section for as long as the
    // pointer stays.
    EXPECT_FALSE (p.cabinetView);
}

TEST_F (CabinetPanel, TheEyeShowsTheContentForGoodAndEnterExitThenDoNothing)
{
    p.cabinetView = false;
    build();
    // Clicking the eye stores the view as on, and from then on hover events neither show nor hide
    // the content.
    click (panel->getButton (0));
    EXPECT_TRUE (p.cabinetView);
    EXPECT_TRUE (contentShown());
    enter (*panel);
    settle();
    exit (*panel);
    settle();
    EXPECT_TRUE (contentShown());

    click (panel->getButton (0));
    EXPECT_FALSE (p.cabinetView);
    EXPECT_FALSE (contentShown());
}

TEST_F (CabinetPanel, ASliderDragPinsTheContentUntilThePointerHasLeft)
{
    p.cabinetView = false;
    build();
    enter (*panel);
    settle();
    auto& mix = panel->getMixSlider().getSlider();
    ASSERT_TRUE (mix.isShowing() || mix.isVisible());

    // Pressing the mix slider pins the section: it is marked temporarily shown, the stored view
    // and the eye both read on for the drag.
    mix.mouseDown (controltest::mouseEvent (mix, { 100, 7 }));
    EXPECT_TRUE (panel->isTemporarilyShown());
    EXPECT_TRUE (p.cabinetView);
    EXPECT_TRUE (panel->getButton (0).getToggleState());

    // Leaving during the drag keeps the content: the view counts as on.
    exit (*panel);
    settle();
    // The exit arrives while the pin holds, so the content stays visible.
    EXPECT_TRUE (contentShown());

    // The drag ends with the pointer away: the exit that the pin held back takes effect.
    mix.mouseUp (controltest::mouseEvent (mix, { 100, 7 }));
    // Releasing undoes the pin completely: the stored view and eye go back off, and the exit held
    // back during the drag now hides the content.
    EXPECT_FALSE (panel->isTemporarilyShown());
    EXPECT_FALSE (p.cabinetView);
    EXPECT_FALSE (panel->getButton (0).getToggleState());
    EXPECT_FALSE (contentShown());
}

TEST_F (CabinetPanel, ADragWithTheEyeOnChangesNoView)
{
    // The default fixture keeps the view on, so a press and release on the mix slider must leave
    // it on and not mark anything temporary.
    build();
    auto& mix = panel->getMixSlider().getSlider();
    mix.mouseDown (controltest::mouseEvent (mix, { 100, 7 }));
    mix.mouseUp (controltest::mouseEvent (mix, { 100, 7 }));
    EXPECT_FALSE (panel->isTemporarilyShown());
    EXPECT_TRUE (p.cabinetView);
    EXPECT_TRUE (contentShown());
}

TEST_F (CabinetPanel, TheChannelButtonSwapsTheSideSlidersAndTheMixSlider)
{
    build();
    // In mono one mix slider is shown and both sides' own slider rows are hidden; stereo swaps
    // this.
    EXPECT_TRUE (panel->getMixSlider().isVisible());
    EXPECT_FALSE (panel->getSide (0).getSliderContainer().isVisible());
    EXPECT_FALSE (panel->getSide (1).getSliderContainer().isVisible());

    click (panel->getButton (1));
    // Toggling stereo writes 1 and raises the stereo change flag; toggling again writes 0.
    EXPECT_EQ (p.values[HostIndex::stereoCabIrOn], 1.0f);
    EXPECT_TRUE (ChangeFlags::take (p.flags.stereoCabChanged));
    EXPECT_FALSE (panel->getMixSlider().isVisible());
    EXPECT_TRUE (panel->getSide (0).getSliderContainer().isVisible());
    EXPECT_TRUE (panel->getSide (1).getSliderContainer().isVisible());

    click (panel->getButton (1));
    EXPECT_EQ (p.values[HostIndex::stereoCabIrOn], 0.0f);
    EXPECT_TRUE (panel->getMixSlider().isVisible());
    EXPECT_FALSE (panel->getSide (0).getSliderContainer().isVisible());

    // The host switches to stereo: the refresh runs the same handler.
    p.set (HostIndex::stereoCabIrOn, 1.0f);
    // A host-side change reaches the panel only through refreshFromProcessor, which must bring the
    // button state and slider visibility into line just as a click would.
    panel->refreshFromProcessor();
    EXPECT_TRUE (panel->getButton (1).getToggleState());
    EXPECT_FALSE (panel->getMixSlider().isVisible());
    EXPECT_TRUE (panel->getSide (1).getSliderContainer().isVisible());
}

TEST_F (CabinetPanel, AnOffSideIsFadedAndDisabledWithItsOnOffButtonUsable)
{
    p.set (HostIndex::cabOnB, 0.0f);
    build();
    // The refresh is what applies side B's off state, fading its content to about 0.3 alpha
    // instead of hiding it, so the side keeps its full 274 × 90 layout.
    panel->refreshFromProcessor(); // the editor's first refresh
    auto& sideB = panel->getSide (1);
    waitForFade (sideB.getContent());
    EXPECT_NEAR (sideB.getContent().getAlpha(), 0.3f, 0.01f);
    EXPECT_TRUE (sideB.getContent().isVisible());
    EXPECT_EQ (sideB.getContent().getBounds(), juce::Rectangle<int> (0, 0, 274, 90));
    EXPECT_TRUE (panel->getSide (0).getContent().isVisible());
    EXPECT_FALSE (sideB.getContent().isEnabled());
    // The side's on/off button stays enabled and fully opaque, so an off side can be turned back
    // on.
    EXPECT_TRUE (sideB.getButton (0)->isEnabled());
    EXPECT_EQ (sideB.getButton (0)->getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ (panel->getSide (0).getContent().getAlpha(), 1.0f);
    EXPECT_TRUE (panel->getSide (0).getContent().isEnabled());

    // Turning side B on writes 1 and fades its content back to full opacity, enabled again.
    click (*sideB.getButton (0));
    EXPECT_EQ (p.values[HostIndex::cabOnB], 1.0f);
    waitForFade (sideB.getContent());
    EXPECT_FLOAT_EQ (sideB.getContent().getAlpha(), 1.0f);
    EXPECT_TRUE (sideB.getContent().isVisible());
    EXPECT_TRUE (sideB.getContent().isEnabled());
}

TEST_F (CabinetPanel, ASideFadedBeforeTheLayoutKeepsItsLayout)
{
    // The constructor primes side B (off) with the opposite state while nothing has a size yet;
    // that fade must not end by shrinking the side's content back to nothing.
    p.set (HostIndex::cabOnB, 0.0f);
    build();
    // Waits past the fade-out time plus a margin so the constructor's priming fade has ended
    // before the refresh starts a new one.
    desktop::runFor (Cab::fadeOutMs + 100);
    panel->refreshFromProcessor();
    waitForFade (panel->getSide (1).getContent());
    EXPECT_EQ (panel->getSide (1).getContent().getBounds(), juce::Rectangle<int> (0, 0, 274, 90));
    EXPECT_TRUE (panel->getSide (1).getContent().isVisible());
    EXPECT_NEAR (panel->getSide (1).getContent().getAlpha(), 0.3f, 0.01f);
}

TEST_F (CabinetPanel, MicrophoneAndAngledChangesAskForThePadPicture)
{
    build();
    auto* micA = panel->getSide (0).getComboBox (1);
    // Microphone index 3 arrives as pad number 4, because the number is index + 1; the last flag
    // marks side A.
    micA->setSelectedItemIndex (3, juce::sendNotificationSync);
    EXPECT_EQ (p.getChoiceParameter (HostIndex::micTypeA)->getIndex(), 3);
    ASSERT_EQ (pads.size(), 1u);
    EXPECT_EQ (pads.back(), std::make_tuple (4, false, true));

    panel->getSide (1).getComboBox (1)->setSelectedItemIndex (8, juce::sendNotificationSync);
    // Side B's microphone change and its angled-button click each ask for a picture, so the count
    // reaches 3 and the last request is microphone 9 (index 8), angled, side B.
    click (*panel->getSide (1).getButton (2));
    EXPECT_EQ (p.values[HostIndex::micAngledOnB], 1.0f);
    ASSERT_EQ (pads.size(), 3u);
    EXPECT_EQ (pads.back(), std::make_tuple (9, true, false));

    // The cabinet list writes its choice and asks for no picture.
    panel->getSide (0).getComboBox (0)->setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_EQ (p.getChoiceParameter (HostIndex::cabTypeA)->getIndex(), 2);
    EXPECT_EQ (pads.size(), 3u);
}

TEST_F (CabinetPanel, SlidersWriteTheirParametersAndTheRefreshReadsEverythingBack)
{
    build();
    panel->getSide (0).getSlider (0)->setValue (0.25, juce::sendNotificationSync);
    panel->getSide (1).getSlider (1)->setValue (0.75, juce::sendNotificationSync);
    panel->getMixSlider().getSlider().setValue (0.1, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (p.values[HostIndex::micVolumeA], 0.25f);
    EXPECT_FLOAT_EQ (p.values[HostIndex::micPanningB], 0.75f);
    EXPECT_FLOAT_EQ (p.values[HostIndex::micMixAB], 0.1f);

    p.set (HostIndex::micVolumeB, 0.6f);
    p.set (HostIndex::micMixAB, 0.9f);
    p.set (HostIndex::micPhaseOnA, 1.0f);
    // The cabinet type is stored as a normalized value, so index 4 is converted through the choice
    // parameter before it is set.
    p.set (HostIndex::cabTypeB, p.getChoiceParameter (HostIndex::cabTypeB)->convertTo0to1 (4.0f));
    p.cabinetView = false;
    // Clearing the log just before the refresh makes any write the refresh makes show up in
    // writes.
    p.writes.clear();
    panel->refreshFromProcessor();
    EXPECT_TRUE (p.writes.empty()); // a refresh writes nothing back
    EXPECT_DOUBLE_EQ (panel->getSide (1).getSlider (0)->getValue(), 0.6f);
    EXPECT_DOUBLE_EQ (panel->getMixSlider().getSlider().getValue(), 0.9f);
    EXPECT_TRUE (panel->getSide (0).getButton (1)->getToggleState());
    EXPECT_EQ (panel->getSide (1).getComboBox (0)->getSelectedItemIndex(), 4);
    // Index 4 is treated as the last cabinet, so the list's forward arrow is disabled.
    EXPECT_FALSE (panel->getSide (1).getList (0)->getButton (1)->isEnabled()); // at the last choice
    EXPECT_FALSE (panel->getButton (0).getToggleState());
    EXPECT_FALSE (contentShown());
}
} // namespace
