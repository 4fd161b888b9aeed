// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/DrivemodellerCellaroAudioProcessorEditor.h"

#include "gui/editor/EditorParameters.h"
#include "gui/editor/EditorPictures.h"
#include "gui/editor/MessageBoxes.h"
#include "gui/editor/MicrophonePadLayout.h"
#include "gui/editor/SystemOpener.h"
#include "plugin/AppInfo.h"
#include "plugin/ChoiceLists.h"
#include "plugin/ParameterIndex.h"
#include "plugin/presets/FactoryPresetInstaller.h"
#include "resources/ArtworkLayout.h"

#include <cmath>
#include <utility>

namespace
{
using namespace Torvel::EditorParameters;
namespace Pictures = Torvel::EditorPictures;

// Choice counts are taken from the choice lists so that normalised parameter values map onto the
// right number of switch positions and microphone types.
constexpr int numAmpTypes = (int) std::size (choices::ampType);
constexpr int numAmpChannels = (int) std::size (choices::ampChannel);
constexpr int numMicTypes = (int) std::size (choices::micType);
// Number of frames in each amp switch picture strip.
constexpr int switchPositions = 3;
// Frame counts into which the knob and EQ strip pictures are cut.
constexpr int knobFrames = 101;
constexpr int eqFrames = 33;
// Drag lengths of the two vertical switches; resized sets them again after the first layout.
constexpr int typeSwitchDragLength = 70;
constexpr int channelSwitchDragLength = 80;
// A pad move changes a parameter only when it differs from the processor's value by more than
// this, so quiet refreshes that set the pad do not write the same value back.
constexpr float padDeadBand = 0.001f;

// One control's component name, which findControl looks up; its HostIndex parameter; and its
// ArtworkLayout picture.
struct KnobSpec
{
    const char* name;
    int parameter;
    int picture;
};

// Indices in this table match those in toneKnobs, and refreshAmpControls reads each knob's
// parameter through the same index.
constexpr std::array<KnobSpec, 6> toneKnobSpecs{ {
    { "ampGainKnob_", HostIndex::ampGain, ArtworkLayout::gainKnob },
    { "ampLowKnob_", HostIndex::ampLow, ArtworkLayout::lowKnob },
    { "ampMidKnob_", HostIndex::ampMid, ArtworkLayout::midKnob },
    { "ampHighKnob_", HostIndex::ampHigh, ArtworkLayout::highKnob },
    { "ampPresenceKnob_", HostIndex::ampPresence, ArtworkLayout::presenceKnob },
    { "ampMasterKnob_", HostIndex::ampMaster, ArtworkLayout::masterKnob },
} };

// The second slider is named for 240 Hz and drives the 320 Hz band's parameter.
constexpr std::array<KnobSpec, 5> eqSliderSpecs{ {
    { "ampEQFreqLevel80Slider_", HostIndex::ampEQFreqLevel80, ArtworkLayout::eqSlider80 },
    { "ampEQFreqLevel240Slider_", HostIndex::ampEQFreqLevel320, ArtworkLayout::eqSlider240 },
    { "ampEQFreqLevel750Slider_", HostIndex::ampEQFreqLevel750, ArtworkLayout::eqSlider750 },
    { "ampEQFreqLevel2200Slider_", HostIndex::ampEQFreqLevel2200, ArtworkLayout::eqSlider2200 },
    { "ampEQFreqLevel6600Slider_", HostIndex::ampEQFreqLevel6600, ArtworkLayout::eqSlider6600 },
} };

// The choice index plus one gives a microphone type counted from 1, the range that setMicPadImage
// accepts.
int micType (const EditorInterface& p, int parameter)
{
    return choiceIndex (p, parameter, numMicTypes) + 1;
}

// Sets the colour on the component and then on every descendant, depth first.
void setColourRecursively (juce::Component& component, int colourId, juce::Colour colour)
{
    component.setColour (colourId, colour);
    for (auto* child : component.getChildren())
        setColourRecursively (*child, colourId, colour);
}
} // namespace

//==============================================================================
DrivemodellerCellaroAudioProcessorEditor::DrivemodellerCellaroAudioProcessorEditor (
    juce::AudioProcessor& host, EditorInterface& p, const FactoryPresetArchive* builtInPresetsIn)
    : juce::AudioProcessorEditor (host)
    , processor (p)
    , builtInPresets (builtInPresetsIn)
{
    // The factory presets go in before the preset box first lists the folder.
    loadSettings();
    // The preset library must exist before installDefaultPresets runs, because the installer asks
    // it for the preset folder; false does not force a reinstall.
    presetLibrary = std::make_unique<PresetLibrary> (processor);
    installDefaultPresets (false);

    // Colour pairs that applyCabinetColours, at the end of the constructor, sets on every
    // descendant of the cabinet section.
    cabinetColours = {
        { juce::ComboBox::textColourId, juce::Colour (0xffffffff) },
        { juce::ComboBox::backgroundColourId, juce::Colour (0xff3d3d3d) },
        { juce::Slider::thumbColourId, juce::Colour (0xffffffff) },
        { juce::Slider::trackColourId, juce::Colour (0xffb3b3b3) },
        { juce::Slider::backgroundColourId, juce::Colour (0xff3d3d3d) },
        { juce::Label::textColourId, juce::Colour (0xffffffff) },
        { juce::TextButton::textColourOffId, juce::Colour (0xff3d3d3d) },
        { juce::TextButton::textColourOnId, juce::Colour (0xffd9d9d9) },
        { juce::TextButton::buttonOnColourId, juce::Colour (0xffffffff) },
        { juce::TextButton::buttonColourId, juce::Colour (0x223d3d3d) },
    };
    // Undone by setLookAndFeel(nullptr) as the last step of the destructor.
    setLookAndFeel (&lookAndFeel->get());

    // The background is added first so that it sits behind everything else. The amp container is
    // added before buildAmpControls, which fills it.
    background.setImage (Pictures::cached (ArtworkLayout::background));
    addAndMakeVisible (background);
    addAndMakeVisible (ampContainer);
    buildAmpControls();

    padA = std::make_unique<TorvelMicSliderJ5> ("micAxisDistancePadA_");
    padB = std::make_unique<TorvelMicSliderJ5> ("micAxisDistancePadB_");
    // With xForward false, bindPad writes pad A's axis as one minus its x position, so the two
    // pads mirror each other horizontally.
    padA->xForward = false;
    padA->yForward = true;
    padB->xForward = true;
    padB->yForward = true;
    for (auto* pad : { padA.get(), padB.get() })
        addAndMakeVisible (*pad);
    // Each pad is bound to its parameters before setMicPadImage gives it its bounds, picture,
    // handle and drag area.
    bindPad (*padA, HostIndex::micAxisA, HostIndex::micDistanceA);
    setMicPadImage (micType (processor, HostIndex::micTypeA), isOn (processor, HostIndex::micAngledOnA),
                    true);
    bindPad (*padB, HostIndex::micAxisB, HostIndex::micDistanceB);
    setMicPadImage (micType (processor, HostIndex::micTypeB), isOn (processor, HostIndex::micAngledOnB),
                    false);
    updatePadVisibility();

    // All guards are cleared and every change flag is raised, including refreshAll, so the first
    // timer tick runs a full refresh of every section.
    clearRefreshGuards();
    auto& flags = processor.getChangeFlags();
    for (auto* flag : { &flags.recheckPresetMark, &flags.refreshAll, &flags.refreshProgramDisplay,
                        &flags.cabinetAChanged, &flags.cabinetBChanged, &flags.stereoCabChanged,
                        &flags.micAChanged, &flags.micBChanged, &flags.impulsePathChanged })
        ChangeFlags::raise (*flag);

    // The impulse loader reports back through these callbacks and uses this editor as the owner of
    // its warnings.
    topBar = std::make_unique<Torvel::Drivemodeller::Panel::Top> (processor, *this);
    addAndMakeVisible (*topBar);
    bottomBar = std::make_unique<Torvel::Panel::Bottom> (processor, this);
    impulseLoader = std::make_unique<Torvel::ImpulseFileLoader> (processor);
    impulseLoader->warningOwner = this;
    impulseLoader->showImpulsePath = [this] (const juce::String& path) { showImpulsePath (path); };
    impulseLoader->markImpulsePathRefreshed = [this] { skipNextImpulseRefresh(); };
    {
        auto list = std::make_unique<Torvel::List::Impulse> (processor);
        list->onLoadFile = [this] (const juce::String& path) { loadImpulseResponseFile (path); };
        list->onUnloaded = [this]
        {
            bottomBar->showImpulsePath ({});
            skipNextImpulseRefresh();
        };
        // A raw pointer is kept before ownership moves to the bottom bar; the destructor nulls it
        // before the bottom bar is destroyed.
        impulseList = list.get();
        bottomBar->setImpulseList (std::move (list));
    }
    addAndMakeVisible (*bottomBar);
    cabinetSection = std::make_unique<Torvel::Panel::Cabinet> (processor);
    // The cabinet section changes a pad's picture through the same method that the timer refresh
    // uses.
    cabinetSection->onMicPadImage = [this] (int type, bool angled, bool sideA)
    { setMicPadImage (type, angled, sideA); };
    addAndMakeVisible (*cabinetSection);
    // The editor's only tooltip is the impulse list's reason for a file that did not load; a
    // plug-in's window shows none without a tooltip window of its own.
    tooltipWindow = std::make_unique<Torvel::ScaledTooltipWindow> (this, tooltipDelayMs);

    // The fixed 1.0 aspect ratio keeps the window square while it is resized. firstLayout makes
    // the next resized place every control in design coordinates.
    setResizable (true, true);
    if (auto* constrainer = getConstrainer())
        constrainer->setFixedAspectRatio (1.0);
    firstLayout = true;

    // The side comes from the scale saved by the last resized, so the editor reopens at its last
    // size within the limits.
    const int side = initialSide (defaultWidth, defaultHeight, processor.getEditorScale());
    setSize (side, side);
    setResizeLimits (minimumSize, minimumSize, maximumSize, maximumSize);

    // One tick runs at once, while the flags raised above are still up, so the editor is filled
    // before the timer starts.
    timerCallback();
    startTimerHz (timerHz);
    // Applied last, after the cabinet section and its children exist.
    applyCabinetColours();
}

DrivemodellerCellaroAudioProcessorEditor::~DrivemodellerCellaroAudioProcessorEditor()
{
    // The default size is written before anything is torn down.
    saveSettings();
    // The timer stops first so that no tick reaches the members that are reset below.
    stopTimer();
    // Menus and boxes opened from this window close with it; their callbacks hold safe pointers.
    dismissOpenMenus();
    // Members are released roughly in reverse order of creation; impulseList is nulled before the
    // bottom bar that owns it goes.
    tooltipWindow.reset();
    cabinetColours.clear();
    impulseList = nullptr;
    bottomBar.reset();
    impulseLoader.reset();
    cabinetSection.reset();
    topBar.reset();
    padB.reset();
    padA.reset();
    sagKnob.reset();
    biasKnob.reset();
    for (auto it = eqSliders.rbegin(); it != eqSliders.rend(); ++it)
        it->reset();
    ampEQOnSwitch.reset();
    for (auto it = toneKnobs.rbegin(); it != toneKnobs.rend(); ++it)
        it->reset();
    ampModOnSwitch.reset();
    ampChannelSwitch.reset();
    ampTypeSwitch.reset();
    ampOnSwitch.reset();
    setLookAndFeel (nullptr);
}

//==============================================================================
void DrivemodellerCellaroAudioProcessorEditor::buildAmpControls()
{
    // Counts the placed controls. The order of place calls must match the order of
    // ArtworkLayout::controls, which resized uses to set each control's bounds by index.
    size_t next = 0;
    auto place = [this, &next] (juce::Component& c)
    {
        ampContainer.addAndMakeVisible (c);
        ampControls[next++] = &c;
    };

    ampOnSwitch = std::make_unique<Torvel2StateButton> ("ampOnSwitch_");
    ampOnSwitch->setImage (Pictures::cached (ArtworkLayout::powerSwitch));
    // Initial states are set without notification so that building the controls writes nothing
    // back to the processor.
    ampOnSwitch->setToggleState (isOn (processor, HostIndex::ampOn), juce::dontSendNotification);
    ampOnSwitch->onClick = [this]
    { assignBool (processor, HostIndex::ampOn, ampOnSwitch->getToggleState()); };
    place (*ampOnSwitch);

    ampTypeSwitch = std::make_unique<TorvelVerticalSwitchJ5> ("ampTypeSwitch_");
    ampTypeSwitch->setDragLength (typeSwitchDragLength);
    place (*ampTypeSwitch);
    ampChannelSwitch = std::make_unique<TorvelVerticalSwitchJ5> ("ampChannelSwitch_");
    ampChannelSwitch->setDragLength (channelSwitchDragLength);
    place (*ampChannelSwitch);

    ampModOnSwitch = std::make_unique<Torvel2StateButton> ("ampModOnSwitch_");
    ampModOnSwitch->setToggleState (isOn (processor, HostIndex::ampModOn), juce::dontSendNotification);
    ampModOnSwitch->onClick = [this]
    { assignBool (processor, HostIndex::ampModOn, ampModOnSwitch->getToggleState()); };
    place (*ampModOnSwitch);

    for (size_t i = 0; i < toneKnobs.size(); ++i)
    {
        const auto& spec = toneKnobSpecs[i];
        toneKnobs[i] = std::make_unique<TorvelKnob10> (spec.name);
        toneKnobs[i]->setImage (Pictures::cached (spec.picture), knobFrames);
        // Alt with a double click returns the tone knobs, EQ sliders and bias to 0.5, and the sag
        // knob to 0.0.
        bindSlider (*toneKnobs[i], spec.parameter, 0.5);
        place (*toneKnobs[i]);
    }

    ampEQOnSwitch = std::make_unique<Torvel2StateButton> ("ampEQOnSwitch_");
    ampEQOnSwitch->setToggleState (isOn (processor, HostIndex::ampEQOn), juce::dontSendNotification);
    ampEQOnSwitch->onClick = [this]
    { assignBool (processor, HostIndex::ampEQOn, ampEQOnSwitch->getToggleState()); };
    place (*ampEQOnSwitch);

    // The switches' pictures depend on the amp's state; their positions need the pictures'
    // position counts first.
    updateAmpSwitchImages();
    // Positions come from choiceIndex over the number of choices, and the value callbacks are
    // attached only after the positions have been set.
    ampTypeSwitch->setPosition (choiceIndex (processor, HostIndex::ampType, numAmpTypes),
                                juce::dontSendNotification);
    ampChannelSwitch->setPosition (choiceIndex (processor, HostIndex::ampChannel, numAmpChannels),
                                   juce::dontSendNotification);
    ampTypeSwitch->onValueChange = [this]
    { assignChoice (processor, HostIndex::ampType, ampTypeSwitch->getPosition(), numAmpTypes); };
    ampChannelSwitch->onValueChange = [this]
    { assignChoice (processor, HostIndex::ampChannel, ampChannelSwitch->getPosition(), numAmpChannels); };

    for (size_t i = 0; i < eqSliders.size(); ++i)
    {
        const auto& spec = eqSliderSpecs[i];
        eqSliders[i] = std::make_unique<TorvelMovingBackgroundVerticalSlider> (spec.name);
        eqSliders[i]->setBackgroundStrip (Pictures::cached (spec.picture), eqFrames);
        bindSlider (*eqSliders[i], spec.parameter, 0.5);
        place (*eqSliders[i]);
    }

    biasKnob = std::make_unique<TorvelKnobPlusMin10> ("ampBiasKnob_");
    biasKnob->setImage (Pictures::cached (ArtworkLayout::biasKnob), knobFrames);
    bindSlider (*biasKnob, HostIndex::ampBias, 0.5);
    place (*biasKnob);
    sagKnob = std::make_unique<TorvelKnob10> ("ampSagKnob_");
    sagKnob->setImage (Pictures::cached (ArtworkLayout::sagKnob), knobFrames);
    bindSlider (*sagKnob, HostIndex::ampSag, 0.0);
    place (*sagKnob);
    // Checks that every slot of ampControls was filled exactly once.
    jassert (next == ampControls.size());
}

void DrivemodellerCellaroAudioProcessorEditor::bindSlider (juce::Slider& slider, int parameter,
                                                           double doubleClick)
{
    // A double click with Alt held sets the slider to the given value.
    slider.setDoubleClickReturnValue (true, doubleClick, juce::ModifierKeys::altModifier);
    // The slider starts at the parameter's value without notification.
    slider.setValue (value (processor, parameter), juce::dontSendNotification);
    // The slider is captured by reference, so the callback relies on the slider living as long as
    // this editor's member that owns it.
    slider.onValueChange = [this, &slider, parameter]
    { assign (processor, parameter, (float) slider.getValue()); };
}
void DrivemodellerCellaroAudioProcessorEditor::bindPad (TorvelMicSliderJ5& pad, int axisParameter,
                                                        int distanceParameter)
{
    pad.setValueX (value (processor, axisParameter), juce::dontSendNotification);
    pad.setValueY (value (processor, distanceParameter), juce::dontSendNotification);
    pad.onValueChange = [this, &pad, axisParameter, distanceParameter]
    {
        // Example: with xForward false, an x position of 0.3 becomes an axis value of 0.7. Each
        // value is written only when it moves past the dead band.
        const float a = pad.xForward ? pad.getPositionX() : 1.0f - pad.getPositionX();
        if (std::abs (value (processor, axisParameter) - a) > padDeadBand)
            assign (processor, axisParameter, a);
        const float b = pad.yForward ? pad.getPositionY() : 1.0f - pad.getPositionY();
        if (std::abs (value (processor, distanceParameter) - b) > padDeadBand)
            assign (processor, distanceParameter, b);
    };
}

void DrivemodellerCellaroAudioProcessorEditor::updateAmpSwitchImages()
{
    if (isOn (processor, HostIndex::ampOn))
    {
        // The type switch picture changes with the amp's on state.
        ampTypeSwitch->setImage (Pictures::cached (ArtworkLayout::typeSwitchOn), switchPositions);
        // Any other type index leaves the channel switch's picture as it is.
        const int type =
            (int) std::lround (value (processor, HostIndex::ampType) * (float) (numAmpTypes - 1));
        if (type >= 0 && type < numAmpTypes)
            ampChannelSwitch->setImage (Pictures::cached (ArtworkLayout::channelSwitchTypeA + type),
                                        switchPositions);
        ampModOnSwitch->setImage (Pictures::cached (ArtworkLayout::modeSwitchOn));
        ampEQOnSwitch->setImage (Pictures::cached (ArtworkLayout::eqSwitchOn));
    }
    else
    {
        ampTypeSwitch->setImage (Pictures::cached (ArtworkLayout::typeSwitchOff), switchPositions);
        ampChannelSwitch->setImage (Pictures::cached (ArtworkLayout::channelSwitchOff), switchPositions);
        ampModOnSwitch->setImage (Pictures::cached (ArtworkLayout::modeSwitchOff));
        ampEQOnSwitch->setImage (Pictures::cached (ArtworkLayout::eqSwitchOff));
    }
}

void DrivemodellerCellaroAudioProcessorEditor::setMicPadImage (int type, bool angled, bool sideA)
{
    namespace Layout = Torvel::MicrophonePadLayout;
    // Types are counted from 1; any type outside 1 to numMicrophones leaves the pad as it is.
    if (type < 1 || type > Layout::numMicrophones)
        return;
    const auto& mic = Layout::microphones[(size_t) (type - 1)];
    auto& pad = sideA ? *padA : *padB;
    // The pad's bounds, picture, handle size, drag area and picture offset all come from the
    // microphone's layout entry, and each value that has two variants is picked by angled.
    pad.setBounds (sideA ? Layout::padAX : Layout::padBX, Layout::padY, Layout::padWidth, Layout::padHeight);
    showPadPicture (sideA, (sideA ? mic.pictureA : mic.pictureB).pick (angled));
    pad.setHandleSize (mic.handleWidth.pick (angled), mic.handleHeight.pick (angled));
    pad.setDragArea ((sideA ? mic.dragXA : mic.dragXB).pick (angled), mic.dragY.pick (angled), mic.dragWidth,
                     mic.dragHeight.pick (angled));
    pad.setImageOffset (0, mic.offset.pick (angled));
}

void DrivemodellerCellaroAudioProcessorEditor::showPadPicture (bool sideA, int picture)
{
    // Only the frame on the screen is decoded, as it is drawn: a few milliseconds, no waiting.
    (sideA ? *padA : *padB).setFrames (Pictures::microphone (picture));
    // Records which picture each side shows, so that isPadPictureShown can compare against it.
    padPictureShown[sideA ? 0 : 1] = picture;
}

bool DrivemodellerCellaroAudioProcessorEditor::isPadPictureShown (bool sideA, int picture) const noexcept
{
    return padPictureShown[sideA ? 0 : 1] == picture;
}

void DrivemodellerCellaroAudioProcessorEditor::updatePadVisibility()
{
    setPadAVisible (isOn (processor, HostIndex::cabOnA));
    setPadBVisible (isOn (processor, HostIndex::cabOnB));
}

void DrivemodellerCellaroAudioProcessorEditor::setPadAVisible (bool visible)
{
    padA->setVisible (visible);
}

void DrivemodellerCellaroAudioProcessorEditor::setPadBVisible (bool visible)
{
    padB->setVisible (visible);
}

void DrivemodellerCellaroAudioProcessorEditor::applyCabinetColours()
{
    // Only the cabinet section's children and their descendants get the colours, not the section
    // itself; every pair is applied to each one.
    for (auto* child : cabinetSection->getChildren())
        for (const auto& [id, colour] : cabinetColours)
            setColourRecursively (*child, id, colour);
    repaint();
}

void DrivemodellerCellaroAudioProcessorEditor::refreshCabinetSection()
{
    cabinetSection->refreshFromProcessor();
    // The refresh guards are cleared after the cabinet section has refreshed, so the next full
    // refresh skips nothing.
    clearRefreshGuards();
}

void DrivemodellerCellaroAudioProcessorEditor::showImpulsePath (const juce::String& path)
{
    bottomBar->showImpulsePath (path);
    impulseList->showImpulsePath (path);
}

Torvel::ImpulseFileLoader::Result
DrivemodellerCellaroAudioProcessorEditor::loadImpulseResponseFile (const juce::String& path)
{
    return impulseLoader->load (path);
}

void DrivemodellerCellaroAudioProcessorEditor::clearRefreshGuards() noexcept
{
    // Each guard, while set, makes the next full refresh skip one update; timerCallback clears
    // every guard after that refresh either way.
    padAVisibilityGuard = padBVisibilityGuard = false;
    micAImageGuard = micBImageGuard = impulsePathGuard = false;
}

float DrivemodellerCellaroAudioProcessorEditor::getScale() const noexcept
{
    return processor.getEditorScale();
}

//==============================================================================
int DrivemodellerCellaroAudioProcessorEditor::limitSide (double side) noexcept
{
    // NaN, infinite and too-small sides give the minimum, too-large sides give the maximum, and a
    // finite side in range is truncated, for example 700.9 to 700.
    if (!std::isfinite (side) || side < minimumSize)
        return minimumSize;
    return side > maximumSize ? maximumSize : (int) side;
}

int DrivemodellerCellaroAudioProcessorEditor::initialSide (int defaultWidth, int defaultHeight,
                                                           float savedScale) noexcept
{
    // Computed in double precision so that no stored value can overflow the product.
    double width = defaultWidth, height = defaultHeight;
    // Only a finite saved scale above 1 enlarges the default; a scale of 1 or less, or a
    // non-finite one, keeps the default width.
    if (std::isfinite (savedScale) && savedScale > 1.0f)
    {
        width = std::trunc (width * (double) savedScale);
        height = std::trunc (height * (double) savedScale);
    }
    // The window is square: the width decides, as the fixed aspect ratio does.
    juce::ignoreUnused (height);
    return limitSide (width);
}

void DrivemodellerCellaroAudioProcessorEditor::setDefaultSize (int width, int height) noexcept
{
    // Each dimension is clamped on its own with limitSide.
    defaultWidth = limitSide (width);
    defaultHeight = limitSide (height);
}

void DrivemodellerCellaroAudioProcessorEditor::setWindowSize (int side)
{
    const int limited = limitSide (side);
    setSize (limited, limited);
}

void DrivemodellerCellaroAudioProcessorEditor::setCurrentSizeAsDefault()
{
    // The top-level component is measured; inside a host this may be a wrapper around the editor
    // rather than the editor itself.
    const auto* top = getTopLevelComponent();
    setDefaultSize (top->getWidth(), top->getHeight());
    saveSettings();
}

//==============================================================================
void DrivemodellerCellaroAudioProcessorEditor::loadSettings()
{
    // The saved default size goes through setDefaultSize, so stored values outside the limits are
    // clamped.
    settings.loadSettings (EditorSettings::settingsFile());
    setDefaultSize (settings.defaultWidth, settings.defaultHeight);
}

bool DrivemodellerCellaroAudioProcessorEditor::saveSettings()
{
    settings.defaultWidth = defaultWidth;
    settings.defaultHeight = defaultHeight;
    const auto written = settings.saveSettings (EditorSettings::settingsFile());
    // On failure the message is queued and false is returned without waiting for the box.
    if (written.wasOk())
        return true;
    // Not tied to this window, which may be closing, and shown from the message loop: the
    // host may be closing the editor from a call that holds locks a box would wait for.
    juce::MessageManager::callAsync (
        [message = Torvel::Dialogs::wrapLines ("The settings could not be saved to "
                                               + written.getErrorMessage() + ".")]
        { Torvel::Dialogs::showMessageBox ("Settings not saved", message, nullptr, {}); });
    return false;
}

void DrivemodellerCellaroAudioProcessorEditor::installDefaultPresets (bool force)
{
    FactoryPresetInstaller installer (FactoryPresetInstaller::standardSources (builtInPresets),
                                      presetLibrary->getPresetFolder());
    // The install report is kept only when something failed, as a title and text for
    // showPendingMessage.
    const auto report = installer.installDefaultPresets (force, settings.v100Copied);
    // Told once the editor is on the screen (see showPendingMessage): this runs in the
    // constructor, on a host's thread that may hold locks a message box would wait for.
    if (report.failed())
        pendingMessage = { "Factory presets not installed",
                           Torvel::Dialogs::factoryInstallFailureText (report.failures) };
}

bool DrivemodellerCellaroAudioProcessorEditor::showPendingMessage()
{
    // Nothing happens until there is a message and the editor is on screen; timerCallback calls
    // this on every tick.
    if (pendingMessage.first.isEmpty() || !isShowing())
        return false;
    // std::exchange empties the pending message before the box is shown, so each message appears
    // once.
    const auto [title, message] = std::exchange (pendingMessage, {});
    Torvel::Dialogs::showMessageBox (title, message, this, {});
    return true;
}

void DrivemodellerCellaroAudioProcessorEditor::presetLoaded()
{
    auto& flags = processor.getChangeFlags();
    // Every module flag and the preset mark are raised, so the next tick redraws everything from
    // the loaded preset.
    flags.raiseAllModuleFlags();
    ChangeFlags::raise (flags.recheckPresetMark);
    refreshCabinetSection();
}

void DrivemodellerCellaroAudioProcessorEditor::presetSaved (const PresetLibrary::Outcome& outcome)
{
    if (outcome.showMessage)
        Torvel::Dialogs::showMessageBox (outcome.title, outcome.message, this, {});
    // When the save was not applied, the preset box keeps its list and selection.
    if (!outcome.applied)
        return;
    auto& box = topBar->getPresetBox();
    // The box is rescanned before showing the preset, so a newly saved file is among its entries.
    box.rescan();
    box.showPreset (processor.getPresetPath());
    refreshCabinetSection();
}

void DrivemodellerCellaroAudioProcessorEditor::openWithSystem (const juce::String& target)
{
    // An empty string means the target opened; any other string is the problem text to show.
    const auto problem = Torvel::SystemOpener::open (target);
    if (problem.isNotEmpty())
        Torvel::Dialogs::showMessageBox (AppInfo::productName, problem, this, {});
}

juce::Component* DrivemodellerCellaroAudioProcessorEditor::findControl (const juce::String& name) const
{
    // The amp controls are searched first, then the two pads; null entries are skipped and the
    // first name that matches wins.
    for (auto* c : ampControls)
        if (c != nullptr && c->getName() == name)
            return c;
    for (auto* pad : { padA.get(), padB.get() })
        if (pad != nullptr && pad->getName() == name)
            return pad;
    return nullptr;
}

//==============================================================================
void DrivemodellerCellaroAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Black shows wherever the background picture, placed 10 pixels above the top, leaves the
    // window uncovered.
    g.fillAll (juce::Colour (0xff000000));
}

void DrivemodellerCellaroAudioProcessorEditor::resized()
{
    // Bounds are set in design coordinates only once; every later resize changes only the
    // transforms.
    if (firstLayout)
    {
        background.setBounds (0, -10, designSize, designSize);
        ampContainer.setBounds (0, -20, 1300, 500);
        for (size_t i = 0; i < ampControls.size(); ++i)
        {
            const auto& b = ArtworkLayout::controls[i].bounds;
            ampControls[i]->setBounds (b.x, b.y, b.width, b.height);
        }
        ampTypeSwitch->setDragLength (typeSwitchDragLength);
        ampChannelSwitch->setDragLength (channelSwitchDragLength);
        firstLayout = false;
    }

    // Example: a window as wide as designSize gives s = 1, drawing the amp controls and pads at
    // half size and the bars and background at full size.
    const float s = (float) getWidth() / (float) designSize;
    // Stored so that initialSide can reopen the editor at this scale.
    processor.setEditorScale (s);

    const auto half = juce::AffineTransform::scale (s * 0.5f);
    ampContainer.setTransform (half);
    padA->setTransform (half);
    padB->setTransform (half);
    // Only children that are TorvelKnob receive the scale for their bubbles.
    for (auto* child : ampContainer.getChildren())
        if (auto* knob = dynamic_cast<TorvelKnob*> (child))
            knob->setBubbleScale (s);

    const auto whole = juce::AffineTransform::scale (s);
    background.setTransform (whole);
    topBar->setBounds (0, 0, designSize, 30);
    topBar->setTransform (whole);
    cabinetSection->setBounds (31, 315, 588, 90);
    cabinetSection->setTransform (whole);
    // The bottom bar is brought to the front so that it sits above the other sections.
    bottomBar->toFront (true);
    bottomBar->setBounds (0, 620, designSize, 30);
    bottomBar->setTransform (whole);
    if (tooltipWindow != nullptr)
        tooltipWindow->setScale (s);

    // Menus and knob pop-ups opened at the old size are closed on every resize.
    dismissOpenMenus();
}

void DrivemodellerCellaroAudioProcessorEditor::dismissOpenMenus()
{
    // Only what this window opened: a modal component of the host is none of its business.
    juce::PopupMenu::dismissAllActiveMenus();
    // The knob pop-ups hang from the outermost component below the window frame, which in a
    // host's window is the host's wrapper, not this editor.
    topBar->getGateToggle().dismissKnobs();
    bottomBar->getFilterToggle().dismissKnobs();
    bottomBar->getLimiterToggle().dismissKnobs();
    // A modal component is closed only when it is this editor or one of its children.
    if (auto* modal = juce::Component::getCurrentlyModalComponent())
        if (modal == this || isParentOf (modal))
            modal->exitModalState (0);
}

//==============================================================================
void DrivemodellerCellaroAudioProcessorEditor::timerCallback()
{
    // The level meter and any pending message are updated on every tick, even when no refresh
    // follows.
    topBar->getMeter().setLevel (processor.getInputMeterLevel());
    showPendingMessage();

    auto& flags = processor.getChangeFlags();
    // Taken, not read and cleared later: a flag raised while this refresh runs stays raised
    // for the next tick.
    if (!ChangeFlags::take (flags.refreshAll))
        return;
    ++fullRefreshCount;

    // A change flag is always taken, but its update is skipped while the matching guard is set;
    // the guard is then cleared, so it skips one refresh at most.
    if (ChangeFlags::take (flags.impulsePathChanged) && !impulsePathGuard)
        showImpulsePath (processor.getImpulsePath());
    impulsePathGuard = false;

    if (ChangeFlags::take (flags.micAChanged) && !micAImageGuard)
        setMicPadImage (micType (processor, HostIndex::micTypeA), isOn (processor, HostIndex::micAngledOnA),
                        true);
    micAImageGuard = false;
    if (ChangeFlags::take (flags.micBChanged) && !micBImageGuard)
        setMicPadImage (micType (processor, HostIndex::micTypeB), isOn (processor, HostIndex::micAngledOnB),
                        false);
    micBImageGuard = false;
    if (ChangeFlags::take (flags.cabinetAChanged) && !padAVisibilityGuard)
        setPadAVisible (isOn (processor, HostIndex::cabOnA));
    padAVisibilityGuard = false;
    if (ChangeFlags::take (flags.cabinetBChanged) && !padBVisibilityGuard)
        setPadBVisible (isOn (processor, HostIndex::cabOnB));
    padBVisibilityGuard = false;

    // Amp controls and all three sections are refreshed on every full refresh, whichever module
    // flags were raised.
    refreshAmpControls();

    topBar->refreshFromProcessor();
    cabinetSection->refreshFromProcessor();
    bottomBar->refreshFromProcessor();
}

void DrivemodellerCellaroAudioProcessorEditor::refreshAmpControls()
{
    // Every control is set without notification, so the refresh writes nothing back to the
    // processor.
    constexpr auto quiet = juce::dontSendNotification;
    ampOnSwitch->setToggleState (isOn (processor, HostIndex::ampOn), quiet);
    ampModOnSwitch->setToggleState (isOn (processor, HostIndex::ampModOn), quiet);
    ampEQOnSwitch->setToggleState (isOn (processor, HostIndex::ampEQOn), quiet);
    ampTypeSwitch->setPosition (choiceIndex (processor, HostIndex::ampType, numAmpTypes), quiet);
    ampChannelSwitch->setPosition (choiceIndex (processor, HostIndex::ampChannel, numAmpChannels), quiet);
    // The switch pictures follow the on state and amp type that were just read.
    updateAmpSwitchImages();
    for (size_t i = 0; i < toneKnobs.size(); ++i)
        toneKnobs[i]->setValue (value (processor, toneKnobSpecs[i].parameter), quiet);
    for (size_t i = 0; i < eqSliders.size(); ++i)
        eqSliders[i]->setValue (value (processor, eqSliderSpecs[i].parameter), quiet);
    biasKnob->setValue (value (processor, HostIndex::ampBias), quiet);
    sagKnob->setValue (value (processor, HostIndex::ampSag), quiet);
    // Pads get the raw parameter values here, whereas bindPad's callback writes the mirrored
    // position for a pad whose axis is not forward.
    padA->setValueX (value (processor, HostIndex::micAxisA), quiet);
    padA->setValueY (value (processor, HostIndex::micDistanceA), quiet);
    padB->setValueX (value (processor, HostIndex::micAxisB), quiet);
    padB->setValueY (value (processor, HostIndex::micDistanceB), quiet);
}
