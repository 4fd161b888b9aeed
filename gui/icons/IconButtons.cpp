// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/icons/IconButtons.h"

#include "gui/icons/IconDocuments.h"

namespace Torvel::Button
{
namespace
{
    // The UTF-8 text is parsed as XML and then turned into a Drawable. Text that fails to parse
    // gives nullptr, which setImages then receives for that state.
    std::unique_ptr<juce::Drawable> parseDocument (const char* text)
    {
        if (const auto xml = juce::parseXML (juce::String::fromUTF8 (text)))
            return juce::Drawable::createFromSVG (*xml);
        return nullptr;
    }
} // namespace

DrawableIcon::DrawableIcon (const char* normal, const char* over, const char* down, const char* normalOn,
                            const char* overOn, const char* downOn)
    : juce::DrawableButton ({}, juce::DrawableButton::ImageFitted)
{
    // The parsed drawables live only until the constructor returns; DrawableButton::setImages
    // keeps its own copies.
    const auto n = parseDocument (normal), o = parseDocument (over), d = parseDocument (down);
    const auto nOn = parseDocument (normalOn), oOn = parseDocument (overOn), dOn = parseDocument (downOn);
    // The two nullptr arguments are the disabled images, off and on.
    setImages (n.get(), o.get(), d.get(), nullptr, nOn.get(), oOn.get(), dOn.get(), nullptr);
}

DrawableIcon::~DrawableIcon() = default;

using namespace Torvel::Icons;

BypassOrange::BypassOrange()
    : DrawableIcon (bypassNormal, bypassNormalHover, bypassNormalPressed, bypassActive, bypassActiveHover,
                    bypassActivePressed)
{
}

// Off shows the right arrow and on shows the left one. TopPanel turns the copy button on while
// channel 1 is active, which is when copying runs from 1 into 0.
Copy::Copy()
    : DrawableIcon (navNextNormal, navNextHover, navNextPressed, navPrevNormal, navPrevHover, navPrevPressed)
{
}

// The same three documents serve off and on, so a toggled button looks like an untoggled one;
// Kebab, Logo, Next and Prev do the same.
Hamburger::Hamburger()
    : DrawableIcon (hamburgerNormal, hamburgerOver, hamburgerDown, hamburgerNormal, hamburgerOver,
                    hamburgerDown)
{
}

Kebab::Kebab()
    : DrawableIcon (kebabNormal, kebabOver, kebabDown, kebabNormal, kebabOver, kebabDown)
{
}

Load::Load()
    : DrawableIcon (folder, folderHover, folderPressed, unload, unloadHover, unloadPressed)
{
}

Logo::Logo()
    : DrawableIcon (torvelNormal, torvelOver, torvelDown, torvelNormal, torvelOver, torvelDown)
{
}

Next::Next()
    : DrawableIcon (navNextNormal, navNextHover, navNextPressed, navNextNormal, navNextHover, navNextPressed)
{
}

Prev::Prev()
    : DrawableIcon (navPrevNormal, navPrevHover, navPrevPressed, navPrevNormal, navPrevHover, navPrevPressed)
{
}

Resample::Resample()
    : DrawableIcon (resampleNormal, resampleNormalHover, resampleNormalPressed, resampleActive,
                    resampleActiveHover, resampleActivePressed)
{
}

// The sources are stored by value and, together with the fill mode and colour rule, stay fixed for
// the button's life.
ShapeIcon::ShapeIcon (const SvgButtonSources& sourcesToUse, int fillModeToUse, SvgColourRule rule)
    : juce::Button ({})
    , sources (sourcesToUse)
    , fillMode (fillModeToUse)
    , colourRule (rule)
{
}

ShapeIcon::~ShapeIcon() = default;

// Each paint hands drawSvgButtonState the 1.2 stroke thickness, the 3-unit inset and this button's
// own cache, so repeated paints of one button reuse its cached outlines.
void ShapeIcon::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    drawSvgButtonState (g, highlighted, down, *this, sources, fillMode,
                        juce::PathStrokeType (strokeThickness), inset, colourRule, &cache);
}

// Built from the even-odd DOCUMENT sources and drawn with svgFillEvenOdd, so the crossing of the
// two stereo rings stays empty.
Channel::Channel()
    : ShapeIcon (
        { mixMono, mixMonoHover, mixMonoPressed, "", mixStereo, mixStereoHover, mixStereoPressed, "" },
        svgFillEvenOdd, SvgColourRule::fixed)
{
}

// Draws with non-zero filling, which its SHAPE_DOCUMENT sources also declare, and a colour rule
// that follows the toggle state.
ShowHide::ShowHide()
    : ShapeIcon ({ cabNormalOff, cabNormalHover, cabNormalPressed, "", cabNormalOn, cabNormalOnHover,
                   cabNormalOnPressed, "" },
                 svgFillNonZero, SvgColourRule::byToggle)
{
}

void ShowHide::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // Only when off is a chip painted before the base class draws the icon. For example, a 20 x 20
    // button gives a 17 x 17 chip inset by 1.5, with a corner radius of 17 × 0.3 = 5.1. A disabled
    // button draws the chip at a quarter of its alpha.
    if (!getToggleState())
    {
        const auto on = findColour (juce::TextButton::textColourOnId, true);
        const auto off = findColour (juce::TextButton::textColourOffId, true);
        const float alpha = isEnabled() ? 1.0f : 0.25f;
        const auto chip = getLocalBounds().toFloat().reduced (1.5f); // the outline inside the bounds
        const float corner = chip.getHeight() * chipCornerShare;
        // When hovered and not pressed, the chip takes the off colour; otherwise it takes the on
        // colour.
        g.setColour ((highlighted && !down ? off : on).withMultipliedAlpha (alpha));
        g.fillRoundedRectangle (chip, corner);
        g.setColour (on.withMultipliedAlpha (alpha));
        g.drawRoundedRectangle (chip, corner, 1.0f);
    }
    ShapeIcon::paintButton (g, highlighted, down);
}

BypassWhite::BypassWhite()
    : ShapeIcon ({ bypassNormal, bypassNormalHover, bypassNormalPressed, "", bypassNormalHover,
                   bypassNormalHover, bypassActivePressed, "" },
                 svgFillNonZero, SvgColourRule::byToggle)
{
}

Phase::Phase()
    : ShapeIcon ({ phaseNormal, phaseNormalHover, phaseNormalPressed, "", phaseActive, phaseActiveHover,
                   phaseActivePressed, "" },
                 svgFillNonZero, SvgColourRule::byToggle)
{
}

// Off shows the upright microphone and on shows the head-right one, with a fixed colour rule
// rather than one that follows the toggle.
AxisLeft::AxisLeft()
    : ShapeIcon ({ micAxisOn, micAxisOnHover, micAxisOnPressed, "", micAxisOffLeft, micAxisOffLeftHover,
                   micAxisOffLeftPressed, "" },
                 svgFillNonZero, SvgColourRule::fixed)
{
}

AxisRight::AxisRight()
    : ShapeIcon ({ micAxisOn, micAxisOnHover, micAxisOnPressed, "", micAxisOffRight, micAxisOffRightHover,
                   micAxisOffRightPressed, "" },
                 svgFillNonZero, SvgColourRule::fixed)
{
}
} // namespace Torvel::Button
