// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/CabinetControl.h"

#include "gui/icons/IconButtons.h"

namespace Torvel::Control
{
Cabinet::Cabinet (int sideIndex, juce::AudioParameterChoice* cabinetType, juce::AudioParameterChoice* micType)
    : side (sideIndex)
{
    buttons.add (new Torvel::Button::BypassWhite());
    buttons.add (new Torvel::Button::Phase());
    if (side == 0)
        buttons.add (new Torvel::Button::AxisLeft());
    else
        buttons.add (new Torvel::Button::AxisRight());
    for (auto* button : buttons)
        button->setClickingTogglesState (true);

    lists.add (new Torvel::List::Cabinet (cabinetType));
    lists.add (new Torvel::List::Cabinet (micType));
    sliders.add (new Torvel::Slider (Torvel::Slider::volume));
    sliders.add (new Torvel::Slider (Torvel::Slider::pan));

    for (auto* list : lists)
        content.addAndMakeVisible (list);
    for (auto* slider : sliders)
        sliderContainer.addAndMakeVisible (slider);
    content.addAndMakeVisible (buttons[1]);
    content.addAndMakeVisible (buttons[2]);
    content.addAndMakeVisible (sliderContainer);
    addAndMakeVisible (content);
    // Last, so it stays in front of the content and outside its fade.
    addAndMakeVisible (buttons[0]);
}

Cabinet::~Cabinet()
{
    juce::Desktop::getInstance().getAnimator().cancelAnimation (&content, false);
}

void Cabinet::setCabinetEnabled (bool enabled)
{
    if (buttons[0] == nullptr || enabled == cabinetEnabled)
        return;
    // The content itself fades (no proxy snapshot): it stays live and visible throughout, and
    // no snapshot is needed where there is no display (a plug-in's editor built off screen).
    juce::Desktop::getInstance().getAnimator().animateComponent (
        &content, content.getBounds(), enabled ? 1.0f : disabledAlpha, enabled ? fadeInMs : fadeOutMs, false,
        1.0, 1.0);
    content.setEnabled (enabled);
    cabinetEnabled = enabled;
}

juce::Button* Cabinet::getButton (int index) const noexcept
{
    return index >= 0 && index < buttons.size() ? buttons[index] : nullptr;
}

Torvel::List::Cabinet* Cabinet::getList (int index) const noexcept
{
    return index >= 0 && index < lists.size() ? lists[index] : nullptr;
}

juce::ComboBox* Cabinet::getComboBox (int index) const noexcept
{
    auto* list = getList (index);
    return list != nullptr ? &list->getComboBox() : nullptr;
}

Torvel::Slider::SliderVisible* Cabinet::getSlider (int index) const noexcept
{
    return index >= 0 && index < sliders.size() ? &sliders[index]->getSlider() : nullptr;
}

void Cabinet::updateSliderLabels (int index)
{
    if (index >= 0 && index < sliders.size())
        sliders[index]->updateLabels();
}

void Cabinet::resized()
{
    // A fade ends by setting the bounds it started with: one started before this layout (the
    // owner primes the side while building it) is finished now, so it cannot undo the layout.
    auto& animator = juce::Desktop::getInstance().getAnimator();
    if (animator.isAnimating (&content))
        animator.cancelAnimation (&content, true);
    content.setBounds (getLocalBounds());

    auto area = getLocalBounds();
    const int width = juce::jmin (area.getWidth(), stripWidth);
    juce::Rectangle<int> strip;
    if (side == 0)
        strip = area.removeFromLeft (width);
    else if (side == 1)
        strip = area.removeFromRight (width);

    for (int i = 0; i < buttons.size(); ++i)
    {
        auto cell = strip.removeFromTop (juce::jmin (strip.getHeight(), rowHeight));
        const bool last = i == buttons.size() - 1;
        buttons[i]->setBounds (last ? cell : cell.reduced (buttonInset));
    }

    for (auto* list : lists)
        list->setBounds (area.removeFromTop (juce::jmin (area.getHeight(), rowHeight)));
    sliderContainer.setBounds (area);

    auto inside = sliderContainer.getLocalBounds();
    const int half = inside.getWidth() / 2;
    if (side == 0)
    {
        sliders[0]->setBounds (inside.removeFromLeft (half));
        sliders[1]->setBounds (inside.removeFromLeft (half));
    }
    else if (side == 1)
    {
        sliders[0]->setBounds (inside.removeFromRight (half));
        sliders[1]->setBounds (inside.removeFromRight (half));
    }
}
} // namespace Torvel::Control
