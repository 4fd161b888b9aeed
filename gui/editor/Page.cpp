// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/Page.h"

#include "gui/common/EditorConstants.h"

namespace Torvel
{
// Under the pointer the text is theme grey; otherwise the toggled-on channel is white and the
// other is grey darkened by half. The font follows the button's height.
void Page::LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto grey = shared::editor::themeGrey.colour();
    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.setColour (
        button.isMouseOver() ? grey : (button.getToggleState() ? juce::Colours::white : grey.darker (0.5f)));
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, true);
}

// Sharing radioGroup makes the two channel buttons exclusive, so turning one on turns the other
// off. The copy button never stays toggled.
Page::Page()
{
    const char* const captions[] = { "A", "B" };
    for (size_t i = 0; i < channelButtons.size(); ++i)
    {
        auto& button = channelButtons[i];
        button.setButtonText (captions[i]);
        button.setRadioGroupId (radioGroup);
        button.setClickingTogglesState (true);
        button.setLookAndFeel (&lookAndFeel);
        addAndMakeVisible (button);
    }
    copyButton.setBufferedToImage (true);
    copyButton.setClickingTogglesState (false);
    addAndMakeVisible (copyButton);
}

Page::~Page()
{
    for (auto& button : channelButtons)
        button.setLookAndFeel (nullptr);
}

// Laid out left to right as A 30, copy 12 and B 30 pixels; any width past 72 pixels stays empty.
void Page::resized()
{
    auto area = getLocalBounds();
    channelButtons[0].setBounds (area.removeFromLeft (30));
    copyButton.setBounds (area.removeFromLeft (12));
    channelButtons[1].setBounds (area.removeFromLeft (30));
}
} // namespace Torvel
