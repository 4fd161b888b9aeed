// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/about/AboutContent.h"

#include "gui/common/EditorConstants.h"
#include "gui/common/Typefaces.h"
#include "plugin/AppInfo.h"
#include "resources/Artwork.h"

#include <cmath>

namespace Torvel::About
{
namespace
{
    namespace ed = shared::editor;

    // An empty image when the artwork has no data; otherwise JUCE's image cache decodes it and
    // keeps the result for later boxes.
    juce::Image loadLogoStrip()
    {
        const auto blob = Artwork::logoStrip();
        if (blob.data == nullptr || blob.size == 0)
            return {};
        return juce::ImageCache::getFromMemory (blob.data, (int) blob.size);
    }

    juce::Font fontOf (const juce::Typeface::Ptr& typeface, float height)
    {
        return juce::Font (typeface).withHeight (height);
    }
} // namespace

// The scale is kept within 0.25 to 8, and a non-finite one becomes 1: a scale of 10 draws at 8.
Content::Content (juce::Component* editorToShowFor, float editorScale)
    : editor (editorToShowFor)
    , scale (juce::jlimit (0.25f, 8.0f, std::isfinite (editorScale) ? editorScale : 1.0f))
{
    logo = std::make_unique<Torvel::Animation::Strip> (loadLogoStrip(), logoFrameHeight);
    logo->setUrl (AppInfo::makerSiteAddress());
    addAndMakeVisible (*logo);

    credits = std::make_unique<Torvel::Animation::ScrollingString> (&ed::creditNameArray());
    credits->setFont (juce::Font (ed::regularTypeface()));
    addAndMakeVisible (*credits);

    // Opaque, black like the window: the animations' repaints then stop at the content and the
    // window beneath is never painted again.
    setOpaque (true);
    // Pixel sizes are truncated: at scale 1.5 the box is 690 x 525.
    setSize ((int) (baseValues[contentWidth] * scale), (int) (baseValues[contentHeight] * scale));
}

Content::~Content()
{
    // The animations' timers stop before the members holding them are destroyed.
    stopAnimations();
}

void Content::stopAnimations()
{
    if (logo != nullptr)
        logo->stopTimer();
    if (credits != nullptr)
        credits->stopTimer();
}

void Content::resized()
{
    // paint reads these scaled values, so they are refreshed on every layout; before the first one
    // they hold the design values.
    for (size_t i = 0; i < scaledValues.size(); ++i)
        scaledValues[i] = baseValues[i] * scale;

    const int margin = scaledPixels (outerMargin);
    auto area = getLocalBounds();
    // At scale 1 a 24-pixel margin on each side leaves 412 x 302; neither side goes below zero.
    area = { area.getX() + margin, area.getY() + margin, juce::jmax (0, area.getWidth() - 2 * margin),
             juce::jmax (0, area.getHeight() - 2 * margin) };

    auto top = area.removeFromTop (area.getHeight() / 2);
    auto bottom = area;

    // The logo column takes 44.4% of the top half: 412 * 0.444 gives 182, leaving 230 for the name
    // and version; each half is 151 high.
    auto left = top.removeFromLeft (juce::jmin (top.getWidth(), (int) ((float) top.getWidth() * 0.444f)));
    auto right = top;

    // The logo is a centred square, as tall as its column less a margin above and below: 151 - 20
    // = 131 at scale 1.
    const int logoSide = juce::jmax (0, left.getHeight() - 2 * scaledPixels (logoMargin));
    layout[logoArea] = juce::Rectangle<int> (logoSide, logoSide).withCentre (left.getCentre());

    // Each take is clamped to what is left, so no area gets a negative height when the box is
    // small.
    const auto takeTop = [] (juce::Rectangle<int>& r, int h)
    { return r.removeFromTop (juce::jmin (r.getHeight(), h)); };
    const auto takeBottom = [] (juce::Rectangle<int>& r, int h)
    { return r.removeFromBottom (juce::jmin (r.getHeight(), h)); };

    layout[productNameArea] = takeTop (right, scaledPixels (outerMargin));
    // A label-height row is skipped between the name and the version.
    takeTop (right, scaledPixels (labelHeight));
    // The version area is the label, the small gap and the value box stacked, 16 + 5 + 20 = 41 at
    // scale 1, as drawLabelledValue takes them.
    layout[versionArea] = takeTop (
        right, (int) (scaledValues[smallGap] + scaledValues[labelHeight] + scaledValues[valueBoxHeight]));

    // The bottom half fills from its foot: two legal lines (24), a gap (5) and four library lines
    // (48), leaving 74 at scale 1.
    layout[legalArea] = takeBottom (bottom, (int) (2.0f * scaledValues[lineHeight]));
    takeBottom (bottom, scaledPixels (smallGap));
    layout[libraryCreditsArea] = takeBottom (bottom, (int) (4.0f * scaledValues[lineHeight]));

    // The height left is taken before the Developed-by row is removed, so the credits get 74 - 16
    // - 2 * 10 = 38, with a 10-pixel gap above and below.
    const int remaining = bottom.getHeight();
    layout[developedByArea] = takeTop (bottom, scaledPixels (labelHeight));
    const int gap = (int) (2.0f * scaledValues[smallGap]);
    layout[creditsArea] = { bottom.getX(), layout[developedByArea].getBottom() + gap, bottom.getWidth(),
                            juce::jmax (0, remaining - layout[developedByArea].getHeight() - 2 * gap) };

    logo->setBounds (layout[logoArea]);
    credits->setBounds (layout[creditsArea]);
    credits->setScale (scale);
}

void Content::paint (juce::Graphics& g)
{
    g.fillAll (ed::themeBlack);
    g.setColour (ed::themeAccent);
    g.drawRect (getLocalBounds().toFloat().reduced (scaledValues[frameInset]), scaledValues[frameThickness]);

    // The name in capitals on one line, never squashed; where the column is too narrow for it
    // at the full height, the font shrinks to fit rather than losing letters to an ellipsis.
    const auto name = juce::String (AppInfo::productName).toUpperCase();
    auto nameFont = fontOf (ed::boldTypeface(), scaledValues[outerMargin]);
    const float nameWidth = nameFont.getStringWidthFloat (name);
    const int columnWidth = layout[productNameArea].getWidth();
    // The height shrinks by the ratio of column to text width, with 2% to spare: a 260-wide name
    // in a 230 column takes 24 down to about 20.8.
    if (nameWidth > (float) columnWidth && nameWidth > 0.0f)
        nameFont = nameFont.withHeight (nameFont.getHeight() * (float) columnWidth / nameWidth * 0.98f);
    g.setFont (nameFont);
    g.drawFittedText (name, layout[productNameArea], juce::Justification::centred, 1, 1.0f);

    drawLabelledValue (g, layout[versionArea], AppInfo::versionLabel, AppInfo::versionString);

    const auto& formats = AppInfo::formatCredits();
    drawLines (g, layout[libraryCreditsArea],
               { formats[1], formats[3], formats[6], AppInfo::fftCreditLine() },
               ed::themeGrey.colour().brighter (0.2f));
    drawLines (g, layout[legalArea], { AppInfo::copyrightLine(), AppInfo::trademarkLine() },
               ed::themeGrey.colour().darker (0.4f));

    g.setFont (fontOf (ed::regularTypeface(), scaledValues[labelHeight]));
    g.setColour (ed::themeGrey);
    g.drawText (ed::developedByText, layout[developedByArea], juce::Justification::centred, true);
}

void Content::drawLabelledValue (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& label,
                                 const juce::String& value) const
{
    g.setFont (fontOf (ed::regularTypeface(), scaledValues[labelHeight]));
    g.setColour (ed::themeGrey);
    // Each piece is clamped to what remains of the area, as in resized.
    g.drawText (label, area.removeFromTop (juce::jmin (area.getHeight(), scaledPixels (labelHeight))),
                juce::Justification::centredLeft, true);

    area.removeFromTop (juce::jmin (area.getHeight(), scaledPixels (smallGap)));
    const auto box = area.removeFromTop (juce::jmin (area.getHeight(), scaledPixels (valueBoxHeight)));
    g.setColour (ed::themeGrey.colour().withAlpha (0.15f));
    g.fillRoundedRectangle (box.toFloat(), scaledValues[valueBoxCorner]);

    g.setFont (fontOf (ed::semiBoldTypeface(), scaledValues[labelHeight]));
    g.setColour (ed::themeWhite);
    g.drawText (value, box, juce::Justification::centred, true);
}

void Content::drawLines (juce::Graphics& g, juce::Rectangle<int> area, const juce::StringArray& lines,
                         juce::Colour colour) const
{
    g.setFont (fontOf (ed::regularTypeface(), scaledValues[lineHeight]));
    g.setColour (colour);
    for (const auto& line : lines)
        g.drawText (line, area.removeFromTop (juce::jmin (area.getHeight(), scaledPixels (lineHeight))),
                    juce::Justification::centred, true);
}

void Content::mouseDown (const juce::MouseEvent&)
{
    // The logo takes its own clicks (it opens the maker's site); anywhere else closes the box.
    auto* window = getTopLevelComponent();
    // Only a modal top-level window is closed; when the content is itself the top level nothing
    // happens.
    if (window != this && window->isCurrentlyModal (false))
        window->exitModalState (0);
}
} // namespace Torvel::About
