// SPDX-License-Identifier: GPL-3.0-or-later
#include "PngEncoder.h"

#include "ColourQuantiser.h"
#include "resources/SparseFilmstrip.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace PngEncoder
{
namespace
{
    // libpng's write callback: each block of encoded bytes is appended to the vector that Writer's
    // constructor registered as the I/O pointer, so the whole file is built in memory.
    void appendBytes (png_structp png, png_bytep data, png_size_t length)
    {
        auto* out = static_cast<std::vector<std::uint8_t>*> (png_get_io_ptr (png));
        out->insert (out->end(), data, data + length);
    }

    // The bytes already sit in the vector, so a flush has nothing to do.
    void flush (png_structp) {}

    // libpng cannot unwind C++ exceptions; a failure here is a broken build, so stop.
    [[noreturn]] void fail (png_structp, png_const_charp message)
    {
        std::fprintf (stderr, "PNG encoding failed: %s\n", message);
        // libpng requires its error handler not to return to it, so the handler ends the process
        // instead.
        std::exit (2);
    }

    // Warnings are dropped, so encoding prints nothing unless it fails.
    void ignoreWarning (png_structp, png_const_charp) {}

    // Scans the rows until the first pixel whose alpha is not 255. A picture with no rows or no
    // columns counts as opaque.
    bool isOpaque (const DrawnPicture& picture)
    {
        std::vector<juce::PixelARGB> row ((size_t) picture.getWidth());
        for (int y = 0; y < picture.getHeight(); ++y)
        {
            picture.readRow (y, row.data());
            for (const auto& p : row)
                if (p.getAlpha() != 255)
                    return false;
        }
        return true;
    }

    // PNG wants straight alpha; the image holds premultiplied colours.
    void unpremultiply (juce::PixelARGB p, std::uint8_t* out, bool withAlpha)
    {
        // JUCE's unpremultiply divides the colour by alpha in place, so it works on a copy. For
        // example, alpha 128 with premultiplied red 64 gives straight red of about 127.
        auto q = p;
        q.unpremultiply();
        out[0] = q.getRed();
        out[1] = q.getGreen();
        out[2] = q.getBlue();
        // RGB rows hold three bytes per pixel, so an alpha byte written there would overwrite the
        // next pixel's red.
        if (withAlpha)
            out[3] = q.getAlpha();
    }

    // Owns the libpng write and info structures for one encoding and frees both when it goes out
    // of scope, on every return path. The vector given to the constructor must outlive the
    // writing.
    class Writer
    {
    public:
        explicit Writer (std::vector<std::uint8_t>& out)
        {
            png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, fail, ignoreWarning);
            info = png_create_info_struct (png);
            png_set_write_fn (png, &out, appendBytes, flush);
            // Fixed zlib settings: level 8 with the largest memory level, 9. Because nothing
            // varies, equal rows give equal bytes.
            png_set_compression_level (png, 8);
            png_set_compression_mem_level (png, 9);
        }

        ~Writer() { png_destroy_write_struct (&png, &info); }

        png_structp png = nullptr;
        png_infop info = nullptr;
    };

    // The rectangle of frame `frame` around every pixel with some opacity (empty when none).
    juce::Rectangle<int> visibleArea (const DrawnPicture& picture, int frame)
    {
        // Frames are equal slices of the strip, so frame k's rows start at k times the integer
        // frame height.
        const auto w = picture.getWidth(), frameHeight = picture.getHeight() / picture.getFrames();
        std::vector<juce::PixelARGB> row ((size_t) w);
        // The box starts inverted (left at the width, right at 0) so that the first visible pixel
        // sets every edge. Right and bottom are exclusive. If no pixel is visible, right stays at
        // or below left and the area is empty.
        int left = w, right = 0, top = frameHeight, bottom = 0;
        for (int y = 0; y < frameHeight; ++y)
        {
            picture.readRow (frame * frameHeight + y, row.data());
            for (int x = 0; x < w; ++x)
                if (row[(size_t) x].getAlpha() != 0)
                {
                    left = std::min (left, x);
                    right = std::max (right, x + 1);
                    top = std::min (top, y);
                    bottom = std::max (bottom, y + 1);
                }
        }
        if (right <= left)
            return {};
        // A transparent border: a scaled drawing blends the edge pixels with their neighbours,
        // which must be the transparent ones of the whole frame, not copies of the edge.
        constexpr int border = 2;
        // Example: in a 20×30 frame, visible pixels in columns 3 to 9 and rows 0 to 4 give (3, 0,
        // 7, 5). Expanding by 2 gives (1, -2, 11, 9), and clipping to the frame gives (1, 0, 11,
        // 7).
        return juce::Rectangle<int> (left, top, right - left, bottom - top)
            .expanded (border)
            .getIntersection ({ 0, 0, w, frameHeight });
    }

    // The area of the picture as an indexed PNG file in the palette given.
    std::vector<std::uint8_t> encodeIndexed (const DrawnPicture& picture, const ColourQuantiser& reduced,
                                             juce::Rectangle<int> area, bool filtered)
    {
        std::vector<std::uint8_t> bytes;
        Writer writer (bytes);
        auto* png = writer.png;
        auto* info = writer.info;
        std::vector<png_color> colours;
        std::vector<png_byte> alphas;
        // The quantiser's palette is premultiplied, so each entry is turned into straight RGBA.
        // The colour goes to PLTE and any alpha below 255 goes to the tRNS list.
        for (const auto& p : reduced.getPalette())
        {
            std::uint8_t rgba[4];
            unpremultiply (p, rgba, true);
            colours.push_back ({ rgba[0], rgba[1], rgba[2] });
            if (rgba[3] < 255)
                alphas.push_back (rgba[3]);
        }
        png_set_IHDR (png, info, (png_uint_32) area.getWidth(), (png_uint_32) area.getHeight(), 8,
                      PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                      PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE (png, info, colours.data(), (int) colours.size());
        // With no translucent entry, the tRNS chunk is left out entirely.
        if (!alphas.empty())
            png_set_tRNS (png, info, alphas.data(), (int) alphas.size(), nullptr);
        png_set_filter (png, PNG_FILTER_TYPE_BASE, filtered ? PNG_ALL_FILTERS : PNG_FILTER_NONE);
        png_write_info (png, info);
        // readRow fills a whole row, so both buffers span the full width. Only the area's columns,
        // from area.getX() on, are turned into palette indices.
        std::vector<juce::PixelARGB> pixels ((size_t) picture.getWidth());
        std::vector<std::uint8_t> indices ((size_t) picture.getWidth());
        // The area is given in whole-strip coordinates, so these are absolute rows of the picture.
        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            picture.readRow (y, pixels.data());
            reduced.indexRow (pixels.data() + area.getX(), area.getWidth(), indices.data());
            png_write_row (png, indices.data());
        }
        png_write_end (png, info);
        return bytes;
    }
} // namespace

// The three indexed formats share one quantiser and return early. Only truecolour and rgba reach
// the RGB(A) writer below.
Encoded encode (const DrawnPicture& picture, Format format)
{
    Encoded result;
    const auto w = picture.getWidth(), h = picture.getHeight();

    if (format == Format::indexed || format == Format::indexedFiltered
        || format == Format::indexedFilteredPieces)
    {
        const bool filtered = format != Format::indexed;
        // The quantiser is built once from the whole picture. In the pieces format, every frame is
        // therefore indexed against the same palette.
        const ColourQuantiser reduced (picture, filtered ? 128 : 256);
        result.meanError = reduced.meanError;
        result.worstError = reduced.worstError;
        if (format != Format::indexedFilteredPieces)
        {
            result.bytes = encodeIndexed (picture, reduced, { 0, 0, w, h }, filtered);
            return result;
        }
        // Outside its visible area a frame is transparent, which the palette's entry 0 holds
        // exactly: the pieces stacked again give the pixels of the whole strip.
        const auto frameHeight = h / picture.getFrames();
        // There is one piece per frame, even for a frame with nothing visible. Such a piece keeps
        // an empty area and no PNG bytes, so the piece count still equals the frame count.
        std::vector<SparseFilmstrip::PieceToWrite> pieces;
        for (int frame = 0; frame < picture.getFrames(); ++frame)
        {
            const auto area = visibleArea (picture, frame);
            // The piece records its rectangle relative to its own frame. encodeIndexed gets the
            // same rectangle moved down by frame times frameHeight, so it reads that frame's rows
            // of the strip.
            SparseFilmstrip::PieceToWrite piece{ area.getX(),
                                                 area.getY(),
                                                 area.getWidth(),
                                                 area.getHeight(),
                                                 {} };
            if (!area.isEmpty())
                piece.png = encodeIndexed (picture, reduced, area.translated (0, frame * frameHeight), true);
            pieces.push_back (std::move (piece));
        }
        result.bytes = SparseFilmstrip::write (w, frameHeight, pieces);
        return result;
    }

    Writer writer (result.bytes);
    auto* png = writer.png;
    auto* info = writer.info;
    std::vector<juce::PixelARGB> pixels ((size_t) w);
    // rgba always keeps alpha; truecolour keeps it only when some pixel is not opaque. A fully
    // opaque picture encoded as truecolour becomes RGB at 3 bytes per pixel.
    const bool withAlpha = format == Format::rgba || !isOpaque (picture);
    const int channels = withAlpha ? 4 : 3;
    png_set_IHDR (png, info, (png_uint_32) w, (png_uint_32) h, 8,
                  withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                  PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Adaptive row filters are always on for the RGB and RGBA files.
    png_set_filter (png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_write_info (png, info);
    std::vector<std::uint8_t> row ((size_t) (w * channels));
    for (int y = 0; y < h; ++y)
    {
        picture.readRow (y, pixels.data());
        for (int x = 0; x < w; ++x)
            unpremultiply (pixels[(size_t) x], row.data() + (size_t) (x * channels), withAlpha);
        png_write_row (png, row.data());
    }
    png_write_end (png, info);
    return result;
}
} // namespace PngEncoder
