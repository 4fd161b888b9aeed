// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/devices/AudioDeviceSelectorComponent.h"
#include "tests/gui/devices/QuietDevices.h"

#include <gtest/gtest.h>

// The device selector over device types of our own (no sound hardware involved): texts, row
// order, the advanced toggle, a device type without separate inputs and outputs.
namespace
{
using namespace juce;
using devicetest::QuietType;

// Depth-first search in child order: each child is tested as a Label or Button with exactly this
// text, and then its own subtree is searched before the next sibling. The first match wins, and
// the root itself is never tested. Components of other types are not matched, but their children
// are still searched. It returns nullptr when nothing matches.
Component* findByText (Component& root, const String& text)
{
    for (auto* child : root.getChildren())
    {
        if (auto* label = dynamic_cast<Label*> (child); label != nullptr && label->getText() == text)
            return label;
        if (auto* button = dynamic_cast<Button*> (child);
            button != nullptr && button->getButtonText() == text)
            return button;
        if (auto* found = findByText (*child, text))
            return found;
    }
    return nullptr;
}

// Uses the same pre-order walk as findByText, but returns the first descendant that casts to Type.
// The root itself is never tested.
template <typename Type>
Type* findFirst (Component& root)
{
    for (auto* child : root.getChildren())
    {
        if (auto* c = dynamic_cast<Type*> (child))
            return c;
        if (auto* found = findFirst<Type> (*child))
            return found;
    }
    return nullptr;
}

/** The component a label is attached to (labels sit to the left of their control). */
Component* controlOf (Component& root, const String& labelText)
{
    // If a Button carrying the same text is found before the label, the cast gives nullptr, so
    // this returns nullptr even though the label exists.
    auto* label = dynamic_cast<Label*> (findByText (root, labelText));
    return label != nullptr ? label->getAttachedComponent() : nullptr;
}

struct Selector : ::testing::Test
{
    // Adds one QuietType, named "Quiet" when inputs and outputs are separate and "Quiet Duplex"
    // otherwise. A second separate type, "Other", is added when twoTypes is set. It then opens a
    // selector at 500 x 600 so that resizing lays out its rows.
    void open (bool separate, bool hideAdvanced, bool twoTypes = false)
    {
        manager.addAudioDeviceType (
            std::make_unique<QuietType> (separate ? "Quiet" : "Quiet Duplex", separate));
        if (twoTypes)
            manager.addAudioDeviceType (std::make_unique<QuietType> ("Other", true));
        // initialise returns an error text, and the empty String means success. It asks for two
        // inputs and two outputs, with no saved state, and falls back to the default device.
        ASSERT_EQ (manager.initialise (2, 2, nullptr, true), String());
        selector = std::make_unique<Torvel::AudioDeviceSelectorComponent> (manager, 0, 2, 0, 2, true, true,
                                                                           true, hideAdvanced);
        selector->setSize (500, 600);
    }
    void TearDown() override
    {
        selector.reset();
        // Runs after the selector is gone, so the desktop check below also counts anything closing
        // the device put on screen.
        manager.closeAudioDevice();
        // Nothing is left on the desktop (an error box, a window).
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            ADD_FAILURE() << "left on the desktop: "
                          << juce::Desktop::getInstance().getComponent (i)->getName();
    }

    // Declared before the selector, so it is destroyed after it, because members are destroyed in
    // reverse order.
    AudioDeviceManager manager;
    std::unique_ptr<Torvel::AudioDeviceSelectorComponent> selector;
};

TEST_F (Selector, ListsInputBeforeOutputWithItsOwnTexts)
{
    // Two device types, so the type list row appears; with a single type it stays hidden, as the
    // duplex test checks.
    open (true, false, true);
    auto& s = *selector;
    for (const char* text :
         { "Audio device type", "MIDI inputs", "MIDI Output", "Input", "Output", "Input Channels",
           "Output Channels", "Sample rate", "Audio buffer size", "TEST", "CONTROL PANEL", "RESET DEVICE" })
        EXPECT_NE (findByText (s, text), nullptr) << text;
    // Labels carry no trailing colon.
    EXPECT_EQ (findByText (s, "Output:"), nullptr);

    // Screen Y of the control attached to the labelled row, or -1 when the label is missing.
    const auto top = [&] (const char* labelText)
    {
        auto* c = controlOf (s, labelText);
        return c != nullptr ? c->getScreenY() : -1;
    };
    const auto buttonTop = [&] (const char* text) { return findByText (s, text)->getScreenY(); };
    EXPECT_LT (top ("Input"), top ("Input Channels"));
    EXPECT_LT (top ("Input Channels"), top ("Output"));
    // The TEST button shares the output device's row rather than having a row of its own.
    EXPECT_EQ (top ("Output"), buttonTop ("TEST"));
    EXPECT_LT (top ("Output"), top ("Output Channels"));
    EXPECT_LT (top ("Output Channels"), top ("Sample rate"));
    EXPECT_LT (top ("Sample rate"), top ("Audio buffer size"));
    EXPECT_LT (top ("Audio buffer size"), buttonTop ("CONTROL PANEL"));
    EXPECT_EQ (buttonTop ("CONTROL PANEL"), buttonTop ("RESET DEVICE"));

    // The meter at the input row's right end is as wide as the test button.
    auto* meter = findFirst<Torvel::SimpleDeviceManagerInputLevelMeter> (s);
    ASSERT_NE (meter, nullptr);
    // The meter takes the same column as the TEST button one row higher.
    EXPECT_EQ (meter->getWidth(), findByText (s, "TEST")->getWidth());
    EXPECT_EQ (meter->getScreenY(), top ("Input"));

    auto* buffers = dynamic_cast<ComboBox*> (controlOf (s, "Audio buffer size"));
    ASSERT_NE (buffers, nullptr);
    // 256 samples at the 48000 Hz the device opens with is 256 / 48000 = 5.33 ms, shown to one
    // decimal.
    EXPECT_EQ (buffers->getItemText (0), "256 samples (5.3 ms)");
    auto* rates = dynamic_cast<ComboBox*> (controlOf (s, "Sample rate"));
    ASSERT_NE (rates, nullptr);
    // QuietDevice offers 44100 and 48000, so item 1 is the second rate.
    EXPECT_EQ (rates->getItemText (1), "48000 Hz");
    auto* outputs = dynamic_cast<ComboBox*> (controlOf (s, "Output"));
    ASSERT_NE (outputs, nullptr);
    // The last output entry lets the output device be switched off.
    EXPECT_EQ (outputs->getItemText (outputs->getNumItems() - 1), "<< none >>");

    // The panel's buttons draw with the panel's own look-and-feel; the toggle is absent here.
    EXPECT_NE (dynamic_cast<Torvel::AudioDeviceSettingsPanel::TextButtonLookAndFeel*> (
                   &findByText (s, "TEST")->getLookAndFeel()),
               nullptr);
}

TEST_F (Selector, AdvancedToggleHidesTheAdvancedRowsUntilClicked)
{
    // Two rows and two buttons start hidden behind the toggle.
    open (true, true);
    auto* toggle = dynamic_cast<TextButton*> (findByText (*selector, "Show advanced settings..."));
    ASSERT_NE (toggle, nullptr);
    for (const char* hidden : { "Sample rate", "Audio buffer size" })
        EXPECT_FALSE (controlOf (*selector, hidden)->isVisible()) << hidden;
    EXPECT_FALSE (findByText (*selector, "CONTROL PANEL")->isVisible());
    EXPECT_FALSE (findByText (*selector, "RESET DEVICE")->isVisible());
    // Height while folded, kept for comparison after unfolding.
    const int foldedHeight = selector->getHeight();

    // The state is set without notification and onClick is then called directly, so the handler
    // reads the new state without a real mouse click.
    toggle->setToggleState (true, dontSendNotification);
    toggle->onClick();
    EXPECT_EQ (toggle->getButtonText(), "Hide advanced settings...");
    EXPECT_TRUE (controlOf (*selector, "Sample rate")->isVisible());
    EXPECT_TRUE (findByText (*selector, "RESET DEVICE")->isVisible());
    // The layout is redone explicitly so that the height reflects the rows just shown before it is
    // compared.
    selector->resized();
    EXPECT_GT (selector->getHeight(), foldedHeight);

    toggle->setToggleState (false, dontSendNotification);
    toggle->onClick();
    EXPECT_EQ (toggle->getButtonText(), "Show advanced settings...");
    EXPECT_FALSE (controlOf (*selector, "Sample rate")->isVisible());
}

TEST_F (Selector, ADeviceTypeWithoutSeparateInputsShowsOneDeviceList)
{
    // The duplex type has one device list, labelled "Device", and no input level meter.
    open (false, false);
    EXPECT_NE (findByText (*selector, "Device"), nullptr);
    EXPECT_EQ (findByText (*selector, "Input"), nullptr);
    EXPECT_EQ (findByText (*selector, "Output"), nullptr);
    EXPECT_EQ (findFirst<Torvel::SimpleDeviceManagerInputLevelMeter> (*selector), nullptr);
    EXPECT_EQ (findByText (*selector, "Audio device type"), nullptr); // a single type
}

// A panel built on its own, outside a selector, given a height too small for its rows.
TEST_F (Selector, APanelOutsideASelectorDoesNotLayItselfOut)
{
    manager.addAudioDeviceType (std::make_unique<QuietType> ("Quiet", true));
    ASSERT_EQ (manager.initialise (2, 2, nullptr, true), String());
    Torvel::AudioDeviceSetupDetails details;
    details.manager = &manager;
    details.maxNumInputChannels = 2;
    details.maxNumOutputChannels = 2;
    // The Quiet type is the only type added, so it sits at index 0.
    Torvel::AudioDeviceSettingsPanel panel (*manager.getAvailableDeviceTypes()[0], details, false);
    panel.setSize (400, 10);
    panel.updateAllControls();
    for (auto* child : panel.getChildren())
    {
        const bool isLabel = dynamic_cast<Label*> (child) != nullptr;
        // Only labels may have bounds; every other child stays empty until a selector lays the
        // panel out.
        EXPECT_TRUE (isLabel || child->getBounds().isEmpty());
    }
}
} // namespace
