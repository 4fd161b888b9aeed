// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

// JUCE's message loop inside an LV2 host on Linux, through the plug-in client's own helpers:
// while no editor is open a thread of JUCE's dispatches the messages; while an editor is open
// the host's UI thread does, from the UI's idle call (the editor's windows belong to it).
// Kept behind this small interface so that X11's macros stay in one file.
namespace cellaro::lv2
{
/** Held by every plug-in instance: the background message thread, shared by all of them. */
class BackgroundMessageThread
{
public:
    BackgroundMessageThread();
    ~BackgroundMessageThread();

private:
    struct Shared;
    std::unique_ptr<Shared> shared;
};

/** Held by every open editor: makes the calling (host UI) thread JUCE's message thread for
    its lifetime; the background thread pauses meanwhile. */
class HostDrivenMessageLoop
{
public:
    HostDrivenMessageLoop();
    ~HostDrivenMessageLoop();

    /** Dispatches every message and window event that is waiting; returns when none is. */
    void dispatchPending();

private:
    struct Shared;
    std::unique_ptr<Shared> shared;
};
} // namespace cellaro::lv2
