// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/controls/Filmstrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A lever switch of n positions drawn from a filmstrip of one frame per position, at its
    natural size in the top-left corner. It is a vertical slider over 0..1 that snaps to steps of
    1 / (n − 1); a press or a drag sets the position from the pointer, and the drag length (the
    pixels of pointer travel that cover the whole range) can differ from the height. */
class TorvelVerticalSwitchJ5 : public juce::Slider
{
public:
    explicit TorvelVerticalSwitchJ5 (const juce::String& name);

    /** The filmstrip with one frame per position. A valid picture sets the range step to
        1 / (n − 1) (left alone for fewer than two positions, which then never moves); an invalid
        one makes the switch positionless and keeps the range. */
    void setImage (const juce::Image& image, int numPositions);

    void setDragLength (int pixels);
    double getDragLength() const noexcept { return dragLength; }

    /** Position index / (n − 1) as the value (0 with fewer than two positions). */
    void setPosition (int index, juce::NotificationType notification);
    /** value × (n − 1) rounded to the nearest position, halves to the even one. */
    int getPosition() const;
    int getNumPositions() const noexcept { return numPositions; }

    /** The frame paint draws: ceil ((n − 1) × q), with q the proportion when frames follow the
        value and 1 − proportion when not. */
    int getFrameIndex() const;

    void paint (juce::Graphics&) override;
    double proportionOfLengthToValue (double proportion) override;
    double valueToProportionOfLength (double value) override;

    /** When cleared, the frames run against the value. */
    bool framesFollowValue = true;
    /** When set, the value grows as the pointer moves down; when cleared, as it moves up. */
    bool dragDownIncreases = true;

private:
    double dragScale();

    Torvel::Filmstrip strip;
    int numPositions = 0;
    double dragLength = 1.0;
};
