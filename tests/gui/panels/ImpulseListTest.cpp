// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/panels/ImpulseList.h"
#include "gui/panels/ImpulseFileLoader.h"
#include "gui/panels/ImpulseFileProbe.h"
#include "gui/presets/FileMenu.h"
#include "plugin/presets/FolderScanner.h"
#include "tools/desktop/FakeEditorInterface.h"
#include "tools/desktop/MessagePump.h"
#include "tools/desktop/TinyWav.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>

// The impulse-response list, its folder listing and the loader's rules, on files in a
// temporary folder.
namespace
{

// Each fixture owns a uniquely named folder under the temporary directory; it is created on
// construction and deleted with all of its contents on destruction.
struct TempFolder
{
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }
    juce::File wav (const juce::String& name) const
    {
        auto f = folder.getChildFile (name);
        // Every file gets the same small valid WAV bytes, so only its name and place differ
        // between files.
        f.replaceWithData (desktop::tinyWav().getData(), desktop::tinyWav().getSize());
        return f;
    }
    juce::File folder = juce::File::createTempFile ("impulses");
};

// Queued callbacks run in order, so once the marker is set every message posted before it, such as
// a deferred load or repaint, has been handled.
void settle()
{
    bool marker = false;
    juce::MessageManager::callAsync ([&] { marker = true; });
    ASSERT_TRUE (desktop::runUntil ([&] { return marker; }));
}

// Each entry joins an item's text and its ID, as in "a#1", so one comparison checks both the order
// and the numbering.
juce::StringArray itemTexts (juce::ComboBox& box)
{
    juce::StringArray texts;
    for (int i = 0; i < box.getNumItems(); ++i)
        texts.add (box.getItemText (i) + "#" + juce::String (box.getItemId (i)));
    return texts;
}

// The impulse list's folder listing: the shared folder scanner and file menu.
juce::Array<juce::File> listInto (juce::ComboBox& box, const juce::File& folder, bool recurse,
                                  FolderScanner::Limits limits = {})
{
    // Scans through the same folder scanner and menu filler the list itself uses, and returns the
    // files in the order the menu shows them.
    FileMenuTree tree;
    FolderScanner (limits).scan (folder, "wav", recurse, tree);
    FileMenu::fillFileMenu (box, tree);
    return juce::Array<juce::File> (tree.files.data(), (int) tree.files.size());
}

TEST (FileMenu, ListsTheFolderWavFilesInNaturalOrderWithoutHiddenOnesOrSubFolders)
{
    TempFolder t;
    for (auto name : { "ir 10.wav", "ir 2.wav", "Ir 1.wav", ".hidden.wav", "notes.txt" })
        t.wav (name);
    t.folder.getChildFile ("sub").createDirectory();
    t.wav ("sub/deep.wav");

    juce::ComboBox box;
    box.addItem ("stale", 7);
    // The stale item with ID 7 is replaced. Natural, case-insensitive order puts "Ir 1" before "ir
    // 2" before "ir 10", numbers items from 1, and leaves out the hidden file, the text file and
    // the sub-folder.
    auto files = listInto (box, t.folder, false);
    EXPECT_EQ (itemTexts (box), juce::StringArray ("Ir 1#1", "ir 2#2", "ir 10#3"));
    ASSERT_EQ (files.size(), 3);
    EXPECT_EQ (files[2], t.folder.getChildFile ("ir 10.wav"));

    // With recursion the sub-folder's files come first, as a submenu.
    files = listInto (box, t.folder, true);
    EXPECT_EQ (files.size(), 4);
    EXPECT_EQ (files[0].getFileName(), "deep.wav");
}

TEST (FileMenu, AHugeFolderIsListedOnlyUpToTheLimit)
{
    TempFolder t;
    const int limit = Torvel::List::Impulse::maxListedEntries;
    // The files are created empty, so the scan has to stop on the entry count alone, limit + 5
    // entries against a limit of limit.
    for (int i = 0; i < limit + 5; ++i)
        t.folder.getChildFile ("f" + juce::String (i) + ".wav").create();
    juce::ComboBox box;
    const auto files = listInto (box, t.folder, false, { 0, limit });
    EXPECT_EQ (files.size(), limit);
    EXPECT_EQ (box.getNumItems(), limit);

    // The list itself stops there too, and still shows a file left out of the listing.
    desktop::FakeEditorInterface p;
    Torvel::List::Impulse list (p);
    const auto last = t.folder.getChildFile ("f" + juce::String (limit + 4) + ".wav").getFullPathName();
    // The file chosen, f(limit + 4), sorts after the cut-off, so the list adds it beyond the
    // limit; hence at most limit + 1 files.
    list.showImpulsePath (last);
    EXPECT_LE (list.getImpulseFiles().size(), limit + 1);
    EXPECT_EQ (list.getComboBox().getText(), "f" + juce::String (limit + 4));
}

TEST (FileListArrows, FollowTheSelectedIndex)
{
    juce::TextButton prev, next;
    struct Case
    {
        int selected, count;
        bool prevOn, nextOn;
    };
    // Worked cases: the first of three disables only previous, the last of three disables only
    // next, a single item keeps next enabled, and no selection (−1) enables both.
    for (const auto& c : { Case{ 0, 3, false, true }, Case{ 1, 3, true, true }, Case{ 2, 3, true, false },
                           Case{ 0, 1, false, true }, Case{ -1, 3, true, true } })
    {
        FileMenu::updateArrows (prev, next, c.selected, c.count);
        EXPECT_EQ (prev.isEnabled(), c.prevOn) << c.selected << " of " << c.count;
        EXPECT_EQ (next.isEnabled(), c.nextOn) << c.selected << " of " << c.count;
    }
}

TEST (ImpulseFileProbe, OnlyReadableWavFilesPassAndSpecialFilesDoNotBlock)
{
    TempFolder t;
    const auto good = t.wav ("good.wav");
    const auto text = t.folder.getChildFile ("text.wav");
    text.replaceWithText ("not a wav file at all");
    const auto fifo = t.folder.getChildFile ("pipe.wav");
    // A named pipe with a .wav name would block a plain open until a writer appears, so the probe
    // must refuse it without opening it.
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    using P = Torvel::ImpulseFileProbe;
    EXPECT_EQ (P::check (good.getFullPathName()), P::accepted);
    EXPECT_EQ (P::check (text.getFullPathName()), P::refused);
    EXPECT_EQ (P::check (fifo.getFullPathName()), P::refused); // never opened: it would block
    // A folder and a path with nothing behind it both count as no file rather than as a refused
    // one.
    EXPECT_EQ (P::check (t.folder.getFullPathName()), P::noFile);
    EXPECT_EQ (P::check (t.folder.getChildFile ("gone.wav").getFullPathName()), P::noFile);
    EXPECT_EQ (P::checkNow ("/dev/zero"), P::refused);

    // The headers must lie in the bounded read: a data chunk behind a huge chunk is not reached.
    juce::MemoryOutputStream out;
    const auto wav = desktop::tinyWav();
    // The first 36 bytes are the RIFF header and format chunk; a junk chunk whose declared size is
    // maxHeaderBytes, padded with that many zero bytes, is placed before the original data chunk.
    out.write (wav.getData(), 36); // RIFF header and format chunk
    out.write ("junk", 4);
    out.writeInt ((int) P::maxHeaderBytes);
    out.writeRepeatedByte (0, (size_t) P::maxHeaderBytes);
    out.write (static_cast<const char*> (wav.getData()) + 36, wav.getSize() - 36);
    const auto far = t.folder.getChildFile ("far.wav");
    far.replaceWithData (out.getData(), out.getDataSize());
    // The data chunk now starts beyond the bounded header read, so the otherwise valid file is
    // refused.
    EXPECT_EQ (P::check (far.getFullPathName()), P::refused);
}

class ImpulseLoading : public ::testing::Test
{
protected:
    ImpulseLoading()
    {
        // The loader's three callbacks are captured into lists so each test can count refusals,
        // shown paths and refresh marks.
        loader.showRefusal = [this] (Torvel::ImpulseFileLoader::Result r) { refusals.add ((int) r); };
        loader.showImpulsePath = [this] (const juce::String& path) { shown.add (path); };
        loader.markImpulsePathRefreshed = [this] { ++guards; };
    }
    /** A WAV whose full path is exactly length characters long. */
    juce::File wavWithPathLength (int length)
    {
        const auto prefix = t.folder.getFullPathName() + "/";
        // The name length is what remains once the folder, the slash and ".wav" are taken away;
        // with a 40-character prefix, 259 gives a name of 215 letters.
        const int nameLength = length - prefix.length() - 4;
        return t.wav (juce::String::repeatedString ("n", nameLength) + ".wav");
    }

    TempFolder t;
    desktop::FakeEditorInterface p;
    Torvel::ImpulseFileLoader loader{ p };
    juce::Array<int> refusals;
    juce::StringArray shown;
    int guards = 0;
};

TEST_F (ImpulseLoading, APathOf259CharactersLoadsOneOf260IsRefused)
{
    using L = Torvel::ImpulseFileLoader;
    const auto ok = wavWithPathLength (259);
    ASSERT_EQ (ok.getFullPathName().length(), 259);
    // A path of 259 characters loads: it is written once, shown once, marked refreshed once, and
    // both the full-refresh and path-changed flags are raised.
    EXPECT_EQ (loader.load (ok.getFullPathName()), L::loaded);
    EXPECT_EQ (p.impulsePath, ok.getFullPathName());
    EXPECT_EQ (shown, juce::StringArray (ok.getFullPathName()));
    EXPECT_EQ (guards, 1);
    EXPECT_TRUE (ChangeFlags::take (p.flags.refreshAll));
    EXPECT_TRUE (ChangeFlags::take (p.flags.impulsePathChanged));
    EXPECT_TRUE (refusals.isEmpty());

    const auto tooLong = wavWithPathLength (260);
    // One more character crosses the limit; the refusal is reported, and the path and its write
    // count stay as the first load left them.
    EXPECT_EQ (loader.load (tooLong.getFullPathName()), L::pathTooLong);
    EXPECT_EQ (refusals, juce::Array<int> ((int) L::pathTooLong));
    EXPECT_EQ (p.impulsePath, ok.getFullPathName()); // unchanged
    EXPECT_EQ (p.impulsePathWrites, 1);
}

TEST_F (ImpulseLoading, ARefusedFileShowsTheFormatMessageAndChangesNothing)
{
    using L = Torvel::ImpulseFileLoader;
    const auto bad = t.folder.getChildFile ("bad.wav");
    bad.replaceWithText ("RIFF but not really");
    // A file with a .wav name but unreadable content is refused as a format problem before
    // anything is written or flagged.
    EXPECT_EQ (loader.load (bad.getFullPathName()), L::formatRefused);
    EXPECT_EQ (refusals, juce::Array<int> ((int) L::formatRefused));
    EXPECT_EQ (p.impulsePathWrites, 0);
    EXPECT_FALSE (ChangeFlags::take (p.flags.refreshAll));

    // No file, an empty path, a relative path: nothing at all.
    for (auto path :
         { t.folder.getChildFile ("gone.wav").getFullPathName(), juce::String(), juce::String ("rel.wav") })
        EXPECT_EQ (loader.load (path), L::noFile);
    // Only the format refusal above was reported; the missing, empty and relative paths are
    // returned as noFile silently.
    EXPECT_EQ (refusals.size(), 1);
    EXPECT_TRUE (shown.isEmpty());
}

TEST (ImpulseMessages, TheDefaultRefusalShowsAMessageBox)
{
    // No showRefusal handler is set here, so a refusal falls back to the loader's default, which
    // must put something on screen.
    desktop::FakeEditorInterface p;
    Torvel::ImpulseFileLoader loader{ p };
    // 300 characters is over the path limit, so this load is refused at once, whatever is on disk.
    EXPECT_EQ (loader.load (juce::String::repeatedString ("x", 300)), Torvel::ImpulseFileLoader::pathTooLong);
    ASSERT_TRUE (desktop::runUntil (
        []
        {
            // Passes as soon as any top-level desktop component is showing.
            for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
                if (auto* c = juce::Desktop::getInstance().getComponent (i); c != nullptr && c->isShowing())
                    return true;
            return false;
        }));
    // Close what it opened.
    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* c = juce::Desktop::getInstance().getComponent (i))
            if (auto* modal = dynamic_cast<juce::Component*> (c);
                modal != nullptr && modal->isCurrentlyModal())
                modal->exitModalState (0);
    // Lets the modal exits be processed before the test ends.
    settle();
}

class ImpulseListPanel : public ::testing::Test
{
protected:
    ImpulseListPanel()
    {
        // The names are chosen so that natural order ("a", "b 2", "b 10") differs from their
        // creation order.
        for (auto name : { "b 2.wav", "b 10.wav", "a.wav" })
            files.add (t.wav (name));
        bar.setSize (300, 30);
        resample.setComponentID ("RESAMPLE");
        // The sibling with the "RESAMPLE" ID starts hidden; the tests expect it to be shown only
        // while an impulse is loaded.
        bar.addChildComponent (resample);
        list = std::make_unique<Torvel::List::Impulse> (p);
        list->setBounds (0, 0, 200, 30);
        bar.addAndMakeVisible (*list);
        list->setImpulseLoaded (false);
        // Stands in for the processor: each load request is logged and becomes the current path.
        list->onLoadFile = [this] (const juce::String& path)
        {
            loads.add (path);
            p.impulsePath = path;
        };
    }
    ~ImpulseListPanel() override { list.reset(); }

    void show (const juce::File& f)
    {
        // The stored path is set before the list is told, so the list and p agree, as after a real
        // load.
        p.impulsePath = f.getFullPathName();
        list->showImpulsePath (p.impulsePath);
    }

    TempFolder t;
    juce::Array<juce::File> files;
    desktop::FakeEditorInterface p;
    juce::Component bar;
    juce::Component resample;
    std::unique_ptr<Torvel::List::Impulse> list;
    juce::StringArray loads;
};

TEST_F (ImpulseListPanel, UnloadedAndLoadedStates)
{
    auto& box = list->getComboBox();
    EXPECT_FALSE (list->isImpulseLoaded());
    EXPECT_FALSE (box.isEnabled());
    EXPECT_FALSE (list->getArrow (0).isVisible());
    EXPECT_FALSE (resample.isVisible());
    EXPECT_EQ (box.getTextWhenNothingSelected(), "Impulse Response");
    // Bounds for a 200 × 30 list: a 22 × 16 load button near the left edge and two 12-wide arrows
    // side by side, ending at x 194.
    EXPECT_EQ (list->getLoadButton().getBounds(), juce::Rectangle<int> (4, 7, 22, 16));
    EXPECT_EQ (list->getArrow (0).getBounds(), juce::Rectangle<int> (170, 3, 12, 24));
    EXPECT_EQ (list->getArrow (1).getBounds(), juce::Rectangle<int> (182, 3, 12, 24));

    show (files[0]); // "b 2"
    EXPECT_TRUE (list->isImpulseLoaded());
    EXPECT_TRUE (box.isEnabled());
    EXPECT_TRUE (list->getArrow (1).isVisible());
    EXPECT_TRUE (resample.isVisible());
    EXPECT_TRUE (list->getLoadButton().getToggleState());
    // Once a path is shown the list fills with its whole folder in natural order, IDs 1 to 3, and
    // selects that file.
    EXPECT_EQ (itemTexts (box), juce::StringArray ("a#1", "b 2#2", "b 10#3"));
    EXPECT_EQ (box.getText(), "b 2");
    EXPECT_TRUE (list->getLoadProblem().isEmpty());
}

TEST_F (ImpulseListPanel, PrevAndNextStopAtBothEnds)
{
    show (files[2]); // "a", the first
    EXPECT_FALSE (list->getArrow (0).isEnabled());
    list->selectPrevious();
    settle();
    // At the first file, previous changes nothing and requests no load.
    EXPECT_TRUE (loads.isEmpty()); // stays on the first: no change, nothing loaded
    EXPECT_EQ (list->getComboBox().getSelectedItemIndex(), 0);

    list->selectNext();
    settle();
    // Next from "a" moves to index 1, "b 2", and requests exactly that file.
    EXPECT_EQ (loads, juce::StringArray (files[0].getFullPathName()));

    show (files[1]); // "b 10", the last
    EXPECT_FALSE (list->getArrow (1).isEnabled());
    loads.clear();
    list->selectNext();
    settle();
    EXPECT_EQ (list->getComboBox().getSelectedItemIndex(), 2);
    // At the last file the selection stays at index 2, and at most a reload of that same file is
    // accepted.
    EXPECT_TRUE (loads.isEmpty() || loads == juce::StringArray (files[1].getFullPathName()));
    EXPECT_EQ (p.impulsePath, files[1].getFullPathName());
}

// A modal component (the chooser, a message) swallows the mouse's exit from the empty list, so
// its invitation can be left standing with the pointer elsewhere and nothing to repaint it: the
// list looks at the pointer again by itself.
TEST_F (ImpulseListPanel, AnInvitationLeftStandingWithThePointerElsewhereGoesByItself)
{
    auto& box = list->getComboBox();
    ASSERT_FALSE (list->isImpulseLoaded());
    // The list is not on any screen, so the pointer cannot be over it.
    ASSERT_FALSE (box.isMouseOver (true)); // the list is on no screen
    box.setTextWhenNothingSelected ("Load Impulse Response");
    // The invitation text is forced in by hand; the list must notice on its own that the pointer
    // is elsewhere and go back to the placeholder.
    EXPECT_TRUE (desktop::runUntil ([&] { return box.getTextWhenNothingSelected() == "Impulse Response"; }));
}

TEST_F (ImpulseListPanel, TheUnloadCrossClearsTheListAndThePath)
{
    show (files[0]);
    int unloads = 0;
    list->onUnloaded = [&] { ++unloads; };
    // The cross of a loaded list unloads it: the path empties, onUnloaded runs once, the
    // path-changed flag is raised, and the list, arrows and resample sibling go back to the empty
    // state.
    list->getLoadButton().triggerClick();
    settle();
    EXPECT_TRUE (p.impulsePath.isEmpty());
    EXPECT_EQ (unloads, 1);
    EXPECT_TRUE (ChangeFlags::take (p.flags.impulsePathChanged));
    EXPECT_FALSE (list->isImpulseLoaded());
    EXPECT_EQ (list->getComboBox().getNumItems(), 0);
    EXPECT_TRUE (list->getImpulseFiles().isEmpty());
    EXPECT_EQ (list->getComboBox().getText(), "");
    EXPECT_FALSE (list->getArrow (0).isVisible());
    EXPECT_FALSE (resample.isVisible());
    EXPECT_EQ (loads, juce::StringArray (juce::String())); // the empty path, which loads nothing
}

TEST_F (ImpulseListPanel, AMissingOrUnloadableFileStaysShownAsNotLoadedUntilAReadableOneComes)
{
    const auto missing = t.folder.getChildFile ("moved away/room.wav");
    p.impulsePath = missing.getFullPathName();
    list->showImpulsePath (p.impulsePath);
    // A missing file still counts as loaded so that the cross can clear it, but its label and
    // tooltip mark it.
    EXPECT_TRUE (list->isImpulseLoaded()); // the cross can unload it
    EXPECT_EQ (list->getComboBox().getText(), "room (not loaded)");
    EXPECT_EQ (list->getComboBox().getTooltip(), "Not loaded: file not found");

    // Present but not loadable: the processor says why.
    show (files[0]);
    EXPECT_EQ (list->getComboBox().getText(), "b 2");
    p.loadProblem = "not a usable WAV file: unsupported bit depth";
    // The processor's problem text becomes both the label mark and the tooltip.
    list->updateLoadProblem();
    EXPECT_EQ (list->getComboBox().getText(), "b 2 (not loaded)");
    EXPECT_EQ (list->getComboBox().getTooltip(), "Not loaded: not a usable WAV file: unsupported bit depth");
    EXPECT_EQ (list->getLoadProblem(), p.loadProblem);

    p.loadProblem.clear();
    // Once the problem is cleared the list finds this by its own polling, without another
    // updateLoadProblem call.
    ASSERT_TRUE (desktop::runUntil ([&] { return list->getLoadProblem().isEmpty(); })); // its own check
    EXPECT_EQ (list->getComboBox().getText(), "b 2");
    EXPECT_EQ (list->getComboBox().getSelectedItemIndex(), 1);
    EXPECT_TRUE (list->getComboBox().getTooltip().isEmpty());

    // A relative path from a preset lists nothing and is marked.
    p.impulsePath = "irs/cab.wav";
    // A relative path lists no folder at all and shows only the marked name.
    list->showImpulsePath (p.impulsePath);
    EXPECT_EQ (list->getComboBox().getNumItems(), 0);
    EXPECT_EQ (list->getComboBox().getText(), "cab (not loaded)");
}

TEST_F (ImpulseListPanel, AHiddenFileChosenDirectlyIsListedToo)
{
    const auto hidden = t.wav (".secret.wav");
    // Hidden files are left out of folder listings, but one chosen directly is appended after the
    // three listed files, at index 3.
    show (hidden);
    EXPECT_EQ (list->getComboBox().getNumItems(), 4);
    EXPECT_EQ (list->getComboBox().getSelectedItemIndex(), 3);
    EXPECT_TRUE (list->getLoadProblem().isEmpty());
}
} // namespace

// The label names the file as the system spells it: a byte that is not UTF-8 shows as U+FFFD
// (not as a blank), and only the last extension goes, whole. Missing files are labelled the
// same way, with the mark.
TEST_F (ImpulseListPanel, NamesAreShownWithUndecodableBytesReplacedAndTheExtensionRemovedWhole)
{
    struct Case
    {
        const char* what;
        std::string name;  // bytes
        const char* label; // UTF-8
    };
    // Each case gives a file name as raw bytes and the label expected for it; the "two dots" case
    // keeps "a.b", since only the last extension is removed.
    const Case cases[] = {
        { "ASCII", "Clean Room.wav", "Clean Room" },
        { "UTF-8", "caf\xc3\xa9 cr\xc3\xa8me.wav", "caf\xc3\xa9 cr\xc3\xa8me" },
        { "Latin-1", "caf\xe9_latin1.wav", "caf\xef\xbf\xbd_latin1" },
        { "two dots", "a.b.wav", "a.b" },
    };
    const std::string folder = t.folder.getFullPathName().toRawUTF8();
    for (const auto& c : cases)
    {
        const auto bytes = folder + "/" + c.name;
        // The path is decoded from the raw bytes, so an invalid UTF-8 sequence reaches the list as
        // the replacement character.
        const auto path = juce::String (juce::CharPointer_UTF8 (bytes.data()),
                                        juce::CharPointer_UTF8 (bytes.data() + bytes.size()));
        const juce::String label (juce::CharPointer_UTF8 (c.label));

        p.impulsePath = path;
        list->showImpulsePath (path);
        // Before the file exists it is labelled with the mark.
        EXPECT_EQ (list->getComboBox().getText(), label + " (not loaded)") << c.what;

        // Written through the same path string, so the file on disk has the name the list will
        // look for.
        ASSERT_TRUE (
            juce::File (path).replaceWithData (desktop::tinyWav().getData(), desktop::tinyWav().getSize()))
            << c.what;
        list->showImpulsePath (path);
        EXPECT_EQ (list->getComboBox().getText(), label) << c.what;
        EXPECT_TRUE (list->getLoadProblem().isEmpty()) << c.what;
        const int index = list->getComboBox().getSelectedItemIndex();
        ASSERT_GE (index, 0) << c.what;
        // The listed file's path must reproduce the original bytes exactly, so a name that needed
        // a replacement character in its label still leads to the right file.
        EXPECT_EQ (std::string (list->getImpulseFiles()[index].getFullPathName().toRawUTF8()), bytes)
            << c.what;
        EXPECT_EQ (list->getComboBox().getItemText (index), label) << c.what;
    }
}
