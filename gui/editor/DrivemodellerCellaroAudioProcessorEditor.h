// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/controls/Torvel2StateButton.h"
#include "gui/controls/TorvelKnobFamily.h"
#include "gui/controls/TorvelMicSliderJ5.h"
#include "gui/controls/TorvelMovingBackgroundVerticalSlider.h"
#include "gui/controls/TorvelVerticalSwitchJ5.h"
#include "gui/editor/EditorPictures.h"
#include "gui/editor/RepaintFallback.h"
#include "gui/editor/SharedLookAndFeel.h"
#include "gui/editor/TopPanel.h"
#include "gui/lookandfeel/ScaledTooltipWindow.h"
#include "gui/panels/BottomPanel.h"
#include "gui/panels/CabinetPanel.h"
#include "gui/panels/ImpulseFileLoader.h"
#include "gui/panels/ImpulseList.h"
#include "plugin/EditorInterface.h"
#include "plugin/presets/EditorSettings.h"
#include "plugin/presets/PresetLibrary.h"
#include "resources/FactoryPresetArchive.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <map>
#include <memory>
#include <utility>

/** The plug-in's editor window: background, amplifier section, the two microphone pads and the
    panels, laid out in a 650 x 650 design area and scaled as a whole with the window, which is
    square and 650 to 1300 pixels wide. A 30 Hz timer keeps every control in step with the
    processor through its change flags. */
class DrivemodellerCellaroAudioProcessorEditor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    /** builtInPresets: the factory set built into the plug-in, installed when the common data
        folder has no set of this release (may be null). */
    DrivemodellerCellaroAudioProcessorEditor (juce::AudioProcessor& host, EditorInterface& processor,
                                              const FactoryPresetArchive* builtInPresets = nullptr);
    ~DrivemodellerCellaroAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Pad A's (sideA) or pad B's microphone picture, handle and drag area for a microphone type
        1..9, straight or angled; any other type changes nothing. */
    void setMicPadImage (int microphoneType, bool angled, bool sideA);
    /** The type, channel, modifier and EQ switches' pictures for the amp's on state and type. */
    void updateAmpSwitchImages();
    void updatePadVisibility();
    void setPadAVisible (bool visible);
    void setPadBVisible (bool visible);
    void applyCabinetColours();
    void refreshCabinetSection();
    void skipNextImpulseRefresh() noexcept { impulsePathGuard = true; }
    void clearRefreshGuards() noexcept;
    float getScale() const noexcept;

    //== Window size ===========================================================================
    static constexpr int designSize = 650;
    static constexpr int minimumSize = 650;
    static constexpr int maximumSize = 1300;

    /** The side of the square window the editor opens with, from the default size and the
        saved scale: default × scale (truncated) when the scale is above 1, else the default;
        always within 650..1300, whatever the inputs hold (NaN, infinities, huge numbers). */
    static int initialSide (int defaultWidth, int defaultHeight, float savedScale) noexcept;
    /** A size within 650..1300. */
    static int limitSide (double side) noexcept;

    void setWindowSize (int side);
    /** The window's size becomes the default one, and the settings file is written. */
    void setCurrentSizeAsDefault();
    juce::Point<int> getDefaultSize() const noexcept { return { defaultWidth, defaultHeight }; }
    void setDefaultSize (int width, int height) noexcept;

    //== Requests from the panels ==============================================================
    /** Opens a document, folder or web address; tells the user when nothing could start it. */
    void openWithSystem (const juce::String& target);

    //== Presets and settings ==================================================================
    PresetLibrary& getPresetLibrary() noexcept { return *presetLibrary; }
    /** After the preset box loaded (or failed to load) a preset: every panel follows. */
    void presetLoaded();
    /** After a save: the box lists and shows the saved file, or the user learns why not. */
    void presetSaved (const PresetLibrary::Outcome& outcome);
    /** Reads the settings file (defaults when it is missing or broken). */
    void loadSettings();
    /** Installs the factory presets that the user preset folder lacks (see
        FactoryPresetInstaller); failed writes are reported once the editor is on the screen. */
    void installDefaultPresets (bool force);
    /** Shows the message held back until the editor is on the screen, from the timer, never
        from the constructor. True when it was shown now. */
    bool showPendingMessage();
    /** The title and text of the message held back ("" when none). */
    const std::pair<juce::String, juce::String>& getPendingMessage() const noexcept { return pendingMessage; }
    /** Writes the settings file; a failure is reported, naming the file and the reason. */
    bool saveSettings();
    const EditorSettings& getSettings() const noexcept { return settings; }
    /** Loads an impulse-response file the user chose (refusals warn and change nothing). */
    Torvel::ImpulseFileLoader::Result loadImpulseResponseFile (const juce::String& path);

    //== For tests and tools ===================================================================
    /** An amplifier control or pad by its component name. */
    juce::Component* findControl (const juce::String& name) const;
    TorvelMicSliderJ5& getPad (bool sideA) noexcept { return sideA ? *padA : *padB; }
    /** Whether pad A (sideA) or pad B was last given microphone picture 25..60. */
    bool isPadPictureShown (bool sideA, int picture) const noexcept;
    Torvel::Drivemodeller::Panel::Top& getTopBar() noexcept { return *topBar; }
    Torvel::Panel::Bottom& getBottomBar() noexcept { return *bottomBar; }
    Torvel::List::Impulse& getImpulseList() noexcept { return *impulseList; }
    Torvel::ScaledTooltipWindow& getTooltipWindow() noexcept { return *tooltipWindow; }
    juce::Component& getAmpContainer() noexcept { return ampContainer; }
    int getFullRefreshCount() const noexcept { return fullRefreshCount; }

    static constexpr int timerHz = 30;
    static constexpr int tooltipDelayMs = 700;

    /** The 30 Hz tick: the meter always, everything else when the processor asks for it. */
    void timerCallback() override;

private:
    void buildAmpControls();
    void refreshAmpControls();
    /** Double click (or Alt-click) value, current value and the callback that writes it. */
    void bindSlider (juce::Slider& slider, int parameter, double doubleClick);
    void bindPad (TorvelMicSliderJ5& pad, int axisParameter, int distanceParameter);
    void dismissOpenMenus();
    void showPadPicture (bool sideA, int picture);
    void showImpulsePath (const juce::String& path);

    juce::SharedResourcePointer<Torvel::SharedLookAndFeel> lookAndFeel;
    /** The microphone picture each pad was given (A, B). */
    std::array<int, 2> padPictureShown{ { -1, -1 } };
    EditorInterface& processor;
    const FactoryPresetArchive* builtInPresets = nullptr;
    EditorSettings settings;
    std::pair<juce::String, juce::String> pendingMessage;
    int defaultWidth = designSize, defaultHeight = designSize;
    /** Made before the top bar, whose preset box and main menu use it. */
    std::unique_ptr<PresetLibrary> presetLibrary;
    juce::ImageComponent background;
    bool firstLayout = true;
    juce::ImageComponent ampContainer{ "ampContainer_" };

    std::unique_ptr<Torvel2StateButton> ampOnSwitch;
    std::unique_ptr<TorvelVerticalSwitchJ5> ampTypeSwitch, ampChannelSwitch;
    std::unique_ptr<Torvel2StateButton> ampModOnSwitch;
    std::array<std::unique_ptr<TorvelKnob>, 6> toneKnobs; // gain, low, mid, high, presence, master
    std::unique_ptr<Torvel2StateButton> ampEQOnSwitch;
    std::array<std::unique_ptr<TorvelMovingBackgroundVerticalSlider>, 5> eqSliders;
    std::unique_ptr<TorvelKnob> biasKnob, sagKnob;
    /** The 18 controls in the order of construction (the order of their layout table). */
    std::array<juce::Component*, 18> ampControls{};

    std::unique_ptr<TorvelMicSliderJ5> padA, padB;

    bool padAVisibilityGuard = false, padBVisibilityGuard = false;
    bool micAImageGuard = false, micBImageGuard = false, impulsePathGuard = false;

    std::unique_ptr<Torvel::Drivemodeller::Panel::Top> topBar;
    std::unique_ptr<Torvel::Panel::Bottom> bottomBar;
    std::unique_ptr<Torvel::Panel::Cabinet> cabinetSection;
    /** Owned by the bottom bar. */
    Torvel::List::Impulse* impulseList = nullptr;
    std::unique_ptr<Torvel::ImpulseFileLoader> impulseLoader;
    std::map<int, juce::Colour> cabinetColours;
    int fullRefreshCount = 0;
    std::unique_ptr<Torvel::ScaledTooltipWindow> tooltipWindow;
    /** Last, so that it stops before anything it might paint goes. */
    RepaintFallback repaintFallback{ *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrivemodellerCellaroAudioProcessorEditor)
};
