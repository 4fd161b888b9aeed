// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/desktop/StandaloneEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace desktop
{
class FakeEditorInterface;
}

/** Sheets of the editor library's controls in their main states, each drawn over what lies
    behind it in the editor (the generated background, the bars' black), laid out in the
    editor's units at its smallest size (650): the amplifier controls at half their pictures'
    size, as the editor draws them. Scale a sheet with a transform for the larger sizes.
    Sheet 0: the amplifier section and its filmstrip controls, value bubbles and microphone pads.
    Sheet 1: the vector knob, captioned sliders, level meter, cabinet lists and sides, and the
    About box's animations.
    Sheet 2: the cabinet section (shown, hidden, mono, stereo, a side off) and the impulse-response
    list (unloaded, loaded, a missing file). */
class ControlGallery : public desktop::StandaloneEditor
{
public:
    explicit ControlGallery (int sheet);
    ~ControlGallery() override;

    static constexpr int numSheets = 3;
    static juce::String getSheetName (int sheet);

    /** Puts every control into the state its caption names (bubbles shown, fades finished,
        animations at their frames). Call once the sheet is on the screen. */
    void applyStates();

    int getNumRows() const noexcept { return (int) rows.size(); }
    juce::String getRowName (int row) const { return rows[(size_t) row].name; }
    juce::Rectangle<int> getRowArea (int row) const { return rows[(size_t) row].area; }

    void paint (juce::Graphics&) override;
    void resized() override {}

    static constexpr int labelWidth = 120;
    static constexpr int captionHeight = 18;
    static constexpr int gap = 14;

private:
    class Backdrop;
    struct Cell
    {
        juce::String caption;
        Backdrop* holder;
        juce::Rectangle<int> area; // of the holder, in the sheet
    };
    struct Row
    {
        juce::String name;
        std::vector<Cell> cells;
        juce::Rectangle<int> area;
    };

    void buildAmplifierSheet();
    void buildCompositeSheet();
    void buildCabinetSheet();
    Row& addRow (const juce::String& name);
    /** A cell showing part of the background picture (in picture pixels) with the controls that
        sit there, drawn at half size as in the editor. */
    Backdrop& addPictureCell (Row& row, const juce::String& caption, juce::Rectangle<int> pictureArea);
    /** A cell of the given size in editor units over a plain colour, or over the background
        picture at an editor-unit position. */
    Backdrop& addPlainCell (Row& row, const juce::String& caption, juce::Rectangle<int> size,
                            juce::Colour fill, std::optional<juce::Point<int>> backgroundAt = {});
    void layOut();

    template <typename ComponentType>
    ComponentType& own (std::unique_ptr<ComponentType> component)
    {
        auto& c = *component;
        owned.push_back (std::move (component));
        return c;
    }

    const int sheet;
    juce::Image background;
    std::unique_ptr<juce::LookAndFeel> lookAndFeel;
    std::vector<std::unique_ptr<Backdrop>> holders;
    std::vector<std::unique_ptr<juce::AudioParameterChoice>> parameters;   // behind the cabinet lists
    std::vector<std::unique_ptr<desktop::FakeEditorInterface>> processors; // behind the panels
    std::vector<std::unique_ptr<juce::Component>> owned; // the controls, children of the holders
    juce::File impulseFolder;
    std::vector<Row> rows;
    std::vector<std::function<void()>> stateSetters;
};
