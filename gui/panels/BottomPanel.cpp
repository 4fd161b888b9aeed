// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/panels/BottomPanel.h"

#include "gui/about/AboutDialogWindow.h"
#include "gui/common/EditorConstants.h"
#include "gui/controls/KnobTexts.h"
#include "gui/lookandfeel/CaptionStyle.h"
#include "plugin/EditorInterface.h"

namespace Torvel::Panel
{
namespace
{
    namespace ed = shared::editor;

    /** Holds the impulse-response list's place until the list is put in. */
    std::unique_ptr<juce::Component> makeImpulseListPlaceholder()
    {
        // Shows the first impulseListTexts entry, centred and grey, until setImpulseList replaces
        // it.
        auto label = std::make_unique<juce::Label> ("impulseList", ed::impulseListTexts[0]);
        label->setJustificationType (juce::Justification::centred);
        label->setColour (juce::Label::textColourId, ed::textGrey);
        return label;
    }
} // namespace

//== The OUT/CLIP label ====================================================================
void Bottom::Label::LookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The caption style, with the bar as wide as the text less a pixel at each end.
    const auto* owner = dynamic_cast<const Bottom::Label*> (&label);
    // Uses the same font the text is drawn with, so the inset measures the real text width.
    const auto font = getDefaultFont();
    const auto bounds = label.getLocalBounds();
    // Half the width the text leaves free, plus one. Worked example: a 58-pixel label with
    // 40-pixel text gives (58 − 40) / 2 + 1 = 10.
    const int inset = (juce::jmax (0, bounds.getWidth()) - font.getStringWidth (label.getText())) / 2 + 1;
    // Only a Bottom::Label carries the clipping flag; any other label drawn with this
    // look-and-feel gets the non-clipping bar.
    CaptionStyle::drawBar (g, bounds, owner != nullptr && owner->clipping, inset);
    g.setColour (ed::textGrey);
    g.setFont (font);
    CaptionStyle::drawText (g, bounds, label.getText());
}

Bottom::Label::Label()
    : juce::Label ({}, {})
{
    // The look-and-feel is a member; the destructor detaches it before it is destroyed.
    setLookAndFeel (&lookAndFeel);
}

Bottom::Label::~Label()
{
    setLookAndFeel (nullptr);
}

//== The bar ================================================================================
Bottom::Bottom (EditorInterface& p, juce::Component* editorComponent)
    : processor (p)
    , editor (editorComponent)
    , access{ [&p] (const juce::String& name) { return p.getParameterValue (p.findParameter (name)); },
              [&p] (const juce::String& name, float value)
              { p.setParameterValue (p.findParameter (name), value); } }
    , filterKnobs (Torvel::Control::createOutputFilterKnobs (access))
{
    setComponentID (ed::bottomPanelName);

    logoButton = std::make_unique<Torvel::Button::Logo>();
    // A SafePointer, so a click arriving after the panel is gone does nothing. The other callbacks
    // capture this directly; they sit on children the panel owns and resets in its destructor.
    logoButton->onClick = [safeThis = juce::Component::SafePointer<Bottom> (this)]
    {
        if (safeThis != nullptr)
            safeThis->openAbout();
    };
    addAndMakeVisible (*logoButton);

    resampleButton = std::make_unique<Torvel::Button::Resample>();
    resampleButton->setClickingTogglesState (true);
    // Every switch parameter counts as on at 0.5 and above.
    resampleButton->setToggleState (parameter (HostIndex::autoIrResampleOn) >= 0.5f,
                                    juce::dontSendNotification);
    resampleButton->onClick = [this]
    { setParameter (HostIndex::autoIrResampleOn, resampleButton->getToggleState() ? 1.0f : 0.0f); };
    resampleButton->setComponentID ("RESAMPLE");
    addAndMakeVisible (*resampleButton);
    // At construction visibility follows the parameter; afterwards showImpulsePath decides it.
    resampleButton->setVisible (parameter (HostIndex::autoIrResampleOn) >= 0.5f);

    impulseList = makeImpulseListPlaceholder();
    addAndMakeVisible (*impulseList);

    filterToggle = std::make_unique<Torvel::Control::Toggle> (&filterKnobs);
    filterToggle->getButton().setButtonText (ed::filterCaption);
    filterToggle->getButton().setToggleState (parameter (HostIndex::outputFilterOn) >= 0.5f,
                                              juce::dontSendNotification);
    filterToggle->getButton().onClick = [this]
    {
        setParameter (HostIndex::outputFilterOn, filterToggle->getButton().getToggleState() ? 1.0f : 0.0f);
        // Called after the parameter is written, so the knobs button reflects the new state; the
        // call below sets it once for the initial state.
        filterToggle->updateKnobsButton();
    };
    filterToggle->updateKnobsButton();
    addAndMakeVisible (*filterToggle);

    limiterToggle = std::make_unique<Torvel::Control::Toggle>();
    limiterToggle->getButton().setButtonText (ed::limiterCaption);
    limiterToggle->getButton().setToggleState (parameter (HostIndex::limiterOn) >= 0.5f,
                                               juce::dontSendNotification);
    limiterToggle->getButton().onClick = [this]
    { setParameter (HostIndex::limiterOn, limiterToggle->getButton().getToggleState() ? 1.0f : 0.0f); };
    addAndMakeVisible (*limiterToggle);

    outputKnob = std::make_unique<Torvel::Knob>();
    // A double-click returns the knob to 0.5.
    outputKnob->setDoubleClickReturnValue (true, 0.5);
    outputKnob->setValue (parameter (HostIndex::outputVolume), juce::dontSendNotification);
    // Shows the value popup while dragging and on hover, hiding it after 2000 ms.
    outputKnob->setPopupDisplayEnabled (true, true, nullptr, 2000);
    outputKnob->onValueChange = [this]
    { setParameter (HostIndex::outputVolume, (float) outputKnob->getValue()); };
    outputKnob->textFromValueFunction = [] (double v) { return Torvel::Control::levelToText (v); };
    addAndMakeVisible (*outputKnob);

    outLabel = std::make_unique<Label>();
    // At construction the clip text is chosen at an indicator of 1 or more. The clipping flag
    // stays false until the first refreshFromProcessor, so the bar starts unlit.
    outLabel->setText (ed::outClipTexts[processor.getClipIndicator() >= 1.0f ? 1 : 0],
                       juce::dontSendNotification);
    addAndMakeVisible (*outLabel);

    repaint();
}

Bottom::~Bottom()
{
    // The label detaches its look-and-feel itself; the rest goes in reverse order of creation.
    outLabel.reset();
    outputKnob.reset();
    limiterToggle.reset();
    filterToggle.reset();
    impulseList.reset();
    resampleButton.reset();
    logoButton.reset();
}

float Bottom::parameter (int index) const
{
    return processor.getParameterValue (index);
}

void Bottom::setParameter (int index, float value)
{
    processor.setParameterValue (index, value);
}

void Bottom::openAbout()
{
    // The editor while it still exists, otherwise whatever top-level component holds the panel.
    auto* target = editor != nullptr ? editor.getComponent() : getTopLevelComponent();
    Torvel::About::showAboutDialog (target, processor.getEditorScale());
}

void Bottom::paint (juce::Graphics& g)
{
    g.setColour (ed::panelBlack);
    // Only the union of the two rectangles is filled black; the rest of the panel is left
    // unfilled.
    const auto area = ed::topBarRects[0].rectangle().getUnion (ed::topBarRects[1].rectangle());
    g.fillRect (area);
}

void Bottom::resized()
{
    auto r = getLocalBounds();
    // Each slot takes at most what is left. In a panel narrower than the 662 pixels the slots add
    // up to, the later slots get zero width instead of negative.
    const auto take = [&r] (int width) { return r.removeFromLeft (juce::jmin (width, r.getWidth())); };

    logoButton->setBounds (take (30));
    // 132 and then 5 pixels left empty.
    take (5 + 127);
    take (5);
    resampleButton->setBounds (take (30).reduced (4));
    impulseList->setBounds (take (256));
    take (5);
    filterToggle->setBounds (take (58));
    limiterToggle->setBounds (take (58));
    outputKnob->setBounds (take (30));
    // Moved 5 pixels left, overlapping the end of the knob's slot.
    outLabel->setBounds (take (58).translated (-5, 0));
}

void Bottom::refreshFromProcessor()
{
    auto& filterButton = filterToggle->getButton();
    // Every value is set without notification, so no onClick or onValueChange fires and nothing is
    // written back to the processor.
    filterButton.setToggleState (parameter (HostIndex::outputFilterOn) >= 0.5f, juce::dontSendNotification);
    // The knobs read their values through the same accessors they were created with.
    filterKnobs.refresh (access);
    filterToggle->updateKnobsButton();

    limiterToggle->getButton().setToggleState (parameter (HostIndex::limiterOn) >= 0.5f,
                                               juce::dontSendNotification);
    resampleButton->setToggleState (parameter (HostIndex::autoIrResampleOn) >= 0.5f,
                                    juce::dontSendNotification);
    outputKnob->setValue (parameter (HostIndex::outputVolume), juce::dontSendNotification);

    // Any nonzero indicator counts as clipping here.
    outLabel->clipping = processor.getClipIndicator() != 0.0f;
    outLabel->setText (ed::outClipTexts[outLabel->clipping ? 1 : 0], juce::dontSendNotification);
    // The bar reads the flag at paint time, so a flag change with unchanged text still needs this
    // repaint.
    outLabel->repaint();
}

void Bottom::showImpulsePath (const juce::String& path)
{
    // The resample button shows only while a path is shown; an empty path hides it.
    resampleButton->setVisible (path.isNotEmpty());
}

void Bottom::setImpulseList (std::unique_ptr<juce::Component> list)
{
    // A null list is ignored and the current list or placeholder stays.
    if (list == nullptr)
        return;
    // The move destroys the previous list or placeholder.
    impulseList = std::move (list);
    addAndMakeVisible (*impulseList);
    // Lays the panel out again so the new list gets the 256-pixel slot.
    resized();
}
} // namespace Torvel::Panel
