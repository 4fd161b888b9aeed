// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace Torvel::List
{
/** A choice parameter's choices in a combo box, with previous and next arrows over its right
    end. The arrows step from the parameter's current choice and never wrap; they change the box
    with an asynchronous notification, so the owner's onChange (which writes the parameter) runs
    after the click. */
class Cabinet : public juce::Component
{
public:
    explicit Cabinet (juce::AudioParameterChoice* parameter);
    ~Cabinet() override;

    juce::ComboBox& getComboBox() noexcept { return comboBox; }
    /** 0 previous, 1 next; null for any other index. */
    juce::Button* getButton (int index) const noexcept;

    void selectPrevious();
    void selectNext();
    /** Disables the arrow that has nowhere to go from this index. */
    void updateButtons (int selectedIndex);

    void resized() override;

    static constexpr int arrowWidth = 12;
    static constexpr int arrowsRightMargin = 6;
    static constexpr int verticalInset = 3;

private:
    int currentIndex() const;

    juce::AudioParameterChoice* parameter;
    int lastIndex;
    juce::ComboBox comboBox;
    juce::OwnedArray<juce::Button> buttons;
};
} // namespace Torvel::List
