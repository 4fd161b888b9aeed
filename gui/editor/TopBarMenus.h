// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/icons/IconButtons.h"
#include "gui/lookandfeel/LookAndFeel.h"
#include "plugin/EditorInterface.h"

#include <map>
#include <memory>

class DrivemodellerCellaroAudioProcessorEditor;

// The top bar's menus: the input-channel menu with its lock, the oversampling menu and the
// main menu behind the hamburger button, with the look-and-feel that draws the closed menus
// as a caption ("IN", "OS") over a bar that lights while the function is active.
namespace Torvel::Drivemodeller::Menu
{
class LookAndFeel : public Torvel::LookAndFeel
{
public:
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    int kind = 0; // 0 the input menu ("IN"), 1 the oversampling menu ("OS")
    bool inputLocked = false;

    static constexpr juce::uint32 lockedTextColour = 0xffed562b;
    static constexpr juce::uint32 freeTextColour = 0xffa5a4a4;
};

/** Chooses the input channel; its last item locks the choice against presets and A/B. */
class Input : public juce::ComboBox
{
public:
    explicit Input (EditorInterface& processor);
    ~Input() override;

    /** Heading, the four channels (the current one selected), the lock item. */
    void rebuildItems();
    void mouseDown (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }

    bool isLocked() const noexcept { return locked; }
    LookAndFeel& getMenuLookAndFeel() noexcept { return lookAndFeel; }

    static constexpr int lockItemId = 9999;

private:
    void handleChange();
    void showLockState();

    EditorInterface& processor;
    int lastChannelIndex = 0;
    bool locked = false;
    const int parameterIndex;
    LookAndFeel lookAndFeel;
};

/** Chooses the oversampling factor ("OFF", "2x", "4x", "8x"). */
class Oversampling : public juce::ComboBox
{
public:
    explicit Oversampling (EditorInterface& processor);
    ~Oversampling() override;
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }

private:
    EditorInterface& processor;
    LookAndFeel lookAndFeel;
};

/** The hamburger button and the main menu it opens. */
class Preset : public juce::Component
{
public:
    Preset (EditorInterface& processor, DrivemodellerCellaroAudioProcessorEditor& editor);
    ~Preset() override;

    void showMenu();
    void handleMenuItem (int itemId);

    /** "Save Preset": asks before writing the current preset (even when it has no file yet). */
    void saveCurrentPreset();
    /** "Save Preset As...": a save dialog in the user preset folder that asks before replacing. */
    void openSaveAsChooser();
    /** The dialog of "Save Preset As..." while it is open (for tests). */
    juce::FileChooser* getOpenChooser() noexcept { return chooser.get(); }
    const juce::String& getItemText (int itemId) const;

    juce::Button& getButton() noexcept { return hamburger; }
    void resized() override;
    void paint (juce::Graphics&) override {}

    enum ItemId
    {
        savePreset = 1,
        savePresetAs = 2,
        goToPresetFolder = 3,
        resizeToMin = 4,
        resizeToMax = 5,
        setCurrentAsDefault = 6,
        userManual = 7,
        visitMaker = 8,
        userInterfaceSize = 11
    };

private:
    EditorInterface& processor;
    DrivemodellerCellaroAudioProcessorEditor& editor;
    LookAndFeel lookAndFeel;
    void saveAsChosen (juce::File file);

    Torvel::Button::Hamburger hamburger;
    /** Kept while its dialog is open; the next "Save Preset As..." replaces it. */
    std::unique_ptr<juce::FileChooser> chooser;
    std::map<int, juce::String> itemTexts;
};
} // namespace Torvel::Drivemodeller::Menu
