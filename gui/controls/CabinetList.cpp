// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/CabinetList.h"

#include "gui/icons/IconButtons.h"

namespace Torvel::List
{
Cabinet::Cabinet (juce::AudioParameterChoice* choiceParameter)
    : parameter (choiceParameter)
    , lastIndex (choiceParameter != nullptr ? choiceParameter->choices.size() - 1 : -1)
{
    comboBox.setJustificationType (juce::Justification::centred);
    comboBox.setBufferedToImage (true);
    // Items are numbered from 1, so the box's item index equals the parameter's choice index.
    if (parameter != nullptr)
        comboBox.addItemList (parameter->choices, 1);
    addAndMakeVisible (comboBox);

    buttons.add (new Torvel::Button::Prev());
    buttons.add (new Torvel::Button::Next());
    buttons[0]->onClick = [this] { selectPrevious(); };
    buttons[1]->onClick = [this] { selectNext(); };
    // The arrows are added after the combo box, so they lie in front of it.
    for (auto* button : buttons)
        addAndMakeVisible (button);
}

Cabinet::~Cabinet() = default;

juce::Button* Cabinet::getButton (int index) const noexcept
{
    return index >= 0 && index < buttons.size() ? buttons[index] : nullptr;
}

int Cabinet::currentIndex() const
{
    // Steps start from the parameter's choice when there is one, not from what the box shows.
    return parameter != nullptr ? parameter->getIndex() : comboBox.getSelectedItemIndex();
}

void Cabinet::selectPrevious()
{
    const int i = currentIndex();
    // At the first choice the index stays where it is: from 0 the request is 0 again.
    comboBox.setSelectedItemIndex (i > 0 ? i - 1 : i, juce::sendNotificationAsync);
}

void Cabinet::selectNext()
{
    const int i = currentIndex();
    // With five choices lastIndex is 4, so from 2 the box goes to 3 and from 4 it stays at 4.
    comboBox.setSelectedItemIndex (i < lastIndex ? i + 1 : i, juce::sendNotificationAsync);
}

void Cabinet::updateButtons (int selectedIndex)
{
    // Index 0 is tested first; an index outside 0 to lastIndex enables both arrows.
    if (selectedIndex == 0)
    {
        buttons[0]->setEnabled (false);
        buttons[1]->setEnabled (true);
    }
    else if (selectedIndex == lastIndex)
    {
        buttons[0]->setEnabled (true);
        buttons[1]->setEnabled (false);
    }
    else
    {
        buttons[0]->setEnabled (true);
        buttons[1]->setEnabled (true);
    }
}

void Cabinet::resized()
{
    const int w = getWidth();
    // The height is kept at 0 or more when the list is less than 6 pixels tall.
    const int h = juce::jmax (0, getHeight() - 2 * verticalInset);
    comboBox.setBounds (0, verticalInset, w, h);

    // For a width of 200, the right margin leaves 194, and the arrows take x 170 to 182 (previous)
    // and 182 to 194 (next), with the box's height and inset.
    auto arrows = getLocalBounds().withTrimmedRight (arrowsRightMargin).removeFromRight (2 * arrowWidth);
    const auto prev = arrows.removeFromLeft (arrowWidth);
    const auto next = arrows.removeFromLeft (arrowWidth);
    buttons[0]->setBounds (prev.getX(), verticalInset, prev.getWidth(), h);
    buttons[1]->setBounds (next.getX(), verticalInset, next.getWidth(), h);
}
} // namespace Torvel::List
