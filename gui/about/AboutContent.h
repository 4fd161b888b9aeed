// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/animation/AnimationStrip.h"
#include "gui/animation/ScrollingString.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace Torvel::About
{
/** The About box's content: the animated maker's logo (a click opens the maker's site), the
    product name, the version, the library credits, the legal notice and the development credits
    scrolling upward, framed in the accent colour. Designed at 460 x 350 and drawn at the
    editor's scale; a click anywhere else ends the enclosing modal window. */
class Content : public juce::Component
{
public:
    /** The areas that resized() lays out, in this order. */
    enum Area
    {
        logoArea,
        productNameArea,
        versionArea,
        legalArea,
        libraryCreditsArea,
        developedByArea,
        creditsArea,
        numAreas
    };

    /** The design values, in pixels at scale 1. */
    enum Value
    {
        contentWidth,
        contentHeight,
        frameInset,
        frameThickness,
        outerMargin, // also the product name's row and font height
        logoMargin,
        labelHeight, // also the label, value and "Developed by :" font height, and the gap after the name
        lineHeight,  // a credit or legal line and its font
        smallGap,
        valueBoxHeight,
        valueBoxCorner,
        numValues
    };

    static constexpr std::array<float, numValues> baseValues{ 460.0f, 350.0f, 10.0f, 4.0f,  24.0f, 10.0f,
                                                              16.0f,  12.0f,  5.0f,  20.0f, 1.5f };
    static constexpr int logoFrameHeight = 240;

    /** The editor gives the place and nothing else; scale is the editor's current scale. */
    Content (juce::Component* editor, float scale);
    ~Content() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    float getScale() const noexcept { return scale; }
    juce::Rectangle<int> getArea (Area area) const noexcept { return layout[(size_t) area]; }
    float getScaledValue (Value value) const noexcept { return scaledValues[(size_t) value]; }
    Torvel::Animation::Strip& getLogo() noexcept { return *logo; }
    Torvel::Animation::ScrollingString& getCredits() noexcept { return *credits; }

    /** Stops the logo and the credits: nothing of the box runs any more. */
    void stopAnimations();

private:
    int scaledPixels (Value value) const noexcept { return (int) scaledValues[(size_t) value]; }
    void drawLabelledValue (juce::Graphics&, juce::Rectangle<int> area, const juce::String& label,
                            const juce::String& value) const;
    void drawLines (juce::Graphics&, juce::Rectangle<int> area, const juce::StringArray& lines,
                    juce::Colour colour) const;

    juce::Component::SafePointer<juce::Component> editor;
    float scale;
    std::array<juce::Rectangle<int>, numAreas> layout;
    std::unique_ptr<Torvel::Animation::Strip> logo;
    std::unique_ptr<Torvel::Animation::ScrollingString> credits;
    std::array<float, numValues> scaledValues = baseValues;
};
} // namespace Torvel::About
