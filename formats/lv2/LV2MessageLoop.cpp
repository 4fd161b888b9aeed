// SPDX-License-Identifier: GPL-3.0-or-later
// JUCE's plug-in message-thread helpers need its X11 declarations.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <juce_audio_plugin_client/utility/juce_LinuxMessageThread.h>

#include "LV2MessageLoop.h"

namespace cellaro::lv2
{
// Each instance holds a reference to JUCE's message thread; the shared pointer keeps that one
// thread alive while any instance exists.
struct BackgroundMessageThread::Shared
{
    juce::SharedResourcePointer<juce::MessageThread> thread;
};

BackgroundMessageThread::BackgroundMessageThread()
    : shared (std::make_unique<Shared>())
{
}
BackgroundMessageThread::~BackgroundMessageThread() = default;

struct HostDrivenMessageLoop::Shared
{
    // Holding the host-driven event loop for the editor's lifetime lets processPendingEvents run
    // queued work on the calling thread.
    juce::SharedResourcePointer<juce::HostDrivenEventLoop> loop;
};

HostDrivenMessageLoop::HostDrivenMessageLoop()
    : shared (std::make_unique<Shared>())
{
}
HostDrivenMessageLoop::~HostDrivenMessageLoop() = default;

void HostDrivenMessageLoop::dispatchPending()
{
    shared->loop->processPendingEvents();
}
} // namespace cellaro::lv2
