// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/SharedLookAndFeel.h"
#include "gui/editor/SystemOpener.h"
#include "resources/Artwork.h"
#include "tests/editor/EditorTestSupport.h"
#include "tools/desktop/MessagePump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// The editor without pointer input: its size rules, the synchronisation with the processor,
// the pads' rules, the look-and-feel shared by several editors and closing with menus open.
namespace
{
using Editor = DrivemodellerCellaroAudioProcessorEditor;
using editortest::Instance;

//==============================================================================
struct SizeCase
{
    // The default width and height stored for the editor, in pixels; the cases below pass zero,
    // negative and extreme values as well as ordinary ones.
    int defaultWidth, defaultHeight;
    // The scale saved with the processor's state; the cases include NaN, both infinities and a
    // huge finite value.
    float scale;
    // The square side that Editor::initialSide must return, always between 650 and 1300 in the
    // table.
    int expected;
};

// Worked cases: 650 at 1.5 gives 975, 650 at 2.0 gives 1300, 1300 at 1.5 would give 1950 and is
// held to 1300, and 650 at 0.5 would give 325 and is raised to 650. A zero or negative default
// gives 650 even at scales above 1, and NaN or either infinity counts as scale 1.
TEST (EditorSize, OpensFromTheDefaultSizeAndTheSavedScaleWithin650To1300)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const SizeCase cases[] = {
        { 650, 650, 1.0f, 650 },
        { 650, 650, 1.5f, 975 },
        { 650, 650, 2.0f, 1300 },
        { 1300, 1300, 1.5f, 1300 },
        { 650, 650, 0.5f, 650 },
        { 800, 800, 1.0f, 800 },
        { 650, 650, nan, 650 },
        { 650, 650, inf, 650 },
        { 650, 650, -inf, 650 },
        { 650, 650, 1.0e30f, 1300 },
        { 0, 0, 1.5f, 650 },
        { -400, -400, 2.0f, 650 },
        { 100000, 100000, 1.0f, 1300 },
        { std::numeric_limits<int>::max(), 650, 2.0f, 1300 },
        { std::numeric_limits<int>::min(), 650, 2.0f, 650 },
    };
    // The streamed values name the failing case in gtest's message, because the table rows carry
    // no labels.
    for (const auto& c : cases)
        EXPECT_EQ (Editor::initialSide (c.defaultWidth, c.defaultHeight, c.scale), c.expected)
            << c.defaultWidth << " x " << c.defaultHeight << " at " << c.scale;
}

TEST (EditorSize, AHostStateScaleOpensTheWindowSquareAndLimited)
{
    // The two arrays are read in step: scales[i] must open a window of expected[i], so a new scale
    // needs a matching entry in both.
    const float scales[] = { 1.0f, 1.5f, 2.0f, 3.0f, std::numeric_limits<float>::quiet_NaN(), -1.0f };
    const int expected[] = { 650, 975, 1300, 1300, 650, 650 };
    for (size_t i = 0; i < std::size (scales); ++i)
    {
        // Each scale gets its own Instance, so no scale or editor carries over from the previous
        // iteration.
        Instance instance;
        instance.processor.setEditorScale (scales[i]);
        auto& editor = instance.open();
        EXPECT_EQ (editor.getWidth(), expected[i]) << scales[i];
        EXPECT_EQ (editor.getHeight(), expected[i]) << scales[i];
        // The processor's scale is rewritten from the side it actually got, so 975 stores 1.5 and
        // a NaN or negative scale comes back as 650 / 650 = 1.
        EXPECT_FLOAT_EQ (instance.processor.getEditorScale(), (float) expected[i] / 650.0f);
    }
}

// Resizing to 800 gives s = 800 / 650, about 1.2308. The knob's bubble follows s, but the EQ
// slider's bubble stays at 1.
TEST (EditorSize, ResizingScalesTheWholeWindowAndTheKnobBubbles)
{
    Instance instance;
    auto& editor = instance.open();
    editor.setSize (800, 800);
    // The expected scale is computed the same way the editor does it, side over 650, so
    // EXPECT_FLOAT_EQ can match it within a few ulps.
    const float s = 800.0f / 650.0f;
    EXPECT_FLOAT_EQ (instance.processor.getEditorScale(), s);
    // The amp container and the pads are drawn through a transform of half the window scale, about
    // 0.615 at 800, while the top bar uses the full scale. Plain == demands an exact product.
    EXPECT_TRUE (editor.getAmpContainer().getTransform().mat00 == s * 0.5f);
    EXPECT_TRUE (editor.getPad (true).getTransform().mat00 == s * 0.5f);
    EXPECT_TRUE (editor.getTopBar().getTransform().mat00 == s);
    auto* gain = dynamic_cast<TorvelKnob*> (editor.findControl ("ampGainKnob_"));
    ASSERT_NE (gain, nullptr);
    EXPECT_FLOAT_EQ (gain->getBubbleScale(), s);
    auto* eq = dynamic_cast<Torvel::BubbleSlider*> (editor.findControl ("ampEQFreqLevel80Slider_"));
    ASSERT_NE (eq, nullptr);
    EXPECT_FLOAT_EQ (eq->getBubbleScale(), 1.0f);

    // Pad A at scale 1 covers (0, 376, 325, 245); everything grows with the scale.
    editor.setSize (650, 650);
    // getBoundsInParent includes the transform, so at scale 1 each pad is half the window's 650
    // width: A at x 0 and B at x 325.
    EXPECT_EQ (editor.getPad (true).getBoundsInParent(), juce::Rectangle<int> (0, 376, 325, 245));
    EXPECT_EQ (editor.getPad (false).getBoundsInParent(), juce::Rectangle<int> (325, 376, 325, 245));
    EXPECT_EQ (editor.findControl ("ampOnSwitch_")->getBoundsInParent(),
               juce::Rectangle<int> (100, 158, 46, 90));

    // setWindowSize clamps its argument to 650..1300 just as initialSide does, so both 5000 and a
    // negative size land on a limit.
    editor.setWindowSize (5000);
    EXPECT_EQ (editor.getWidth(), 1300);
    editor.setWindowSize (-3);
    EXPECT_EQ (editor.getWidth(), 650);
}

//==============================================================================
struct Binding
{
    // Found through editor.findControl by this name and cast to juce::Slider in the test that uses
    // the table.
    const char* control;
    // The host parameter index the control must write; instance.valueOf and instance.log are read
    // with it.
    int parameter;
};

// Each entry pairs a knob or EQ slider with its host parameter. The sync test walks every entry,
// so a continuous control added to the editor needs a row here to be covered.
constexpr Binding continuousBindings[] = {
    { "ampGainKnob_", HostIndex::ampGain },
    { "ampLowKnob_", HostIndex::ampLow },
    { "ampMidKnob_", HostIndex::ampMid },
    { "ampHighKnob_", HostIndex::ampHigh },
    { "ampPresenceKnob_", HostIndex::ampPresence },
    { "ampMasterKnob_", HostIndex::ampMaster },
    { "ampEQFreqLevel80Slider_", HostIndex::ampEQFreqLevel80 },
    { "ampEQFreqLevel240Slider_", HostIndex::ampEQFreqLevel320 },
    { "ampEQFreqLevel750Slider_", HostIndex::ampEQFreqLevel750 },
    { "ampEQFreqLevel2200Slider_", HostIndex::ampEQFreqLevel2200 },
    { "ampEQFreqLevel6600Slider_", HostIndex::ampEQFreqLevel6600 },
    { "ampBiasKnob_", HostIndex::ampBias },
    { "ampSagKnob_", HostIndex::ampSag },
};

// Opens one editor per test in SetUp; the helpers below reach into that editor.
class EditorSync : public ::testing::Test
{
protected:
    // Every test in this fixture starts with a live editor, so editor() can dereference
    // instance.editor without a check.
    void SetUp() override { instance.open(); }

    /** Runs the message loop until the editor has made a full refresh after this call. */
    void waitForRefresh()
    {
        // The count is taken before the run, so only a refresh that happens after this call
        // satisfies the wait; an earlier one is not enough. The wait fails after runUntil's limit
        // of 5000.
        const int before = editor().getFullRefreshCount();
        ASSERT_TRUE (desktop::runUntil ([&] { return editor().getFullRefreshCount() > before; }, 5000));
    }

    // Valid only after SetUp and until a test resets instance.editor.
    Editor& editor() { return *instance.editor; }
    template <typename T>
    T& control (const char* name)
    {
        // A name that is not found, or a control of another type, records a failure naming the
        // control.
        auto* c = dynamic_cast<T*> (editor().findControl (name));
        EXPECT_NE (c, nullptr) << name;
        return *c;
    }

    Instance instance;
};

TEST_F (EditorSync, EveryKnobAndSliderWritesItsParameterOnceAndFollowsTheHost)
{
    for (const auto& b : continuousBindings)
    {
        auto& slider = control<juce::Slider> (b.control);
        // instance.log counts writes per parameter. A setValue must add exactly one write, and the
        // host's own change adds the second, giving before + 2.
        const int before = instance.log.count (b.parameter);
        slider.setValue (0.25, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (instance.valueOf (b.parameter), 0.25f) << b.control;
        EXPECT_EQ (instance.log.count (b.parameter), before + 1) << b.control;

        // The processor's answer refreshes the controls without calling them back.
        waitForRefresh();
        // The extra 100 after the refresh gives a late echo time to show up; the count must stay
        // at before + 1.
        desktop::runFor (100);
        EXPECT_EQ (instance.log.count (b.parameter), before + 1) << b.control;

        instance.hostSets (b.parameter, 0.75f);
        waitForRefresh();
        // Sliders report double values, so the host's float 0.75 is compared within 1e-6.
        EXPECT_NEAR (slider.getValue(), 0.75, 1.0e-6) << b.control;
        EXPECT_EQ (instance.log.count (b.parameter), before + 2) << b.control;
    }
}

TEST_F (EditorSync, AHostValueMovesTheDrawnFrameAtTheNextRefresh)
{
    // Frame 100 is shown at value 1.0 and frame 0 at value 0.0, so the knob's strip runs over
    // frames 0 to 100.
    auto& gain = control<TorvelKnob> ("ampGainKnob_");
    instance.hostSets (HostIndex::ampGain, 1.0f);
    waitForRefresh();
    EXPECT_EQ (gain.getFrameIndex(), 100);
    instance.hostSets (HostIndex::ampGain, 0.0f);
    waitForRefresh();
    EXPECT_EQ (gain.getFrameIndex(), 0);
}

TEST_F (EditorSync, SwitchesAndButtonsWriteTheirChoicesAndPictures)
{
    auto& type = control<TorvelVerticalSwitchJ5> ("ampTypeSwitch_");
    auto& channel = control<TorvelVerticalSwitchJ5> ("ampChannelSwitch_");
    // With three positions, a position is written as position / 2: position 2 gives 1.0 and
    // position 1 gives 0.5. The position counts are checked at the end of the test.
    type.setPosition (2, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (instance.valueOf (HostIndex::ampType), 1.0f);
    channel.setPosition (1, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (instance.valueOf (HostIndex::ampChannel), 0.5f);

    for (const auto& [name, parameter] : { std::pair{ "ampOnSwitch_", (int) HostIndex::ampOn },
                                           std::pair{ "ampModOnSwitch_", (int) HostIndex::ampModOn },
                                           std::pair{ "ampEQOnSwitch_", (int) HostIndex::ampEQOn } })
    {
        auto& button = control<juce::Button> (name);
        // A value of 0.5 or more reads as on. Each button is flipped and flipped back, so the
        // parameters end as they began.
        const bool was = instance.valueOf (parameter) >= 0.5f;
        button.setToggleState (!was, juce::sendNotificationSync);
        EXPECT_EQ (instance.valueOf (parameter) >= 0.5f, !was) << name;
        button.setToggleState (was, juce::sendNotificationSync);
        EXPECT_EQ (instance.valueOf (parameter) >= 0.5f, was) << name;
    }

    // A host change of the type arrives as the switch's position at the next refresh.
    instance.hostSets (HostIndex::ampType, 0.0f);
    waitForRefresh();
    EXPECT_EQ (type.getPosition(), 0);
    EXPECT_EQ (type.getNumPositions(), 3);
    EXPECT_EQ (channel.getNumPositions(), 3);
}

TEST_F (EditorSync, PadsMirrorTheAxisOfSideAAndIgnoreMovesInsideTheDeadBand)
{
    auto& padA = editor().getPad (true);
    auto& padB = editor().getPad (false);
    // Both axes are set to 0.3, so a mirrored A and an unmirrored B can be told apart by where
    // they draw it.
    instance.hostSets (HostIndex::micAxisA, 0.3f);
    instance.hostSets (HostIndex::micDistanceA, 0.4f);
    instance.hostSets (HostIndex::micAxisB, 0.3f);
    waitForRefresh();
    // Pad A shows its axis mirrored: 0.3 sits at 0.7 of the drag area's width.
    EXPECT_NEAR (padA.getPositionX(), 0.7f, 1.0e-4f);
    // Pad B is not mirrored: 0.3 stays at 0.3.
    EXPECT_NEAR (padB.getPositionX(), 0.3f, 1.0e-4f);

    // Counting the writes before the small move shows that a move inside the dead band writes
    // neither parameter.
    const int axisBefore = instance.log.count (HostIndex::micAxisA);
    const int distanceBefore = instance.log.count (HostIndex::micDistanceA);
    padA.setValueX (0.3005f, juce::sendNotificationSync); // moves the position by 0.0005
    EXPECT_EQ (instance.log.count (HostIndex::micAxisA), axisBefore);
    EXPECT_EQ (instance.log.count (HostIndex::micDistanceA), distanceBefore);

    // A move outside the band writes only the axis; the distance count must stay where it was.
    padA.setValueX (0.2f, juce::sendNotificationSync);
    EXPECT_NEAR (instance.valueOf (HostIndex::micAxisA), 0.2f, 1.0e-4f);
    EXPECT_EQ (instance.log.count (HostIndex::micDistanceA), distanceBefore);
}

// Every microphone on both sides, straight and angled, as the host or the cabinet section
// switches them: each pad holds only its own microphone, decoded one frame at a time and only
// around the microphone; nothing of the others stays in memory (no image cache holds them).
TEST_F (EditorSync, CyclingTheMicrophonesKeepsOnlyTheShownFramesDecoded)
{
    // At 1300 the pads draw at full artwork size, so the limit on decoded pixels is tested at the
    // largest scale.
    editor().setSize (1300, 1300);
    // Reference area for one frame; the decoded pixels of any pad must stay under half of it.
    const auto frameArea = (std::int64_t) 650 * 444;
    for (bool sideA : { true, false })
        for (bool angled : { false, true })
            for (int type = 1; type <= 9; ++type)
            {
                SCOPED_TRACE (juce::String (sideA ? "A" : "B") + " type " + juce::String (type)
                              + (angled ? " angled" : ""));
                instance.hostSets (sideA ? HostIndex::micAngledOnA : HostIndex::micAngledOnB,
                                   angled ? 1.0f : 0.0f);
                instance.hostSets (sideA ? HostIndex::micTypeA : HostIndex::micTypeB,
                                   (float) (type - 1) / 8.0f);
                waitForRefresh();
                // Painting the whole editor into an image makes each pad decode what it shows, so
                // the counts below reflect a real draw.
                juce::Image screen (juce::Image::ARGB, 1300, 1300, true);
                juce::Graphics g (screen);
                editor().paintEntireComponent (g, true);

                const auto picture = ArtworkLayout::microphonePicture (type, angled, sideA);
                EXPECT_TRUE (editor().isPadPictureShown (sideA, picture));
                for (bool side : { true, false })
                {
                    const auto& frames = editor().getPad (side).getFrames();
                    EXPECT_LE (frames.getNumDecodedFrames(), 1);
                    EXPECT_LT (frames.getDecodedPixelCount(), frameArea / 2);
                }
                const auto& frames = editor().getPad (sideA).getFrames();
                // The pad's frame source must be the data of the selected artwork picture itself.
                EXPECT_EQ (frames.getSource(), Artwork::picture (picture).data);
                EXPECT_EQ (frames.getNumDecodedFrames(), 1);
            }
    // After the loop, no microphone picture may sit in juce::ImageCache under its data address as
    // the hash code.
    for (int index = ArtworkLayout::firstMicrophone; index < ArtworkLayout::pictureCount; ++index)
        EXPECT_FALSE (juce::ImageCache::getFromHashCode (
                          (juce::int64) (juce::pointer_sized_int) Artwork::picture (index).data)
                          .isValid())
            << index;
}

TEST_F (EditorSync, MicrophoneChangesSetThePadPicturesAndCabinetSwitchesShowThePads)
{
    auto& padA = editor().getPad (true);
    for (int type = 1; type <= 9; ++type)
        for (bool angled : { false, true })
        {
            // Side A only, every type straight and angled: the bounds and a non-empty handle area
            // must not depend on the picture.
            editor().setMicPadImage (type, angled, true);
            // getBounds is taken before the pad's transform. At window scale 1 the half-scale
            // transform turns (0, 752, 650, 490) into the (0, 376, 325, 245) seen in the parent.
            EXPECT_EQ (padA.getBounds(), juce::Rectangle<int> (0, 752, 650, 490));
            EXPECT_FALSE (padA.getHandleArea().isEmpty()) << type << angled;
        }
    EXPECT_TRUE (editor().isPadPictureShown (true, ArtworkLayout::microphonePicture (9, true, true)));
    // Requires a frame index of at least 0 after the last picture, type 9 angled.
    EXPECT_GT (padA.getFrameIndex() + 1, 0);
    const auto before = padA.getHandleArea();
    // Types 0 and 10 lie outside 1..9, and the handle area must stay as it was.
    editor().setMicPadImage (0, false, true);
    editor().setMicPadImage (10, true, true);
    EXPECT_EQ (padA.getHandleArea(), before);

    // Turning off cabinet A hides pad A at the next refresh, and turning it on shows it again.
    instance.hostSets (HostIndex::cabOnA, 0.0f);
    waitForRefresh();
    EXPECT_FALSE (padA.isVisible());
    instance.hostSets (HostIndex::cabOnA, 1.0f);
    waitForRefresh();
    EXPECT_TRUE (padA.isVisible());
}

TEST_F (EditorSync, AFlagRaisedDuringARefreshIsKeptForTheNext)
{
    // A host raises refreshAll while the editor is in the middle of a refresh (here: when the
    // refresh hides pad A). The timer took the flag before it started, so the new raise stays
    // and brings another refresh; a flag read first and cleared at the end would be lost.
    struct RaiseOnHide : juce::ComponentListener
    {
        // Holds the Instance so the callback can raise the processor's flag and read the editor's
        // refresh count.
        RaiseOnHide (Instance& i)
            : instance (i)
        {
        }
        void componentVisibilityChanged (juce::Component&) override
        {
            // Raised inside the visibility callback, that is, during the refresh. The count
            // recorded here is the number a later refresh must exceed.
            ChangeFlags::raise (instance.processor.getChangeFlags().refreshAll);
            refreshesSeen = instance.editor->getFullRefreshCount();
        }
        Instance& instance;
        // -1 marks that the callback has not run yet; the first wait polls for it to become 0 or
        // more.
        int refreshesSeen = -1;
    } raiser (instance);

    // Lets the refreshes that follow opening run first, so the hide is caused by the cabOnA change
    // below.
    desktop::runFor (100);
    auto& padA = editor().getPad (true);
    padA.addComponentListener (&raiser);
    // Sends the opposite of pad A's current visibility, so the refresh is sure to change it and
    // call the listener.
    instance.hostSets (HostIndex::cabOnA, padA.isVisible() ? 0.0f : 1.0f);
    const bool hidden = desktop::runUntil ([&] { return raiser.refreshesSeen >= 0; }, 5000);
    // The second wait only runs if the hide happened; otherwise refreshesSeen would still be -1.
    const bool refreshedAgain =
        hidden
        && desktop::runUntil ([&] { return editor().getFullRefreshCount() > raiser.refreshesSeen; }, 3000);
    // The listener is a local of this test, so it is removed before it is destroyed and the pad
    // keeps no dangling pointer to it.
    padA.removeComponentListener (&raiser);
    EXPECT_TRUE (hidden);
    EXPECT_TRUE (refreshedAgain);
}

TEST_F (EditorSync, TheSwitchPicturesFollowTheAmpState)
{
    auto& channel = control<TorvelVerticalSwitchJ5> ("ampChannelSwitch_");
    // Each host change is followed by a refresh before the snapshot, so each picture shows the
    // state just set.
    instance.hostSets (HostIndex::ampOn, 1.0f);
    waitForRefresh();
    instance.hostSets (HostIndex::ampType, 0.0f);
    waitForRefresh();
    juce::Image a = channel.createComponentSnapshot (channel.getLocalBounds());
    instance.hostSets (HostIndex::ampType, 1.0f);
    waitForRefresh();
    juce::Image c = channel.createComponentSnapshot (channel.getLocalBounds());
    instance.hostSets (HostIndex::ampOn, 0.0f);
    waitForRefresh();
    juce::Image off = channel.createComponentSnapshot (channel.getLocalBounds());
    // Compares pixel by pixel and assumes both images have the same size, which holds because all
    // are snapshots of one control's local bounds.
    auto same = [] (const juce::Image& x, const juce::Image& y)
    {
        for (int py = 0; py < x.getHeight(); ++py)
            for (int px = 0; px < x.getWidth(); ++px)
                if (x.getPixelAt (px, py) != y.getPixelAt (px, py))
                    return false;
        return true;
    };
    // Type 0 against 1 with the amp on, then on against off: both must change the channel switch's
    // picture.
    EXPECT_FALSE (same (a, c));
    EXPECT_FALSE (same (c, off));
}

//==============================================================================
TEST (EditorTopBar, LockingTheInputKeepsItThroughAChannelSwitch)
{
    Instance instance;
    auto& editor = instance.open();
    auto& bar = editor.getTopBar();
    auto& menu = bar.getInputMenu();
    // The lock is stored as a static-parameter flag under the input channel's property name.
    const auto name = instance.processor.getParameterPropertyName (HostIndex::inputChannel);

    // Starts unlocked. rebuildItems is needed for the last item to read Lock or Unlock from the
    // current flag.
    instance.processor.setStaticParameter (name, false);
    menu.rebuildItems();
    EXPECT_FALSE (menu.isLocked());
    EXPECT_EQ (menu.getItemText (menu.getNumItems() - 1), "Lock");

    // Selecting the lock item toggles the flag. The menu's look-and-feel marks the lock and
    // colours its text with the accent.
    menu.setSelectedId (Torvel::Drivemodeller::Menu::Input::lockItemId, juce::sendNotificationSync);
    EXPECT_TRUE (instance.processor.isStaticParameter (name));
    EXPECT_TRUE (menu.getMenuLookAndFeel().inputLocked);
    EXPECT_EQ (menu.getMenuLookAndFeel().findColour (juce::ComboBox::textColourId),
               juce::Colour (0xffed562b));
    menu.rebuildItems();
    EXPECT_EQ (menu.getItemText (menu.getNumItems() - 1), "Unlock");

    // A locked input channel keeps its value when B is selected.
    instance.hostSets (HostIndex::inputChannel, 1.0f);
    // With the input locked, selecting B leaves the host's input channel at 1.0. The copy button's
    // toggle shows that arrows now point from B into A.
    bar.selectChannel (1, true);
    EXPECT_FLOAT_EQ (instance.valueOf (HostIndex::inputChannel), 1.0f);
    EXPECT_TRUE (bar.getPage().getCopyButton().getToggleState()); // left arrows: B into A

    menu.rebuildItems();
    // Selecting the lock item again unlocks, and the text takes the grey colour.
    menu.setSelectedId (Torvel::Drivemodeller::Menu::Input::lockItemId, juce::sendNotificationSync);
    EXPECT_FALSE (instance.processor.isStaticParameter (name));
    EXPECT_EQ (menu.getMenuLookAndFeel().findColour (juce::ComboBox::textColourId),
               juce::Colour (0xffa5a4a4));
}

TEST (EditorTopBar, CopyGoesFromTheSelectedChannelAndReselectingAppliesIt)
{
    Instance instance;
    auto& editor = instance.open();
    auto& bar = editor.getTopBar();
    auto& page = bar.getPage();

    // The toggle selects channel A and applies it; the host then sets gain 0.9 while A is current.
    page.getChannelButton (0).setToggleState (true, juce::sendNotificationSync); // selects and applies A
    instance.hostSets (HostIndex::ampGain, 0.9f);
    EXPECT_FALSE (page.getCopyButton().getToggleState()); // right arrows
    // Copying only stores A's values into B. The host value stays 0.9 until B is selected.
    bar.copyCurrentChannel();                             // A into B: nothing heard yet
    EXPECT_FLOAT_EQ (instance.valueOf (HostIndex::ampGain), 0.9f);

    // Selecting B applies B's stored values, now a copy of A, so the gain is still 0.9.
    page.getChannelButton (1).setToggleState (true, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (instance.valueOf (HostIndex::ampGain), 0.9f);
    instance.hostSets (HostIndex::ampGain, 0.1f);
    // Although the host set 0.1 while B was selected, clicking A brings back 0.9. The runFor lets
    // the click's work on the message loop finish.
    page.getChannelButton (0).triggerClick();
    desktop::runFor (50);
    EXPECT_FLOAT_EQ (instance.valueOf (HostIndex::ampGain), 0.9f);

    // Clicking A again re-applies A's stored values: the host hears them once more.
    const int before = instance.log.count (HostIndex::ampGain);
    // A click on the already selected channel is not ignored; the host log must grow.
    page.getChannelButton (0).triggerClick();
    desktop::runFor (50);
    EXPECT_GT (instance.log.count (HostIndex::ampGain), before);
    EXPECT_FLOAT_EQ (instance.valueOf (HostIndex::ampGain), 0.9f);
}

TEST (EditorTopBar, ResizeItemsAndTheOversamplingBar)
{
    Instance instance;
    auto& editor = instance.open();
    auto& menu = editor.getTopBar().getMainMenu();
    // The menu items go through the same 650..1300 limits as the window size.
    menu.handleMenuItem (Torvel::Drivemodeller::Menu::Preset::resizeToMax);
    EXPECT_EQ (editor.getBounds().getWidth(), 1300);
    menu.handleMenuItem (Torvel::Drivemodeller::Menu::Preset::resizeToMin);
    EXPECT_EQ (editor.getWidth(), 650);
    EXPECT_EQ (editor.getHeight(), 650);

    auto& os = editor.getTopBar().getOversamplingMenu();
    // With four items, an index is written as index / 3, so index 2 gives 2/3.
    os.setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_NEAR (instance.valueOf (HostIndex::oversampling), 2.0f / 3.0f, 1.0e-6f);
    EXPECT_EQ (os.getItemText (0), "OFF");
    EXPECT_EQ (os.getItemText (3), "8x");
}

// The preset box is laid out as the bottom bar's impulse list: a 24-pixel box at y 3 of the
// 30-pixel bar, the arrows at its right end, 6 pixels in.
TEST (EditorTopBar, ThePresetBoxIsLaidOutAsTheImpulseList)
{
    Instance instance;
    auto& preset = instance.open().getTopBar().getPresetBox();
    // Height 30 with a 24-pixel box leaves 3 pixels above and below. The arrows are 12 wide at w -
    // 30 and w - 18, so the right one ends 6 pixels short of w.
    ASSERT_EQ (preset.getHeight(), 30);
    const int w = preset.getWidth();
    EXPECT_EQ (preset.getComboBox().getBounds(), juce::Rectangle<int> (0, 3, w, 24));
    EXPECT_EQ (preset.getPreviousButton().getBounds(), juce::Rectangle<int> (w - 30, 3, 12, 24));
    EXPECT_EQ (preset.getNextButton().getBounds(), juce::Rectangle<int> (w - 18, 3, 12, 24));
}

TEST (EditorTopBar, CaptionBarsLightForALockedInputAndForOversampling)
{
    Instance instance;
    auto& bar = instance.open().getTopBar();
    // The caption's bar: 2 pixels at y 20 of the 30-pixel bar, under the caption's middle.
    auto barPixel = [] (juce::Component& c)
    {
        const auto image = c.createComponentSnapshot (c.getLocalBounds());
        // The pixel sits at y 20 in the middle of the caption, where the bar is drawn.
        return image.getPixelAt (c.getWidth() / 2, 20);
    };
    const auto accent = juce::Colour (0xffed562b);
    auto& os = bar.getOversamplingMenu();
    for (int index = 0; index < 4; ++index)
    {
        // dontSendNotification changes only the shown item; the bar must follow what is shown.
        // Index 0, OFF, keeps it dark.
        os.setSelectedItemIndex (index, juce::dontSendNotification);
        EXPECT_EQ (barPixel (os) == accent, index != 0) << index;
    }
    auto& input = bar.getInputMenu();
    const auto name = instance.processor.getParameterPropertyName (HostIndex::inputChannel);
    for (bool locked : { false, true })
    {
        // The flag is set to the opposite first, because selecting the lock item toggles it to the
        // state under test.
        instance.processor.setStaticParameter (name, !locked);
        input.rebuildItems();
        input.setSelectedId (Torvel::Drivemodeller::Menu::Input::lockItemId, juce::sendNotificationSync);
        EXPECT_EQ (input.isLocked(), locked);
        EXPECT_EQ (barPixel (input) == accent, locked);
    }
}

TEST (EditorTopBar, MenuTexts)
{
    Instance instance;
    auto& menu = instance.open().getTopBar().getMainMenu();
    using P = Torvel::Drivemodeller::Menu::Preset;
    // Items are looked up by their command id, not by position, so reordering the menu keeps this
    // test valid.
    const std::pair<int, const char*> texts[] = {
        { P::savePreset, "Save Preset" },
        { P::savePresetAs, "Save Preset As..." },
        { P::goToPresetFolder, "Go to Preset Folder..." },
        { P::resizeToMin, "Resize to Min" },
        { P::resizeToMax, "Resize to Max" },
        { P::setCurrentAsDefault, "Set current as default" },
        { P::userManual, "User Manual" },
        { P::visitMaker, "Visit Torvel" },
        { P::userInterfaceSize, "User Interface Size" },
    };
    for (const auto& [id, text] : texts)
        EXPECT_EQ (menu.getItemText (id), text);
}

//==============================================================================
TEST (EditorLifetime, TwoEditorsShareOneLookAndFeelUntilTheLastCloses)
{
    // Closing in both orders shows the look-and-feel is released by the last editor to close, not
    // by the first one opened.
    for (bool firstClosesFirst : { true, false })
    {
        auto one = std::make_unique<Instance>();
        auto two = std::make_unique<Instance>();
        one->open();
        two->open();
        // While editors are open, juce's default look-and-feel is the shared one that both editors
        // use.
        const auto* shared = &juce::LookAndFeel::getDefaultLookAndFeel();
        EXPECT_EQ (&two->editor->getLookAndFeel(), shared);

        (firstClosesFirst ? one : two)->editor.reset();
        auto& survivor = *(firstClosesFirst ? two : one)->editor;
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), shared);
        EXPECT_EQ (&survivor.getLookAndFeel(), shared);
        // The survivor still draws (its knobs and menus use the shared look-and-feel).
        EXPECT_TRUE (survivor.createComponentSnapshot (survivor.getLocalBounds()).isValid());

        (firstClosesFirst ? two : one)->editor.reset();
        // Once the last editor closes, the default is no longer the shared object.
        EXPECT_NE (&juce::LookAndFeel::getDefaultLookAndFeel(), shared);
    }
}

// Each editor gives back everything it took when it closes: the shared look-and-feel, its
// place on the desktop and among the modal components, its listeners of the processor (a
// change from the host after the close reaches no editor).
TEST (EditorLifetime, ManyOpenAndCloseCycles)
{
    Instance instance;
    // Captured before any editor opens; each open must replace it and each close must restore it.
    const auto* defaultLook = &juce::LookAndFeel::getDefaultLookAndFeel();
    const int desktopComponents = juce::Desktop::getInstance().getNumComponents();
    // ASSERT inside the loop stops at the first cycle that leaks, and the message names that
    // cycle.
    for (int i = 0; i < 100; ++i)
    {
        auto& editor = instance.open();
        EXPECT_NE (&editor.getLookAndFeel(), defaultLook);
        // One pass of the message loop lets timers and posted work of the open editor run before
        // it closes.
        desktop::runFor (1);
        instance.editor.reset();
        ASSERT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), defaultLook) << "cycle " << i;
        ASSERT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopComponents) << "cycle " << i;
        ASSERT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0) << "cycle " << i;
    }
    // With no editor left, the host's change must still reach the processor, and no leftover
    // listener may get in the way.
    instance.hostSets (HostIndex::ampGain, 0.25f);
    desktop::runFor (50);
    EXPECT_FLOAT_EQ (instance.valueOf (HostIndex::ampGain), 0.25f);
}

TEST (SystemOpener, ThePathIsOneArgumentOfXdgOpen)
{
#if JUCE_LINUX
    // Spaces, quotes, $(...), backticks and a semicolon must all stay inside a single argument.
    const juce::String hostile = "/tmp/a b/\"quoted\" $(touch /tmp/cellaro-pwned)/`id`;rm -rf x";
    // The command is an argument list, not a shell line, so it must have exactly two entries: the
    // opener and the unchanged path.
    const auto command = Torvel::SystemOpener::commandFor (hostile);
    ASSERT_EQ (command.size(), 2);
    EXPECT_EQ (command[0], "xdg-open");
    EXPECT_EQ (command[1], hostile);
#endif
    // Runs on every platform: opening an empty path must return non-empty text.
    EXPECT_TRUE (Torvel::SystemOpener::open ({}).isNotEmpty());
}
} // namespace
