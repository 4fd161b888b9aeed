// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogoPainter.h"

#include "Palette.h"

#include <algorithm>
#include <cmath>

namespace LogoPainter
{
namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;
    const juce::Colour cream{ 0xfff2efe6 };
    const juce::Colour grey{ 0xffa5a4a4 };

    // 0 before frame `from`, 1 from frame `to`, eased in between.
    float phase (float frame, float from, float to)
    {
        const auto t = std::clamp ((frame - from) / (to - from), 0.0f, 1.0f);
        return t * t * (3.0f - 2.0f * t);
    }

    juce::Path wordmark (const juce::String& text, juce::Font font, float slant)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);
        juce::Path outline;
        glyphs.createPath (outline);
        outline.applyTransform (juce::AffineTransform::shear (-slant, 0.0f));
        return outline;
    }

    // The finished logo is the last frame; frame f of the animation shows it built up to f.
    void paintLogo (juce::Graphics& g, float size, float f)
    {
        const auto unit = size / 240.0f;
        const juce::Point<float> centre (size * 0.5f, 88.0f * unit);
        const auto radius = 56.0f * unit;

        // The ring draws itself clockwise from the top.
        const auto sweep = phase (f, 0.0f, 17.0f);
        if (sweep > 0.0f)
        {
            juce::Path arc;
            arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, 0.0f, 2.0f * pi * sweep, true);
            g.setColour (Palette::accent);
            g.strokePath (arc, juce::PathStrokeType (7.0f * unit, juce::PathStrokeType::curved,
                                                     juce::PathStrokeType::rounded));
            if (sweep < 1.0f)
            {
                // A bright head on the moving end of the ring.
                const auto a = 2.0f * pi * sweep;
                PaintKit::glow (g, centre + juce::Point<float> (std::sin (a), -std::cos (a)) * radius,
                                14.0f * unit, Palette::accent.brighter (0.6f), 0.8f);
            }
        }

        // The monogram grows into the ring.
        const auto grow = phase (f, 9.0f, 21.0f);
        if (grow > 0.0f)
        {
            auto t = wordmark ("T", PaintKit::bold (92.0f * unit), 0.12f);
            const auto b = t.getBounds();
            const auto scale = 0.6f + 0.4f * grow;
            t.applyTransform (juce::AffineTransform::translation (-b.getCentreX(), -b.getCentreY())
                                  .scaled (scale)
                                  .translated (centre.translated (0.0f, 2.0f * unit)));
            g.setColour (cream.withAlpha (grow));
            g.fillPath (t);
        }

        // The maker's name, letter by letter, each rising into place.
        const juce::String name ("Torvel");
        const auto font = PaintKit::bold (44.0f * unit);
        const auto whole = wordmark (name, font, 0.18f).getBounds();
        const auto left = size * 0.5f - whole.getWidth() * 0.5f - whole.getX();
        const auto baseline = 196.0f * unit - (whole.getBottom());
        juce::GlyphArrangement letters;
        letters.addLineOfText (font, name, 0.0f, 0.0f);
        for (int i = 0; i < letters.getNumGlyphs(); ++i)
        {
            const auto show = phase (f, 15.0f + 2.0f * (float) i, 20.0f + 2.0f * (float) i);
            if (show <= 0.0f)
                continue;
            juce::Path glyph;
            letters.getGlyph (i).createPath (glyph);
            glyph.applyTransform (juce::AffineTransform::shear (-0.18f, 0.0f)
                                      .translated (left, baseline + (1.0f - show) * 10.0f * unit));
            g.setColour (cream.withAlpha (show));
            g.fillPath (glyph);
        }

        // A glint runs over the name once it stands.
        const auto glint = std::clamp ((f - 29.0f) / 7.0f, 0.0f, 1.0f);
        if (glint > 0.0f && glint < 1.0f)
        {
            g.saveState();
            juce::Path all = wordmark (name, font, 0.18f);
            all.applyTransform (juce::AffineTransform::translation (left, baseline));
            g.reduceClipRegion (all);
            const auto x =
                all.getBounds().getX() - 40.0f * unit + glint * (all.getBounds().getWidth() + 80.0f * unit);
            juce::ColourGradient band (juce::Colours::transparentWhite, x - 18.0f * unit, 0.0f,
                                       juce::Colours::transparentWhite, x + 18.0f * unit, 0.0f, false);
            band.addColour (0.5, Palette::accent.brighter (0.8f));
            g.setGradientFill (band);
            g.fillRect (all.getBounds().expanded (4.0f));
            g.restoreState();
        }

        // The product's name fades in last.
        const auto product = phase (f, 24.0f, 34.0f);
        if (product > 0.0f)
        {
            g.setColour (grey.withAlpha (product));
            PaintKit::drawSpacedText (g, "DRIVEMODELLER CELLARO", PaintKit::semibold (12.5f * unit), 0.22f,
                                      { size * 0.5f, 220.0f * unit });
        }
    }
} // namespace

DrawnPicture paint (int size, int frameHeight, int frames)
{
    // Frame 0 (which the About box never shows) is the finished logo, for anything that wants a
    // still picture; frames 1 to the last build it up.
    auto strip = PaintKit::filmstrip (
        size, frameHeight, frames,
        [&] (juce::Graphics& g, int frame)
        { paintLogo (g, (float) size, frame == 0 ? (float) (frames - 1) : (float) frame); });
    return DrawnPicture (strip, frames);
}
} // namespace LogoPainter
