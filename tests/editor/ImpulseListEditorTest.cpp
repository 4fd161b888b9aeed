#include "tests/editor/EditorTestSupport.h"
#include "tools/desktop/MessagePump.h"
#include "tools/desktop/TinyWav.h"

#include <gtest/gtest.h>

// The impulse-response list in the editor's bottom bar: a file the user chooses becomes the
// processor's impulse path and lists its folder, a path the host or a preset sets is shown at
// the next refresh, and the unload cross empties both.
namespace
{
struct ImpulseFolder
{
    ImpulseFolder()
    {
        folder.createDirectory();
        for (auto name : { "Room 10.wav", "Room 2.wav", "Booth.wav" })
            folder.getChildFile (name).replaceWithData (desktop::tinyWav().getData(),
                                                        desktop::tinyWav().getSize());
    }
    ~ImpulseFolder() { folder.deleteRecursively(); }
    juce::String path (const char* name) const { return folder.getChildFile (name).getFullPathName(); }

    juce::File folder = juce::File::createTempFile ("editor-impulses");
};

TEST (ImpulseListInEditor, ChosenFileLoadsHostPathsShowAndTheCrossUnloads)
{
    ImpulseFolder files;
    editortest::Instance instance;
    auto& editor = instance.open();
    auto& list = editor.getImpulseList();
    auto& resample = editor.getBottomBar().getResampleButton();
    EXPECT_EQ (&editor.getBottomBar().getImpulseList(), &list);
    EXPECT_FALSE (list.isImpulseLoaded());
    EXPECT_FALSE (resample.isVisible());

    ASSERT_EQ (editor.loadImpulseResponseFile (files.path ("Room 2.wav")), Torvel::ImpulseFileLoader::loaded);
    EXPECT_EQ (instance.processor.getImpulsePath(), files.path ("Room 2.wav"));
    EXPECT_TRUE (list.isImpulseLoaded());
    EXPECT_TRUE (resample.isVisible());
    ASSERT_EQ (list.getComboBox().getNumItems(), 3);
    EXPECT_EQ (list.getComboBox().getText(), "Room 2");

    // A path that names no file changes nothing.
    EXPECT_EQ (editor.loadImpulseResponseFile (files.path ("Gone.wav")), Torvel::ImpulseFileLoader::noFile);
    EXPECT_EQ (instance.processor.getImpulsePath(), files.path ("Room 2.wav"));

    // Set from outside (a preset, the host), once the refresh that follows the load has run:
    // shown at the next refresh.
    const int refreshes = editor.getFullRefreshCount();
    ASSERT_TRUE (desktop::runUntil ([&] { return editor.getFullRefreshCount() > refreshes; }));
    instance.processor.setImpulsePath (files.path ("Booth.wav"));
    auto& flags = instance.processor.getChangeFlags();
    ChangeFlags::raise (flags.impulsePathChanged);
    ChangeFlags::raise (flags.refreshAll);
    ASSERT_TRUE (desktop::runUntil ([&] { return list.getComboBox().getText() == "Booth"; }));

    list.getLoadButton().triggerClick();
    ASSERT_TRUE (desktop::runUntil ([&] { return !list.isImpulseLoaded(); }));
    EXPECT_TRUE (instance.processor.getImpulsePath().isEmpty());
    EXPECT_FALSE (resample.isVisible());
    EXPECT_EQ (list.getComboBox().getNumItems(), 0);
}
} // namespace
