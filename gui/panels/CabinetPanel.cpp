// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/panels/CabinetPanel.h"

#include "gui/common/EditorConstants.h"
#include "gui/icons/IconButtons.h"
#include "plugin/ParameterIndex.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Torvel::Panel
{
namespace
{
    // Every fade in this panel runs on the desktop's shared animator, so the destructor cancels
    // what it still holds for this panel's components.
    juce::ComponentAnimator& animator()
    {
        return juce::Desktop::getInstance().getAnimator();
    }

    // The visible flag is set to the final state at once, after the animation starts, so later
    // checks such as isVisible already read the target state while the fade is still running.
    void fade (juce::Component& component, bool in, int ms)
    {
        if (in)
            animator().fadeIn (&component, ms);
        else
            animator().fadeOut (&component, ms);
        component.setVisible (in);
    }
} // namespace

// Side 0 maps to A's host indices and any other value to B's; both tables are built once, on the
// first call.
const Cabinet::SideParameters& Cabinet::parametersOf (int side) noexcept
{
    using namespace HostIndex;
    static const SideParameters a{ cabOnA,       cabTypeA,   micTypeA,   micPhaseOnA,
                                   micAngledOnA, micVolumeA, micPanningA };
    static const SideParameters b{ cabOnB,       cabTypeB,   micTypeB,   micPhaseOnB,
                                   micAngledOnB, micVolumeB, micPanningB };
    return side == 0 ? a : b;
}

Cabinet::Cabinet (EditorInterface& processorToUse)
    : EnterParent (static_cast<juce::Component&> (*this))
    , processor (processorToUse)
{
    setComponentID (shared::editor::cabinetPanelName);
    content = std::make_unique<juce::Component>();

    // Side index 0 is A and 1 is B, matching parametersOf; each side gets the cabinet and
    // microphone choice parameters for its own host indices.
    for (int side = 0; side < 2; ++side)
    {
        const auto& p = parametersOf (side);
        sides.add (new Torvel::Control::Cabinet (side, processor.getChoiceParameter (p.cabType),
                                                 processor.getChoiceParameter (p.micType)));
        content->addAndMakeVisible (sides[side]);
    }

    // The order of adding fixes the indices that getButton and the handlers use: 0 is the eye, 1
    // is the channel button.
    buttons.add (new Torvel::Button::ShowHide());
    buttons.add (new Torvel::Button::Channel());
    auto& eye = *buttons[0];
    eye.onClick = [this] { eyeClicked(); };
    // The eye and the content both start from the processor's stored view flag, set without
    // notification so no click handler runs during construction.
    eye.setToggleState (processor.isCabinetViewShown(), juce::dontSendNotification);
    content->setVisible (processor.isCabinetViewShown());
    buttons[1]->onClick = [this] { channelClicked(); };

    mixSlider = std::make_unique<Torvel::Slider> (Torvel::Slider::mix);
    auto& mix = mixSlider->getSlider();
    // The start value is set without notification, so construction writes nothing back to the
    // host.
    mix.setValue (value (HostIndex::micMixAB), juce::dontSendNotification);
    // Each user move writes the slider value to micMixAB and then relabels the slider.
    mix.onValueChange = [this]
    {
        write (HostIndex::micMixAB, (float) mixSlider->getSlider().getValue());
        mixSlider->updateLabels();
    };
    // A drag keeps the content on screen while the eye is off; see sliderDragStarted and
    // sliderDragEnded.
    mix.onDragStart = [this] { sliderDragStarted(); };
    mix.onDragEnd = [this] { sliderDragEnded(); };
    content->addAndMakeVisible (*mixSlider);
    // This needs mixSlider to exist already, because it fades the mix slider as well as the
    // per-side slider containers.
    updateStereoControls();
    mixSlider->updateLabels();

    content->addAndMakeVisible (buttons[1]);
    // addChildComponent keeps the visible flag that was set on content above.
    addChildComponent (*content); // visible already exactly when the view is on
    // Both buttons flip their own state on click, so their onClick handlers read the new state.
    for (auto* button : buttons)
        button->setClickingTogglesState (true);
    // On the panel itself, so it stays reachable while the content is hidden.
    addAndMakeVisible (eye);

    for (int side = 0; side < 2; ++side)
    {
        const auto& p = parametersOf (side);
        auto& control = *sides[side];
        for (int k = 0; k < 2; ++k)
        {
            // k 0 is the side's volume slider and k 1 is its pan slider; the lambda captures the
            // host index, so each slider writes only its own parameter.
            const int parameter = k == 0 ? p.volume : p.pan;
            auto& slider = *control.getSlider (k);
            // onValueChange is assigned only after this, so this synchronous notification writes
            // nothing to the host.
            slider.setValue (value (parameter), juce::sendNotificationSync);
            slider.onValueChange = [this, side, k, parameter]
            {
                write (parameter, (float) sides[side]->getSlider (k)->getValue());
                sides[side]->updateSliderLabels (k);
            };
            slider.onDragStart = [this] { sliderDragStarted(); };
            slider.onDragEnd = [this] { sliderDragEnded(); };
        }
    }

    for (int side = 0; side < 2; ++side)
    {
        const auto& p = parametersOf (side);
        auto& control = *sides[side];
        // On a side, button 0 is cabinet on/off, 1 is phase and 2 is the angled microphone.
        auto& onOff = *control.getButton (0);
        onOff.setToggleState (isOn (p.cabOn), juce::dontSendNotification);
        onOff.onClick = [this, side]
        {
            const bool on = sides[side]->getButton (0)->getToggleState();
            writeToggle (parametersOf (side).cabOn, on);
            sides[side]->setCabinetEnabled (on);
        };
        // The side starts disabled: with the negation, the first refresh always acts.
        control.setCabinetEnabled (!isOn (p.cabOn));

        auto& phase = *control.getButton (1);
        phase.setToggleState (isOn (p.phase), juce::dontSendNotification);
        phase.onClick = [this, side]
        { writeToggle (parametersOf (side).phase, sides[side]->getButton (1)->getToggleState()); };
        auto& angled = *control.getButton (2);
        angled.setToggleState (isOn (p.angled), juce::dontSendNotification);
        // Besides writing its parameter, the angled button asks for a new microphone pad picture.
        angled.onClick = [this, side] { angledClicked (side); };
    }

    // refreshList selects each list without notification before its onChange is attached, so
    // filling the lists writes nothing.
    for (int side = 0; side < 2; ++side)
    {
        for (int list = 0; list < 2; ++list)
        {
            refreshList (side, list);
            sides[side]->getComboBox (list)->onChange = [this, side, list]
            {
                const auto& p = parametersOf (side);
                // List 0 is the cabinet type and list 1 the microphone type. writeChoice skips an
                // index out of range, such as -1. The buttons are then updated from the parameter
                // as it now stands, so a skipped write leaves them matching the host.
                const int index = sides[side]->getComboBox (list)->getSelectedItemIndex();
                writeChoice (list == 0 ? p.cabType : p.micType, index);
                if (list == 1)
                    microphoneChanged (side);
                sides[side]->getList (list)->updateButtons (choiceIndex (list == 0 ? p.cabType : p.micType));
            };
        }
    }

    // The panel's own look and feel; the destructor detaches it before the member is destroyed.
    setLookAndFeel (&lookAndFeel);
}

Cabinet::~Cabinet()
{
    // Detached first, so nothing refers to the lookAndFeel member while it is being destroyed.
    setLookAndFeel (nullptr);
    // Pending fades on the shared animator name these components, so they are cancelled before the
    // components are destroyed below.
    animator().cancelAnimation (content.get(), false);
    if (mixSlider != nullptr)
        animator().cancelAnimation (mixSlider.get(), false);
    for (auto* side : sides)
        animator().cancelAnimation (&side->getSliderContainer(), false);
    // The children go first, then the content that held them.
    buttons.clear();
    mixSlider.reset();
    sides.clear();
    content.reset();
}

// Uses the choice parameter's own index when the interface returns one; otherwise it rounds the
// stored value, for example 2.6 becomes 3.
int Cabinet::choiceIndex (int index) const
{
    if (auto* choice = processor.getChoiceParameter (index))
        return choice->getIndex();
    return juce::roundToInt (value (index));
}

// Writes only a valid choice: with 5 choices, 0 to 4 are converted to their normalised value,
// while -1 or 5 write nothing.
void Cabinet::writeChoice (int index, int choice)
{
    if (auto* parameter = processor.getChoiceParameter (index))
        if (juce::isPositiveAndBelow (choice, parameter->choices.size()))
            write (index, parameter->convertTo0to1 ((float) choice));
}

// The selection is set without notification, so onChange does not fire; the list's buttons follow
// the same index.
void Cabinet::refreshList (int side, int list)
{
    const auto& p = parametersOf (side);
    const int index = choiceIndex (list == 0 ? p.cabType : p.micType);
    sides[side]->getComboBox (list)->setSelectedItemIndex (index, juce::dontSendNotification);
    sides[side]->getList (list)->updateButtons (index);
}

void Cabinet::showContent (bool shown, int fadeMs)
{
    fade (*content, shown, fadeMs);
}

// The eye stores its state in the processor, then fades the content in or out with the time for
// the new state.
void Cabinet::eyeClicked()
{
    const bool shown = buttons[0]->getToggleState();
    processor.setCabinetViewShown (shown);
    showContent (shown, shown ? fadeInMs : fadeOutMs);
}

// Writes the stereo flag, raises the processor's stereoCabChanged flag, then switches which
// sliders show.
void Cabinet::channelClicked()
{
    writeToggle (HostIndex::stereoCabIrOn, buttons[1]->getToggleState());
    ChangeFlags::raise (processor.getChangeFlags().stereoCabChanged);
    updateStereoControls();
}

void Cabinet::updateStereoControls()
{
    // With stereoCabIrOn at 1.0, both sides' slider containers fade in and the mix slider fades
    // out; at 0.0 the reverse happens.
    const bool stereo = isOn (HostIndex::stereoCabIrOn);
    for (auto* side : sides)
        fade (side->getSliderContainer(), stereo, stereoFadeMs);
    fade (*mixSlider, !stereo, stereoFadeMs);
}

void Cabinet::sliderDragStarted()
{
    // With the eye already on, the content is shown and nothing is pinned. Otherwise the eye is
    // switched on silently, which stops mouseExitParent from hiding the content during the drag.
    if (processor.isCabinetViewShown())
        return;
    temporarilyShown = true;
    buttons[0]->setToggleState (true, juce::dontSendNotification);
    processor.setCabinetViewShown (true);
}

void Cabinet::sliderDragEnded()
{
    // Goes on only when the pin and the view flag agree. A drag that pinned the view, with the
    // view still on, is unpinned here. If the eye was on before the drag, the pin was never set,
    // so the two differ and nothing changes.
    if (temporarilyShown != processor.isCabinetViewShown())
        return;
    temporarilyShown = false;
    buttons[0]->setToggleState (false, juce::dontSendNotification);
    processor.setCabinetViewShown (false);
    // The pin held the content while the pointer went away: that exit is now due.
    if (!isMouseOver (true))
        showContent (false, fadeOutMs);
}

void Cabinet::microphoneChanged (int side)
{
    // Passes the microphone list's selected ID, the angled button's state and whether this is side
    // A; nothing happens when no callback is set.
    if (onMicPadImage)
        onMicPadImage (sides[side]->getComboBox (1)->getSelectedId(),
                       sides[side]->getButton (2)->getToggleState(), side == 0);
}

void Cabinet::angledClicked (int side)
{
    // The parameter is written before the picture request, so the request reflects the new angle.
    writeToggle (parametersOf (side).angled, sides[side]->getButton (2)->getToggleState());
    microphoneChanged (side);
}

void Cabinet::mouseEnterParent (const juce::MouseEvent&)
{
    // With the eye on, the content stays shown; only with it off does the pointer's entry or exit
    // fade it.
    if (!buttons[0]->getToggleState())
        showContent (true, fadeInMs);
}

void Cabinet::mouseExitParent (const juce::MouseEvent&)
{
    if (!buttons[0]->getToggleState())
        showContent (false, fadeOutMs);
}

void Cabinet::refreshFromProcessor()
{
    for (int side = 0; side < 2; ++side)
    {
        const auto& p = parametersOf (side);
        // Toggle states are set silently first; the sides' enabled states follow from the
        // parameters in the next pass.
        sides[side]->getButton (0)->setToggleState (isOn (p.cabOn), juce::dontSendNotification);
        sides[side]->getButton (1)->setToggleState (isOn (p.phase), juce::dontSendNotification);
        sides[side]->getButton (2)->setToggleState (isOn (p.angled), juce::dontSendNotification);
    }
    for (int side = 0; side < 2; ++side)
        sides[side]->setCabinetEnabled (isOn (parametersOf (side).cabOn));

    const bool shown = processor.isCabinetViewShown();
    // Visibility is set directly, with no fade, to match the stored flag.
    buttons[0]->setToggleState (shown, juce::dontSendNotification);
    content->setVisible (shown);

    // Only when the state changes does this synchronous notification run channelClicked. That
    // handler writes the same value back, raises stereoCabChanged and fades the slider sets. An
    // unchanged state runs nothing.
    buttons[1]->setToggleState (isOn (HostIndex::stereoCabIrOn), juce::sendNotificationSync);

    for (int side = 0; side < 2; ++side)
        for (int list = 0; list < 2; ++list)
            refreshList (side, list);

    // The value is set silently, so the labels are updated by hand; the same holds for the side
    // sliders below.
    mixSlider->getSlider().setValue (value (HostIndex::micMixAB), juce::dontSendNotification);
    mixSlider->updateLabels();
    for (int side = 0; side < 2; ++side)
    {
        const auto& p = parametersOf (side);
        for (int k = 0; k < 2; ++k)
        {
            sides[side]->getSlider (k)->setValue (value (k == 0 ? p.volume : p.pan),
                                                  juce::dontSendNotification);
            sides[side]->updateSliderLabels (k);
        }
    }
}

void Cabinet::resized()
{
    const auto bounds = getLocalBounds();
    content->setBounds (bounds);

    auto area = bounds;
    // A width of 400 gives (400 - 40) / 2 = 180 per side, leaving a 40-wide column in the middle
    // for the buttons.
    const int sideWidth = (area.getWidth() - middleWidth) / 2;
    sides[0]->setBounds (area.removeFromLeft (sideWidth));
    sides[1]->setBounds (area.removeFromRight (sideWidth));

    for (auto* button : buttons)
    {
        // Each button takes the next row of up to 30 from the top of the middle column. With a
        // 40-wide column, x is 5 + 2 = 7 in, leaving 33, so the button gets its full 26.
        const auto strip = area.removeFromTop (juce::jmin (area.getHeight(), buttonRowHeight));
        const int x = strip.getX() + juce::jmin (strip.getWidth(), 5) + 2;
        button->setBounds (x, strip.getY() + 2, juce::jmin (buttonSize, juce::jmax (0, strip.getRight() - x)),
                           buttonSize);
    }

    // At a width of 400 the inset is (400 - 40) / 4 = 90, so the mix slider spans the middle 220
    // across the bottom 30.
    const int inset = (bounds.getWidth() - middleWidth) / 4;
    mixSlider->setBounds (bounds.withTrimmedTop (bounds.getHeight() - mixSliderHeight).reduced (inset, 0));
}
} // namespace Torvel::Panel
