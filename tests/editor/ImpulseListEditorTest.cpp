// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/MessageBoxes.h"
#include "tests/editor/EditorTestSupport.h"
#include "tools/desktop/MessagePump.h"
#include "tools/desktop/TinyWav.h"

#include <gtest/gtest.h>

// The impulse-response list in the editor's bottom bar: a file the user chooses becomes the
// processor's impulse path and lists its folder, a path the host or a preset sets is shown at
// the next refresh, and the unload cross empties both. The list names what plays, whatever
// the user chose, and a long name stays clear of the buttons over the list.
namespace
{
struct ImpulseFolder
{
    explicit ImpulseFolder (std::initializer_list<const char*> names = { "Room 10.wav", "Room 2.wav",
                                                                         "Booth.wav" })
    {
        folder.createDirectory();
        for (auto name : names)
            write (name, desktop::tinyWav());
    }
    ~ImpulseFolder() { folder.deleteRecursively(); }
    juce::String path (const char* name) const { return folder.getChildFile (name).getFullPathName(); }
    void write (const char* name, const juce::MemoryBlock& data) const
    {
        folder.getChildFile (name).replaceWithData (data.getData(), data.getSize());
    }

    juce::File folder = juce::File::createTempFile ("editor-impulses");
};

/** A mono 48 kHz WAV of eight frames: 8-bit PCM (which the editor refuses), or 32-bit float at
    a level (the processor refuses levels beyond 16). */
juce::MemoryBlock wavOf (int bits, bool isFloat, float level = 0.5f)
{
    juce::MemoryOutputStream out;
    const int frames = 8, bytes = bits / 8;
    out.write ("RIFF", 4);
    out.writeInt (36 + frames * bytes);
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (isFloat ? 3 : 1);
    out.writeShort (1);
    out.writeInt (48000);
    out.writeInt (48000 * bytes);
    out.writeShort ((short) bytes);
    out.writeShort ((short) bits);
    out.write ("data", 4);
    out.writeInt (frames * bytes);
    for (int i = 0; i < frames; ++i)
        if (isFloat)
            out.writeFloat (i == 0 ? level : 0.0f);
        else
            out.writeByte ((char) (i == 0 ? 0xc0 : 0x80));
    return out.getMemoryBlock();
}

/** Waits for the message box with this title and closes it; false when none came. */
bool closeBox (const juce::String& title)
{
    juce::AlertWindow* box = nullptr;
    const auto found = desktop::runUntil (
        [&]
        {
            auto& desktop = juce::Desktop::getInstance();
            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* b = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i));
                    b != nullptr && b->getName() == title)
                    box = b;
            return box != nullptr;
        });
    if (found)
        box->exitModalState (0);
    return found;
}

/** Pixels that differ between two pictures of the same size inside an area. */
int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += a.getPixelAt (x, y) != b.getPixelAt (x, y);
    return n;
}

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

TEST (ImpulseListInEditor, TheListNamesWhatPlaysAndTheArrowsGoOnFromTheFileLastChosen)
{
    ImpulseFolder files ({ "1 Room.wav", "3 Hall.wav" });
    files.write ("2 Lo-Fi.wav", wavOf (8, false));
    files.write ("4 Hot.wav", wavOf (32, true, 100.0f));
    editortest::Instance instance;
    auto& editor = instance.open();
    auto& list = editor.getImpulseList();
    auto& box = list.getComboBox();
    const auto playing = [&] { return instance.processor.getImpulsePath(); };
    ASSERT_EQ (editor.loadImpulseResponseFile (files.path ("1 Room.wav")), Torvel::ImpulseFileLoader::loaded);
    ASSERT_EQ (box.getNumItems(), 4);

    // The 8-bit file, chosen from the list, is refused: "1 Room" plays on and is named, and
    // the arrows are those of the first entry.
    box.setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_TRUE (closeBox (Torvel::Dialogs::impulseFormatTitle));
    EXPECT_EQ (playing(), files.path ("1 Room.wav"));
    EXPECT_EQ (box.getText(), "1 Room");
    EXPECT_EQ (box.getSelectedItemIndex(), 0);
    EXPECT_FALSE (list.getArrow (0).isEnabled());
    EXPECT_TRUE (list.getArrow (1).isEnabled());

    // Next goes on from the refused file.
    list.getArrow (1).triggerClick();
    ASSERT_TRUE (desktop::runUntil ([&] { return playing() == files.path ("3 Hall.wav"); }));
    EXPECT_EQ (box.getText(), "3 Hall");

    // Prev lands on the refused file again, and the next Prev steps over it.
    list.getArrow (0).triggerClick();
    EXPECT_TRUE (closeBox (Torvel::Dialogs::impulseFormatTitle));
    EXPECT_EQ (playing(), files.path ("3 Hall.wav"));
    EXPECT_EQ (box.getText(), "3 Hall");
    list.getArrow (0).triggerClick();
    ASSERT_TRUE (desktop::runUntil ([&] { return playing() == files.path ("1 Room.wav"); }));
    EXPECT_EQ (box.getText(), "1 Room");

    // A file whose header passes but whose samples the processor refuses: nothing plays, and
    // the list says so.
    box.setSelectedItemIndex (3, juce::sendNotificationSync);
    EXPECT_EQ (playing(), files.path ("4 Hot.wav"));
    EXPECT_TRUE (desktop::runUntil ([&] { return box.getText() == "4 Hot (not loaded)"; })) << box.getText();
    list.getArrow (0).triggerClick();
    ASSERT_TRUE (desktop::runUntil ([&] { return playing() == files.path ("3 Hall.wav"); }));
    EXPECT_TRUE (desktop::runUntil ([&] { return box.getText() == "3 Hall"; })) << box.getText();
}

// A step onto a file the editor refuses: the list names the file before it again, at its
// index, and the arrows are drawn for that index, whichever way the step went.
TEST (ImpulseListInEditor, AfterARefusedStepTheArrowsAreThoseOfTheEntryShown)
{
    ImpulseFolder files ({ "2 Room.wav", "4 Hall.wav" });
    files.write ("1 Lo-Fi.wav", wavOf (8, false));
    files.write ("3 Lo-Fi.wav", wavOf (8, false));
    editortest::Instance instance;
    auto& editor = instance.open();
    auto& list = editor.getImpulseList();
    auto& box = list.getComboBox();
    const auto playing = [&] { return instance.processor.getImpulsePath(); };
    const struct
    {
        const char* from;
        int arrow; // 0 Prev, 1 Next
        int shown;
    } cases[] = { { "2 Room.wav", 0, 1 }, { "2 Room.wav", 1, 1 }, { "4 Hall.wav", 0, 3 } };
    for (const auto& c : cases)
    {
        ASSERT_EQ (editor.loadImpulseResponseFile (files.path (c.from)), Torvel::ImpulseFileLoader::loaded);
        ASSERT_EQ (box.getNumItems(), 4);
        list.getArrow (c.arrow).triggerClick();
        EXPECT_TRUE (closeBox (Torvel::Dialogs::impulseFormatTitle)) << c.from << " " << c.arrow;
        desktop::runFor (50);
        EXPECT_EQ (playing(), files.path (c.from));
        EXPECT_EQ (box.getSelectedItemIndex(), c.shown) << c.from << " " << c.arrow;
        EXPECT_EQ (list.getShownIndex(), c.shown);
        EXPECT_EQ (list.getArrow (0).isEnabled(), c.shown > 0) << c.from << " " << c.arrow;
        EXPECT_EQ (list.getArrow (1).isEnabled(), c.shown < 3) << c.from << " " << c.arrow;
    }

    // From "4 Hall", refused at "3 Lo-Fi": Prev again steps over it.
    list.getArrow (0).triggerClick();
    ASSERT_TRUE (desktop::runUntil ([&] { return playing() == files.path ("2 Room.wav"); }));
    EXPECT_EQ (box.getText(), "2 Room");
    EXPECT_TRUE (list.getArrow (0).isEnabled());
    EXPECT_TRUE (list.getArrow (1).isEnabled());
}

// The tip that says why a file did not load grows with the editor.
TEST (ImpulseListInEditor, TheTooltipTakesTheEditorsScale)
{
    editortest::Instance instance;
    auto& editor = instance.open();
    editor.setWindowSize (1300);
    EXPECT_FLOAT_EQ (editor.getTooltipWindow().getScale(), 2.0f);
    editor.setWindowSize (650);
    EXPECT_FLOAT_EQ (editor.getTooltipWindow().getScale(), 1.0f);
}

TEST (ImpulseListInEditor, ALongNameIsElidedBeforeTheUnloadCrossAndThePrevArrow)
{
    const auto longName = juce::String ("Four by twelve in the big hall, two ribbons close and a condenser ")
                          + "far back, take 7 of 12";
    ImpulseFolder shortOne ({ "Room.wav" }), longOne (std::initializer_list<const char*>{});
    longOne.write ((longName + ".wav").toRawUTF8(), desktop::tinyWav());
    editortest::Instance instance;
    auto& editor = instance.open();
    auto& list = editor.getImpulseList();
    const auto look = [&] { return list.createComponentSnapshot (list.getLocalBounds(), true, 1.0f); };

    ASSERT_EQ (editor.loadImpulseResponseFile (shortOne.path ("Room.wav")),
               Torvel::ImpulseFileLoader::loaded);
    const auto shortLook = look();
    ASSERT_EQ (
        editor.loadImpulseResponseFile (longOne.folder.getChildFile (longName + ".wav").getFullPathName()),
        Torvel::ImpulseFileLoader::loaded);
    EXPECT_EQ (list.getComboBox().getText(), longName); // the whole name, drawn short
    const auto longLook = look();

    // Both lists hold one file: the buttons look the same, and no text reaches under them.
    for (auto* button : { &list.getLoadButton(), &list.getArrow (0), &list.getArrow (1) })
        EXPECT_EQ (differingPixels (shortLook, longLook, button->getBounds()), 0)
            << button->getBounds().toString();
    const auto middle = list.getLocalBounds()
                            .withTrimmedLeft (list.getLoadButton().getRight())
                            .withRight (list.getArrow (0).getX());
    EXPECT_GT (differingPixels (shortLook, longLook, middle), 100);

    // Marked as not loaded (its file gone), the mark stays whole after the cut name.
    longOne.folder.deleteRecursively();
    list.showImpulsePath (instance.processor.getImpulsePath());
    auto& box = list.getComboBox();
    EXPECT_EQ (box.getText(), longName + " (not loaded)");
    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    const auto area = label->getBorderSize().subtractedFrom (label->getLocalBounds());
    const auto shown =
        Torvel::List::Impulse::fitName (box.getText(), label->getFont(), (float) area.getWidth());
    EXPECT_TRUE (shown.endsWith (juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6")) + " (not loaded)"))
        << shown;
    EXPECT_LE (label->getFont().getStringWidthFloat (shown), (float) area.getWidth());
    EXPECT_GE (label->getX() + box.getX(), list.getLoadButton().getRight());
    EXPECT_LE (label->getRight() + box.getX(), list.getArrow (0).getX());
}
} // namespace
