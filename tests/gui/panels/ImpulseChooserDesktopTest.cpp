// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/panels/ImpulseFileLoader.h"
#include "gui/panels/ImpulseList.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/ControlTestSupport.h"
#include "tools/desktop/FakeEditorInterface.h"
#include "tools/desktop/MessagePump.h"
#include "tools/desktop/TinyWav.h"
#include "tools/desktop/XInput.h"

#include <gtest/gtest.h>

#include <memory>

// The impulse list's file chooser driven by a real pointer and keyboard: a click on the empty
// list opens it, a typed path and Return load the file, and the list then shows its folder.
namespace
{
namespace xinput = desktop::xinput;

using guitest::openChooserDialog;

TEST (ImpulseChooserDesktop, ChoosingAFileLoadsItAndListsItsFolderInNaturalOrder)
{
    REQUIRE_DESKTOP();
    const auto folder = juce::File::createTempFile ("chooser-impulses");
    folder.createDirectory();
    for (auto name : { "Hall 10.wav", "Hall 9.wav", "Booth.wav" })
        folder.getChildFile (name).replaceWithData (desktop::tinyWav().getData(),
                                                    desktop::tinyWav().getSize());
    const auto chosen = folder.getChildFile ("Hall 9.wav");

    desktop::FakeEditorInterface p;
    p.lastImpulsePath = folder.getChildFile ("Booth.wav").getFullPathName();
    controltest::TestEditor editor (300, 80);
    Torvel::List::Impulse list (p);
    list.setBounds (20, 25, 220, 30);
    editor.addAndMakeVisible (list);
    Torvel::ImpulseFileLoader loader (p);
    loader.showImpulsePath = [&] (const juce::String& path) { list.showImpulsePath (path); };
    list.onLoadFile = [&] (const juce::String& path) { loader.load (path); };

    {
        guitest::DesktopWindow window (editor);
        ASSERT_TRUE (window.isSettled());
        auto& box = list.getComboBox();
        EXPECT_EQ (box.getTextWhenNothingSelected(), "Impulse Response");
        // Under the pointer the empty list invites a click.
        ASSERT_TRUE (xinput::moveTo (xinput::screenPoint (list, { 110, 15 })));
        ASSERT_TRUE (desktop::runUntil (
            [&]
            {
                box.repaint();
                return box.getTextWhenNothingSelected() == "Load Impulse Response";
            }));
        ASSERT_TRUE (xinput::click (xinput::screenPoint (list, { 110, 15 })));
        ASSERT_TRUE (desktop::runUntil ([] { return openChooserDialog() != nullptr; }));
        auto* dialog = openChooserDialog();
        EXPECT_EQ (dialog->getName(), "Select Impulse Response to load");

        ASSERT_TRUE (guitest::chooseFileByTyping (*dialog, chosen));
        ASSERT_TRUE (desktop::runUntil ([&] { return p.impulsePath == chosen.getFullPathName(); }));

        EXPECT_EQ (p.lastImpulsePath, chosen.getFullPathName());
        EXPECT_TRUE (list.isImpulseLoaded());
        ASSERT_EQ (box.getNumItems(), 3);
        EXPECT_EQ (box.getItemText (0), "Booth");
        EXPECT_EQ (box.getItemText (1), "Hall 9");
        EXPECT_EQ (box.getItemText (2), "Hall 10");
        EXPECT_EQ (box.getText(), "Hall 9");

        // The unload cross, clicked for real, empties the path and the list.
        ASSERT_TRUE (xinput::click (xinput::screenCentre (list.getLoadButton())));
        ASSERT_TRUE (desktop::runUntil ([&] { return !list.isImpulseLoaded(); }));
        EXPECT_TRUE (p.impulsePath.isEmpty());
        EXPECT_EQ (box.getNumItems(), 0);
        EXPECT_EQ (openChooserDialog(), nullptr); // the press that unloads opens nothing
    }
    folder.deleteRecursively();
}

// Closing the editor while its chooser is open: the chooser goes with the list, and nothing
// calls back into it.
TEST (ImpulseChooserDesktop, TheListMayGoWhileItsChooserIsOpen)
{
    REQUIRE_DESKTOP();
    desktop::FakeEditorInterface p;
    controltest::TestEditor editor (300, 80);
    auto list = std::make_unique<Torvel::List::Impulse> (p);
    list->setBounds (20, 25, 220, 30);
    editor.addAndMakeVisible (*list);
    int loads = 0;
    list->onLoadFile = [&] (const juce::String&) { ++loads; };
    guitest::DesktopWindow window (editor);
    ASSERT_TRUE (window.isSettled());
    ASSERT_TRUE (xinput::click (xinput::screenPoint (*list, { 110, 15 })));
    ASSERT_TRUE (desktop::runUntil ([] { return openChooserDialog() != nullptr; }));
    list.reset();
    ASSERT_TRUE (desktop::runUntil ([] { return openChooserDialog() == nullptr; }));
    desktop::runFor (100);
    EXPECT_EQ (loads, 0);
}
} // namespace
