// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArtworkCatalogue.h"

#include "BackgroundPainter.h"
#include "KnobPainter.h"
#include "LogoPainter.h"
#include "MicrophonePainter.h"
#include "Palette.h"
#include "SwitchPainter.h"

#include <cstdio>

using Format = PngEncoder::Format;
using Layout = ArtworkLayout::Picture;
namespace L = ArtworkLayout;

// The index is zero-padded to two digits, so 7 gives "picture_07.png", and a microphone picture
// gets ".strip" instead. The buffer has room for far longer indices.
std::string pictureFileName (int index)
{
    char name[32];
    std::snprintf (name, sizeof (name), "picture_%02d.%s", index,
                   L::isMicrophonePicture (index) ? "strip" : "png");
    return name;
}

// The frames > 0 test comes first, so the modulo never divides by zero. The height must split
// evenly into frames: 330 rows over 33 frames passes, while 331 fails. The width, height and frame
// count must all equal the layout's.
bool matchesLayout (const DrawnPicture& drawn, const ArtworkLayout::Picture& layout)
{
    return layout.frames > 0 && layout.height % layout.frames == 0 && drawn.getWidth() == layout.width
           && drawn.getHeight() == layout.height && drawn.getFrames() == layout.frames;
}

namespace
{
// The lamp colours of amp types A, B and C, indexed 0 to 2.
const std::array<juce::Colour, 3> typeLamps{ Palette::lampTypeA, Palette::lampTypeB, Palette::lampTypeC };

// Each painter is given the height of one frame, not the whole strip's, plus the frame count.
std::function<DrawnPicture (const Layout&)> knob()
{
    return [] (const Layout& l) { return KnobPainter::paint (l.width, l.frameHeight(), l.frames); };
}

std::function<DrawnPicture (const Layout&)> toggle (bool ampOn)
{
    return [ampOn] (const Layout& l) { return SwitchPainter::paintToggle (l.width, l.frameHeight(), ampOn); };
}

// A type from 0 to 2 lights all three channel labels in that type's lamp colour. A type of -1
// draws them unlit, borrowing type A's colour only to fill the argument.
std::function<DrawnPicture (const Layout&)> channelSelector (int ampType)
{
    return [ampType] (const Layout& l)
    {
        const auto lit = ampType >= 0;
        const auto colour = typeLamps[(size_t) (lit ? ampType : 0)];
        return SwitchPainter::paintSelector (l.width, l.frameHeight(), { "1", "2", "3" },
                                             { colour, colour, colour }, lit);
    };
}

// Here each letter carries its own type's lamp colour, and ampOn decides whether they are lit.
std::function<DrawnPicture (const Layout&)> typeSelector (bool ampOn)
{
    return [ampOn] (const Layout& l) {
        return SwitchPainter::paintSelector (l.width, l.frameHeight(), { "A", "B", "C" }, typeLamps, ampOn);
    };
}
} // namespace

// Entries are placed by index, so the order of the set calls does not matter. A slot no call
// reaches keeps a default entry with an empty paint function.
std::vector<ArtworkEntry> artworkCatalogue()
{
    std::vector<ArtworkEntry> entries ((size_t) L::pictureCount);
    // The file name and the layout come from the same index, so an entry cannot disagree with the
    // layout table.
    auto set = [&] (int index, Format format, std::function<DrawnPicture (const Layout&)> paint)
    {
        entries[(size_t) index] = { pictureFileName (index), L::pictures[(size_t) index], format,
                                    std::move (paint) };
    };

    for (int index : { L::biasKnob, L::sagKnob, L::gainKnob, L::highKnob, L::lowKnob, L::masterKnob,
                       L::midKnob, L::presenceKnob })
        set (index, Format::indexed, knob());
    for (int type = 0; type < 3; ++type)
        set (L::channelSwitchTypeA + type, Format::indexed, channelSelector (type));
    set (L::channelSwitchOff, Format::indexed, channelSelector (-1));
    // This relies on the EQ slider pictures having consecutive numbers from eqSlider2200 up to
    // eqSlider80.
    for (int index = L::eqSlider2200; index <= L::eqSlider80; ++index)
        set (index, Format::indexed,
             [] (const Layout& l) { return SwitchPainter::paintFader (l.width, l.frameHeight(), l.frames); });
    set (L::eqSwitchOff, Format::indexed, toggle (false));
    set (L::eqSwitchOn, Format::indexed, toggle (true));
    set (L::modeSwitchOff, Format::indexed, toggle (false));
    set (L::modeSwitchOn, Format::indexed, toggle (true));
    set (L::powerSwitch, Format::indexed,
         [] (const Layout& l) { return SwitchPainter::paintPower (l.width, l.frameHeight()); });
    set (L::typeSwitchOff, Format::indexed, typeSelector (false));
    set (L::typeSwitchOn, Format::indexed, typeSelector (true));
    set (L::background, Format::indexed,
         [] (const Layout& l) { return BackgroundPainter::paint (l.width, l.height); });

    // Nine types, two angles and two sides give 36 microphone pictures. The lambda captures by
    // value because it runs after this loop has ended.
    for (int type = 1; type <= 9; ++type)
        for (bool angled : { false, true })
            for (bool sideA : { true, false })
                set (L::microphonePicture (type, angled, sideA), Format::indexedFilteredPieces,
                     [type, angled, sideA] (const Layout& l) {
                         return MicrophonePainter::paint (type, angled, sideA, l.width, l.frameHeight(),
                                                          l.frames);
                     });

    // The About box shows its logo as 8-bit RGBA.
    entries.push_back ({ logoStripFileName, L::logoStrip, Format::rgba, [] (const Layout& l) {
                            return LogoPainter::paint (l.width, l.frameHeight(), l.frames);
                        } });
    return entries;
}
