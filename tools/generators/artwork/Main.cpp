// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the editor's pictures and writes them as PNG files:
//   cellaro_artwork <output folder> <Open Sans folder> [file name...]
// With file names, writes only those. Every picture is checked against the picture table before
// it is written: a wrong size or frame layout writes nothing and fails the build. Deterministic:
// the same build writes the same bytes.

#include "ArtworkCatalogue.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace
{
bool matchesTable (const DrawnPicture& drawn, const ArtworkLayout::Picture& layout, const std::string& name)
{
    if (matchesLayout (drawn, layout))
        return true;
    std::fprintf (stderr, "%s: drawn %d x %d in %d frames, the table wants %d x %d in %d frames\n",
                  name.c_str(), drawn.getWidth(), drawn.getHeight(), drawn.getFrames(), layout.width,
                  layout.height, layout.frames);
    return false;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf (stderr, "usage: %s <output folder> <font folder> [file name...]\n", argv[0]);
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    struct FontsUnloader
    {
        ~FontsUnloader() { PaintKit::unloadFonts(); }
    } fontsUnloader;
    const juce::File output (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    if (!PaintKit::loadFonts (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2])))
    {
        std::fprintf (stderr, "cannot read the Open Sans fonts in %s\n", argv[2]);
        return 1;
    }
    std::set<std::string> only (argv + 3, argv + argc);
    output.createDirectory();

    const auto start = std::chrono::steady_clock::now();
    size_t totalBytes = 0;
    int written = 0;
    for (const auto& entry : artworkCatalogue())
    {
        if (!only.empty() && only.count (entry.fileName) == 0)
            continue;
        const auto drawn = entry.paint (entry.layout);
        if (!matchesTable (drawn, entry.layout, entry.fileName))
            return 1;
        const auto png = PngEncoder::encode (drawn, entry.format);
        if (!output.getChildFile (entry.fileName).replaceWithData (png.bytes.data(), png.bytes.size()))
        {
            std::fprintf (stderr, "cannot write %s\n", entry.fileName.c_str());
            return 1;
        }
        totalBytes += png.bytes.size();
        ++written;
        if (std::getenv ("CELLARO_ARTWORK_VERBOSE") != nullptr)
            std::printf ("%s: %zu bytes, colour error mean %.2f worst %.0f\n", entry.fileName.c_str(),
                         png.bytes.size(), png.meanError, png.worstError);
    }
    const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    std::printf ("artwork: %d pictures, %zu bytes, %.1f s\n", written, totalBytes, seconds);
    return 0;
}
