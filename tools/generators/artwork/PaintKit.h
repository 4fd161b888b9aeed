// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

// Drawing helpers shared by the painters: deterministic noise, blurred shadows, fonts and
// shaded shapes. Nothing here depends on the time, the machine or a random seed.
namespace PaintKit
{
//==============================================================================
// Deterministic noise.

// A well-mixed 32-bit hash of a lattice point.
std::uint32_t hash (int x, int y, std::uint32_t seed) noexcept;

// Uniform in [0, 1) for a lattice point.
float random01 (int x, int y, std::uint32_t seed) noexcept;

// Smooth value noise in [0, 1): lattice values every `scale` pixels, interpolated.
float valueNoise (float x, float y, float scale, std::uint32_t seed) noexcept;

//==============================================================================
// Images.

// A cleared software ARGB image.
juce::Image newImage (int width, int height);

// Three box blurs of the alpha channel (close to a Gaussian of the given radius), in place.
void blurAlpha (juce::Image& image, float radius);

// A shadow of the picture's shape: its alpha blurred, tinted black at the given opacity. With an
// alpha step above 1 the alpha is rounded to its multiples: a soft shadow shows no banding at a
// step of a few levels, and compresses far better.
juce::Image shadowOf (const juce::Image& picture, float radius, float opacity, int alphaStep = 1);

// Copies a picture's pixels unchanged into another at an integer position.
void copyPixels (const juce::Image& source, juce::Image& destination, int x, int y);

// Stacks frames drawn by paintFrame (graphics of a frame-sized image, frame index) into one
// filmstrip. Each frame is drawn on its own image, so equal drawing gives equal pixels.
template <typename PaintFrame>
juce::Image filmstrip (int width, int frameHeight, int frames, PaintFrame&& paintFrame)
{
    auto strip = newImage (width, frameHeight * frames);
    auto frame = newImage (width, frameHeight);
    for (int k = 0; k < frames; ++k)
    {
        frame.clear (frame.getBounds());
        {
            juce::Graphics g (frame);
            paintFrame (g, k);
        }
        copyPixels (frame, strip, 0, k * frameHeight);
    }
    return strip;
}

//==============================================================================
// Fonts: Open Sans, read once from the folder given to loadFonts and let go by unloadFonts
// (before JUCE shuts down).
bool loadFonts (const juce::File& folder);
void unloadFonts();
juce::Font regular (float height);
juce::Font semibold (float height);
juce::Font bold (float height);

// Text with extra letter spacing, centred on a point.
void drawSpacedText (juce::Graphics& g, const juce::String& text, juce::Font font, float spacing,
                     juce::Point<float> centre);

//==============================================================================
// Shading.

// A gradient across a cylinder between x0 and x1 (its silhouette edges), lit from the side
// given by lightSide (-1 left .. +1 right): dark rims, a bright band towards the light.
juce::ColourGradient cylinder (juce::Colour base, float x0, float x1, float y, float lightSide,
                               float shine = 1.0f);

// A soft radial glow (lamps).
void glow (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour, float alpha);

// A small chrome screw head with a slot at the given angle.
void screw (juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle);
} // namespace PaintKit
