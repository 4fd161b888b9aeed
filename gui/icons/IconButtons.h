// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/icons/SvgHelpers.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's small icon buttons, in two families.
//
// Drawable family: JUCE DrawableButtons that parse their six SVG documents once, when built,
// and show them in the colours written in the documents.
//
// Shape family: plain Buttons that keep eight SVG documents and fill the one for the current
// state in a colour taken from their colour identifiers (TextButton::textColourOnId and
// textColourOffId, buttonOnColourId under the mouse, buttonColourId while pressed), so one
// set of outlines serves any colour scheme. The fitted outline is cached per document and
// size: parsing it again on every paint costs several times the drawing itself.
namespace Torvel::Button
{
/** Base of the drawable family: the six documents off (normal, over, down) and on. */
class DrawableIcon : public juce::DrawableButton
{
public:
    ~DrawableIcon() override;

protected:
    DrawableIcon (const char* normal, const char* over, const char* down, const char* normalOn,
                  const char* overOn, const char* downOn);
};

class BypassOrange final : public DrawableIcon
{
public:
    BypassOrange();
};

class Copy final : public DrawableIcon
{
public:
    Copy();
};

class Hamburger final : public DrawableIcon
{
public:
    Hamburger();
};

class Kebab final : public DrawableIcon
{
public:
    Kebab();
};

class Load final : public DrawableIcon
{
public:
    Load();
};

class Logo final : public DrawableIcon
{
public:
    Logo();
};

class Next final : public DrawableIcon
{
public:
    Next();
};

class Prev final : public DrawableIcon
{
public:
    Prev();
};

class Resample final : public DrawableIcon
{
public:
    Resample();
};

/** Base of the shape family. */
class ShapeIcon : public juce::Button
{
public:
    ~ShapeIcon() override;

    /** The source drawn for a state (see svgSourceIndex). */
    const SvgButtonSources& getSources() const noexcept { return sources; }
    int getFillMode() const noexcept { return fillMode; }
    SvgColourRule getColourRule() const noexcept { return colourRule; }

    static constexpr float strokeThickness = 1.2f;
    static constexpr int inset = 3;

protected:
    ShapeIcon (const SvgButtonSources& sources, int fillMode, SvgColourRule colourRule);

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    const SvgButtonSources sources;
    const int fillMode;
    const SvgColourRule colourRule;
    SvgPathCache cache;
};

/** Mono (one ring, off) or stereo (two rings, on); filled even-odd so the rings stay open. */
class Channel final : public ShapeIcon
{
public:
    Channel();
};

/** Crossed-out eye (off) or open eye (on). Off, the eye stands on a rounded chip: the section
    it hides leaves the button alone on whatever lies beneath, where the dark off colour of an
    icon alone would be lost. The chip takes the on colour (the off colour under the pointer,
    where the icon turns bright) and is outlined in the on colour. */
class ShowHide final : public ShapeIcon
{
public:
    ShowHide();

    /** The chip's corner radius as a share of its height. */
    static constexpr float chipCornerShare = 0.3f;

protected:
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};

/** Power symbol. */
class BypassWhite final : public ShapeIcon
{
public:
    BypassWhite();
};

/** Circle with a diagonal stroke. */
class Phase final : public ShapeIcon
{
public:
    Phase();
};

/** Upright microphone (off) or lying with its head to the upper right (on). */
class AxisLeft final : public ShapeIcon
{
public:
    AxisLeft();
};

/** Upright microphone (off) or lying with its head to the upper left (on). */
class AxisRight final : public ShapeIcon
{
public:
    AxisRight();
};
} // namespace Torvel::Button
