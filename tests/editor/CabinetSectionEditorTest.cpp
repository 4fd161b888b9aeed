// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/editor/EditorTestSupport.h"
#include "tools/desktop/MessagePump.h"

#include <gtest/gtest.h>

// The cabinet section inside the editor: its controls write the processor's parameters, and a
// microphone or angle change sets the microphone pad's picture.
namespace
{
// The expected handle areas come from the editor's own setMicPadImage calls, so the test checks
// that the section's controls reach the same pictures, not what those pictures look like.
TEST (CabinetSectionInEditor, MicrophoneAndAngleChangesSetThePadPicture)
{
    editortest::Instance instance;
    auto& editor = instance.open();
    auto* section = dynamic_cast<Torvel::Panel::Cabinet*> (editor.findChildWithID ("CABINET"));
    ASSERT_NE (section, nullptr);
    EXPECT_EQ (section->getBoundsInParent().getWidth(), 588);
    auto& padA = editor.getPad (true);
    auto& padB = editor.getPad (false);

    // The expected configurations, straight from the editor's table.
    editor.setMicPadImage (1, true, true);
    const auto angledA = padA.getHandleArea();
    editor.setMicPadImage (7, false, false);
    const auto ribbonB = padB.getHandleArea();
    editor.setMicPadImage (1, false, true);
    // This call sets pad B back to microphone 1, so the ribbon picture checked at the end must
    // come from the combo box change.
    editor.setMicPadImage (1, false, false);
    const auto straightA = padA.getHandleArea();
    // If the angled and straight pictures were equal, the check after the click would pass even if
    // the click changed nothing.
    ASSERT_NE (angledA, straightA);

    auto& angled = *section->getSide (0).getButton (2);
    angled.triggerClick();
    // triggerClick delivers the click through the message loop, so the loop has to run before the
    // toggle state is read.
    ASSERT_TRUE (desktop::runUntil ([&] { return angled.getToggleState(); }));
    EXPECT_EQ (instance.valueOf (HostIndex::micAngledOnA), 1.0f);
    EXPECT_EQ (padA.getHandleArea(), angledA);

    // With a synchronous notification, the parameter and the pad are already updated when the next
    // line runs.
    section->getSide (1).getComboBox (1)->setSelectedItemIndex (6, juce::sendNotificationSync);
    EXPECT_EQ (instance.processor.getChoiceParameter (HostIndex::micTypeB)->getIndex(), 6);
    EXPECT_EQ (padB.getHandleArea(), ribbonB);
}

TEST (CabinetSectionInEditor, TheEditorsRefreshFollowsTheHost)
{
    editortest::Instance instance;
    auto& editor = instance.open();
    auto* section = dynamic_cast<Torvel::Panel::Cabinet*> (editor.findChildWithID ("CABINET"));
    ASSERT_NE (section, nullptr);
    // The host's writes reach the section only when the editor refreshes, so each check waits for
    // its value.
    instance.hostSets (HostIndex::stereoCabIrOn, 1.0f);
    instance.hostSets (HostIndex::micVolumeB, 0.25f);
    ASSERT_TRUE (desktop::runUntil ([&] { return section->getButton (1).getToggleState(); }));
    ASSERT_TRUE (desktop::runUntil ([&] { return section->getSide (1).getSlider (0)->getValue() == 0.25; }));
    EXPECT_TRUE (section->getSide (1).getSliderContainer().isVisible());
    EXPECT_FALSE (section->getMixSlider().isVisible());
}
} // namespace
