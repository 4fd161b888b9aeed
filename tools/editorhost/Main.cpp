// SPDX-License-Identifier: GPL-3.0-or-later
// Opens the built plug-in's editor in a desktop window, as a DAW does, for a given time (or
// until the window is closed). The window carries the plug-in's name as its title, so that a
// screenshot tool can find it.
#include "tools/hosting/OfflineRenderer.h"
#include "tools/hosting/PluginLoader.h"
#if CELLARO_X_ERROR_LOG
#include "tools/desktop/XErrorLog.h"
#endif

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
// Shows the editor in a native-titled window without taking ownership of it, and turns the close
// button into a flag that the loop in run() polls.
class EditorWindow final : public juce::DocumentWindow
{
public:
    EditorWindow (const juce::String& title, juce::AudioProcessorEditor& editor)
        : DocumentWindow (title, juce::Colours::black, DocumentWindow::closeButton)
    {
        setUsingNativeTitleBar (true);
        // Passing true sizes the window to the editor. The editor stays owned by run()'s
        // unique_ptr, so the window must let go of it before that pointer is reset.
        setContentNonOwned (&editor, true);
        setResizable (editor.isResizable(), false);
        setTopLeftPosition (40, 40);
        setVisible (true);
    }

    // This neither hides the window nor quits the app. The wait loop in run() sees the flag and
    // leaves within one dispatch slice.
    void closeButtonPressed() override { closed = true; }

    bool closed = false;
};

int run (int argc, char** argv)
{
    juce::String pluginPath = CELLARO_DEFAULT_VST3;
    double seconds = 10.0;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        // Each flag needs a value after it. A bare trailing flag or any other argument prints the
        // usage and exits with 2. Seconds are clamped, so "0" or a non-number becomes 0.1 and
        // "7200" becomes 3600.
        if (arg == "--plugin" && i + 1 < argc)
            pluginPath = argv[++i];
        else if (arg == "--seconds" && i + 1 < argc)
            seconds = juce::jlimit (0.1, 3600.0, juce::String (argv[++i]).getDoubleValue());
        else
        {
            std::cerr << "usage: editorhost [--plugin PATH] [--seconds S]\n";
            return 2;
        }
    }

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    juce::String error;
    PluginLoader loader;
    auto plugin = loader.load ("VST3", pluginPath, {}, sampleRate, blockSize, error);
    // Exit code 1 covers a failed load or a failed prepare with two channels, and the loader's
    // error text is printed.
    if (plugin == nullptr || !preparePlugin (*plugin, 2, sampleRate, blockSize, error))
    {
        std::cerr << "editorhost: " << error << std::endl;
        return 1;
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    if (editor == nullptr)
    {
        std::cerr << "editorhost: " << plugin->getName() << " has no editor" << std::endl;
        return 3;
    }

    {
        EditorWindow window (plugin->getName(), *editor);
        std::cout << "editor open: " << editor->getWidth() << " x " << editor->getHeight() << std::endl;
        // The deadline comes from the high-resolution millisecond counter. Messages are dispatched
        // in 50 ms slices, so both the close flag and the deadline are checked at least that
        // often.
        const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
        while (!window.closed && juce::Time::getMillisecondCounterHiRes() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        // Teardown runs in a fixed order: the window drops the editor, the window is destroyed,
        // then the editor, and only then are the plugin's resources released.
        window.clearContentComponent();
    }
    editor.reset();
    plugin->releaseResources();
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    // The JUCE GUI initialiser must outlive everything run() creates, including the plugin and the
    // window.
    juce::ScopedJuceInitialiser_GUI juce;
#if CELLARO_X_ERROR_LOG
    desktop::XErrorLog::install();
#endif
    return run (argc, argv);
}
