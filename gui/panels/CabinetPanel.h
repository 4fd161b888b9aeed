// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/controls/CabinetControl.h"
#include "gui/controls/MouseEnterParent.h"
#include "gui/controls/Slider.h"
#include "gui/lookandfeel/LookAndFeel.h"
#include "plugin/EditorInterface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Torvel::Panel
{
/** The cabinet section: the two cabinet-and-microphone sides A and B, between them the eye
    (show/hide) and channel (mono/stereo) buttons, below them the A/B microphone mix slider.
    In stereo the sides show their own volume and pan sliders, in mono the mix slider shows.

    With the eye off, the content shows only while the pointer is over the section (fading in
    on entry, out on exit) or while one of its sliders is dragged: a drag pins it open until the
    pointer has left the section. Every control writes its host parameter through the editor
    interface. */
class Cabinet : public juce::Component, public Torvel::Mouse::EnterParent
{
public:
    explicit Cabinet (EditorInterface& processor);
    ~Cabinet() override;

    /** Asks the editor for the microphone pad picture: microphone type 1 to 9, angled, side A
        (else B). Called when a microphone list or an angled button changes. */
    std::function<void (int microphone, bool angled, bool sideA)> onMicPadImage;

    /** Shows the per-side sliders in stereo and the mix slider in mono, fading between them. */
    void updateStereoControls();
    /** Every control from the processor's current values. */
    void refreshFromProcessor();

    void mouseEnterParent (const juce::MouseEvent&) override;
    void mouseExitParent (const juce::MouseEvent&) override;
    void resized() override;

    juce::Component& getContent() noexcept { return *content; }
    Torvel::Control::Cabinet& getSide (int index) noexcept { return *sides[index]; }
    Torvel::Slider& getMixSlider() noexcept { return *mixSlider; }
    /** 0 eye (show/hide), 1 channel (mono/stereo). */
    juce::Button& getButton (int index) noexcept { return *buttons[index]; }
    bool isTemporarilyShown() const noexcept { return temporarilyShown; }

    static constexpr int fadeInMs = Torvel::Control::Cabinet::fadeInMs;
    static constexpr int fadeOutMs = Torvel::Control::Cabinet::fadeOutMs;
    static constexpr int stereoFadeMs = fadeInMs;
    static constexpr int middleWidth = 40;
    static constexpr int buttonRowHeight = 30;
    static constexpr int buttonSize = 26;
    static constexpr int mixSliderHeight = 30;

private:
    /** The host parameters of one side. */
    struct SideParameters
    {
        int cabOn, cabType, micType, phase, angled, volume, pan;
    };
    static const SideParameters& parametersOf (int side) noexcept;

    float value (int index) const { return processor.getParameterValue (index); }
    bool isOn (int index) const { return value (index) >= 0.5f; }
    int choiceIndex (int index) const;
    void write (int index, float normalisedValue) { processor.setParameterValue (index, normalisedValue); }
    void writeChoice (int index, int choice);
    void writeToggle (int index, bool on) { write (index, on ? 1.0f : 0.0f); }

    void eyeClicked();
    void channelClicked();
    void sliderDragStarted();
    void sliderDragEnded();
    void microphoneChanged (int side);
    void angledClicked (int side);
    void showContent (bool shown, int fadeMs);
    void refreshList (int side, int list);

    EditorInterface& processor;
    std::unique_ptr<juce::Component> content;
    Torvel::LookAndFeel lookAndFeel;
    juce::OwnedArray<Torvel::Control::Cabinet> sides;
    std::unique_ptr<Torvel::Slider> mixSlider;
    juce::OwnedArray<juce::Button> buttons;
    bool temporarilyShown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Cabinet)
};
} // namespace Torvel::Panel
