// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaintKit.h"

#include "Palette.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace PaintKit
{
// The result depends only on x, y and seed, so noise built on it repeats exactly for a given seed.
std::uint32_t hash (int x, int y, std::uint32_t seed) noexcept
{
    // Two rounds of a 32-bit integer mix (xorshift-multiply), enough to hide the lattice.
    auto h = (std::uint32_t) x * 0x8da6b343u ^ (std::uint32_t) y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

float random01 (int x, int y, std::uint32_t seed) noexcept
{
    // Keeps the top 24 bits and scales them by 2^-24, giving values in [0, 1) that a float holds
    // exactly.
    return (float) (hash (x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

// Value noise on a lattice of cell size scale. The four corner values are blended bilinearly after
// smoothstep easing (3t² − 2t³), which flattens the slope at lattice points. For example, x = 15
// with scale 10 gives fx 1.5, ix 1 and tx 0.5, exactly halfway. The result stays within [0, 1).
float valueNoise (float x, float y, float scale, std::uint32_t seed) noexcept
{
    const auto fx = x / scale, fy = y / scale;
    const auto ix = (int) std::floor (fx), iy = (int) std::floor (fy);
    auto tx = fx - (float) ix, ty = fy - (float) iy;
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    const auto a = random01 (ix, iy, seed), b = random01 (ix + 1, iy, seed);
    const auto c = random01 (ix, iy + 1, seed), d = random01 (ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

juce::Image newImage (int width, int height)
{
    // An ARGB software image cleared to transparent, so its pixels can be read and written
    // directly through BitmapData.
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

void copyPixels (const juce::Image& source, juce::Image& destination, int x, int y)
{
    juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (destination, juce::Image::BitmapData::writeOnly);
    // Rows and columns are trimmed at the destination's bottom and right edges only, so x and y
    // must not be negative. Whole pixels are copied with the source's stride and no blending, so
    // both images need the same format.
    const auto rows = std::min (source.getHeight(), destination.getHeight() - y);
    const auto columns = std::min (source.getWidth(), destination.getWidth() - x);
    for (int row = 0; row < rows; ++row)
        std::memcpy (to.getPixelPointer (x, y + row), from.getLinePointer (row),
                     (size_t) columns * (size_t) from.pixelStride);
}

namespace
{
    // One running-sum box blur along a line of n values spaced by stride.
    void boxBlurLine (float* line, int n, int stride, int radius, std::vector<float>& scratch)
    {
        // The line is copied out first because results overwrite it while the running sum still
        // needs the original values.
        scratch.resize ((size_t) n);
        for (int i = 0; i < n; ++i)
            scratch[(size_t) i] = line[(size_t) i * (size_t) stride];
        const auto norm = 1.0f / (float) (2 * radius + 1);
        float sum = 0.0f;
        // The first window clamps out-of-range samples to the end value. For example, with radius
        // 2, sum = 3·v0 + v1 + v2.
        for (int i = -radius; i <= radius; ++i)
            sum += scratch[(size_t) std::clamp (i, 0, n - 1)];
        for (int i = 0; i < n; ++i)
        {
            line[(size_t) i * (size_t) stride] = sum * norm;
            // Slides the window one step: adds the sample entering at i + radius + 1 and drops the
            // one leaving at i − radius, both clamped to the line.
            sum += scratch[(size_t) std::min (i + radius + 1, n - 1)]
                   - scratch[(size_t) std::max (i - radius, 0)];
        }
    }

    void blurPlane (std::vector<float>& plane, int width, int height, float radius)
    {
        // Three box passes of this width give a Gaussian with a standard deviation near radius / 2.
        const auto box = std::max (1, (int) std::lround (radius * 0.58f));
        std::vector<float> scratch;
        for (int pass = 0; pass < 3; ++pass)
        {
            // Each pass blurs every row and then every column, with the column stride set to the
            // image width.
            for (int y = 0; y < height; ++y)
                boxBlurLine (plane.data() + (size_t) y * (size_t) width, width, 1, box, scratch);
            for (int x = 0; x < width; ++x)
                boxBlurLine (plane.data() + x, height, width, box, scratch);
        }
    }
} // namespace

void blurAlpha (juce::Image& image, float radius)
{
    const int w = image.getWidth(), h = image.getHeight();
    std::vector<float> plane ((size_t) (w * h));
    {
        juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < h; ++y)
        {
            const auto* row = reinterpret_cast<const juce::PixelARGB*> (data.getLinePointer (y));
            for (int x = 0; x < w; ++x)
                plane[(size_t) (y * w + x)] = (float) row[x].getAlpha();
        }
    }
    blurPlane (plane, w, h, radius);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < h; ++y)
    {
        auto* row = reinterpret_cast<juce::PixelARGB*> (data.getLinePointer (y));
        for (int x = 0; x < w; ++x)
        {
            const auto a = (juce::uint8) std::clamp ((int) std::lround (plane[(size_t) (y * w + x)]), 0, 255);
            // The output is black carrying the blurred alpha, so any colour the image had is lost.
            row[x].setARGB (a, 0, 0, 0);
        }
    }
}

juce::Image shadowOf (const juce::Image& picture, float radius, float opacity, int alphaStep)
{
    // Works on a copy, so the picture itself is left untouched.
    auto shadow = picture.createCopy();
    blurAlpha (shadow, radius);
    juce::Image::BitmapData data (shadow, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < shadow.getHeight(); ++y)
    {
        auto* row = reinterpret_cast<juce::PixelARGB*> (data.getLinePointer (y));
        for (int x = 0; x < shadow.getWidth(); ++x)
        {
            // Alpha is scaled by opacity and then rounded to a multiple of alphaStep. For example,
            // alpha 200 with opacity 0.75 and step 12 gives 150 / 12 = 12.5, which rounds to 13,
            // giving 156.
            const auto a = (int) std::lround (row[x].getAlpha() * opacity / (float) alphaStep) * alphaStep;
            row[x].setARGB ((juce::uint8) std::min (a, 255), 0, 0, 0);
        }
    }
    return shadow;
}

//==============================================================================
namespace
{
    // Filled by loadFonts and cleared by unloadFonts; indices 0, 1 and 2 serve regular, semibold
    // and bold.
    juce::Typeface::Ptr faces[3];

    juce::Font face (int which, float height)
    {
        // Asking for a font before loadFonts has filled its slot trips this assertion in debug
        // builds.
        jassert (faces[which] != nullptr);
        return juce::Font (faces[which]).withHeight (height);
    }
} // namespace

bool loadFonts (const juce::File& folder)
{
    const char* names[3] = { "OpenSans-Regular.ttf", "OpenSans-Semibold.ttf", "OpenSans-Bold.ttf" };
    for (int i = 0; i < 3; ++i)
    {
        juce::MemoryBlock data;
        // Stops at the first missing or empty file. Faces already loaded stay set even though the
        // call returns false.
        if (!folder.getChildFile (names[i]).loadFileAsData (data) || data.getSize() == 0)
            return false;
        faces[i] = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
        if (faces[i] == nullptr)
            return false;
    }
    return true;
}

void unloadFonts()
{
    for (auto& f : faces)
        f = nullptr;
}

juce::Font regular (float height)
{
    return face (0, height);
}
juce::Font semibold (float height)
{
    return face (1, height);
}
juce::Font bold (float height)
{
    return face (2, height);
}

void drawSpacedText (juce::Graphics& g, const juce::String& text, juce::Font font, float spacing,
                     juce::Point<float> centre)
{
    // Extra kerning widens every gap in proportion to the font height.
    font.setExtraKerningFactor (spacing);
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    // The box includes whitespace, and the whole run is moved so the box's centre lands on centre,
    // both across and down.
    const auto box = glyphs.getBoundingBox (0, -1, true);
    glyphs.moveRangeOfGlyphs (0, -1, centre.x - box.getCentreX(), centre.y - box.getCentreY());
    glyphs.draw (g);
}

//==============================================================================
juce::ColourGradient cylinder (juce::Colour base, float x0, float x1, float y, float lightSide, float shine)
{
    // The ends are darkest, the right slightly more than the left. The highlight sits at hl = 0.5
    // + 0.27 × lightSide. For example, -0.6 gives stops at 0.138, 0.338 and 0.478. The clamps keep
    // the stops between the 0.06 and 0.93 shoulders even at lightSide ±1.
    juce::ColourGradient grad (base.darker (1.2f), x0, y, base.darker (1.4f), x1, y, false);
    const auto hl = 0.5f + 0.27f * lightSide;
    grad.addColour (0.06, base.darker (0.5f));
    grad.addColour ((double) std::max (0.1f, hl - 0.2f), base);
    grad.addColour ((double) hl, base.interpolatedWith (juce::Colours::white, 0.55f * shine));
    grad.addColour ((double) std::min (0.9f, hl + 0.14f), base);
    grad.addColour (0.93, base.darker (0.7f));
    return grad;
}

void glow (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour, float alpha)
{
    // A radial gradient whose radius is set by the second point. The stop at 0.35 with 45% alpha
    // makes the glow fall off quickly before fading out.
    juce::ColourGradient grad (colour.withAlpha (alpha), centre, colour.withAlpha (0.0f),
                               centre.translated (radius, 0.0f), true);
    grad.addColour (0.35, colour.withAlpha (alpha * 0.45f));
    g.setGradientFill (grad);
    g.fillEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre));
}

void screw (juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle)
{
    const auto disc = juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre);
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    // A dark disc offset down and right and slightly enlarged, as the screw's drop shadow.
    g.fillEllipse (disc.translated (0.4f, 0.8f).expanded (0.6f));
    g.setGradientFill (juce::ColourGradient (Palette::chromeLight, disc.getTopLeft(), Palette::chromeDark,
                                             disc.getBottomRight(), false));
    g.fillEllipse (disc);
    // The slot runs 0.75 × radius either side of the centre along slotAngle and is 0.3 × radius
    // wide.
    const auto d = juce::Point<float> (std::cos (slotAngle), std::sin (slotAngle)) * (radius * 0.75f);
    g.setColour (Palette::chromeDark.darker (0.6f));
    g.drawLine ({ centre - d, centre + d }, radius * 0.3f);
    g.setColour (juce::Colours::white.withAlpha (0.5f));
    g.drawEllipse (disc.reduced (radius * 0.12f), radius * 0.12f);
}
} // namespace PaintKit
