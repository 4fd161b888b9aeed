// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/controls/CabinetList.h"
#include "gui/controls/Slider.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace Torvel::Control
{
/** One side of the cabinet section: the on/off (bypass) button, the phase and microphone-axis
    buttons in a strip on the outer edge (left for side 0, A; right for side 1, B), the cabinet
    and microphone lists, and the volume and pan sliders. Everything but the on/off button lives
    in a content component that fades to 0.3 and is disabled while the cabinet is off, so the
    on/off button stays fully visible and usable. The owner sets every callback. */
class Cabinet : public juce::Component
{
public:
    Cabinet (int side, juce::AudioParameterChoice* cabinetType, juce::AudioParameterChoice* micType);
    ~Cabinet() override;

    /** Fades the content in (to 1.0 over 150 ms) and enables it, or out (to 0.3 over 300 ms) and
        disables it; nothing when the state is already the one given (it starts off, so the
        first call with false does nothing). A fade in progress is taken over. */
    void setCabinetEnabled (bool enabled);
    bool isCabinetEnabled() const noexcept { return cabinetEnabled; }

    /** 0 on/off, 1 phase, 2 microphone axis; null for any other index. */
    juce::Button* getButton (int index) const noexcept;
    /** The combo box of list 0 (cabinet) or 1 (microphone); null for any other index. */
    juce::ComboBox* getComboBox (int index) const noexcept;
    /** The list 0 (cabinet) or 1 (microphone); null for any other index. */
    Torvel::List::Cabinet* getList (int index) const noexcept;
    /** The slider of 0 (volume) or 1 (pan); null for any other index. */
    Torvel::Slider::SliderVisible* getSlider (int index) const noexcept;
    juce::Component& getSliderContainer() noexcept { return sliderContainer; }
    juce::Component& getContent() noexcept { return content; }
    /** Refreshes the labels of slider 0 or 1; nothing for any other index. */
    void updateSliderLabels (int index);

    void resized() override;

    static constexpr int stripWidth = 30;
    static constexpr int rowHeight = 30;
    static constexpr int buttonInset = 4;
    static constexpr int fadeInMs = 150;
    static constexpr int fadeOutMs = 300;
    static constexpr float disabledAlpha = 0.3f;

private:
    const int side;
    juce::Component content;
    juce::Component sliderContainer;
    juce::OwnedArray<juce::Button> buttons;
    juce::OwnedArray<Torvel::List::Cabinet> lists;
    juce::OwnedArray<Torvel::Slider> sliders;
    bool cabinetEnabled = false;
};
} // namespace Torvel::Control
