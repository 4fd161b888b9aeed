// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/BubbleSlider.h"

#include "gui/common/EditorConstants.h"
#include "gui/common/Typefaces.h"

namespace Torvel
{
BubbleSlider::BubbleSlider (const juce::String& name)
    : juce::Slider (name)
{
}

BubbleSlider::~BubbleSlider()
{
    // The bubble may sit in the editor; it leaves it with the bubble member, before the slider.
    bubble.hide();
}

void BubbleSlider::setBubbleScale (float scale)
{
    bubbleScale = scale;
}

void BubbleSlider::showValueBubble (int timeoutMs)
{
    juce::Font font (shared::editor::boldTypeface());
    font.setExtraKerningFactor (bubbleKerning);
    font.setHeight (bubbleTextHeight * bubbleScale);

    juce::AttributedString text;
    text.append (getTextFromValue (getValue()), font, shared::editor::textGrey.colour());
    bubble.showFor (*this, text, timeoutMs);
}

void BubbleSlider::mouseEnter (const juce::MouseEvent& e)
{
    // A touch counts only while pressed; a pointer that merely passes by counts at once.
    if (!isMouseOverOrDragging (false))
        return;
    juce::Slider::mouseEnter (e);
    showValueBubble (hoverTimeoutMs);
}

void BubbleSlider::mouseExit (const juce::MouseEvent& e)
{
    juce::Slider::mouseExit (e);
    bubble.hide();
}

void BubbleSlider::mouseDrag (const juce::MouseEvent& e)
{
    juce::Slider::mouseDrag (e);
    showValueBubble (0);
}

void BubbleSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    juce::Slider::mouseDoubleClick (e);
    showValueBubble (0);
}

void BubbleSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    juce::Slider::mouseWheelMove (e, wheel);
    showValueBubble (0);
}

double BubbleSlider::getValueFromText (const juce::String& text)
{
    return limitTypedValue (juce::Slider::getValueFromText (text), getValue());
}

} // namespace Torvel
