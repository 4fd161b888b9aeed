// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/screenshot/ManualPictures.h"

#include "gui/editor/DrivemodellerCellaroAudioProcessorEditor.h"
#include "plugin/PluginProcessor.h"
#include "resources/FactoryPresets.h"
#include "tools/desktop/MessagePump.h"
#include "tools/desktop/ScreenCapture.h"
#include "tools/desktop/WindowSettle.h"
#include "tools/desktop/XInput.h"
#include "tools/screenshot/ImpulseFolder.h"

#include <cstring>
#include <iostream>

namespace ManualPictures
{
namespace
{
    using desktop::screenArea;

    // The sections cut from the whole editor, in its 650 x 650 design units.
    struct Section
    {
        const char* file;
        juce::Rectangle<int> area;
    };
    const Section sections[] = {
        { "manual-top-bar.png", { 0, 0, 650, 30 } },
        { "manual-amplifier.png", { 0, 30, 650, 125 } },
        { "manual-cabinet.png", { 0, 290, 650, 330 } },
        { "manual-bottom-bar.png", { 0, 620, 650, 30 } },
    };
    // The cabinet section's strip (its bounds in the editor, with a margin).
    const juce::Rectangle<int> cabinetStrip (21, 305, 608, 110);
    // Room left around an open menu or call-out box, in design units.
    constexpr int popupMargin = 6;

    int fail (const juce::String& message)
    {
        std::cerr << "editor-screenshot: " << message << std::endl;
        return 1;
    }

    class Shooter
    {
    public:
        Shooter (DrivemodellerCellaroAudioProcessorEditor& e, const juce::File& out)
            : editor (e)
            , outDir (out)
        {
        }

        /** A design rectangle of the editor on the screen. */
        juce::Rectangle<int> onScreen (juce::Rectangle<int> design) const
        {
            const float s = (float) editor.getWidth() / 650.0f;
            return design.toFloat()
                       .transformedBy (juce::AffineTransform::scale (s))
                       .getSmallestIntegerContainer()
                   + screenArea (editor).getPosition();
        }

        bool write (const juce::Image& image, const char* name) const
        {
            const auto file = outDir.getChildFile (name);
            const bool written = desktop::writePng (image, file);
            std::cout << name << ": " << image.getWidth() << " x " << image.getHeight() << "\n";
            return written;
        }

        /** What the screen shows of an area once two looks a moment apart agree (fades, decoded
            pictures and buffered images have come to rest). */
        static juce::Image settled (juce::Rectangle<int> area)
        {
            juce::Image look = desktop::captureScreen (area);
            desktop::runUntil (
                [&]
                {
                    desktop::runFor (250);
                    auto again = desktop::captureScreen (area);
                    const bool same = samePixels (look, again);
                    look = again;
                    return same;
                });
            return look;
        }

        static bool samePixels (const juce::Image& a, const juce::Image& b)
        {
            if (!a.isValid() || !b.isValid() || a.getBounds() != b.getBounds())
                return false;
            const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly),
                pb (b, juce::Image::BitmapData::readOnly);
            for (int y = 0; y < a.getHeight(); ++y)
                if (std::memcmp (pa.getLinePointer (y), pb.getLinePointer (y),
                                 (size_t) (a.getWidth() * pa.pixelStride))
                    != 0)
                    return false;
            return true;
        }

        /** The bar under a popup that is open, with the popup: the union of both, clipped to the
            screen. */
        bool shootPopup (juce::Rectangle<int> barDesign, juce::Rectangle<int> popup, const char* name) const
        {
            const float s = (float) editor.getWidth() / 650.0f;
            // Within the editor, but for a menu that opens past its right edge.
            const auto editorArea = screenArea (editor);
            const auto area =
                onScreen (barDesign)
                    .getUnion (popup)
                    .expanded (juce::roundToInt (popupMargin * s))
                    .getIntersection (editorArea.withWidth (editorArea.getWidth() + popup.getWidth()))
                    .getIntersection (juce::Desktop::getInstance().getDisplays().getTotalBounds (true));
            std::cout << name << ": the popup at " << popup.toString() << "\n";
            return write (settled (area), name);
        }

        DrivemodellerCellaroAudioProcessorEditor& editor;
        juce::File outDir;
    };

    /** Where the open popup menu shows: the union of the showing desktop windows other than the
        editor's (menus are windows of their own); empty while none is showing. */
    juce::Rectangle<int> openMenuArea (const juce::Component& editorWindow)
    {
        juce::Rectangle<int> area;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i);
                c != &editorWindow && c->isShowing() && dynamic_cast<juce::TooltipWindow*> (c) == nullptr)
                area = area.isEmpty() ? screenArea (*c) : area.getUnion (screenArea (*c));
        return area;
    }

    /** Opens a menu, waits for it, shoots it with the top bar and closes it again. */
    bool shootMenu (const Shooter& shooter, const juce::Component& window, const std::function<void()>& open,
                    const char* name)
    {
        open();
        juce::Rectangle<int> menu;
        if (!desktop::runUntil (
                [&]
                {
                    menu = openMenuArea (window);
                    return !menu.isEmpty();
                }))
            return false;
        desktop::runFor (300); // the menu's window is mapped and painted
        const bool ok = shooter.shootPopup ({ 0, 0, 650, 30 }, openMenuArea (window), name);
        juce::PopupMenu::dismissAllActiveMenus();
        desktop::runUntil ([&] { return openMenuArea (window).isEmpty(); });
        return ok;
    }

    /** Switches a toggle's section on, opens its knobs, shoots them with their bar, closes them and
        switches the section off again. */
    bool shootKnobs (const Shooter& shooter, DrivemodellerCellaroAudioProcessor& processor, int onParameter,
                     Torvel::Control::Toggle& toggle, juce::Rectangle<int> barDesign, const char* name)
    {
        processor.setParameterValue (onParameter, 1.0f);
        ChangeFlags::raise (processor.getChangeFlags().refreshAll);
        if (!desktop::runUntil (
                [&] { return toggle.getKnobsButton() != nullptr && toggle.getKnobsButton()->isVisible(); }))
            return false;
        toggle.showKnobs();
        if (!desktop::runUntil (
                [&] { return toggle.getCallOutBox() != nullptr && toggle.getCallOutBox()->isShowing(); }))
            return false;
        const bool ok = shooter.shootPopup (barDesign, screenArea (*toggle.getCallOutBox()), name);
        toggle.getCallOutBox()->dismiss();
        desktop::runUntil ([&] { return toggle.getCallOutBox() == nullptr; });
        processor.setParameterValue (onParameter, 0.0f);
        ChangeFlags::raise (processor.getChangeFlags().refreshAll);
        desktop::runFor (300);
        return ok;
    }
} // namespace

int capture (int side, const juce::File& outDir)
{
    DrivemodellerCellaroAudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, 48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    ImpulseFolder impulses;

    DrivemodellerCellaroAudioProcessorEditor editor (processor, processor, &FactoryPresets::builtInSet());
    editor.setWindowSize (side);
    juce::DocumentWindow window ("Drivemodeller Cellaro", juce::Colours::black, 0, true);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (&editor, true);
    window.setTopLeftPosition (20, 20);
    desktop::xinput::parkPointer();
    if (!desktop::showAndSettle (window, editor))
        return fail ("the editor window did not appear at " + juce::String (side));

    auto& list = editor.getImpulseList();
    editor.loadImpulseResponseFile (impulses.folder.getChildFile ("Studio Cab.wav").getFullPathName());
    if (!desktop::runUntil (
            [&] { return list.isImpulseLoaded() && list.getComboBox().getText() == "Studio Cab"; }))
        return fail ("the impulse did not load");
    // The impulse is not in the program's preset: the preset box marks the preset as changed
    // (at its next check, which the later parameter changes would bring at some moment).
    auto& top = editor.getTopBar();
    auto& bottom = editor.getBottomBar();
    ChangeFlags::raise (processor.getChangeFlags().recheckPresetMark);
    ChangeFlags::raise (processor.getChangeFlags().refreshAll);
    if (!desktop::runUntil ([&] { return top.getPresetBox().getComboBox().getText().endsWith ("*"); }))
        return fail ("the preset box did not mark the preset as changed");

    Shooter shooter (editor, outDir);
    const auto whole = Shooter::settled (screenArea (editor));
    if (!shooter.write (whole, "manual-editor.png"))
        return fail ("cannot capture the editor");
    const float s = (float) side / 650.0f;
    for (const auto& section : sections)
        shooter.write (whole.getClippedImage (section.area.toFloat()
                                                  .transformedBy (juce::AffineTransform::scale (s))
                                                  .getSmallestIntegerContainer()),
                       section.file);

    // The cabinet in stereo: each side's volume and pan in place of the A/B mix.
    processor.setParameterValue (HostIndex::stereoCabIrOn, 1.0f);
    ChangeFlags::raise (processor.getChangeFlags().refreshAll);
    shooter.write (Shooter::settled (shooter.onScreen (cabinetStrip)), "manual-cabinet-stereo.png");
    processor.setParameterValue (HostIndex::stereoCabIrOn, 0.0f);
    ChangeFlags::raise (processor.getChangeFlags().refreshAll);
    desktop::runFor (400);

    const bool menus =
        shootMenu (
            shooter, window, [&] { top.getMainMenu().showMenu(); }, "manual-menu-main.png")
        && shootMenu (
            shooter, window, [&] { top.getInputMenu().showPopup(); }, "manual-menu-input.png")
        && shootMenu (
            shooter, window,
            [&]
            {
                // As a user opens it: the box lists its folder again first.
                desktop::xinput::click (desktop::xinput::screenCentre (top.getPresetBox().getComboBox()));
                desktop::xinput::parkPointer();
            },
            "manual-menu-preset.png")
        && shootMenu (
            shooter, window, [&] { top.getOversamplingMenu().showPopup(); }, "manual-menu-oversampling.png");
    if (!menus)
        return fail ("a menu of the top bar did not open");

    if (!shootKnobs (shooter, processor, HostIndex::gateOn, top.getGateToggle(), { 0, 0, 650, 30 },
                     "manual-popup-gate.png")
        || !shootKnobs (shooter, processor, HostIndex::outputFilterOn, bottom.getFilterToggle(),
                        { 0, 620, 650, 30 }, "manual-popup-filter.png"))
        return fail ("the knobs of GATE or FILTER did not open");

    window.clearContentComponent();
    desktop::runFor (100);
    return 0;
}
} // namespace ManualPictures
