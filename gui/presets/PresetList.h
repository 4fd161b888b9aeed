// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/icons/IconButtons.h"
#include "plugin/presets/PresetLibrary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Torvel::List
{
// The preset box of the top bar: the user preset folder as a combo box (sub-folders as
// submenus, natural order), read again every time it is opened; the current preset's name,
// with "*" while the sound differs from its file; previous and next arrows. Choosing an item
// loads it through the PresetLibrary. Message thread only.
class Preset : public juce::Component
{
public:
    Preset (EditorInterface& processor, PresetLibrary& library);
    ~Preset() override;

    /** Messages for the user (a newer preset's warning, a file that was not loaded); the
        editor shows them in its dialogs. */
    std::function<void (const juce::String& title, const juce::String& message)> onMessage;
    /** A preset of a newer version was applied (its file name with extension); without this
        handler the warning goes to onMessage. */
    std::function<void (const juce::String& presetFileName)> onNewerPreset;
    /** After every load attempt: the editor refreshes its cabinet panel and controls. */
    std::function<void()> onPresetLoaded;

    void rescan();
    int indexOfPreset (const juce::String& path) const { return library.indexOfPreset (path); }
    void showPreset (const juce::String& path);
    void updateModifiedMark();
    void loadPreset (int index);

    /** For the editor's timer: updates the mark when the processor asked for it. */
    void refreshModifiedMark();

    juce::ComboBox& getComboBox() noexcept { return box; }
    juce::Button& getPreviousButton() noexcept { return previous; }
    juce::Button& getNextButton() noexcept { return next; }

    void resized() override;

private:
    // Reads the folder again before the menu opens. Choosing the current preset loads it
    // again (a plain combo box ignores a choice of the selected item), so a changed preset,
    // shown with "*", goes back to its file.
    class ComboBox : public juce::ComboBox
    {
    public:
        explicit ComboBox (Preset& ownerIn)
            : owner (ownerIn)
        {
        }
        void mouseDown (const juce::MouseEvent& e) override
        {
            owner.rescan();
            juce::ComboBox::mouseDown (e);
        }
        void showPopup() override;

    private:
        Preset& owner;
    };

    void step (int direction);
    void updateArrows();

    EditorInterface& processor;
    PresetLibrary& library;
    Torvel::Button::Prev previous;
    Torvel::Button::Next next;
    ComboBox box{ *this };
};
} // namespace Torvel::List
