// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LV2MessageLoop.h"
#include "X11HostWindow.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <lv2/ui/ui.h>

#include <memory>

namespace cellaro::lv2
{
class LV2PluginInstance;

/** The plug-in's editor embedded in an LV2 host's window (an X11 UI).

    Sizes travel both ways: the host resizes the window it gave (or calls our resize
    interface) and the editor follows within its limits; the editor's corner resizes the
    editor and the host is asked to follow. Editor edits reach the host's control ports
    through the host's write function, from the idle call, which also drives JUCE's messages.
    Everything here runs on the host's UI thread. */
class LV2EditorUI
{
public:
    LV2EditorUI (LV2PluginInstance& plugin, void* parentWindow, LV2UI_Write_Function write,
                 LV2UI_Controller controller, const LV2UI_Resize* hostResize);
    ~LV2EditorUI();

    bool isOpen() const noexcept { return holder != nullptr; }
    LV2UI_Widget getWidget() const noexcept;

    /** The host's idle call: messages, window events, the plug-in's own parameter changes. */
    int idle();
    /** The host asks for a new size. */
    int resizeFromHost (int width, int height);

private:
    class Holder;

    void editorResizedItself (int width, int height);
    void hostResized();
    void followUpOwnResize();
    void publishSizeLimits (bool fixedToCurrent);

    // First in, last out: the editor's windows belong to this thread while they exist.
    HostDrivenMessageLoop messageLoop;
    LV2PluginInstance& plugin;
    LV2UI_Write_Function write;
    LV2UI_Controller controller;
    const LV2UI_Resize* hostResize;
    std::unique_ptr<Holder> holder;
    std::unique_ptr<X11HostWindow> hostWindow;

    // A size the editor gave itself, until the host's window has followed.
    struct Pending
    {
        bool active = false;
        int width = 0, height = 0;
        int idleCalls = 0;
        bool nudged = false;
    } pending;
};
} // namespace cellaro::lv2
