// SPDX-License-Identifier: GPL-3.0-or-later
// Screenshot tool: shows windows on the X display (under Xvfb in the scripts) and writes what
// the X server shows as PNG files.
//   icons:  every icon button in every state at 1x and 2x, in a test window of the editor's
//           library, plus the icons' SVG documents;
//   controls: every control of the editor's library in its main states at 1x and 2x, over
//           the generated pictures, in sheets that are editors of their own (so value bubbles
//           show as in the plug-in);
//   panels: the editor's bottom bar (filter on, output clipping) at 1x and 2x over a stand-in
//           processor, and the About box at 1x and 2x opened over a stand-in editor;
//   popups: the bars' toggles with their knob pop-ups open (GATE, FILTER) at 1x and 2x, and
//           the overwrite question;
//   editor: the built plug-in (VST3 or LV2) hosted through JUCE as a DAW does, its editor
//           opened in a real top-level window and captured at each requested size.
#include "gui/about/AboutDialogWindow.h"
#include "gui/editor/MessageBoxes.h"
#include "gui/icons/IconDocuments.h"
#include "gui/panels/BottomPanel.h"
#include "tools/desktop/FakeEditorInterface.h"
#include "tools/desktop/MessagePump.h"
#include "tools/desktop/ScreenCapture.h"
#include "tools/desktop/StandaloneEditor.h"
#include "tools/desktop/WindowSettle.h"
#include "tools/desktop/XErrorLog.h"
#include "tools/desktop/XInput.h"
#include "tools/hosting/EditorWindow.h"
#include "tools/hosting/PluginLoader.h"
#include "tools/screenshot/ControlGallery.h"
#include "tools/screenshot/IconGallery.h"
#include "tools/screenshot/PopupGallery.h"

#include <iostream>

namespace
{
void printUsage()
{
    std::cout << "usage: screenshot icons --out DIR\n"
                 "       screenshot controls --out DIR\n"
                 "       screenshot panels --out DIR\n"
                 "       screenshot popups --out DIR\n"
                 "       screenshot editor [--format vst3|lv2] [--plugin PATH] [--lv2-uri URI]\n"
                 "                         [--sizes 650,975,1300] [--menus yes|no]\n"
                 "                         [--cabinet yes|no] --out DIR\n";
}

int fail (const juce::String& message)
{
    std::cerr << "screenshot: " << message << std::endl;
    return 1;
}

using desktop::screenArea;
using desktop::writePng;
using desktop::xinput::parkPointer;

class ScaledHolder : public juce::Component
{
public:
    ScaledHolder (juce::Component& content, float scale)
    {
        addAndMakeVisible (content);
        content.setTransform (juce::AffineTransform::scale (scale));
        setSize (juce::roundToInt ((float) content.getWidth() * scale),
                 juce::roundToInt ((float) content.getHeight() * scale));
    }
};

/** Shows a component at a scale in a window of its own, lets prepare() put it into its states
    once it is on the screen, and returns what the screen shows of it (invalid when the window
    did not appear). */
juce::Image captureScaled (juce::Component& content, float scale, const juce::String& title,
                           const std::function<void()>& prepare)
{
    ScaledHolder holder (content, scale);
    juce::DocumentWindow window (title, juce::Colours::black, 0, true);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (&holder, true);
    window.setTopLeftPosition (20, 20);
    parkPointer();
    if (!desktop::showAndSettle (window, holder))
    {
        std::cerr << "screenshot: the window \"" << title << "\" did not appear at " << holder.getWidth()
                  << " x " << holder.getHeight() << std::endl;
        return {};
    }
    prepare();
    desktop::runFor (300);
    auto shot = desktop::captureScreen (screenArea (holder));
    window.clearContentComponent();
    return shot;
}

int captureIcons (const juce::File& outDir)
{
    for (int scale : { 1, 2 })
    {
        IconGallery gallery;
        const auto shot = captureScaled (gallery, (float) scale, "Icons " + juce::String (scale) + "x",
                                         [&] { gallery.applyStates(); });
        const auto suffix = "-" + juce::String (scale) + "x.png";
        if (!writePng (shot, outDir.getChildFile ("icons" + suffix)))
            return fail ("cannot capture the icon window");
        for (int row = 0; row < gallery.getNumRows(); ++row)
        {
            const auto area = gallery.getRowCellsArea (row) * scale;
            writePng (shot.getClippedImage (area),
                      outDir.getChildFile ("icons").getChildFile (gallery.getRowName (row) + suffix));
        }
        std::cout << "icons at " << scale << "x: " << shot.getWidth() << " x " << shot.getHeight() << "\n";
    }

    const auto svgDir = outDir.getChildFile ("icons").getChildFile ("svg");
    svgDir.createDirectory();
    for (const auto& doc : Torvel::Icons::allDocuments())
        svgDir.getChildFile (juce::String (doc.identifier) + ".svg").replaceWithText (doc.text);
    return 0;
}

int captureControls (const juce::File& outDir)
{
    for (int sheet = 0; sheet < ControlGallery::numSheets; ++sheet)
        for (int scale : { 1, 2 })
        {
            ControlGallery gallery (sheet);
            const auto name = ControlGallery::getSheetName (sheet);
            const auto shot = captureScaled (gallery, (float) scale, name + " " + juce::String (scale) + "x",
                                             [&] { gallery.applyStates(); });
            const auto suffix = "-" + juce::String (scale) + "x.png";
            if (!writePng (shot, outDir.getChildFile (name + suffix)))
                return fail ("cannot capture " + name + " (is the screen large enough?)");
            for (int row = 0; row < gallery.getNumRows(); ++row)
            {
                const auto file = gallery.getRowName (row).toLowerCase().replaceCharacter (' ', '-') + suffix;
                writePng (shot.getClippedImage (gallery.getRowArea (row) * scale),
                          outDir.getChildFile ("controls").getChildFile (file));
            }
            std::cout << name << " at " << scale << "x: " << shot.getWidth() << " x " << shot.getHeight()
                      << "\n";
        }
    return 0;
}

int capturePanels (const juce::File& outDir)
{
    for (int scale : { 1, 2 })
    {
        desktop::FakeEditorInterface processor;
        processor.values[HostIndex::outputFilterOn] = 1.0f;
        processor.values[HostIndex::outputVolume] = 0.8f;
        processor.values[HostIndex::autoIrResampleOn] = 1.0f;
        processor.clip = 1.0f;
        Torvel::Panel::Bottom bar (processor, nullptr);
        bar.setSize (Torvel::Panel::Bottom::designWidth, Torvel::Panel::Bottom::designHeight);
        const auto shot = captureScaled (bar, (float) scale, "Bottom bar",
                                         [&]
                                         {
                                             bar.showImpulsePath ("/tmp/room.wav");
                                             bar.refreshFromProcessor();
                                         });
        const auto file = outDir.getChildFile ("bottom-bar-clip-" + juce::String (scale) + "x.png");
        if (!writePng (shot, file))
            return fail ("cannot capture the bottom bar");
        std::cout << "bottom bar at " << scale << "x: " << shot.getWidth() << " x " << shot.getHeight()
                  << "\n";
    }

    for (int scale : { 1, 2 })
    {
        struct Backdrop : desktop::StandaloneEditor
        {
            void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff202020)); }
        } editor;
        editor.setSize (650 * scale, 650 * scale);
        juce::DocumentWindow window ("Editor", juce::Colours::black, 0, true);
        window.setUsingNativeTitleBar (true);
        window.setContentNonOwned (&editor, true);
        window.setTopLeftPosition (400, 300);
        parkPointer();
        if (!desktop::showAndSettle (window, editor))
            return fail ("the editor window did not appear");
        juce::Component::SafePointer<juce::Component> about (
            Torvel::About::showAboutDialog (&editor, (float) scale));
        // Let the logo play its opening and the credits scroll a little.
        desktop::runFor (1800);
        if (about == nullptr)
            return fail ("the About box did not open");
        const auto shot = desktop::captureScreen (screenArea (*about));
        const auto file = outDir.getChildFile ("about-" + juce::String (scale) + "x.png");
        delete about.getComponent();
        window.clearContentComponent();
        if (!writePng (shot, file))
            return fail ("cannot capture the About box");
        std::cout << "About box at " << scale << "x: " << shot.getWidth() << " x " << shot.getHeight()
                  << "\n";
    }
    return 0;
}

/** The one question the editor asks, as the system shows it over the editor. */
int captureOverwriteQuestion (const juce::File& outDir)
{
    PopupGallery owner (1.0f);
    juce::DocumentWindow window ("Overwrite question", juce::Colours::black, 0, true);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (&owner, true);
    window.setTopLeftPosition (20, 20);
    parkPointer();
    if (!desktop::showAndSettle (window, owner))
        return fail ("the owner of the question did not appear");

    Torvel::Dialogs::confirmPresetOverwrite ("Warm Lead", &owner, [] {});
    juce::AlertWindow* box = nullptr;
    desktop::runUntil (
        [&]
        {
            auto& d = juce::Desktop::getInstance();
            for (int i = 0; i < d.getNumComponents() && box == nullptr; ++i)
                box = dynamic_cast<juce::AlertWindow*> (d.getComponent (i));
            return box != nullptr && box->isShowing();
        });
    if (box == nullptr)
        return fail ("the overwrite question did not appear");
    desktop::runFor (300);
    const auto shot = desktop::captureScreen (screenArea (*box));
    box->exitModalState (0);
    desktop::runFor (100);
    window.clearContentComponent();
    if (!writePng (shot, outDir.getChildFile ("dialog-overwrite-question.png")))
        return fail ("cannot capture the overwrite question");
    std::cout << "dialog-overwrite-question: " << shot.getWidth() << " x " << shot.getHeight() << "\n";
    return 0;
}

int capturePopups (const juce::File& outDir)
{
    for (auto popup : { PopupGallery::gatePopup, PopupGallery::filterPopup })
        for (int scale : { 1, 2 })
        {
            PopupGallery gallery ((float) scale);
            const auto name = PopupGallery::getPopupName (popup) + "-" + juce::String (scale) + "x";
            const auto shot = captureScaled (gallery, 1.0f, name, [&] { gallery.openPopup (popup); });
            if (!writePng (shot, outDir.getChildFile (name + ".png")))
                return fail ("cannot capture " + name);
            std::cout << name << ": " << shot.getWidth() << " x " << shot.getHeight() << "\n";
        }
    return captureOverwriteQuestion (outDir);
}

struct EditorOptions
{
    juce::String format = "VST3";
    juce::String pluginPath;
    juce::String lv2Uri = CELLARO_LV2_URI;
    juce::Array<int> sizes{ 650, 975, 1300 };
    bool menus = true;
    bool cabinet = true;
};

/** A point of the editor's 650 x 650 design area on the screen, at the editor's current size. */
juce::Point<int> designPoint (const juce::Component& editor, int x, int y)
{
    const float s = (float) editor.getWidth() / 650.0f;
    return desktop::xinput::screenPoint (editor,
                                         juce::Point<float> ((float) x * s, (float) y * s).roundToInt());
}

/** The screen under the editor and room to its right, where menus and call-out boxes open. */
juce::Image captureAround (const juce::Component& editor)
{
    desktop::runFor (500);
    return desktop::captureScreen (screenArea (editor).withWidth (editor.getWidth() + 260));
}

bool captureMenu (const juce::Component& editor, juce::Point<int> designClick, const juce::File& file)
{
    if (!desktop::xinput::click (designPoint (editor, designClick.x, designClick.y)))
        return false;
    const bool written = writePng (captureAround (editor), file);
    desktop::xinput::pressKeys ("Escape");
    desktop::runFor (300);
    std::cout << "menu -> " << file.getFullPathName() << "\n";
    return written;
}

// Where the top bar's controls sit in the design area (the bar's layout, left to right).
constexpr juce::Point<int> inputMenuPoint{ 32, 15 };
constexpr juce::Point<int> mainMenuPoint{ 182, 15 };
constexpr juce::Point<int> presetBoxPoint{ 260, 15 };
constexpr juce::Point<int> gatePoint{ 566, 15 };
constexpr juce::Point<int> gateKebabPoint{ 534, 15 };
constexpr juce::Point<int> oversamplingPoint{ 603, 15 };

/** The main menu, the input menu free and locked (choosing its last item, the lock, by
    keyboard), the oversampling menu and the GATE call-out box, on the editor at 650. */
int captureMenus (EditorWindow& window, const juce::File& outDir)
{
    window.resizeEditor (650, 650);
    desktop::runFor (600);
    const auto& editor = *window.getEditor();
    if (!captureMenu (editor, mainMenuPoint, outDir.getChildFile ("editor-main-menu.png"))
        || !captureMenu (editor, presetBoxPoint, outDir.getChildFile ("editor-preset-menu.png"))
        || !captureMenu (editor, oversamplingPoint, outDir.getChildFile ("editor-oversampling-menu.png")))
        return fail ("cannot capture the menus");

    for (const char* state : { "a", "b" })
    {
        desktop::xinput::click (designPoint (editor, inputMenuPoint.x, inputMenuPoint.y));
        writePng (captureAround (editor),
                  outDir.getChildFile (juce::String ("editor-input-menu-") + state + ".png"));
        desktop::xinput::pressKeys ("Up Return"); // the last item: Lock, or Unlock
        desktop::runFor (400);
        parkPointer();
        desktop::runFor (300);
        writePng (
            desktop::captureScreen (screenArea (editor).withHeight (juce::jmax (1, editor.getHeight() / 20))),
            outDir.getChildFile (juce::String ("editor-top-bar-after-lock-") + state + ".png"));
    }

    desktop::xinput::click (designPoint (editor, gatePoint.x, gatePoint.y));
    desktop::runFor (400);
    desktop::xinput::click (designPoint (editor, gateKebabPoint.x, gateKebabPoint.y));
    if (!writePng (captureAround (editor), outDir.getChildFile ("editor-gate-callout.png")))
        return fail ("cannot capture the GATE call-out box");
    desktop::xinput::pressKeys ("Escape");
    desktop::xinput::click (designPoint (editor, 400, 500));
    desktop::runFor (300);
    std::cout << "menus, input lock and the GATE call-out -> " << outDir.getFullPathName() << "\n";
    return 0;
}

// Where the cabinet section's eye and channel buttons sit in the design area.
constexpr juce::Point<int> cabinetEyePoint{ 325, 330 };
constexpr juce::Point<int> cabinetChannelPoint{ 325, 360 };
constexpr juce::Point<int> cabinetMiddlePoint{ 200, 345 };

/** The cabinet section in its states, toggled with real clicks, on the editor at each size:
    stereo, hidden (eye off), hidden but hovered; the section is left as it was. */
int captureCabinetStates (EditorWindow& window, const juce::Array<int>& sizes, const juce::File& outDir)
{
    const auto shoot = [&] (const juce::Component& editor, int size, const char* state)
    {
        desktop::runFor (600);
        const auto file =
            outDir.getChildFile ("editor-" + juce::String (size) + "-cabinet-" + state + ".png");
        std::cout << "cabinet " << state << " at " << size << " -> " << file.getFullPathName() << "\n";
        return writePng (desktop::captureScreen (screenArea (editor)), file);
    };
    const auto click = [] (const juce::Component& editor, juce::Point<int> at)
    {
        desktop::xinput::click (designPoint (editor, at.x, at.y));
        desktop::runFor (200);
        parkPointer();
    };

    for (int size : sizes)
    {
        window.resizeEditor (size, size);
        desktop::runFor (600);
        const auto& editor = *window.getEditor();
        click (editor, cabinetChannelPoint);
        bool ok = shoot (editor, size, "stereo");
        click (editor, cabinetChannelPoint);
        click (editor, cabinetEyePoint);
        ok = ok && shoot (editor, size, "hidden");
        desktop::xinput::moveTo (designPoint (editor, cabinetMiddlePoint.x, cabinetMiddlePoint.y));
        ok = ok && shoot (editor, size, "hidden-hovered");
        click (editor, cabinetEyePoint);
        if (!ok)
            return fail ("cannot capture the cabinet section");
    }
    return 0;
}

int captureEditor (const EditorOptions& o, const juce::File& outDir)
{
    PluginLoader loader;
    juce::String error;
    auto plugin = loader.load (o.format, o.pluginPath, o.lv2Uri, 48000.0, 256, error);
    if (plugin == nullptr)
        return fail (error);

    auto window = std::make_unique<EditorWindow> (*plugin);
    if (!window->isOpen())
        return fail ("the plug-in opened no editor");
    parkPointer();
    if (!desktop::showAndSettle (*window, *window->getEditor()))
        return fail ("the editor window did not appear");

    const auto prefix = o.format == "LV2" ? juce::String ("editor-lv2-") : juce::String ("editor-");
    // The editor shows its microphone pictures once they are decoded, a moment after it opens.
    desktop::runFor (3000);
    for (int size : o.sizes)
    {
        window->resizeEditor (size, size);
        desktop::runFor (600);
        auto* editor = window->getEditor();
        const auto shot = desktop::captureScreen (screenArea (*editor));
        const auto file = outDir.getChildFile (prefix + juce::String (size) + ".png");
        if (!writePng (shot, file))
            return fail ("cannot capture the editor");
        std::cout << "editor asked for " << size << ": " << editor->getWidth() << " x " << editor->getHeight()
                  << " -> " << file.getFullPathName() << "\n";
        if (size == o.sizes.getLast())
        {
            // The top bar alone (30 of the 650 design rows), at the largest size for the manual.
            const auto bar = prefix + "topbar.png";
            const int rows = juce::roundToInt (30.0f * (float) editor->getHeight() / 650.0f);
            if (!writePng (desktop::captureScreen (screenArea (*editor).withHeight (rows)),
                           outDir.getChildFile (bar)))
                return fail ("cannot capture the top bar");
        }

        // The plug-in keeps the scale: a new editor opens at the size the last one had, and so
        // does the editor of a second instance restored from this one's state.
        window.reset();
        window = std::make_unique<EditorWindow> (*plugin);
        if (!window->isOpen() || !desktop::showAndSettle (*window, *window->getEditor()))
            return fail ("the editor did not open again");
        juce::MemoryBlock state;
        plugin->getStateInformation (state);
        auto restored = loader.load (o.format, o.pluginPath, o.lv2Uri, 48000.0, 256, error);
        int restoredSide = -1;
        if (restored != nullptr)
        {
            restored->setStateInformation (state.getData(), (int) state.getSize());
            std::unique_ptr<juce::AudioProcessorEditor> second (restored->createEditorIfNeeded());
            restoredSide = second != nullptr ? second->getWidth() : -1;
        }
        std::cout << "  reopened at " << window->getEditor()->getWidth() << " x "
                  << window->getEditor()->getHeight() << ", a restored instance opens at " << restoredSide
                  << "\n";
    }
    if (o.cabinet && o.format == "VST3" && captureCabinetStates (*window, o.sizes, outDir) != 0)
        return 1;
    return o.menus ? captureMenus (*window, outDir) : 0;
}

int run (const juce::StringArray& args)
{
    if (args.isEmpty() || args[0] == "--help" || args[0] == "-h")
        return printUsage(), args.isEmpty() ? 2 : 0;

    const auto mode = args[0];
    juce::String outPath;
    EditorOptions editor;
    for (int i = 1; i < args.size(); ++i)
    {
        const auto arg = args[i];
        if (i + 1 >= args.size())
            return fail (arg + " needs a value (see --help)"), 2;
        const auto value = args[++i];
        if (arg == "--out")
            outPath = value;
        else if (arg == "--format" && (value.equalsIgnoreCase ("vst3") || value.equalsIgnoreCase ("lv2")))
            editor.format = value.toUpperCase();
        else if (arg == "--plugin")
            editor.pluginPath = value;
        else if (arg == "--menus")
            editor.menus = value != "0" && value != "no";
        else if (arg == "--cabinet")
            editor.cabinet = value != "0" && value != "no";
        else if (arg == "--lv2-uri")
            editor.lv2Uri = value;
        else if (arg == "--sizes")
        {
            editor.sizes.clear();
            for (const auto& s : juce::StringArray::fromTokens (value, ",", ""))
                if (s.containsOnly ("0123456789") && s.getIntValue() >= 100 && s.getIntValue() <= 4000)
                    editor.sizes.add (s.getIntValue());
                else
                    return fail ("sizes are whole numbers of pixels from 100 to 4000, not " + s), 2;
        }
        else
            return fail ("unknown option " + arg + " " + value + " (see --help)"), 2;
    }
    if (outPath.isEmpty())
        return fail ("--out DIR is required"), 2;
    if (!desktop::hasDisplay())
        return fail ("no X display: run it through scripts/with-desktop");

    const auto outDir = juce::File::getCurrentWorkingDirectory().getChildFile (outPath);
    if (!outDir.createDirectory())
        return fail ("cannot create " + outDir.getFullPathName());

    if (mode == "icons")
        return captureIcons (outDir);
    if (mode == "controls")
        return captureControls (outDir);
    if (mode == "panels")
        return capturePanels (outDir);
    if (mode == "popups")
        return capturePopups (outDir);
    if (mode == "editor")
    {
        if (editor.pluginPath.isEmpty())
            editor.pluginPath = editor.format == "VST3" ? CELLARO_DEFAULT_VST3 : CELLARO_DEFAULT_LV2;
        return captureEditor (editor, outDir);
    }
    return fail ("unknown mode " + mode + " (see --help)"), 2;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    desktop::XErrorLog::install();
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);
    return run (args);
}
