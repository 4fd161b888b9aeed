// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/lookandfeel/LookAndFeel.h"
#include "plugin/EditorInterface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Torvel::List
{
/** The impulse-response list of the bottom bar: a combo box of the WAV files in the folder of
    the loaded impulse, previous/next arrows, and a button over the box's left end that shows a
    folder while nothing is loaded and an unload cross while something is.

    Unloaded: the box is disabled and a click anywhere on the list opens the file chooser.
    Loaded: the box lists the folder; choosing an entry, or stepping with the arrows, loads it.
    The box always names the impulse that plays, and the arrows are set for it: an entry the
    editor refuses leaves the one before shown (and playing), but a step that goes the same way
    again goes on from the refused entry, so a bad file can be stepped over. A path whose file
    is missing or that the processor could not load stays shown, marked "(not loaded)" with the
    reason as the tooltip, until a readable file is chosen. A name too long for the box is
    elided between the load button and the arrows, keeping the mark. */
class Impulse : public juce::Component, private juce::Timer
{
public:
    class LookAndFeel : public Torvel::LookAndFeel
    {
    public:
        void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
        void drawComboBoxTextWhenNothingSelected (juce::Graphics&, juce::ComboBox&, juce::Label&) override;
        /** The box's text, elided (keeping a trailing "(not loaded)") rather than squeezed. */
        void drawLabel (juce::Graphics&, juce::Label&) override;

        /** Room the box's text leaves at its left and right ends for the buttons over it. */
        juce::BorderSize<int> textInsets;
    };

    /** text as it fits into width with font: whole, or its name cut short with an ellipsis
        before a trailing " (not loaded)", which stays. */
    static juce::String fitName (const juce::String& text, const juce::Font& font, float width);

    explicit Impulse (EditorInterface& processor);
    ~Impulse() override;

    /** Loads a file the user chose (the editor's loadImpulseResponseFile). */
    std::function<void (const juce::String& path)> onLoadFile;
    /** Tells the editor that the impulse path was emptied here, so its next refresh skips the
        list. */
    std::function<void()> onUnloaded;

    /** Lists the folder of the path and selects its file, or clears the list for "". */
    void showImpulsePath (const juce::String& path);
    void setImpulseLoaded (bool loaded);
    bool isImpulseLoaded() const noexcept { return impulseLoaded; }
    /** Empties the list and returns it to the unloaded state. */
    void clear();
    /** Marks the shown path as not loaded when it cannot play, or shows it plainly again. The
        list checks by itself a few times a second while something is loaded; while nothing
        is, it checks that its hover text follows the pointer. */
    void updateLoadProblem();

    void selectPrevious();
    void selectNext();
    /** The entry last chosen, refused or not (-1: none). */
    int getChosenIndex() const;
    /** The entry the box names: the one that plays (-1: none). The arrows are set for it. */
    int getShownIndex();

    juce::ComboBox& getComboBox() noexcept { return comboBox; }
    juce::Button& getArrow (int index) noexcept { return *arrows[index]; }
    juce::Button& getLoadButton() noexcept { return *loadButton; }
    const juce::Array<juce::File>& getImpulseFiles() const noexcept { return impulseFiles; }
    /** The open dialog, while one is open. */
    juce::FileChooser* getFileChooser() noexcept { return fileChooser.get(); }
    /** The reason shown as the tooltip while the path is marked not loaded; "" otherwise. */
    const juce::String& getLoadProblem() const noexcept { return shownProblem; }

    void resized() override;

    static constexpr const char* resampleButtonId = "RESAMPLE";
    static constexpr const char* notLoadedMark = " (not loaded)";
    /** How often the list looks at the loaded path's problem, or, with nothing loaded, at the
        pointer. */
    static constexpr int checkHz = 4;
    /** Entries of a folder looked at when listing it: a huge folder cannot stall the editor. */
    static constexpr int maxListedEntries = 1000;
    static constexpr int loadButtonInset = 4;
    static constexpr int loadButtonMaxWidth = 30;
    /** Space between the box's text and the buttons over the box. */
    static constexpr int textGap = 2;

private:
    /** Any mouse-down on the list or its children (the list's own handler would miss the
        children's, and registering the list with itself would hear its own twice). */
    struct PressWatcher : juce::MouseListener
    {
        explicit PressWatcher (Impulse& o)
            : owner (o)
        {
        }
        void mouseDown (const juce::MouseEvent&) override { owner.pressed(); }
        Impulse& owner;
    };

    void pressed();
    /** The folder's impulse files (not its sub-folders) into the box and impulseFiles. */
    void listFolder (const juce::File& folder);
    void openChooser();
    void comboChanged();
    void loadButtonClicked();
    int indexOfCurrentPath();
    /** Selects the entry that plays, or shows the "(not loaded)" text, without notification. */
    void showPlayingEntry();
    /** Selects an entry with notification, or, when it is the one shown already (and so
        playing), only makes it the chosen one. */
    void step (int index);
    /** Where a step (direction -1 or 1) goes from: the entry shown, or the refused entry just
        beyond it that way. */
    int stepOrigin (int direction);
    void updateArrows();
    void refreshHover();
    bool hoverTextShown() const;
    void timerCallback() override;

    EditorInterface& processor;
    LookAndFeel lookAndFeel;
    juce::OwnedArray<juce::Button> arrows;
    juce::ComboBox comboBox;
    juce::Array<juce::File> impulseFiles;
    std::unique_ptr<juce::Button> loadButton;
    bool impulseLoaded = false;
    std::unique_ptr<juce::FileChooser> fileChooser;
    juce::String shownPath, shownProblem;
    bool shownFileMissing = false;
    /** The file last chosen from the box or shown from outside, refused or not. */
    juce::File chosenFile;
    PressWatcher pressWatcher{ *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Impulse)
};
} // namespace Torvel::List
