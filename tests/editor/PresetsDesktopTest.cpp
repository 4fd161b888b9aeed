// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/MessageBoxes.h"
#include "plugin/AppInfo.h"
#include "resources/FactoryPresets.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/PrivateHome.h"
#include "tools/desktop/MessagePump.h"
#include "tools/desktop/XInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>

// The preset box and the main menu's preset items in a real window, driven by real clicks and
// keys from the X server: the factory presets are installed and listed, choosing one changes
// the sound, the arrows step, and Save / Save As write files that load back identically. Every
// test has a home of its own, so the user's preset folder is never touched.
namespace
{
namespace xinput = desktop::xinput;
using editortest::Instance;

/** Every showing component, on every desktop window, that passes the test. */
void collect (juce::Component& c, const std::function<bool (juce::Component&)>& test,
              juce::Array<juce::Component*>& found)
{
    if (!c.isShowing())
        return;
    if (test (c))
        found.add (&c);
    for (auto* child : c.getChildren())
        collect (*child, test, found);
}

juce::Array<juce::Component*> findOnDesktop (const std::function<bool (juce::Component&)>& test)
{
    juce::Array<juce::Component*> found;
    auto& d = juce::Desktop::getInstance();
    for (int i = 0; i < d.getNumComponents(); ++i)
        collect (*d.getComponent (i), test, found);
    return found;
}

/** The item of an open popup menu with this text (menus tell their items' texts to
    accessibility clients, which is how a user's screen reader finds them too). */
juce::Component* findMenuItem (const juce::String& text)
{
    const auto found = findOnDesktop (
        [&] (juce::Component& c)
        {
            auto* handler = c.getAccessibilityHandler();
            return handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem
                   && handler->getTitle() == text;
        });
    return found.isEmpty() ? nullptr : found.getFirst();
}

/** Waits for the menu item, then clicks it. */
bool clickMenuItem (const juce::String& text)
{
    juce::Component* item = nullptr;
    if (!desktop::runUntil ([&] { return (item = findMenuItem (text)) != nullptr; }))
    {
        ADD_FAILURE() << "no menu item " << text;
        return false;
    }
    // The menu is mapped and takes the pointer; a menu ignores a button released within 250 ms
    // of its opening (a fast machine clicks sooner).
    desktop::runFor (400);
    if ((item = findMenuItem (text)) == nullptr)
        return false;
    return xinput::click (xinput::screenCentre (*item));
}

juce::Array<juce::AlertWindow*> openBoxes()
{
    juce::Array<juce::AlertWindow*> boxes;
    for (auto* c :
         findOnDesktop ([] (juce::Component& c) { return dynamic_cast<juce::AlertWindow*> (&c) != nullptr; }))
        boxes.add (static_cast<juce::AlertWindow*> (c));
    return boxes;
}

/** Waits for a message box with this title and clicks its button with this text. */
bool answerBox (const juce::String& title, const juce::String& buttonText)
{
    juce::AlertWindow* box = nullptr;
    const auto find = [&]
    {
        box = nullptr;
        for (auto* b : openBoxes())
            if (b->getName() == title)
                box = b;
        return box != nullptr;
    };
    if (!desktop::runUntil (find))
    {
        ADD_FAILURE() << "no box " << title;
        return false;
    }
    // A click that lands while the window manager still maps the box only raises it: repeated.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        if (!find())
            return true;
        box->toFront (true);
        desktop::runFor (250);
        juce::Button* button = nullptr;
        for (auto* child : box->getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child);
                b != nullptr && b->getButtonText() == buttonText)
                button = b;
        if (button == nullptr)
        {
            ADD_FAILURE() << "no button " << buttonText << " in " << title;
            return false;
        }
        if (!xinput::click (xinput::screenCentre (*button)))
            return false;
        if (desktop::runUntil ([&] { return !find(); }, 5000))
            return true;
    }
    if (find())
        ADD_FAILURE() << "clicks on " << buttonText << " left " << title << " open; the box is at "
                      << box->getScreenBounds().toString() << " on the screen; the focus is on "
                      << xinput::focusedWindowTitle();
    return false;
}

juce::FileChooserDialogBox* openChooser()
{
    const auto found = findOnDesktop ([] (juce::Component& c)
                                      { return dynamic_cast<juce::FileChooserDialogBox*> (&c) != nullptr; });
    return found.isEmpty() ? nullptr : static_cast<juce::FileChooserDialogBox*> (found.getFirst());
}

/** Types a file name into the open save dialog and confirms it with Return. */
bool typeIntoChooser (const juce::String& name)
{
    if (!desktop::runUntil ([] { return openChooser() != nullptr; }))
        return false;
    desktop::runFor (300);
    auto* chooser = openChooser();
    juce::Array<juce::Component*> editors;
    collect (
        *chooser, [] (juce::Component& c) { return dynamic_cast<juce::TextEditor*> (&c) != nullptr; },
        editors);
    if (editors.isEmpty())
        return false;
    auto& nameBox = *editors.getLast(); // the file name box, below the list
    return xinput::click (xinput::screenCentre (nameBox))
           && desktop::runUntil ([&] { return nameBox.hasKeyboardFocus (true); }, 5000)
           && xinput::pressKeys ("ctrl+a") && xinput::typeText (name) && xinput::pressKeys ("Return");
}

/** A sine riff through the processor; the last blocks of the left output. */
std::vector<float> render (juce::AudioProcessor& processor)
{
    constexpr int blockSize = 256, blocks = 120, kept = 20;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    std::vector<float> out;
    for (int b = 0; b < blocks; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i,
                                  0.3f
                                      * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 196.0
                                                          * (double) (b * blockSize + i) / 48000.0));
        processor.processBlock (buffer, midi);
        if (b >= blocks - kept)
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
    }
    return out;
}

double rmsDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        sum += (double) (a[i] - b[i]) * (double) (a[i] - b[i]);
    return std::sqrt (sum / (double) juce::jmax<size_t> (1, a.size()));
}

class PresetsDesktop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_DESKTOP();
        // No common data folder: the built-in set is the one installed.
        AppInfo::setCommonDataFolder (home.temp["common"]);
        instance.editor = std::make_unique<DrivemodellerCellaroAudioProcessorEditor> (
            instance.processor, instance.processor, &FactoryPresets::builtInSet());
        window = std::make_unique<guitest::DesktopWindow> (*instance.editor);
        ASSERT_TRUE (window->isSettled());
    }

    void TearDown() override
    {
        for (int i = 0; i < 4 && !openBoxes().isEmpty(); ++i)
        {
            openBoxes().getLast()->exitModalState (0);
            desktop::runFor (100);
        }
        juce::PopupMenu::dismissAllActiveMenus();
        window.reset();
        instance.editor.reset();
        desktop::runFor (100);
        xinput::moveTo ({ 2000, 1500 });
        AppInfo::setCommonDataFolder ({});
    }

    DrivemodellerCellaroAudioProcessorEditor& editor() { return *instance.editor; }
    Torvel::List::Preset& box() { return editor().getTopBar().getPresetBox(); }
    juce::ComboBox& combo() { return box().getComboBox(); }
    EditorInterface& processor() { return instance.processor; }

    /** Opens the preset box with a click on its text (away from the arrows). */
    bool openBox()
    {
        auto& c = combo();
        return xinput::click (xinput::screenPoint (c, { c.getWidth() / 4, c.getHeight() / 2 }));
    }

    /** Opens the box, then the folder's submenu, and clicks the item; itemText is what the
        menu shows when it differs from the name (the current preset's item carries the "*"). */
    bool choose (const juce::String& folder, const juce::String& name, const juce::String& itemText = {})
    {
        return openBox() && (folder.isEmpty() || clickMenuItem (folder))
               && clickMenuItem (itemText.isNotEmpty() ? itemText : name)
               && desktop::runUntil ([&] { return combo().getText() == name; });
    }

    bool chooseFromMainMenu (int itemId)
    {
        auto& menu = editor().getTopBar().getMainMenu();
        return xinput::click (xinput::screenCentre (menu.getButton()))
               && clickMenuItem (menu.getItemText (itemId));
    }

    /** Clicks an arrow and waits until a preset was loaded. The pointer reaches the arrow, and
        the editor hears it arrive, before the button goes down: a press that comes with the move
        itself is lost on a fast machine. A click the X server delivers while the window manager
        still restacks the window after the last load can be lost on a busy machine: it is
        repeated once, and only while nothing was loaded. */
    bool clickAndWaitForALoad (juce::Button& arrow)
    {
        const auto path = processor().getPresetPath();
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            if (!arrow.isEnabled() || !xinput::moveTo (xinput::screenCentre (arrow)))
                return false;
            desktop::runFor (100);
            if (!xinput::click (xinput::screenCentre (arrow)))
                return false;
            if (attempt > 0)
                std::cout << "[   NOTE   ] the arrow click was repeated after " << path << "\n";
            if (desktop::runUntil ([&] { return processor().getPresetPath() != path; }, 8000))
                return true;
        }
        return false;
    }

    juce::File presetFile (const juce::String& relativePath) const
    {
        return home.presetFolder().getChildFile (relativePath + ".tvdcp");
    }

    /** The file, loaded into a processor of its own, gives back the same preset document. */
    ::testing::AssertionResult loadsBackIdentically (const juce::File& file)
    {
        const auto saved = juce::XmlDocument::parse (file);
        if (saved == nullptr)
            return ::testing::AssertionFailure() << file.getFullPathName() << " is not XML";
        DrivemodellerCellaroAudioProcessor other;
        EditorInterface& otherEditor = other;
        if (otherEditor.loadPreset (saved.get()) != EditorInterface::presetApplied)
            return ::testing::AssertionFailure() << "not applied";
        for (int i = 0; i < numHostParameters; ++i)
            if (otherEditor.getParameterValue (i) != processor().getParameterValue (i))
                return ::testing::AssertionFailure() << "parameter " << i;
        const auto a = otherEditor.createPresetXml()->toString();
        const auto b = processor().createPresetXml()->toString();
        if (a != b)
            return ::testing::AssertionFailure() << "documents differ";
        return ::testing::AssertionSuccess();
    }

    PrivateHome home;
    Instance instance;
    std::unique_ptr<guitest::DesktopWindow> window;
};

TEST_F (PresetsDesktop, TheBoxListsTheFactoryPresetsAndChoosingOneChangesTheSound)
{
    // Installed on the first opening, before the box listed the folder.
    for (const auto& entry : FactoryPresets::builtInSet().entries)
        EXPECT_TRUE (home.presetFolder().getChildFile (entry.relativePath).existsAsFile())
            << entry.relativePath;
    EXPECT_EQ (combo().getText(), "Tight Riffs");
    EXPECT_EQ (combo().getNumItems(), (int) FactoryPresets::builtInSet().entries.size());

    const auto before = render (instance.processor);
    const float gainBefore = processor().getParameterValue (HostIndex::ampGain);

    ASSERT_TRUE (choose ("Clean", "Glass Chime"));
    EXPECT_EQ (processor().getPresetPath(), presetFile ("Clean/Glass Chime").getFullPathName());
    EXPECT_NE (processor().getParameterValue (HostIndex::ampGain), gainBefore);
    const auto after = render (instance.processor);
    EXPECT_GT (rmsDifference (before, after), 1.0e-3);

    // The modified mark comes with a change and goes when it is undone.
    const float gain = processor().getParameterValue (HostIndex::ampGain);
    instance.hostSets (HostIndex::ampGain, 0.9f);
    ASSERT_TRUE (desktop::runUntil ([&] { return combo().getText() == "Glass Chime*"; }));
    instance.hostSets (HostIndex::ampGain, gain);
    ASSERT_TRUE (desktop::runUntil ([&] { return combo().getText() == "Glass Chime"; }));

    // A preset at the top of the folder.
    ASSERT_TRUE (choose ({}, "Init"));
    EXPECT_EQ (processor().getPresetPath(), presetFile ("Init").getFullPathName());
}

TEST_F (PresetsDesktop, TheArrowsStepThroughTheListAndStopAtItsEnds)
{
    const int count = combo().getNumItems();
    ASSERT_GT (count, 3);
    // The first item: the contents of the first sub-folder in natural order.
    ASSERT_TRUE (choose ("Bass-heavy Rigs", "Baritone Thunder"));
    EXPECT_FALSE (box().getPreviousButton().isEnabled());
    EXPECT_TRUE (box().getNextButton().isEnabled());

    juce::StringArray seen{ combo().getText() };
    for (int i = 1; i < count; ++i)
    {
        ASSERT_TRUE (clickAndWaitForALoad (box().getNextButton())) << i;
        ASSERT_TRUE (desktop::runUntil ([&] { return combo().getSelectedId() == i + 1; })) << i;
        seen.add (combo().getText());
    }
    EXPECT_EQ (seen.size(), count);
    EXPECT_EQ (seen[seen.size() - 1], "Tight Riffs"); // the folder's own files come last
    EXPECT_FALSE (box().getNextButton().isEnabled());
    EXPECT_TRUE (box().getPreviousButton().isEnabled());

    ASSERT_TRUE (clickAndWaitForALoad (box().getPreviousButton()));
    EXPECT_EQ (combo().getText(), seen[count - 2]);
    EXPECT_TRUE (box().getNextButton().isEnabled());
}

TEST_F (PresetsDesktop, SaveAndSaveAsWriteFilesThatLoadBackIdentically)
{
    // "Save Preset" on a fresh instance asks about Tight Riffs; "NO" leaves the file alone.
    const auto tightRiffs = presetFile ("Tight Riffs");
    const auto factoryBytes = tightRiffs.loadFileAsString();
    instance.hostSets (HostIndex::ampGain, 0.77f);
    ASSERT_TRUE (chooseFromMainMenu (Torvel::Drivemodeller::Menu::Preset::savePreset));
    ASSERT_TRUE (answerBox (Torvel::Dialogs::overwriteTitle ("Tight Riffs"), "NO"));
    desktop::runFor (200);
    EXPECT_EQ (tightRiffs.loadFileAsString(), factoryBytes);

    // "YES" writes it.
    ASSERT_TRUE (chooseFromMainMenu (Torvel::Drivemodeller::Menu::Preset::savePreset));
    ASSERT_TRUE (answerBox (Torvel::Dialogs::overwriteTitle ("Tight Riffs"), "YES"));
    ASSERT_TRUE (desktop::runUntil ([&] { return tightRiffs.loadFileAsString() != factoryBytes; }));
    EXPECT_TRUE (loadsBackIdentically (tightRiffs));
    EXPECT_EQ (processor().getPresetPath(), tightRiffs.getFullPathName());
    EXPECT_EQ (combo().getText(), "Tight Riffs");

    // "Save Preset As..." with a new name: the extension is added, the box lists and shows it.
    instance.hostSets (HostIndex::ampMid, 0.31f);
    ASSERT_TRUE (chooseFromMainMenu (Torvel::Drivemodeller::Menu::Preset::savePresetAs));
    ASSERT_TRUE (typeIntoChooser ("My Tone"));
    const auto myTone = presetFile ("My Tone");
    ASSERT_TRUE (desktop::runUntil ([&] { return myTone.existsAsFile(); }));
    EXPECT_TRUE (loadsBackIdentically (myTone));
    ASSERT_TRUE (desktop::runUntil ([&] { return combo().getText() == "My Tone"; }));
    EXPECT_EQ (processor().getPresetPath(), myTone.getFullPathName());

    // The same name again: the dialog asks before replacing; cancelling keeps the file.
    const auto firstBytes = myTone.loadFileAsString();
    instance.hostSets (HostIndex::ampMid, 0.62f);
    ASSERT_TRUE (chooseFromMainMenu (Torvel::Drivemodeller::Menu::Preset::savePresetAs));
    ASSERT_TRUE (typeIntoChooser ("My Tone.tvdcp"));
    ASSERT_TRUE (answerBox ("File already exists", "Cancel"));
    desktop::runFor (300);
    EXPECT_EQ (myTone.loadFileAsString(), firstBytes);
    if (auto* chooser = openChooser())
        chooser->exitModalState (0);
    ASSERT_TRUE (desktop::runUntil ([] { return openChooser() == nullptr; }));

    // ...and replacing on "Overwrite".
    ASSERT_TRUE (chooseFromMainMenu (Torvel::Drivemodeller::Menu::Preset::savePresetAs));
    ASSERT_TRUE (typeIntoChooser ("My Tone.tvdcp"));
    ASSERT_TRUE (answerBox ("File already exists", "Overwrite"));
    ASSERT_TRUE (desktop::runUntil ([&] { return myTone.loadFileAsString() != firstBytes; }));
    EXPECT_TRUE (loadsBackIdentically (myTone));

    // Loading it back through the box after a change restores the saved values exactly.
    instance.hostSets (HostIndex::ampMid, 0.1f);
    ASSERT_TRUE (desktop::runUntil ([&] { return combo().getText() == "My Tone*"; }));
    ASSERT_TRUE (choose ({}, "My Tone", "My Tone*"));
    EXPECT_FLOAT_EQ (processor().getParameterValue (HostIndex::ampMid), 0.62f);
    EXPECT_TRUE (loadsBackIdentically (myTone));
}

TEST_F (PresetsDesktop, ClosingTheEditorWithTheSaveDialogOrTheQuestionOpenIsSafe)
{
    ASSERT_TRUE (chooseFromMainMenu (Torvel::Drivemodeller::Menu::Preset::savePresetAs));
    ASSERT_TRUE (desktop::runUntil ([] { return openChooser() != nullptr; }));
    window.reset();
    instance.editor.reset();
    ASSERT_TRUE (desktop::runUntil ([] { return openChooser() == nullptr; }));

    instance.editor = std::make_unique<DrivemodellerCellaroAudioProcessorEditor> (
        instance.processor, instance.processor, &FactoryPresets::builtInSet());
    window = std::make_unique<guitest::DesktopWindow> (*instance.editor);
    ASSERT_TRUE (window->isSettled());
    const auto tightRiffs = presetFile ("Tight Riffs");
    const auto bytes = tightRiffs.loadFileAsString();
    instance.hostSets (HostIndex::ampGain, 0.66f);
    ASSERT_TRUE (chooseFromMainMenu (Torvel::Drivemodeller::Menu::Preset::savePreset));
    ASSERT_TRUE (desktop::runUntil ([] { return !openBoxes().isEmpty(); }));
    window.reset();
    instance.editor.reset();
    // The question outlives the editor; its "YES" does nothing now.
    if (!openBoxes().isEmpty())
    {
        ASSERT_TRUE (answerBox (Torvel::Dialogs::overwriteTitle ("Tight Riffs"), "YES"));
    }
    desktop::runFor (200);
    EXPECT_EQ (tightRiffs.loadFileAsString(), bytes);
}
} // namespace

namespace
{
/** A stand-in xdg-open first on PATH, which records the argument it was given. */
struct RecordingOpener
{
    RecordingOpener()
    {
        auto script = temp.write ("bin/xdg-open",
                                  "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/../opened.tmp\"\n"
                                  "mv \"$(dirname \"$0\")/../opened.tmp\" \"$(dirname \"$0\")/../opened\"\n");
        script.setExecutePermission (true);
        if (const char* path = std::getenv ("PATH"))
            savedPath = path;
        ::setenv ("PATH", (temp["bin"].getFullPathName() + ":" + savedPath).toRawUTF8(), 1);
    }
    ~RecordingOpener() { ::setenv ("PATH", savedPath.toRawUTF8(), 1); }

    bool waitForOpened (const juce::String& expected)
    {
        return desktop::runUntil ([&] { return temp["opened"].loadFileAsString() == expected; });
    }

    TempFolder temp;
    juce::String savedPath;
};

TEST_F (PresetsDesktop, UserManualAndPresetFolderOpenWithTheDesktopsOpener)
{
    RecordingOpener opener;
    using P = Torvel::Drivemodeller::Menu::Preset;

    // No manual anywhere: the message, and nothing is opened.
    ASSERT_TRUE (chooseFromMainMenu (P::userManual));
    ASSERT_TRUE (answerBox (AppInfo::productName, "OK"));
    EXPECT_FALSE (opener.temp["opened"].exists());

    const auto manual = AppInfo::folders().userManualsFolder.getChildFile ("DrivemodellerCellaro Manual.pdf");
    ASSERT_TRUE (manual.getParentDirectory().createDirectory());
    ASSERT_TRUE (manual.replaceWithText ("%PDF-1.4 stand-in"));
    ASSERT_TRUE (chooseFromMainMenu (P::userManual));
    EXPECT_TRUE (opener.waitForOpened (manual.getFullPathName()));

    opener.temp["opened"].deleteFile();
    ASSERT_TRUE (chooseFromMainMenu (P::goToPresetFolder));
    EXPECT_TRUE (opener.waitForOpened (home.presetFolder().getFullPathName()));
}
} // namespace
