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
    A path whose file is missing or that the processor could not load stays shown, marked
    "(not loaded)" with the reason as the tooltip, until a readable file is chosen. */
class Impulse : public juce::Component, private juce::Timer
{
public:
    class LookAndFeel : public Torvel::LookAndFeel
    {
    public:
        void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
        void drawComboBoxTextWhenNothingSelected (juce::Graphics&, juce::ComboBox&, juce::Label&) override;
    };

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
        list checks by itself a few times a second while something is loaded. */
    void updateLoadProblem();

    void selectPrevious();
    void selectNext();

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
    static constexpr int problemCheckHz = 4;
    /** Entries of a folder looked at when listing it: a huge folder cannot stall the editor. */
    static constexpr int maxListedEntries = 1000;
    static constexpr int loadButtonInset = 4;
    static constexpr int loadButtonMaxWidth = 30;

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
    PressWatcher pressWatcher{ *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Impulse)
};
} // namespace Torvel::List
