// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/lookandfeel/LookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** A sheet of every icon button in each of its eight states (off and on: normal, over, down,
    disabled), at the size the editor gives it, on the background it sits on there; and the
    input menu's two padlocks. Laid out in design units; scale it with a transform. */
class IconGallery : public juce::Component
{
public:
    IconGallery();
    ~IconGallery() override;

    /** Puts every button into the state of its column. Call again after the pointer moved. */
    void applyStates();

    int getNumRows() const noexcept { return (int) rows.size(); }
    juce::String getRowName (int row) const { return rows[(size_t) row].name; }
    /** Area of one row's cells, in the gallery's own units. */
    juce::Rectangle<int> getRowCellsArea (int row) const;

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int labelWidth = 130;
    static constexpr int headerHeight = 26;
    static constexpr int cellWidth = 76;
    static constexpr int cellHeight = 40;
    static constexpr int numStates = 8;

private:
    struct Row
    {
        juce::String name;
        juce::Rectangle<int> buttonSize;
        juce::Colour background;
        std::vector<std::unique_ptr<juce::Button>> buttons;
    };
    std::vector<Row> rows;
    std::vector<std::unique_ptr<juce::Drawable>> padlocks;
    Torvel::LookAndFeel lookAndFeel;
};
