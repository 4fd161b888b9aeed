// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/screenshot/IconGallery.h"

#include "gui/common/EditorConstants.h"
#include "gui/icons/IconButtons.h"
#include "gui/icons/PadlockIcons.h"

namespace
{
// Column order matches applyStates: for column i, i % 4 picks normal, over, down or disabled, and
// columns 4 to 7 repeat them with the toggle on.
const char* const stateNames[IconGallery::numStates] = { "normal", "over",    "down",    "disabled",
                                                         "on",     "on over", "on down", "on disabled" };

// The editor's bars are black; the cabinet section lies over the dark grille of the background.
const juce::Colour barBackground (0xff000000);
const juce::Colour cabinetBackground (0xff1e1e1e);
const juce::Colour menuBackground (0xff171717);

// Colours the cabinet section gives every shape-family button in the editor.
void applyCabinetColours (juce::Button& b)
{
    b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff3d3d3d));
    b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffd9d9d9));
    b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffffffff));
    b.setColour (juce::TextButton::buttonColourId, juce::Colour (0x223d3d3d));
}

// One fresh button per column, eight in all; the caller owns them and the constructor makes each
// one a child.
template <typename ButtonType>
std::vector<std::unique_ptr<juce::Button>> makeButtons (bool cabinetColours)
{
    std::vector<std::unique_ptr<juce::Button>> buttons;
    for (int i = 0; i < IconGallery::numStates; ++i)
    {
        auto b = std::make_unique<ButtonType>();
        if (cabinetColours)
            applyCabinetColours (*b);
        buttons.push_back (std::move (b));
    }
    return buttons;
}
} // namespace

IconGallery::IconGallery()
{
    // The destructor clears this again before the lookAndFeel member is destroyed, so no button is
    // left pointing at a dead look-and-feel.
    setLookAndFeel (&lookAndFeel);
    using namespace Torvel::Button;
    // Sizes as the editor's panels lay the buttons out.
    rows.push_back ({ "BypassOrange", { 22, 22 }, barBackground, makeButtons<BypassOrange> (false) });
    rows.push_back ({ "Copy", { 12, 30 }, barBackground, makeButtons<Copy> (false) });
    rows.push_back ({ "Hamburger", { 22, 22 }, barBackground, makeButtons<Hamburger> (false) });
    rows.push_back ({ "Kebab", { 7, 28 }, barBackground, makeButtons<Kebab> (false) });
    rows.push_back ({ "Load", { 22, 16 }, barBackground, makeButtons<Load> (false) });
    rows.push_back ({ "Logo", { 30, 30 }, barBackground, makeButtons<Logo> (false) });
    rows.push_back ({ "Next", { 12, 18 }, barBackground, makeButtons<Next> (false) });
    rows.push_back ({ "Prev", { 12, 18 }, barBackground, makeButtons<Prev> (false) });
    rows.push_back ({ "Resample", { 22, 22 }, barBackground, makeButtons<Resample> (false) });
    rows.push_back ({ "Channel", { 26, 26 }, cabinetBackground, makeButtons<Channel> (true) });
    rows.push_back ({ "ShowHide", { 26, 26 }, cabinetBackground, makeButtons<ShowHide> (true) });
    rows.push_back ({ "BypassWhite", { 22, 22 }, cabinetBackground, makeButtons<BypassWhite> (true) });
    rows.push_back ({ "Phase", { 22, 22 }, cabinetBackground, makeButtons<Phase> (true) });
    rows.push_back ({ "AxisLeft", { 30, 30 }, cabinetBackground, makeButtons<AxisLeft> (true) });
    rows.push_back ({ "AxisRight", { 30, 30 }, cabinetBackground, makeButtons<AxisRight> (true) });
    // This row has no buttons and must stay last: paint() draws the padlocks into the row at
    // rows.size() - 1.
    rows.push_back ({ "Padlocks", { 14, 14 }, menuBackground, {} });

    for (auto& row : rows)
        for (auto& b : row.buttons)
            addAndMakeVisible (*b);

    // The icons are moved out of this temporary so they outlive it.
    Torvel::PadlockIcons padlockIcons;
    for (auto& icon : padlockIcons.icons)
        padlocks.push_back (std::move (icon));

    // With 16 rows: 130 + 8 × 76 = 738 wide, 26 + 16 × 40 = 666 high.
    setSize (labelWidth + numStates * cellWidth, headerHeight + (int) rows.size() * cellHeight);
}

IconGallery::~IconGallery()
{
    setLookAndFeel (nullptr);
}

void IconGallery::applyStates()
{
    for (auto& row : rows)
        for (int i = 0; i < (int) row.buttons.size(); ++i)
        {
            auto& b = *row.buttons[(size_t) i];
            // For example, column 6 gives state 2 and i >= 4, so the button is shown down and
            // toggled on ("on down"); columns 3 and 7 are the disabled ones.
            const int state = i % 4;
            b.setEnabled (state != 3);
            // The state is set last, after enabling and toggling. Real pointer movement can reset
            // it, which is why this must run again once the pointer has moved.
            b.setToggleState (i >= 4, juce::dontSendNotification);
            b.setState (state == 1   ? juce::Button::buttonOver
                        : state == 2 ? juce::Button::buttonDown
                                     : juce::Button::buttonNormal);
        }
}

// For example, row 2 spans x 130 to 738 and y 106 to 146 (26 + 2 × 40, 40 high).
juce::Rectangle<int> IconGallery::getRowCellsArea (int row) const
{
    return { labelWidth, headerHeight + row * cellHeight, numStates * cellWidth, cellHeight };
}

void IconGallery::resized()
{
    for (int r = 0; r < (int) rows.size(); ++r)
        for (int i = 0; i < (int) rows[(size_t) r].buttons.size(); ++i)
        {
            // Each button keeps its row's size, centred in its 76 × 40 cell. A 7 × 28 Kebab, for
            // instance, sits at x + 34, y + 6 of the cell.
            const juce::Rectangle<int> cell (labelWidth + i * cellWidth, headerHeight + r * cellHeight,
                                             cellWidth, cellHeight);
            rows[(size_t) r].buttons[(size_t) i]->setBounds (
                rows[(size_t) r].buttonSize.withCentre (cell.getCentre()));
        }
}

void IconGallery::paint (juce::Graphics& g)
{
    // The whole sheet is filled first; each row's own background then covers only its cells,
    // leaving the label column and header on this colour.
    g.fillAll (juce::Colour (0xff0b0b0b));
    g.setFont (Torvel::LookAndFeel::getDefaultFont());
    g.setColour (shared::editor::themeGrey);
    for (int i = 0; i < numStates; ++i)
        g.drawText (stateNames[i], labelWidth + i * cellWidth, 0, cellWidth, headerHeight,
                    juce::Justification::centred, true);

    for (int r = 0; r < (int) rows.size(); ++r)
    {
        const auto& row = rows[(size_t) r];
        const auto cells = getRowCellsArea (r);
        g.setColour (row.background);
        g.fillRect (cells);
        g.setColour (shared::editor::themeGrey);
        g.drawText (row.name, 6, cells.getY(), labelWidth - 12, cellHeight, juce::Justification::centredLeft,
                    true);
        g.setColour (juce::Colour (0xff2e2e2e));
        // numStates + 1 lines, so the right edge of the last cell also gets a divider; the
        // horizontal line marks each row's top edge.
        for (int i = 0; i <= numStates; ++i)
            g.fillRect (labelWidth + i * cellWidth, cells.getY(), 1, cellHeight);
        g.fillRect (cells.getX(), cells.getY(), cells.getWidth(), 1);
    }

    // The padlocks as the input menu draws its item icons: within a square of the font height.
    const int padlockRow = (int) rows.size() - 1;
    // Padlock i goes to column 4 × i, so a first padlock sits under "normal" (column 0) and a
    // second under "on" (column 4).
    for (std::size_t i = 0; i < padlocks.size(); ++i)
    {
        const juce::Rectangle<int> cell (labelWidth + (int) i * 4 * cellWidth,
                                         headerHeight + padlockRow * cellHeight, cellWidth, cellHeight);
        // onlyReduceInSize lets a drawable larger than 14 × 14 shrink to fit but never enlarges a
        // smaller one.
        padlocks[i]->drawWithin (
            g, juce::Rectangle<float> (14.0f, 14.0f).withCentre (cell.getCentre().toFloat()),
            juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
    }
}
