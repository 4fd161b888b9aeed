// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/lookandfeel/LookAndFeel.h"

#include "gui/lookandfeel/MessageBoxWindow.h"

#include "gui/common/EditorConstants.h"
#include "gui/common/Typefaces.h"

namespace Torvel
{
namespace
{
    namespace theme = shared::editor;

    // Default font, returned for menus, combo boxes, labels and slider popups alike.
    constexpr float defaultFontHeight = 14.0f;
    constexpr float defaultFontKerning = 0.05f;
    // Bold font for text buttons, drawn without extra kerning.
    constexpr float boldFontHeight = 17.0f;

    // Gap between the corner resizer's grips (the golden ratio).
    constexpr float gripGap = 1.618034f;
    // Corner radius of each rounded grip.
    constexpr float gripCorner = 1.0f;
    // The whole grip pattern is shrunk to 80% about the top-left corner after it is laid out.
    constexpr float gripScale = 0.8f;

    // A kerning of 0 leaves the typeface's own spacing, so the bold font skips the call.
    juce::Font makeFont (const juce::Typeface::Ptr& face, float height, float kerning)
    {
        juce::Font font (face);
        font.setHeight (height);
        if (kerning != 0.0f)
            font.setExtraKerningFactor (kerning);
        return font;
    }
} // namespace

LookAndFeel::LookAndFeel()
{
    // Colours are installed at construction, so components using this look and feel find them
    // through findColour.
    setDefaultColours();
}

void LookAndFeel::setDefaultColours()
{
    const juce::Colour black = theme::themeBlack;
    const juce::Colour grey = theme::themeGrey;
    const juce::Colour white = theme::themeWhite;
    const juce::Colour highlight = theme::themeGreyFaint;
    // A default-constructed juce::Colour is transparent black; it hides outlines and backgrounds
    // below.
    const juce::Colour transparent;

    setColour (juce::ComboBox::backgroundColourId, black.brighter (0.2f));
    setColour (juce::ComboBox::textColourId, grey.brighter (1.0f));
    setColour (juce::PopupMenu::backgroundColourId, theme::themeBlackLift);
    setColour (juce::PopupMenu::textColourId, grey);
    setColour (juce::PopupMenu::highlightedTextColourId, white);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, highlight);
    setColour (juce::TextButton::textColourOffId, grey);
    setColour (juce::DrawableButton::backgroundOnColourId, transparent);
    setColour (juce::Label::textColourId, grey);
    setColour (juce::Label::backgroundWhenEditingColourId, highlight);
    setColour (juce::TextEditor::highlightedTextColourId, white);
    setColour (juce::TextEditor::focusedOutlineColourId, transparent);
    setColour (juce::TextEditor::highlightColourId, grey.withAlpha (0.5f));
    setColour (juce::Slider::textBoxBackgroundColourId, transparent);
    setColour (juce::Slider::textBoxHighlightColourId, grey.withAlpha (0.5f));
    setColour (juce::Slider::textBoxOutlineColourId, transparent);
    setColour (juce::Slider::textBoxTextColourId, grey);
    setColour (juce::Slider::thumbColourId, grey);
    setColour (juce::Slider::backgroundColourId, grey.withAlpha (0.15f));
    setColour (juce::Slider::trackColourId, grey.withAlpha (0.5f));
    setColour (juce::BubbleComponent::backgroundColourId, black);
    setColour (juce::BubbleComponent::outlineColourId, black);
    setColour (juce::TooltipWindow::textColourId, grey.brighter (0.5f));
    setColour (juce::CaretComponent::caretColourId, white);
    // The list background is black lifted slightly and two-thirds opaque, so what lies behind
    // shows through.
    setColour (juce::ListBox::backgroundColourId, black.brighter (0.15f).withAlpha (0.666f));
    setColour (juce::ListBox::outlineColourId, black);
}

juce::Font LookAndFeel::getDefaultFont()
{
    // A new font is built on each call from the shared semi-bold typeface.
    return makeFont (shared::editor::semiBoldTypeface(), defaultFontHeight, defaultFontKerning);
}

juce::Font LookAndFeel::getBoldFont()
{
    return makeFont (shared::editor::boldTypeface(), boldFontHeight, 0.0f);
}

std::unique_ptr<juce::DropShadower> LookAndFeel::createDropShadowerForComponent (juce::Component&)
{
    // A null shadower means windows and menus using this look and feel get no drop shadow.
    return nullptr;
}

juce::AlertWindow* LookAndFeel::createAlertWindow (const juce::String& title, const juce::String& message,
                                                   const juce::String& button1, const juce::String& button2,
                                                   const juce::String& button3,
                                                   juce::MessageBoxIconType iconType, int numButtons,
                                                   juce::Component* associatedComponent)
{
    // The box is built first so the buttons can be added to it; ownership passes to the caller at
    // the end.
    auto box = std::make_unique<MessageBoxWindow> (title, message, iconType, associatedComponent);
    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    const juce::KeyPress enter (juce::KeyPress::returnKey);
    // A button's first letter presses it, unless two buttons share it.
    const auto letter = [] (const juce::String& text)
    { return juce::KeyPress ((int) juce::CharacterFunctions::toLowerCase (text[0]), 0, 0); };
    // The key is the first character of the button's text in lower case: "Save" gives 's'.
    auto firstKey = letter (button1);
    auto secondKey = letter (button2);
    // With "Save" and "Skip" the second button loses its letter and the first keeps 's'; a third
    // button is never compared and gets only Escape.
    if (firstKey == secondKey)
        secondKey = {};

    // The results are those of JUCE's own boxes: 1 for the first of several buttons, 0 for the
    // last (the one Escape presses), 2 for a middle one.
    if (numButtons == 1)
    {
        // A single button answers both Escape and Return and returns 0.
        box->addButton (button1, 0, escape, enter);
    }
    else if (numButtons == 2)
    {
        // Of two buttons, Return presses the first (result 1) and Escape the second (result 0).
        box->addButton (button1, 1, enter, firstKey);
        box->addButton (button2, 0, escape, secondKey);
    }
    else if (numButtons >= 3)
    {
        // With three or more, only the first three labels are used and Return is not bound; a
        // count below one adds no buttons.
        box->addButton (button1, 1, firstKey);
        box->addButton (button2, 2, secondKey);
        box->addButton (button3, 0, escape);
    }
    // Called after the buttons are added, so whatever the box does on a look-and-feel change sees
    // all of them.
    box->lookAndFeelChanged();
    return box.release();
}

// Text buttons get no background at all; only their text is drawn.
void LookAndFeel::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) {}

juce::Font LookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return getBoldFont();
}

void LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The bold font, whatever the button's height.
    const juce::Font font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);

    // Under the mouse the text is white whatever the toggle or enabled state; otherwise a disabled
    // button's colour is halved in alpha.
    if (button.isMouseOver (false))
        g.setColour (theme::themeWhite);
    else
        g.setColour (button
                         .findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                              : juce::TextButton::textColourOffId)
                         .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    // For a 30 x 80 button: yIndent = min (4, 9) = 4, cornerSize 15, fontHeight round (17 × 0.6) =
    // 10, and each side indent min (10, 2 + 7) = 9, so the text gets 62 px.
    const int yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    const int cornerSize = juce::jmin (button.getHeight(), button.getWidth()) / 2;
    const int fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    // A side joined to a neighbour divides the corner size by 4 instead of 2, which narrows that
    // indent.
    const int leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const int rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const int textWidth = button.getWidth() - leftIndent - rightIndent;

    // A button too narrow for any text draws none; otherwise up to two lines are fitted in.
    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth,
                          button.getHeight() - yIndent * 2, juce::Justification::centred, 2, 0.0f);
}

void LookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.setColour (findColour (juce::PopupMenu::backgroundColourId));
    g.fillRect (0, 0, width, height);
    // A 1-px frame of black at 20% alpha is drawn over the edge of the fill.
    g.setColour (theme::themeBlack.colour().withAlpha (0.2f));
    g.drawRect (0, 0, width, height, 1);
}

void LookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                     bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                     const juce::String& text, const juce::String& shortcutKeyText,
                                     const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        // A separator is a 1-px line inset 5 px on each side, in the text colour at 30% alpha; in
        // a 9-px item it sits 4 px down, on the middle row.
        auto r = area.reduced (5, 0);
        r.removeFromTop (juce::roundToInt ((float) r.getHeight() * 0.5f - 0.5f));
        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.3f));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    const juce::Colour colour =
        textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    auto r = area.reduced (1);

    // The highlight shows only on active items; inactive ones are drawn at half alpha instead.
    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (colour.withMultipliedAlpha (isActive ? 1.0f : 0.5f));
    }

    // The side margin is 5 px, less on narrow menus: a 60-px item gets 3.
    r.reduce (juce::jmin (5, area.getWidth() / 20), 0);

    // The font keeps its full height even in an item lower than it.
    const juce::Font font = getPopupMenuFont();
    g.setFont (font);

    // An icon column as wide as the font height (14 px) is kept whether or not an icon or tick is
    // drawn, so the texts line up.
    const auto iconArea = r.removeFromLeft (juce::roundToInt (font.getHeight()));

    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea.toFloat(),
                          juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                          1.0f);
        // An icon adds a further gap of half the font height before the text.
        r.removeFromLeft (juce::roundToInt (font.getHeight() * 0.5f));
    }
    else if (isTicked)
    {
        // A small triangle pointing right, in place of a tick.
        juce::Path triangle;
        // Three sides with a radius of 20% of the item height, turned by −0.5 rad.
        triangle.addPolygon ({ 0.75f * (float) iconArea.getWidth(), 0.55f * (float) r.getHeight() }, 3,
                             0.2f * (float) r.getHeight(), -0.5f);
        g.fillPath (triangle);
    }

    if (hasSubMenu)
    {
        // The arrow's height is 60% of the font's ascent; its width is taken off the right side of
        // the text area.
        const float arrowH = 0.6f * getPopupMenuFont().getAscent();
        const auto x = (float) r.removeFromRight ((int) arrowH).getX();
        const auto halfH = (float) (r.getY() + r.getHeight() / 2);

        juce::Path arrow;
        arrow.startNewSubPath (x, halfH - arrowH * 0.5f);
        arrow.lineTo (x + arrowH * 0.6f, halfH);
        arrow.lineTo (x, halfH + arrowH * 0.5f);
        // An open chevron stroked 2 px wide, not filled.
        g.strokePath (arrow, juce::PathStrokeType (2.0f));
    }

    // A 3-px gap keeps the text off the arrow or the edge.
    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1, 0.0f);

    // The shortcut shares the text's area, right-aligned, at 75% of the height and 95% of the
    // width.
    if (shortcutKeyText.isNotEmpty())
    {
        juce::Font shortcutFont = font;
        shortcutFont.setHeight (font.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

juce::Font LookAndFeel::getPopupMenuFont()
{
    // Menus use the same semi-bold default font as labels and combo boxes.
    return getDefaultFont();
}

void LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                juce::ComboBox& box)
{
    // Only the background is filled: no outline and no arrow are drawn.
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRect (0, 0, width, height);
}

juce::Font LookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return getDefaultFont();
}

juce::Font LookAndFeel::getLabelFont (juce::Label&)
{
    return getDefaultFont();
}

juce::Font LookAndFeel::getSliderPopupFont (juce::Slider&)
{
    return getDefaultFont();
}

int LookAndFeel::getSliderPopupPlacement (juce::Slider&)
{
    // The bubble may sit above or below the slider, as space allows.
    return juce::BubbleComponent::above | juce::BubbleComponent::below;
}

void LookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging)
{
    // Six square grips in the lower-right triangle of a 3 x 3 grid; their size comes from
    // the height alone, so a wide resizer keeps them square.
    const float s = ((float) h - 2.0f * gripGap) / 3.0f;
    // For h = 16, s = (16 − 3.24) / 3 ≈ 4.25, so three grips and two gaps fill the height.
    juce::Rectangle<float> area (0.0f, 0.0f, (float) w, (float) h);
    // The right column holds three grips from the top down; the bottom row, cut from what remains,
    // holds two from its left.
    auto column = area.removeFromRight (s);
    auto row = area.removeFromBottom (s);

    juce::Path grips;
    auto addGrip = [&grips] (juce::Rectangle<float> grip)
    {
        grips.addRoundedRectangle (grip.getX(), grip.getY(), grip.getWidth(), grip.getHeight(), gripCorner,
                                   gripCorner);
    };

    addGrip (column.removeFromTop (s));
    column.removeFromTop (gripGap);
    addGrip (column.removeFromTop (s));
    column.removeFromTop (gripGap);
    addGrip (column.removeFromTop (s));

    addGrip (row.removeFromLeft (s));
    row.removeFromLeft (gripGap);
    addGrip (row.removeFromLeft (s));

    // The sixth grip sits one gap in from both, at the grid's centre when the resizer is square.
    area.removeFromRight (gripGap);
    area.removeFromBottom (gripGap);
    addGrip ({ area.getRight() - s, area.getBottom() - s, s, s });

    // Scaling about the origin pulls the pattern toward the top-left: at h = 16 it ends at 12.8.
    grips.applyTransform (juce::AffineTransform::scale (gripScale));

    // With darkTheme set the idle grips are grey, otherwise black; dragging shows the accent,
    // hovering the idle colour in full, and an untouched resizer the idle colour at 30% alpha.
    const juce::Colour idle = darkTheme ? theme::themeGrey : theme::themeBlack;
    if (isMouseDragging)
        g.setColour (theme::themeAccent);
    else
        g.setColour (isMouseOver ? idle : idle.withAlpha (0.3f));
    g.fillPath (grips);
}

void LookAndFeel::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                            juce::Image& cachedImage)
{
    // The shadow is drawn once into the image the box keeps for its size.
    if (cachedImage.isNull())
    {
        cachedImage = juce::Image (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
        juce::Graphics shadowGraphics (cachedImage);
        // A shadow of radius 8 offset 2 px down, drawn only when the image is first created.
        juce::DropShadow (theme::themeBlack, 8, { 0, 2 }).drawForPath (shadowGraphics, path);
    }

    g.drawImageAt (cachedImage, 0, 0);
    g.setColour (box.findColour (juce::PopupMenu::backgroundColourId));
    // The fill covers the shadow inside the outline, so the shadow shows only around the box.
    g.fillPath (path);
    g.setColour (theme::themeBlack);
    // A 1-px black stroke outlines the box's shape.
    g.strokePath (path, juce::PathStrokeType (1.0f));
}
} // namespace Torvel
