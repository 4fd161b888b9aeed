// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/editor/EditorTestSupport.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/RenderLevel.h"
#include "tools/desktop/MessagePump.h"
#include "tools/desktop/TinyWav.h"
#include "tools/desktop/XInput.h"

#include <gtest/gtest.h>

#include <cmath>

// The plug-in's editor in a real window, its impulse list driven by real input as a user
// drives it: a click opens JUCE's own file chooser, a typed path loads the file, the
// processor's sound changes, and the unload cross brings the sound back. A project whose
// impulse file has gone shows the file as not loaded, with the reason under the pointer.
namespace
{
namespace xinput = desktop::xinput;

using testsignal::renderedToneLevelDb;

/** Renders until the level satisfies the condition (a load or unload ends on a worker thread
    and takes effect at a block's start); the last level is left in level. */
bool renderUntil (juce::AudioProcessor& processor, float& level, const std::function<bool (float)>& condition)
{
    return desktop::runUntil (
        [&]
        {
            level = renderedToneLevelDb (processor);
            return condition (level);
        });
}

/** Impulse files in a folder of their own: a quiet comb (the sound changes clearly) and a
    click (it lists beside it). */
struct ImpulseFolder
{
    ImpulseFolder()
    {
        folder.createDirectory();
        const auto comb =
            desktop::tapWav (600, { { 0, 0.2f }, { 97, -0.15f }, { 311, 0.1f }, { 587, -0.05f } });
        folder.getChildFile ("Comb Room.wav").replaceWithData (comb.getData(), comb.getSize());
        folder.getChildFile ("Click.wav")
            .replaceWithData (desktop::tinyWav().getData(), desktop::tinyWav().getSize());
    }
    ~ImpulseFolder() { folder.deleteRecursively(); }

    juce::File folder = juce::File::createTempFile ("editor-chooser-impulses");
};

class ImpulseChooserEditorDesktop : public editortest::DesktopFixture
{
protected:
    Torvel::List::Impulse& list() { return editor().getImpulseList(); }

    /** Clicks the unloaded list, as a user does, and waits for the chooser. */
    juce::FileChooserDialogBox* openChooser()
    {
        if (!xinput::click (xinput::screenCentre (list().getComboBox())))
            return nullptr;
        desktop::runUntil ([] { return guitest::openChooserDialog() != nullptr; });
        return guitest::openChooserDialog();
    }
};

TEST_F (ImpulseChooserEditorDesktop, ChosenFileLoadsAndChangesTheSoundTheCrossUnloadsIt)
{
    ImpulseFolder files;
    const auto chosen = files.folder.getChildFile ("Comb Room.wav");
    auto& processor = instance.processor;
    ASSERT_FALSE (list().isImpulseLoaded());
    const float plain = renderedToneLevelDb (processor);
    ASSERT_GT (plain, -60.0f) << "the test tone does not get through";

    auto* dialog = openChooser();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "Select Impulse Response to load");
    ASSERT_TRUE (guitest::chooseFileByTyping (*dialog, chosen));

    auto& box = list().getComboBox();
    ASSERT_TRUE (desktop::runUntil ([&] { return list().isImpulseLoaded() && box.getText() == "Comb Room"; }))
        << box.getText();
    EXPECT_EQ (processor.getImpulsePath(), chosen.getFullPathName());
    ASSERT_EQ (box.getNumItems(), 2);
    EXPECT_EQ (box.getItemText (0), "Click");
    EXPECT_EQ (box.getItemText (1), "Comb Room");
    EXPECT_TRUE (list().getLoadProblem().isEmpty());

    float loaded = plain;
    EXPECT_TRUE (
        renderUntil (processor, loaded, [&] (float level) { return std::abs (level - plain) > 3.0f; }))
        << "without the impulse " << plain << " dB, with it " << loaded << " dB";

    // The unload cross, clicked for real: the list empties and the sound is as before.
    ASSERT_TRUE (xinput::click (xinput::screenCentre (list().getLoadButton())));
    ASSERT_TRUE (desktop::runUntil ([&] { return !list().isImpulseLoaded(); }));
    EXPECT_TRUE (processor.getImpulsePath().isEmpty());
    EXPECT_EQ (box.getNumItems(), 0);
    EXPECT_EQ (guitest::openChooserDialog(), nullptr); // the press that unloads opens nothing
    float unloaded = loaded;
    EXPECT_TRUE (
        renderUntil (processor, unloaded, [&] (float level) { return std::abs (level - plain) < 0.5f; }))
        << "without the impulse " << plain << " dB, after the unload " << unloaded << " dB";
}

// A project saved with an impulse, opened where its file is gone: the list keeps the name,
// marked not loaded, and the pointer resting on it shows why; the missing impulse plays
// silence.
TEST_F (ImpulseChooserEditorDesktop, MissingFileShowsAsNotLoadedWithTheReason)
{
    ImpulseFolder files;
    auto& processor = instance.processor;
    const float plain = renderedToneLevelDb (processor);
    juce::MemoryBlock project;
    {
        ASSERT_EQ (
            editor().loadImpulseResponseFile (files.folder.getChildFile ("Comb Room.wav").getFullPathName()),
            Torvel::ImpulseFileLoader::loaded);
        float loaded = plain;
        ASSERT_TRUE (
            renderUntil (processor, loaded, [&] (float level) { return std::abs (level - plain) > 3.0f; }));
        processor.getStateInformation (project);
    }
    ASSERT_TRUE (files.folder.getChildFile ("Comb Room.wav").deleteFile());
    processor.setStateInformation (project.getData(), (int) project.getSize());

    auto& box = list().getComboBox();
    ASSERT_TRUE (desktop::runUntil ([&] { return box.getText() == "Comb Room (not loaded)"; }))
        << box.getText();
    EXPECT_EQ (list().getLoadProblem(), "file not found");
    float level = plain;
    EXPECT_TRUE (renderUntil (processor, level, [&] (float l) { return l < -120.0f; }))
        << "without the impulse " << plain << " dB, with the missing one " << level << " dB";

    // The reason, under a real pointer resting on the list.
    ASSERT_TRUE (xinput::moveTo (xinput::screenCentre (box)));
    juce::TooltipWindow* tip = nullptr;
    ASSERT_TRUE (desktop::runUntil (
        [&]
        {
            tip = guitest::findShowingChild<juce::TooltipWindow> (editor());
            return tip != nullptr;
        }));
    EXPECT_EQ (tip->getTipFor (box), "Not loaded: file not found");
}
} // namespace
