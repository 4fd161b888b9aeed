// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackgroundPainter.h"

#include "Palette.h"
#include "resources/ArtworkLayout.h"

#include <cmath>
#include <vector>

namespace BackgroundPainter
{
namespace
{
    namespace L = ArtworkLayout;
    constexpr float pi = juce::MathConstants<float>::pi;

    // The scene, in the picture's pixels. The top bar covers rows 20..80 and the bottom bar rows
    // from 1260 when the editor shows this picture; the head and cabinet run under both.
    const juce::Rectangle<float> head{ 16.0f, 62.0f, 1268.0f, 262.0f };
    const juce::Rectangle<float> logoBand{ 40.0f, 82.0f, 1220.0f, 48.0f };
    const juce::Rectangle<float> panel{ 44.0f, 134.0f, 1212.0f, 160.0f };
    const juce::Rectangle<float> cabinet{ 8.0f, 332.0f, 1284.0f, 1020.0f };
    const juce::Rectangle<float> grille{ 40.0f, 364.0f, 1220.0f, 980.0f };
    const float speakerRadius = 252.0f;
    const juce::Point<float> speakers[2]{ { 356.0f, 952.0f }, { 944.0f, 952.0f } };

    const float topLabelY = 158.0f, bottomLabelY = 264.0f;

    //==============================================================================
    // Textures, drawn pixel by pixel.

    // Pebbled vinyl: a height field of fine and coarse noise, lit from the upper left. It is one
    // seamless tile repeated, which keeps the picture small; the grain hides the repeat.
    juce::Image tolexTexture (int w, int h)
    {
        constexpr int tile = 120;
        auto periodicNoise = [] (int x, int y, int spacing, std::uint32_t seed)
        {
            const auto period = tile / spacing;
            const auto fx = (float) x / (float) spacing, fy = (float) y / (float) spacing;
            const auto ix = x / spacing, iy = y / spacing;
            auto tx = fx - (float) ix, ty = fy - (float) iy;
            tx = tx * tx * (3.0f - 2.0f * tx);
            ty = ty * ty * (3.0f - 2.0f * ty);
            auto at = [&] (int i, int j) { return PaintKit::random01 (i % period, j % period, seed); };
            const auto top = at (ix, iy) + (at (ix + 1, iy) - at (ix, iy)) * tx;
            const auto bottom = at (ix, iy + 1) + (at (ix + 1, iy + 1) - at (ix, iy + 1)) * tx;
            return top + (bottom - top) * ty;
        };
        std::vector<float> height ((size_t) (tile * tile));
        for (int y = 0; y < tile; ++y)
            for (int x = 0; x < tile; ++x)
                height[(size_t) (y * tile + x)] =
                    0.6f * periodicNoise (x, y, 2, 11) + 0.4f * periodicNoise (x, y, 5, 12);

        juce::PixelARGB pebbles[tile][tile];
        for (int y = 0; y < tile; ++y)
            for (int x = 0; x < tile; ++x)
            {
                const auto at = [&] (int dx, int dy)
                { return height[(size_t) (((y + dy + tile) % tile) * tile + (x + dx + tile) % tile)]; };
                const auto slope = at (-1, -1) - at (1, 1);
                const auto v = 27.0f + 10.0f * (at (0, 0) - 0.5f) + 26.0f * slope;
                const auto c = (juce::uint8) std::clamp ((int) std::lround (v), 0, 255);
                pebbles[y][x].setARGB (255, c, c, (juce::uint8) std::min (255, c + 1));
            }

        auto image = PaintKit::newImage (w, h);
        juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < h; ++y)
        {
            auto* row = reinterpret_cast<juce::PixelARGB*> (data.getLinePointer (y));
            for (int x = 0; x < w; ++x)
                row[x] = pebbles[y % tile][x % tile];
        }
        return image;
    }

    juce::Image brushedMetal (int w, int h)
    {
        auto image = PaintKit::newImage (w, h);
        juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
        const auto top = Palette::panelLight, bottom = Palette::panelDark;
        for (int y = 0; y < h; ++y)
        {
            auto* row = reinterpret_cast<juce::PixelARGB*> (data.getLinePointer (y));
            const auto t = (float) y / (float) (h - 1);
            // Light falls from above: bright top, a soft sheen band, darker towards the bottom.
            const auto shade = top.interpolatedWith (Palette::panelMid, std::min (1.0f, t * 1.6f))
                                   .interpolatedWith (bottom, std::max (0.0f, t - 0.55f) * 1.2f);
            const auto rowJitter = 2.2f * (PaintKit::random01 (0, y, 21) - 0.5f);
            for (int x = 0; x < w; ++x)
            {
                const auto streak =
                    PaintKit::valueNoise ((float) x * 0.012f, (float) y * 1.35f, 1.0f, 22) - 0.5f;
                const auto fine = PaintKit::valueNoise ((float) x * 0.2f, (float) y * 1.35f, 1.0f, 23) - 0.5f;
                const auto lift = rowJitter + 9.0f * streak + 3.0f * fine;
                auto channel = [lift] (juce::uint8 c)
                { return (juce::uint8) std::clamp ((int) std::lround ((float) c + lift), 0, 255); };
                row[x].setARGB (255, channel (shade.getRed()), channel (shade.getGreen()),
                                channel (shade.getBlue()));
            }
        }
        return image;
    }

    // How much of the cloth's brightness the speakers behind it let through (1 = plain baffle),
    // and the light falling off towards the floor.
    float speakerShade (float x, float y)
    {
        const auto fall =
            std::clamp ((y - grille.getY() - 200.0f) / (grille.getHeight() - 280.0f), 0.0f, 1.0f);
        float shade = 1.0f - 0.3f * fall * fall * (3.0f - 2.0f * fall);
        for (const auto& s : speakers)
        {
            const auto dx = x - s.x, dy = y - s.y;
            const auto r = std::sqrt (dx * dx + dy * dy) / speakerRadius;
            if (r > 1.08f)
                continue;
            // Light from the upper left catches the slopes that face it.
            const auto facing = r > 0.0f ? -(dx + dy) / (std::sqrt (2.0f) * r * speakerRadius) : 0.0f;
            float s0;
            if (r < 0.2f) // dust cap: a dome
                s0 = 0.86f + 0.08f * facing * (r / 0.2f);
            else if (r < 0.24f) // its edge
                s0 = 0.74f;
            else if (r < 0.84f) // cone, deeper towards the middle
                s0 = 0.72f + 0.1f * (r - 0.24f) / 0.6f - 0.04f * facing;
            else if (r < 0.96f) // surround roll
                s0 = 0.8f + 0.12f * std::sin ((r - 0.84f) / 0.12f * pi) * (0.55f + 0.45f * facing);
            else if (r < 1.02f) // basket rim
                s0 = 0.76f;
            else // the baffle's cut edge
                s0 = 0.9f + 0.1f * (r - 1.02f) / 0.06f;
            shade = std::min (shade, s0 * (1.0f - 0.3f * fall * fall * (3.0f - 2.0f * fall)));
        }
        // In small steps, so that the weave repeats exactly between them (a far smaller file).
        return std::round (shade * 40.0f) / 40.0f;
    }

    juce::Image grilleCloth (int w, int h, juce::Point<int> origin)
    {
        auto image = PaintKit::newImage (w, h);
        juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
        constexpr int thread = 3;
        for (int y = 0; y < h; ++y)
        {
            auto* row = reinterpret_cast<juce::PixelARGB*> (data.getLinePointer (y));
            const auto gy = y + origin.y;
            for (int x = 0; x < w; ++x)
            {
                const auto gx = x + origin.x;
                const int i = gx / thread, j = gy / thread;
                const float u = (float) (gx % thread) + 0.5f, v = (float) (gy % thread) + 0.5f;
                // Plain weave: horizontal and vertical threads take turns on top.
                const bool horizontalOnTop = ((i + j) & 1) == 0;
                const auto across = horizontalOnTop ? v : u;
                const auto profile = std::sin (across / (float) thread * pi);
                // Threads are never quite even: a faint stripe here and there, some a little silvery.
                // The unevenness repeats every few dozen threads, which the eye does not catch but
                // the PNG compressor does.
                const auto threadIndex = horizontalOnTop ? j % 29 : i % 31;
                const auto spin = PaintKit::random01 (threadIndex, horizontalOnTop ? 1 : 2, 32);
                const auto threadColour =
                    Palette::grilleThread.interpolatedWith (Palette::grilleFleck, spin * spin * 0.5f);
                const auto evenness =
                    0.94f + 0.08f * PaintKit::random01 (threadIndex, horizontalOnTop ? 3 : 4, 33);
                const auto lit = ((horizontalOnTop ? 0.78f : 0.7f) + 0.3f * profile) * evenness;
                const auto shade = speakerShade ((float) gx, (float) gy) * lit;
                auto channel = [shade] (juce::uint8 c)
                { return (juce::uint8) std::clamp ((int) std::lround ((float) c * shade), 0, 255); };
                row[x].setARGB (255, channel (threadColour.getRed()), channel (threadColour.getGreen()),
                                channel (threadColour.getBlue()));
            }
        }
        return image;
    }

    juce::Path roundedRect (juce::Rectangle<float> r, float corner)
    {
        juce::Path p;
        p.addRoundedRectangle (r, corner);
        return p;
    }

    void drawInsetShadow (juce::Graphics& g, juce::Rectangle<float> area, float corner, float depth,
                          float opacity)
    {
        // A dark edge inside the area that fades inwards: the area sits below its frame.
        juce::Path frame;
        frame.addRectangle (area.expanded (depth * 4.0f));
        frame.addRoundedRectangle (area, corner);
        frame.setUsingNonZeroWinding (false);
        auto shadowShape = PaintKit::newImage ((int) (area.getRight() + depth * 8.0f),
                                               (int) (area.getBottom() + depth * 8.0f));
        {
            juce::Graphics s (shadowShape);
            s.setColour (juce::Colours::black);
            s.fillPath (frame, juce::AffineTransform::translation (depth * 0.4f, depth * 0.6f));
        }
        const auto shadow = PaintKit::shadowOf (shadowShape, depth, opacity);
        g.saveState();
        g.reduceClipRegion (roundedRect (area, corner));
        g.setOpacity (1.0f); // images take the current colour's opacity
        g.drawImageAt (shadow, 0, 0);
        g.restoreState();
    }

    void piping (juce::Graphics& g, juce::Rectangle<float> r, float corner)
    {
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawRoundedRectangle (r.translated (0.6f, 1.2f), corner, 3.4f);
        juce::ColourGradient grad (Palette::piping.brighter (0.15f), r.getX(), r.getY(),
                                   Palette::piping.darker (0.45f), r.getX(), r.getBottom(), false);
        g.setGradientFill (grad);
        g.drawRoundedRectangle (r, corner, 2.6f);
    }

    // Chrome lettering: the glyphs' outlines filled with a banded metal gradient over a shadow.
    void chromeText (juce::Graphics& g, const juce::String& text, juce::Font font, juce::Point<float> centre,
                     float slant)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);
        juce::Path outline;
        glyphs.createPath (outline);
        outline.applyTransform (juce::AffineTransform::shear (-slant, 0.0f));
        const auto b = outline.getBounds();
        outline.applyTransform (
            juce::AffineTransform::translation (centre.x - b.getCentreX(), centre.y - b.getCentreY()));
        const auto box = outline.getBounds();

        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.fillPath (outline, juce::AffineTransform::translation (1.5f, 2.5f));
        juce::ColourGradient metal (Palette::chromeLight, 0.0f, box.getY(),
                                    Palette::chromeLight.darker (0.2f), 0.0f, box.getBottom(), false);
        metal.addColour (0.45, Palette::chromeMid);
        metal.addColour (0.52, Palette::chromeDark);
        metal.addColour (0.75, Palette::chromeMid.brighter (0.3f));
        g.setGradientFill (metal);
        g.fillPath (outline);
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.strokePath (outline, juce::PathStrokeType (0.8f));
    }

    // Print large enough to read at the editor's smallest size, where it shows at half size.
    void printLabel (juce::Graphics& g, const juce::String& text, float cx, float cy, float height = 15.5f)
    {
        g.setColour (Palette::ink.withAlpha (0.92f));
        PaintKit::drawSpacedText (g, text, PaintKit::bold (height), 0.06f, { cx, cy });
    }

    // Dots around a knob: its scale, 0 to 10 along the pointer's sweep.
    void printScale (juce::Graphics& g, juce::Point<float> centre, float radius, int steps, bool centreMark)
    {
        for (int i = 0; i <= steps; ++i)
        {
            const auto a = -L::knobSweepRadians + 2.0f * L::knobSweepRadians * (float) i / (float) steps;
            const auto p = centre + juce::Point<float> (std::sin (a), -std::cos (a)) * radius;
            const auto major =
                i == 0 || i == steps || (centreMark && i == steps / 2) || (!centreMark && i % 5 == 0);
            const auto dot = major ? 1.7f : 1.05f;
            g.setColour (Palette::ink.withAlpha (0.85f));
            g.fillEllipse (juce::Rectangle<float> (2.0f * dot, 2.0f * dot).withCentre (p));
        }
    }

    void drawPanelPrint (juce::Graphics& g)
    {
        for (const auto& control : L::controls)
        {
            const auto& b = control.bounds;
            const auto& layout = L::pictures[(size_t) control.picture];
            if (layout.frames == 101)
            {
                const auto k = L::knobGeometry (layout.width, layout.frameHeight());
                // The frame is scaled into the bounds: map the knob centre the same way.
                const juce::Point<float> centre (
                    (float) b.x + k.centreX * (float) b.width / (float) layout.width,
                    (float) b.y + k.centreY * (float) b.height / (float) layout.frameHeight());
                const auto small = b.width < 50;
                printScale (g, centre, k.turningRadius + (small ? 3.2f : 4.0f), 10,
                            control.picture == L::biasKnob);
            }
        }

        const std::pair<int, const char*> knobNames[] = {
            { L::gainKnob, "GAIN" }, { L::lowKnob, "LOW" },           { L::midKnob, "MID" },
            { L::highKnob, "HIGH" }, { L::presenceKnob, "PRESENCE" }, { L::masterKnob, "MASTER" }
        };
        const std::pair<int, const char*> bottomNames[] = {
            { L::powerSwitch, "POWER" }, { L::typeSwitchOn, "AMP" }, { L::channelSwitchTypeA, "CHANNEL" },
            { L::modeSwitchOn, "MODE" }, { L::eqSwitchOn, "EQ" },    { L::eqSlider80, "80" },
            { L::eqSlider240, "240" },   { L::eqSlider750, "750" },  { L::eqSlider2200, "2.2K" },
            { L::eqSlider6600, "6.6K" },
        };
        auto centreOf = [] (int picture)
        {
            for (const auto& c : L::controls)
                if (c.picture == picture)
                    return (float) c.bounds.x + (float) c.bounds.width * 0.5f;
            return 0.0f;
        };
        for (const auto& [picture, name] : knobNames)
            printLabel (g, name, centreOf (picture), topLabelY);
        for (const auto& [picture, name] : bottomNames)
            printLabel (g, name,
                        picture == L::typeSwitchOn || picture == L::channelSwitchTypeA
                            ? centreOf (picture) - 12.0f
                            : centreOf (picture),
                        bottomLabelY);
        printLabel (g, "BIAS", 1208.0f, 191.0f);
        printLabel (g, "SAG", 1208.0f, 235.0f);

        // EQ fader scale: a tick per 3 dB step beside each slot, the middle one longer.
        for (const auto& c : L::controls)
        {
            if (L::pictures[(size_t) c.picture].frames != 33)
                continue;
            const auto cx = (float) c.bounds.x + (float) c.bounds.width * 0.5f;
            const float top = (float) c.bounds.y + 16.0f,
                        bottom = (float) (c.bounds.y + c.bounds.height) - 17.0f;
            g.setColour (Palette::ink.withAlpha (0.7f));
            for (int i = 0; i <= 4; ++i)
            {
                const auto y = bottom + (top - bottom) * (float) i / 4.0f;
                const auto len = i == 2 ? 5.0f : 3.0f;
                g.fillRect (juce::Rectangle<float> (cx - 13.0f - len, y - 0.5f, len, 1.0f));
                g.fillRect (juce::Rectangle<float> (cx + 13.0f, y - 0.5f, len, 1.0f));
            }
        }
        // Thin rules between the sections.
        g.setColour (Palette::ink.withAlpha (0.35f));
        for (float x : { 348.0f, 866.0f, 1120.0f })
            g.fillRect (juce::Rectangle<float> (x, panel.getY() + 22.0f, 1.0f, panel.getHeight() - 44.0f));
    }
} // namespace

DrawnPicture paint (int width, int height)
{
    auto image = PaintKit::newImage (width, height);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff0a0a0a));

    const auto tolex = tolexTexture (width, height);

    // Cabinet: tolex box, piping, grille cloth with the speakers behind it.
    {
        g.saveState();
        g.reduceClipRegion (roundedRect (cabinet, 18.0f));
        g.setOpacity (1.0f); // images take the current colour's opacity
        g.drawImageAt (tolex, 0, 0);
        const auto cloth =
            grilleCloth ((int) grille.getWidth(), (int) grille.getHeight(), grille.getPosition().toInt());
        g.saveState();
        g.reduceClipRegion (roundedRect (grille, 10.0f));
        g.setOpacity (1.0f); // images take the current colour's opacity
        g.drawImageAt (cloth, (int) grille.getX(), (int) grille.getY());
        g.restoreState();
        drawInsetShadow (g, grille, 10.0f, 10.0f, 0.85f);
        piping (g, grille.expanded (5.0f), 14.0f);
        g.restoreState();
    }

    // The head's shadow on the cabinet's top, then the head.
    {
        auto shape = PaintKit::newImage (width, 420);
        {
            juce::Graphics s (shape);
            s.setColour (juce::Colours::black);
            s.fillRoundedRectangle (head.translated (0.0f, 10.0f).reduced (6.0f, 0.0f), 16.0f);
        }
        g.setOpacity (1.0f); // images take the current colour's opacity
        g.drawImageAt (PaintKit::shadowOf (shape, 14.0f, 0.9f), 0, 0);

        g.saveState();
        g.reduceClipRegion (roundedRect (head, 16.0f));
        g.setOpacity (1.0f); // images take the current colour's opacity
        g.drawImageAt (tolex, 0, 0);
        // Rounded top edge of the box catching the light, and its lower edge in shade.
        juce::ColourGradient edge (juce::Colours::black.withAlpha (0.0f), 0.0f, head.getBottom() - 26.0f,
                                   juce::Colours::black.withAlpha (0.5f), 0.0f, head.getBottom(), false);
        g.setGradientFill (edge);
        g.fillRect (head);
        g.restoreState();
        piping (g, head.reduced (10.0f, 10.0f), 10.0f);

        // Feet.
        for (float x : { 90.0f, 1210.0f })
        {
            const juce::Rectangle<float> foot (x - 22.0f, head.getBottom() - 2.0f, 44.0f, 9.0f);
            g.setColour (juce::Colour (0xff0d0d0d));
            g.fillRoundedRectangle (foot, 3.0f);
            g.setColour (juce::Colours::white.withAlpha (0.08f));
            g.drawRoundedRectangle (foot.reduced (0.5f), 3.0f, 1.0f);
        }
    }

    // Control panel: brushed aluminium set into the front, screwed at its corners.
    {
        const auto metal = brushedMetal ((int) panel.getWidth(), (int) panel.getHeight());
        g.setColour (juce::Colours::black.withAlpha (0.8f));
        g.fillRoundedRectangle (panel.expanded (3.0f), 7.0f);
        g.saveState();
        g.reduceClipRegion (roundedRect (panel, 5.0f));
        g.setOpacity (1.0f); // images take the current colour's opacity
        g.drawImageAt (metal, (int) panel.getX(), (int) panel.getY());
        g.restoreState();
        g.setColour (juce::Colours::white.withAlpha (0.55f));
        g.drawLine (panel.getX() + 6.0f, panel.getY() + 0.8f, panel.getRight() - 6.0f, panel.getY() + 0.8f,
                    1.2f);
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.drawLine (panel.getX() + 6.0f, panel.getBottom() - 0.8f, panel.getRight() - 6.0f,
                    panel.getBottom() - 0.8f, 1.2f);
        for (const auto& corner :
             { panel.getTopLeft().translated (13.0f, 13.0f), panel.getTopRight().translated (-13.0f, 13.0f),
               panel.getBottomLeft().translated (13.0f, -13.0f),
               panel.getBottomRight().translated (-13.0f, -13.0f) })
            PaintKit::screw (g, corner, 4.5f, 0.6f + corner.x * 0.01f);
        drawPanelPrint (g);
    }

    // Names: the maker's chrome script in the middle of the band above the panel, the product's
    // name at its right.
    chromeText (g, "Torvel", PaintKit::bold (46.0f), { logoBand.getCentreX(), logoBand.getCentreY() + 1.0f },
                0.18f);
    chromeText (g, "Torvel", PaintKit::bold (30.0f), { grille.getX() + 90.0f, grille.getY() + 36.0f }, 0.18f);
    {
        g.setColour (Palette::piping.withAlpha (0.9f));
        PaintKit::drawSpacedText (g, "DRIVEMODELLER  CELLARO", PaintKit::semibold (17.0f), 0.26f,
                                  { logoBand.getRight() - 190.0f, logoBand.getCentreY() + 1.0f });
    }
    return DrawnPicture (image, 1);
}
} // namespace BackgroundPainter
