// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/desktop/MessagePump.h"

#include <juce_events/juce_events.h>

#if JUCE_LINUX
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_events/native/juce_linux_EventLoopInternal.h>
#include <juce_gui_basics/juce_gui_basics.h>
#endif

namespace desktop
{
namespace
{
    // JUCE handles X events when the connection's socket becomes readable. A call that reads the
    // connection for an answer of its own (the pointer position, a window property) leaves any
    // events that arrived meanwhile in Xlib's queue with the socket drained, and they then wait
    // for the next event to wake JUCE up, which may never come while a test only waits. So the
    // queue is handed to JUCE's X handler after every slice of the loop (it returns at once
    // when nothing is queued).
    void handleQueuedXEvents()
    {
#if JUCE_LINUX
        if (auto* x = juce::XWindowSystem::getInstanceWithoutCreating())
            if (auto* display = x->getDisplay())
                juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (ConnectionNumber (display));
#endif
    }

    void runSlice (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
        handleQueuedXEvents();
    }
} // namespace

bool runUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return condition();
        runSlice (10);
    }
    return true;
}

void runFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, milliseconds);
    do
        runSlice (juce::jmin (10, juce::jmax (0, milliseconds)));
    while (juce::Time::getMillisecondCounter() < end);
}
} // namespace desktop
