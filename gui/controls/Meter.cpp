// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/Meter.h"

#include "gui/common/EditorConstants.h"

#include <cmath>

namespace Torvel
{
namespace
{
    constexpr int highestLevel = shared::editor::numMeterBars;
    constexpr int lowestLevel = -1; // nothing drawn, not even the backdrop
} // namespace

Meter::Meter() = default;

Meter::~Meter() = default;

void Meter::setLevel (const float& value)
{
    // Converting NaN, infinity or a huge value to int is undefined; the meter shows silence
    // for a level that is no number and keeps to its scale otherwise.
    const float scaled = std::isfinite (value) ? value * 10.0f : 0.0f;
    level = scaled >= (float) highestLevel  ? highestLevel
            : scaled <= (float) lowestLevel ? lowestLevel
                                            : (int) scaled;
    repaint();
}

void Meter::paint (juce::Graphics& g)
{
    drawable = std::make_unique<juce::DrawableComposite>();
    for (int i = 0; i <= level; ++i)
    {
        auto* bar = new juce::DrawablePath();
        bar->setPath (shared::editor::meterBarPath (i));
        const juce::Colour colour = juce::isPositiveAndBelow (i, shared::editor::numMeterShapes)
                                        ? shared::editor::meterBarColours[(std::size_t) i].colour()
                                        : juce::Colours::transparentBlack;
        bar->setFill (colour.withAlpha (i == 0 ? backdropAlpha : 1.0f));
        drawable->addAndMakeVisible (bar);
    }
    if (level < 0)
        return;
    const juce::Rectangle<float> area (4.0f, 7.0f, (float) juce::jmax (0, getWidth() - 8),
                                       (float) juce::jmax (0, getHeight() - 14));
    drawable->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
}
} // namespace Torvel
