// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Torvel
{
/** A level meter of ten slanted bars: all ten dim as a backdrop, and bars 1 to level × 10 lit in
    green, then yellow, the last in red. Fed by the editor's timer with a linear level where 1.0
    lights every bar. */
class Meter : public juce::Component
{
public:
    Meter();
    ~Meter() override;

    /** The level × 10, truncated toward zero. A level that is no finite number counts as 0
        (silence); levels beyond the scale light every bar (or none, below −0.1). */
    void setLevel (const float& level);
    /** The number of lit bars; −1 when even the backdrop is off. */
    int getLevel() const noexcept { return level; }

    void paint (juce::Graphics&) override;

    static constexpr float backdropAlpha = 0.08f;

private:
    int level = 0;
    std::unique_ptr<juce::DrawableComposite> drawable;
};
} // namespace Torvel
