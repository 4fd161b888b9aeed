// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/screenshot/ControlGallery.h"

#include "gui/animation/AnimationStrip.h"
#include "gui/animation/ScrambledString.h"
#include "gui/animation/ScrollingString.h"
#include "gui/common/EditorConstants.h"
#include "gui/common/Typefaces.h"
#include "gui/controls/CabinetControl.h"
#include "gui/controls/CabinetList.h"
#include "gui/controls/Knob.h"
#include "gui/controls/Meter.h"
#include "gui/controls/PieceFilmstrip.h"
#include "gui/controls/Slider.h"
#include "gui/controls/Torvel2StateButton.h"
#include "gui/controls/TorvelKnobFamily.h"
#include "gui/controls/TorvelMicSliderJ5.h"
#include "gui/controls/TorvelMovingBackgroundVerticalSlider.h"
#include "gui/controls/TorvelVerticalSwitchJ5.h"
#include "gui/lookandfeel/LookAndFeel.h"
#include "gui/panels/CabinetPanel.h"
#include "gui/panels/ImpulseList.h"
#include "plugin/ChoiceLists.h"
#include "resources/Artwork.h"
#include "tools/desktop/FakeEditorInterface.h"
#include "tools/desktop/TinyWav.h"

namespace
{
using Layout = ArtworkLayout::Index;

juce::Image decode (EmbeddedBlob blob)
{
    return Torvel::PieceFilmstrip::decodeWhole (blob.data, blob.size);
}

juce::Image picture (int index)
{
    return decode (Artwork::picture (index));
}

juce::Rectangle<int> boundsOf (int pictureIndex)
{
    for (const auto& control : ArtworkLayout::controls)
        if (control.picture == pictureIndex)
            return { control.bounds.x, control.bounds.y, control.bounds.width, control.bounds.height };
    return {};
}

// The editor draws its background 10 units above the top and the amplifier container 20
// picture pixels above it; an editor-unit point lies at twice its coordinates (y moved down by
// 10) in the 1300-pixel background.
juce::Rectangle<int> pictureAreaOfEditorArea (juce::Rectangle<int> editorArea)
{
    // Maps an editor-unit rectangle to the matching area of the background picture. For example,
    // editor area (30, 60, 122, 30) becomes picture area (60, 140, 244, 60): x and the size are
    // doubled, and y is shifted by 10 before doubling.
    return { editorArea.getX() * 2, (editorArea.getY() + 10) * 2, editorArea.getWidth() * 2,
             editorArea.getHeight() * 2 };
}

// The colours the editor gives every component of its cabinet section.
void applyCabinetColours (juce::Component& root)
{
    // One table is set on every descendant, whatever its type; a colour ID that a component never
    // reads has no effect on it.
    const std::pair<int, juce::uint32> colours[] = {
        { juce::ComboBox::textColourId, 0xffffffff },
        { juce::ComboBox::backgroundColourId, 0xff3d3d3d },
        { juce::Slider::thumbColourId, 0xffffffff },
        { juce::Slider::trackColourId, 0xffb3b3b3 },
        { juce::Slider::backgroundColourId, 0xff3d3d3d },
        { juce::Label::textColourId, 0xffffffff },
        { juce::TextButton::textColourOffId, 0xff3d3d3d },
        { juce::TextButton::textColourOnId, 0xffd9d9d9 },
        { juce::TextButton::buttonOnColourId, 0xffffffff },
        { juce::TextButton::buttonColourId, 0x223d3d3d },
    };
    // Only the children are coloured, not root itself, and only those present at the time of the
    // call, so callers run this after adding their controls to the holder.
    for (auto* child : root.getChildren())
    {
        for (const auto& [id, argb] : colours)
            child->setColour (id, juce::Colour (argb));
        applyCabinetColours (*child);
    }
}

// Builds a choice parameter from the first count strings of texts, with version 1, the ID reused
// as its name, and index as the default. The caller stores the returned object in parameters,
// which owns it from then on.
juce::AudioParameterChoice* makeChoice (const char* id, const char* const* texts, int count, int index)
{
    juce::StringArray choices;
    for (int i = 0; i < count; ++i)
        choices.add (texts[i]);
    return new juce::AudioParameterChoice (juce::ParameterID (id, 1), id, choices, index);
}

// The sheet's own fill, used behind the row labels and every picture cell.
const juce::Colour sheetColour (0xff0b0b0b);
const juce::Colour barBlack (0xff000000);
const juce::Colour callOutColour (0xff171717);
} // namespace

/** Holds controls in their own units and paints what lies behind them in the editor. */
class ControlGallery::Backdrop : public juce::Component
{
public:
    // A picture cell passes the shared background and the slice of it behind the control; a plain
    // cell with no background position passes an invalid image and an empty area.
    Backdrop (juce::Colour fillColour, juce::Image image, juce::Rectangle<int> imageArea)
        : fill (fillColour)
        , picture (std::move (image))
        , area (imageArea)
    {
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (fill);
        // The chosen area is stretched over the whole component. So a picture cell, sized to its
        // area, shows it pixel for pixel, while an invalid image or empty area leaves only the
        // fill.
        if (picture.isValid() && !area.isEmpty())
            g.drawImage (picture, 0, 0, getWidth(), getHeight(), area.getX(), area.getY(), area.getWidth(),
                         area.getHeight());
    }

private:
    juce::Colour fill;
    juce::Image picture;
    juce::Rectangle<int> area;
};

// Index 0 and 1 pick the first two names; any other value falls through to the cabinet sheet, just
// as the constructor's dispatch does.
juce::String ControlGallery::getSheetName (int sheet)
{
    return sheet == 0 ? "controls-amplifier" : (sheet == 1 ? "controls-composite" : "panels-cabinet");
}

ControlGallery::ControlGallery (int sheetIndex)
    : sheet (sheetIndex)
    , background (picture (Layout::background))
    , lookAndFeel (std::make_unique<Torvel::LookAndFeel>())
{
    // Set before the build steps, so the controls added below use this look and feel unless they
    // set their own.
    setLookAndFeel (lookAndFeel.get());
    if (sheet == 0)
        buildAmplifierSheet();
    else if (sheet == 1)
        buildCompositeSheet();
    else
        buildCabinetSheet();
    // Runs last, because it positions every cell that the build step created and sizes the gallery
    // from them.
    layOut();
}

// Owned controls are destroyed before the fake processors they were built from. The temporary
// impulse folder is deleted only if the cabinet sheet created one.
ControlGallery::~ControlGallery()
{
    owned.clear();
    processors.clear();
    if (impulseFolder != juce::File())
        impulseFolder.deleteRecursively();
    // Detaches the look and feel before the member that holds it is destroyed.
    setLookAndFeel (nullptr);
}

ControlGallery::Row& ControlGallery::addRow (const juce::String& name)
{
    // The new row starts with no cells and an empty area; cells are appended by the add-cell
    // calls, and layOut fills in the area.
    rows.push_back ({ name, {}, {} });
    return rows.back();
}

ControlGallery::Backdrop& ControlGallery::addPictureCell (Row& row, const juce::String& caption,
                                                          juce::Rectangle<int> pictureArea)
{
    // The holder gets a copy of the background handle and shows only pictureArea of it; controls
    // placed inside use picture pixels relative to pictureArea's top-left.
    holders.push_back (std::make_unique<Backdrop> (sheetColour, background, pictureArea));
    auto& holder = *holders.back();
    holder.setSize (pictureArea.getWidth(), pictureArea.getHeight());
    // The holder works in picture pixels and is drawn at half size. A 1260 x 260 area therefore
    // takes a 630 x 130 cell, which is the size recorded for layout on the next line.
    holder.setTransform (juce::AffineTransform::scale (0.5f));
    row.cells.push_back ({ caption, &holder, { pictureArea.getWidth() / 2, pictureArea.getHeight() / 2 } });
    addAndMakeVisible (holder);
    return holder;
}

ControlGallery::Backdrop& ControlGallery::addPlainCell (Row& row, const juce::String& caption,
                                                        juce::Rectangle<int> size, juce::Colour fill,
                                                        std::optional<juce::Point<int>> backgroundAt)
{
    // With a background position, the editor-unit rectangle is moved there and mapped to picture
    // pixels. For example, size 122 x 30 at (61, 375) shows picture area (122, 770, 244, 60).
    const auto area = backgroundAt.has_value() ? pictureAreaOfEditorArea (size.withPosition (*backgroundAt))
                                               : juce::Rectangle<int>();
    holders.push_back (
        std::make_unique<Backdrop> (fill, backgroundAt.has_value() ? background : juce::Image(), area));
    auto& holder = *holders.back();
    holder.setSize (size.getWidth(), size.getHeight());
    // Plain cells are not scaled, so their layout size is their editor-unit size.
    row.cells.push_back ({ caption, &holder, size.withZeroOrigin() });
    addAndMakeVisible (holder);
    return holder;
}

void ControlGallery::layOut()
{
    // Each cell takes the width of its control or of its caption, whichever is wider, with the
    // control centred in it.
    const auto font = Torvel::LookAndFeel::getDefaultFont();
    int y = gap;
    int width = 0;
    for (auto& row : rows)
    {
        int x = labelWidth;
        int height = 0;
        for (auto& cell : row.cells)
        {
            // For example, a 75-wide control whose caption measures 100 gets a 106-wide slot, and
            // the control sits (106 - 75) / 2 = 15 in from the slot's left edge.
            const int slot = juce::jmax (cell.area.getWidth(), font.getStringWidth (cell.caption) + 6);
            cell.area.setPosition (x + (slot - cell.area.getWidth()) / 2, y);
            // A scaled holder's position is given in its own unscaled pixels, so it is doubled. A
            // cell at (200, 10) gets top-left (400, 20), which the half-scale transform draws back
            // at (200, 10).
            cell.holder->setTopLeftPosition (cell.holder->getTransform().isIdentity()
                                                 ? cell.area.getPosition()
                                                 : cell.area.getPosition() * 2);
            x += slot + gap;
            height = juce::jmax (height, cell.area.getHeight());
        }
        // The row band starts half a gap above the cells and includes the caption strip below the
        // tallest cell. Its width x still includes the trailing gap.
        row.area = { 0, y - gap / 2, x, height + captionHeight + gap };
        width = juce::jmax (width, x);
        y += height + captionHeight + gap;
    }
    // Every row band is widened to the widest row, so the bands line up across the sheet.
    for (auto& row : rows)
        row.area.setWidth (width);
    // y already includes the gap after the last row, which leaves a bottom margin.
    setSize (width, y);
}

void ControlGallery::applyStates()
{
    // Runs, in the order they were added, the actions the build steps deferred: showing value
    // bubbles, priming cabinet sides and refreshing panels.
    for (auto& set : stateSetters)
        set();
}

void ControlGallery::paint (juce::Graphics& g)
{
    g.fillAll (sheetColour);
    g.setFont (Torvel::LookAndFeel::getDefaultFont());
    g.setColour (shared::editor::themeGrey);
    for (const auto& row : rows)
    {
        // Row names are fitted into the label column with an 8-pixel margin each side and may wrap
        // to three lines.
        g.drawFittedText (row.name, 8, row.area.getY(), labelWidth - 16, row.area.getHeight(),
                          juce::Justification::centredLeft, 3);
        // Each caption is centred on its cell in a 400-wide box, so a caption wider than its cell
        // still stays centred. It is drawn in the caption strip at the bottom of the row band.
        for (const auto& cell : row.cells)
            g.drawText (cell.caption, cell.area.getCentreX() - 200,
                        row.area.getBottom() - gap / 2 - captionHeight + 2, 400, captionHeight - 4,
                        juce::Justification::centred, false);
    }
}

void ControlGallery::buildAmplifierSheet()
{
    // A filmstrip control of the amplifier section, made as the editor makes it.
    const auto knob = [this] (Backdrop& holder, int pictureIndex, juce::Point<int> origin, double value,
                              bool plusMinus) -> TorvelKnob&
    {
        // Both knob kinds take a 101-frame strip. Bounds come from the layout table minus origin,
        // because the control lives inside a holder whose top-left is origin in picture pixels.
        std::unique_ptr<TorvelKnob> k;
        if (plusMinus)
            k = std::make_unique<TorvelKnobPlusMin10> ("knob");
        else
            k = std::make_unique<TorvelKnob10> ("knob");
        k->setImage (picture (pictureIndex), 101);
        k->setBounds (boundsOf (pictureIndex) - origin);
        k->setValue (value, juce::dontSendNotification);
        holder.addAndMakeVisible (*k);
        // The lambda returns the owned knob, so callers can read its value text or hand it to the
        // bubble setup.
        return own (std::move (k));
    };
    const auto toggleSwitch = [this] (Backdrop& holder, int pictureIndex, juce::Rectangle<int> bounds,
                                      juce::Point<int> origin, int position) -> TorvelVerticalSwitchJ5&
    {
        auto& s = own (std::make_unique<TorvelVerticalSwitchJ5> ("switch"));
        // The switch picture is a 3-frame strip, one frame per position.
        s.setImage (picture (pictureIndex), 3);
        s.setBounds (bounds - origin);
        s.setPosition (position, juce::dontSendNotification);
        holder.addAndMakeVisible (s);
        return s;
    };
    const auto button = [this] (Backdrop& holder, int pictureIndex, juce::Rectangle<int> bounds,
                                juce::Point<int> origin, bool on) -> Torvel2StateButton&
    {
        auto& b = own (std::make_unique<Torvel2StateButton> ("button"));
        // The button is given a single picture; the on or off look comes only from its toggle
        // state.
        b.setImage (picture (pictureIndex));
        b.setBounds (bounds - origin);
        b.setToggleState (on, juce::dontSendNotification);
        holder.addAndMakeVisible (b);
        return b;
    };
    const auto eqSlider = [this] (Backdrop& holder, int pictureIndex, juce::Point<int> origin,
                                  double value) -> TorvelMovingBackgroundVerticalSlider&
    {
        auto& s = own (std::make_unique<TorvelMovingBackgroundVerticalSlider> ("eq"));
        // The EQ slider's moving background strip has 33 frames.
        s.setBackgroundStrip (picture (pictureIndex), 33);
        s.setBounds (boundsOf (pictureIndex) - origin);
        s.setValue (value, juce::dontSendNotification);
        holder.addAndMakeVisible (s);
        return s;
    };

    // The whole section, on and off.
    const juce::Rectangle<int> head (20, 60, 1260, 260);
    const auto typeBounds = boundsOf (Layout::typeSwitchOn);
    const auto channelBounds = boundsOf (Layout::channelSwitchTypeA);
    const auto modeBounds = boundsOf (Layout::modeSwitchOn);
    const auto eqSwitchBounds = boundsOf (Layout::eqSwitchOn);
    const auto powerBounds = boundsOf (Layout::powerSwitch);
    // The same set of controls is built twice. The on pass uses the normal pictures, the off pass
    // the switches' off pictures, and the power button's toggle follows the pass.
    for (bool on : { true, false })
    {
        auto& row = addRow (on ? "Amplifier section" : "Amplifier off");
        auto& h = addPictureCell (
            row, on ? "type B, channel 2, mode and EQ on" : "the switches' amp-off pictures", head);
        const auto o = head.getPosition();
        button (h, Layout::powerSwitch, powerBounds, o, on);
        toggleSwitch (h, on ? Layout::typeSwitchOn : Layout::typeSwitchOff, typeBounds, o, 1);
        // Channel pictures are consecutive from channelSwitchTypeA, one per position, so + 1 picks
        // the second channel's picture.
        toggleSwitch (h, on ? Layout::channelSwitchTypeA + 1 : Layout::channelSwitchOff, channelBounds, o, 1);
        button (h, on ? Layout::modeSwitchOn : Layout::modeSwitchOff, modeBounds, o, true);
        const int knobs[] = { Layout::gainKnob, Layout::lowKnob,      Layout::midKnob,
                              Layout::highKnob, Layout::presenceKnob, Layout::masterKnob };
        const double values[] = { 0.7, 0.45, 0.6, 0.55, 0.4, 0.35 };
        // knobs and values are paired by index, so the two arrays must keep the same length and
        // order.
        for (int i = 0; i < 6; ++i)
            knob (h, knobs[i], o, values[i], false);
        button (h, on ? Layout::eqSwitchOn : Layout::eqSwitchOff, eqSwitchBounds, o, true);
        const int sliders[] = { Layout::eqSlider80, Layout::eqSlider240, Layout::eqSlider750,
                                Layout::eqSlider2200, Layout::eqSlider6600 };
        const double levels[] = { 0.6, 0.5, 0.35, 0.55, 0.7 };
        for (int i = 0; i < 5; ++i)
            eqSlider (h, sliders[i], o, levels[i]);
        knob (h, Layout::biasKnob, o, 0.5, true);
        knob (h, Layout::sagKnob, o, 0.3, false);
    }

    // Grows a control's bounds by margin on every side, so the cell shows some of the background
    // around the control.
    const auto around = [] (juce::Rectangle<int> bounds, int margin) { return bounds.expanded (margin); };

    auto& knobs = addRow ("Knobs");
    for (double v : { 0.0, 0.5, 1.0 })
    {
        const auto area = around (boundsOf (Layout::gainKnob), 12);
        auto& k = knob (addPictureCell (knobs, {}, area), Layout::gainKnob, area.getPosition(), v, false);
        // The caption is set after the cell exists, because its text comes from the knob's own
        // value formatting.
        knobs.cells.back().caption = "GAIN " + k.getTextFromValue (v);
    }
    for (double v : { 0.0, 0.5, 1.0 })
    {
        const auto area = around (boundsOf (Layout::biasKnob), 12);
        auto& k = knob (addPictureCell (knobs, {}, area), Layout::biasKnob, area.getPosition(), v, true);
        knobs.cells.back().caption = "BIAS " + k.getTextFromValue (v);
    }

    auto& switches = addRow ("Switches");
    for (int position : { 0, 1, 2 })
    {
        const auto area = around (typeBounds, 12);
        toggleSwitch (
            addPictureCell (switches,
                            "AMP " + juce::String::charToString ((juce::juce_wchar) ('A' + position)), area),
            Layout::typeSwitchOn, typeBounds, area.getPosition(), position);
    }
    for (int position : { 0, 1, 2 })
    {
        const auto area = around (channelBounds, 12);
        toggleSwitch (addPictureCell (switches, "CHANNEL " + juce::String (position + 1), area),
                      Layout::channelSwitchTypeA + position, channelBounds, area.getPosition(), position);
    }
    {
        const auto area = around (typeBounds, 12);
        toggleSwitch (addPictureCell (switches, "AMP off", area), Layout::typeSwitchOff, typeBounds,
                      area.getPosition(), 1);
        const auto area2 = around (channelBounds, 12);
        toggleSwitch (addPictureCell (switches, "CHANNEL off", area2), Layout::channelSwitchOff,
                      channelBounds, area2.getPosition(), 1);
    }

    auto& buttons = addRow ("Buttons");
    for (bool on : { false, true })
    {
        const auto area = around (powerBounds, 12);
        button (addPictureCell (buttons, on ? "POWER on" : "POWER off", area), Layout::powerSwitch,
                powerBounds, area.getPosition(), on);
    }
    for (bool on : { false, true })
    {
        const auto area = around (modeBounds, 12);
        // Both MODE cells use the on picture; only the toggle state differs between them.
        button (addPictureCell (buttons, on ? "MODE on" : "MODE off", area), Layout::modeSwitchOn, modeBounds,
                area.getPosition(), on);
    }
    for (bool on : { false, true })
    {
        const auto area = around (eqSwitchBounds, 12);
        button (addPictureCell (buttons, on ? "EQ on" : "EQ off", area), Layout::eqSwitchOn, eqSwitchBounds,
                area.getPosition(), on);
    }
    {
        const auto area = around (modeBounds, 12);
        // The off pictures are shown with the toggle on, as in the amplifier-off section row.
        button (addPictureCell (buttons, "MODE, amp off", area), Layout::modeSwitchOff, modeBounds,
                area.getPosition(), true);
        const auto area2 = around (eqSwitchBounds, 12);
        button (addPictureCell (buttons, "EQ, amp off", area2), Layout::eqSwitchOff, eqSwitchBounds,
                area2.getPosition(), true);
    }

    auto& eq = addRow ("EQ sliders");
    for (double v : { 0.0, 0.5, 1.0 })
    {
        const auto area = around (boundsOf (Layout::eqSlider80), 12);
        auto& s = eqSlider (addPictureCell (eq, {}, area), Layout::eqSlider80, area.getPosition(), v);
        eq.cells.back().caption = "80 at " + s.getTextFromValue (v);
    }
    for (double v : { 0.25, 0.75 })
    {
        const auto area = around (boundsOf (Layout::eqSlider6600), 12);
        auto& s = eqSlider (addPictureCell (eq, {}, area), Layout::eqSlider6600, area.getPosition(), v);
        eq.cells.back().caption = "6.6K at " + s.getTextFromValue (v);
    }

    // Value bubbles: shown in the enclosing editor (this sheet), below the control, which gets
    // room around it for them.
    auto& bubbles = addRow ("Value bubbles");
    struct BubbleCase
    {
        const char* caption;
        int pictureIndex;
        double value;
        // Passed to setBubbleScale; 1.5 stands for the editor drawn at one and a half times its
        // size.
        float bubbleScale;
    };
    const BubbleCase bubbleCases[] = { { "gain knob dragged", Layout::gainKnob, 0.654, 1.0f },
                                       { "bias knob hovered", Layout::biasKnob, 0.6625, 1.0f },
                                       { "EQ slider dragged", Layout::eqSlider240, 0.3, 1.0f },
                                       { "at 1.5x editor size", Layout::gainKnob, 0.25, 1.5f } };
    for (const auto& c : bubbleCases)
    {
        // The cell leaves room for the bubble: 62 on the sides, 12 above after trimming 50, and 82
        // below after extending the bottom by 20. A control h high thus gets a cell h + 94 high.
        const auto area = around (boundsOf (c.pictureIndex), 62).withTrimmedTop (50).withTrimmedBottom (-20);
        auto& holder = addPictureCell (bubbles, c.caption, area);
        Torvel::BubbleSlider* control = nullptr;
        // Only the EQ slider case uses the slider builder. The bias knob gets the plus-minus knob;
        // all other knobs get the plain one.
        if (c.pictureIndex == Layout::eqSlider240)
            control = &eqSlider (holder, c.pictureIndex, area.getPosition(), c.value);
        else
            control = &knob (holder, c.pictureIndex, area.getPosition(), c.value,
                             c.pictureIndex == Layout::biasKnob);
        control->setBubbleScale (c.bubbleScale);
        // Showing the bubble is deferred to applyStates, and the lambda keeps a pointer to the
        // owned control.
        stateSetters.push_back ([control] { control->showValueBubble (0); });
    }

    // Microphone pads as the editor sets them up (pad A's axis runs mirrored).
    auto& pads = addRow ("Microphone pads");
    struct PadSetUp
    {
        const char* caption;
        int pictureIndex;
        bool sideA;
        juce::Rectangle<int> handle, dragArea;
        // Vertical image offset passed to setImageOffset, in picture pixels.
        int offset;
        float axis, distance;
    };
    const PadSetUp setUps[] = {
        { "A: Dynamic 57, axis 0.3, distance 0.15",
          Layout::firstMicrophone + 11,
          true,
          { 110, 225 },
          { 65, 128, 475, 250 },
          -70,
          0.3f,
          0.15f },
        { "B: Condenser 103, axis 0.6, distance 0.8",
          Layout::firstMicrophone + 19,
          false,
          { 160, 380 },
          { 0, 98, 430, 260 },
          -40,
          0.6f,
          0.8f },
    };
    for (const auto& p : setUps)
    {
        // Side A's pad is the left half of the background and side B's the right half, each 650 x
        // 490 picture pixels from y 772.
        const juce::Rectangle<int> padArea (p.sideA ? 0 : 650, 772, 650, 490);
        auto& holder = addPictureCell (pads, p.caption, padArea);
        auto& pad = own (
            std::make_unique<TorvelMicSliderJ5> (p.sideA ? "micAxisDistancePadA_" : "micAxisDistancePadB_"));
        // Side A's axis runs mirrored, so only side B moves forward along x.
        pad.xForward = !p.sideA;
        // The pad fills its holder, so the drag area and handle below are in the pad picture's
        // pixels.
        pad.setBounds (0, 0, 650, 490);
        pad.setImage (picture (p.pictureIndex), 33);
        pad.setHandleSize (p.handle.getWidth(), p.handle.getHeight());
        pad.setDragArea (p.dragArea.getX(), p.dragArea.getY(), p.dragArea.getWidth(), p.dragArea.getHeight());
        pad.setImageOffset (0, p.offset);
        pad.setValueX (p.axis, juce::dontSendNotification);
        // Axis is the pad's x value and distance its y value, both set without notification.
        pad.setValueY (p.distance, juce::dontSendNotification);
        holder.addAndMakeVisible (pad);
    }
}

void ControlGallery::buildCompositeSheet()
{
    // The vector knob as the gate and filter pop-ups show it: a 73 x 68 knob with its text box.
    auto& knobs = addRow ("Vector knob");
    struct KnobState
    {
        const char* caption;
        double value;
        bool inverted, dragged;
    };
    const KnobState knobStates[] = { { "0", 0.0, false, false },
                                     { "0.5", 0.5, false, false },
                                     { "1", 1.0, false, false },
                                     { "inverted, at 1", 1.0, true, false },
                                     { "dragged, at 0.3", 0.3, false, true } };
    for (const auto& state : knobStates)
    {
        // The 75 x 89 cell fits the 73 x 68 knob at (1, 20), which ends at y 88, and leaves 20
        // units above it.
        auto& holder = addPlainCell (knobs, state.caption, { 75, 89 }, callOutColour);
        auto& k = own (std::make_unique<Torvel::Knob>());
        k.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 60, 14);
        // Formats the value as a rounded percentage, so 0.3 shows as "30 %".
        k.textFromValueFunction = [] (double v)
        { return juce::String (juce::roundToInt (v * 100.0)) + " %"; };
        k.setBounds (1, 20, 73, 68);
        k.setValue (state.value, juce::dontSendNotification);
        k.setInverted (state.inverted);
        // The drag look is forced through the knob's look and feel, so no mouse is needed.
        // updateText then refreshes the text box, because the value was set without notification.
        k.getKnobLookAndFeel().isDragging = state.dragged;
        k.updateText();
        holder.addAndMakeVisible (k);
    }
    {
        // The top bar's input knob: 30 x 30, no text box, on the bar.
        auto& holder = addPlainCell (knobs, "in the top bar", { 30, 30 }, barBlack);
        auto& k = own (std::make_unique<Torvel::Knob>());
        k.setBounds (0, 0, 30, 30);
        k.setValue (0.5, juce::dontSendNotification);
        holder.addAndMakeVisible (k);
    }

    // The captioned sliders where the cabinet section puts them, in its colours.
    const juce::Point<int> sideA (31, 315), sideB (31 + 314, 315);
    const auto slider =
        [this] (Row& row, int kind, double value, juce::Rectangle<int> size, juce::Point<int> at)
    {
        auto& holder = addPlainCell (row, {}, size, barBlack, at);
        auto& s = own (std::make_unique<Torvel::Slider> (kind));
        s.setBounds (size.withZeroOrigin());
        holder.addAndMakeVisible (s);
        // Colours are applied after the slider is added, so the recursive walk reaches it. The
        // value is set afterwards and the labels updated by hand, since no notification is sent.
        applyCabinetColours (holder);
        s.getSlider().setValue (value, juce::dontSendNotification);
        s.updateLabels();
        // The caption is the plain value, for example "0.5".
        row.cells.back().caption = juce::String (value);
    };
    auto& volume = addRow ("Volume slider");
    for (double v : { 0.0, 0.5, 1.0 })
        slider (volume, Torvel::Slider::volume, v, { 122, 30 }, sideA + juce::Point<int> (30, 60));
    auto& pan = addRow ("Pan slider");
    for (double v : { 0.25, 0.5, 0.75 })
        slider (pan, Torvel::Slider::pan, v, { 122, 30 }, sideA + juce::Point<int> (152, 60));
    auto& mix = addRow ("Mix slider");
    for (double v : { 0.3, 0.5, 0.85 })
        slider (mix, Torvel::Slider::mix, v, { 314, 30 }, { 31 + 137, 315 + 60 });

    auto& meters = addRow ("Level meter");
    for (float level : { 0.0f, 0.35f, 0.75f, 1.0f, -0.15f })
    {
        // A negative level is captioned as drawing nothing; every other level is captioned with
        // its number.
        auto& holder = addPlainCell (meters, level < 0.0f ? "-0.15 (nothing)" : juce::String (level),
                                     { 58, 30 }, barBlack);
        auto& m = own (std::make_unique<Torvel::Meter>());
        m.setBounds (0, 0, 58, 30);
        m.setLevel (level);
        holder.addAndMakeVisible (m);
    }

    // The choice parameters behind the lists: cabinet and microphone of each side.
    juce::AudioParameterChoice* cabinetTypes[2];
    juce::AudioParameterChoice* micTypes[2];
    for (int side = 0; side < 2; ++side)
    {
        // Side A defaults to cabinet index 2 and microphone index 0, side B to 4 and 5. parameters
        // owns both, and the raw pointers kept here are only borrowed.
        parameters.emplace_back (makeChoice (side == 0 ? "cabTypeA" : "cabTypeB", choices::cabType,
                                             (int) std::size (choices::cabType), side == 0 ? 2 : 4));
        cabinetTypes[side] = parameters.back().get();
        parameters.emplace_back (makeChoice (side == 0 ? "micTypeA" : "micTypeB", choices::micType,
                                             (int) std::size (choices::micType), side == 0 ? 0 : 5));
        micTypes[side] = parameters.back().get();
    }

    auto& lists = addRow ("Cabinet list");
    for (int index : { 0, 2, 4 })
    {
        auto& holder =
            addPlainCell (lists, index == 0 ? "first: no Prev" : (index == 4 ? "last: no Next" : "middle"),
                          { 244, 30 }, barBlack, sideA + juce::Point<int> (30, 0));
        auto& list = own (std::make_unique<Torvel::List::Cabinet> (cabinetTypes[0]));
        list.setBounds (0, 0, 244, 30);
        list.getComboBox().setSelectedItemIndex (index, juce::dontSendNotification);
        // Given the same index as the combo box, so the Prev and Next buttons follow the selection
        // the caption names.
        list.updateButtons (index);
        holder.addAndMakeVisible (list);
        applyCabinetColours (holder);
    }

    auto& sides = addRow ("Cabinet sides");
    for (int side = 0; side < 2; ++side)
    {
        auto& holder = addPlainCell (sides, side == 0 ? "A on, stereo sliders" : "B off: faded to 0.3",
                                     { 274, 90 }, barBlack, side == 0 ? sideA : sideB);
        auto& control =
            own (std::make_unique<Torvel::Control::Cabinet> (side, cabinetTypes[side], micTypes[side]));
        control.setBounds (0, 0, 274, 90);
        holder.addAndMakeVisible (control);
        for (int list = 0; list < 2; ++list)
        {
            auto* box = control.getComboBox (list);
            // Each combo box starts from its parameter's default index, which keeps it in step
            // with the list's buttons on the next line.
            const int index = list == 0 ? cabinetTypes[side]->getIndex() : micTypes[side]->getIndex();
            box->setSelectedItemIndex (index, juce::dontSendNotification);
            control.getList (list)->updateButtons (index);
        }
        control.getSlider (0)->setValue (side == 0 ? 0.7 : 0.5, juce::dontSendNotification);
        control.getSlider (1)->setValue (side == 0 ? 0.35 : 0.5, juce::dontSendNotification);
        control.updateSliderLabels (0);
        control.updateSliderLabels (1);
        // Both buttons are on for side A and off for side B.
        control.getButton (0)->setToggleState (side == 0, juce::dontSendNotification);
        control.getButton (1)->setToggleState (side == 0, juce::dontSendNotification);
        applyCabinetColours (holder);
        stateSetters.push_back (
            [&control, side]
            {
                // As the cabinet section primes each side: the opposite state first, then its own.
                control.setCabinetEnabled (side != 0);
                control.setCabinetEnabled (side == 0);
                // Passing true jumps the content to the end of its animation, so the shown state
                // is the final one, such as side B faded.
                juce::Desktop::getInstance().getAnimator().cancelAnimation (&control.getContent(), true);
            });
    }

    auto& animations = addRow ("Logo strip");
    // Ticks 0, 17 and 135. The caption reads back the frame actually reached instead of assuming
    // the strip's frame count.
    for (int ticks : { 0, 17, 35 + 100 })
    {
        auto& holder = addPlainCell (animations, {}, { 100, 100 }, barBlack);
        auto& strip = own (std::make_unique<Torvel::Animation::Strip> (
            decode (Artwork::logoStrip()), ArtworkLayout::logoStrip.frameHeight()));
        // With the timer stopped, only the manual ticks below advance the animation, so every run
        // shows the same frames.
        strip.stopTimer();
        for (int i = 0; i < ticks; ++i)
            strip.timerCallback();
        strip.setBounds (0, 0, 100, 100);
        holder.addAndMakeVisible (strip);
        animations.cells.back().caption = "logo frame " + juce::String (strip.getCurrentFrame());
    }
    auto& credits = addRow ("Credits");
    for (int ticks : { 0, 60 })
    {
        auto& holder = addPlainCell (credits, "credits after " + juce::String (ticks) + " ticks",
                                     { 200, 100 }, barBlack);
        // Both scrolling cells draw from the same credit name array and differ only in how many
        // ticks were run.
        auto& scrolling =
            own (std::make_unique<Torvel::Animation::ScrollingString> (&shared::editor::creditNameArray()));
        scrolling.stopTimer();
        scrolling.setFont (juce::Font (shared::editor::semiBoldTypeface()));
        scrolling.setScale (1.0f);
        scrolling.setBounds (0, 0, 200, 100);
        for (int i = 0; i < ticks; ++i)
            scrolling.timerCallback();
        holder.addAndMakeVisible (scrolling);
    }
    for (int ticks : { 9, 40 })
    {
        // Nine ticks are captioned as still scrambling and forty as revealed; the caption switches
        // at fewer than 14 ticks.
        auto& holder = addPlainCell (credits, ticks < 14 ? "scrambling" : "revealed", { 160, 30 }, barBlack);
        auto& scrambled =
            own (std::make_unique<Torvel::Animation::ScrambledString> (&shared::editor::creditNameArray()));
        scrambled.stopTimer();
        scrambled.setTextColour (shared::editor::themeGrey);
        scrambled.setFont (juce::Font (shared::editor::semiBoldTypeface()).withHeight (16.0f));
        scrambled.setBounds (0, 0, 160, 30);
        for (int i = 0; i < ticks; ++i)
            scrambled.timerCallback();
        holder.addAndMakeVisible (scrambled);
    }
}

void ControlGallery::buildCabinetSheet()
{
    // The same point as side A on the composite sheet, the cabinet section's top-left in editor
    // units.
    const juce::Point<int> sectionAt (31, 315);
    struct Variant
    {
        const char* caption;
        // view sets the processor's cabinet view flag, stereo turns on the stereo switch, sideBOn
        // turns side B on or off, and hovered sends the panel a mouse-enter in applyStates.
        bool view, stereo, sideBOn, hovered;
    };
    const Variant variants[] = {
        { "shown, mono (mix)", true, false, true, false },
        { "shown, stereo (volume, pan)", true, true, true, false },
        { "eye off, hidden", false, false, true, false },
        { "eye off, hovered", false, true, true, true },
        { "side B off", true, true, false, false },
    };
    for (const auto& v : variants)
    {
        auto* row = &addRow (juce::String ("Cabinet ") + v.caption);
        // Each variant gets its own fake processor, held in processors so that it outlives the
        // panel built on it.
        auto& p = *processors.emplace_back (std::make_unique<desktop::FakeEditorInterface>());
        p.cabinetView = v.view;
        p.set (HostIndex::stereoCabIrOn, v.stereo ? 1.0f : 0.0f);
        p.set (HostIndex::cabOnA, 1.0f);
        p.set (HostIndex::cabOnB, v.sideBOn ? 1.0f : 0.0f);
        p.set (HostIndex::micPhaseOnA, 1.0f);
        p.set (HostIndex::micAngledOnB, 1.0f);
        p.set (HostIndex::micVolumeA, 0.7f);
        p.set (HostIndex::micPanningA, 0.35f);
        p.set (HostIndex::micVolumeB, 0.5f);
        p.set (HostIndex::micPanningB, 0.8f);
        p.set (HostIndex::micMixAB, 0.3f);
        // The choice indexes are turned into normalised values by the parameter itself. Index 2
        // for cabinet A and index 5 for microphone B match the composite sheet's defaults.
        p.set (HostIndex::cabTypeA, p.getChoiceParameter (HostIndex::cabTypeA)->convertTo0to1 (2.0f));
        p.set (HostIndex::micTypeB, p.getChoiceParameter (HostIndex::micTypeB)->convertTo0to1 (5.0f));

        // The 588 x 90 panel at (31, 315) shows picture area (62, 650, 1176, 180) of the
        // background behind it.
        auto& holder = addPlainCell (*row, {}, { 588, 90 }, barBlack, sectionAt);
        auto& panel = own (std::make_unique<Torvel::Panel::Cabinet> (p));
        panel.setBounds (0, 0, 588, 90);
        holder.addAndMakeVisible (panel);
        applyCabinetColours (holder);
        const bool hovered = v.hovered;
        stateSetters.push_back (
            [&panel, hovered]
            {
                panel.refreshFromProcessor(); // the editor's first refresh
                // For the hovered case, a mouse-enter is made from the main mouse source with
                // every position and pressure at zero, and with the panel as both event and
                // originating component.
                if (hovered)
                    panel.mouseEnterParent (juce::MouseEvent (
                        juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                        0.0f, &panel, &panel, juce::Time(), {}, juce::Time(), 1, false));
                auto& animator = juce::Desktop::getInstance().getAnimator();
                // Passing true jumps every running animation to its end, so the refresh and hover
                // effects appear in their final state.
                animator.cancelAllAnimations (true);
            });
    }

    // A folder of impulse files for the list to show.
    impulseFolder = juce::File::createTempFile ("gallery-impulses");
    impulseFolder.createDirectory();
    for (auto name : { "Room 1.wav", "Room 2.wav", "Room 10.wav", "Plate.wav" })
    {
        // Every file gets the same tiny WAV data; only the names differ.
        const auto wav = desktop::tinyWav();
        impulseFolder.getChildFile (name).replaceWithData (wav.getData(), wav.getSize());
    }

    auto& lists = addRow ("Impulse list");
    // The three states use an empty path, a file that exists in the folder, and a file inside a
    // subfolder that was never created.
    const std::pair<const char*, juce::String> states[] = {
        { "unloaded", {} },
        { "loaded: the folder's files", impulseFolder.getChildFile ("Room 2.wav").getFullPathName() },
        { "missing file: not loaded", impulseFolder.getChildFile ("moved/Cab Room.wav").getFullPathName() },
    };
    for (const auto& [caption, path] : states)
    {
        auto& p = *processors.emplace_back (std::make_unique<desktop::FakeEditorInterface>());
        p.impulsePath = path;
        auto& holder = addPlainCell (lists, caption, { 200, 30 }, barBlack);
        auto& list = own (std::make_unique<Torvel::List::Impulse> (p));
        list.setBounds (0, 0, 200, 30);
        holder.addAndMakeVisible (list);
        // The list is given the same path as its processor, so the shown text and the processor's
        // state agree.
        list.showImpulsePath (path);
    }
}
