// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/X11ErrorFilter.h"

#include <atomic>

#if defined(__linux__)

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xproto.h>
#include <dlfcn.h>

#include <cstdio>

namespace
{
std::atomic<unsigned long> errors{ 0 };
std::atomic<int> expecting{ 0 };
std::atomic<int> logged{ 0 };
constexpr int logLimit = 20;

// Xlib's hook that turns an error from the wire into an event, one per display and error code:
// returning False keeps the error from the process's handler. JUCE loads libX11 at run time,
// so it is looked up in the library JUCE already has open rather than linked.
using WireToError = Bool (*) (::Display*, ::XErrorEvent*, ::xError*);
using SetWireToError = WireToError (*) (::Display*, int, WireToError);
using SyncDisplay = int (*) (::Display*, Bool);

struct Xlib
{
    SetWireToError setWireToError = nullptr;
    SyncDisplay sync = nullptr;

    bool resolve()
    {
        if (setWireToError != nullptr && sync != nullptr)
            return true;
        void* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
        if (library == nullptr)
            return false;
        // The handle stays open: the hook below lives as long as the connection.
        setWireToError = reinterpret_cast<SetWireToError> (dlsym (library, "XESetWireToError"));
        sync = reinterpret_cast<SyncDisplay> (dlsym (library, "XSync"));
        return setWireToError != nullptr && sync != nullptr;
    }
};

Xlib& xlib()
{
    static Xlib instance;
    return instance;
}

constexpr int errorCodes = 256;

// The hooks that were there before, per connection: an extension's hook fills in its errors'
// fields. Connections come and go with JUCE's display, rarely more than one at a time.
struct Chain
{
    ::Display* display = nullptr;
    WireToError previous[errorCodes] = {};
};
Chain chains[4];
int nextChain = 0;

Bool keepFromHost (::Display* display, ::XErrorEvent* event, ::xError* wire)
{
    const int code = event->error_code & 0xff;
    for (auto& chain : chains)
        if (chain.display == display && chain.previous[code] != nullptr)
            chain.previous[code](display, event, wire);
    ++errors;
    // No Xlib call here: the display is locked while this runs.
    if (expecting.load() == 0 && logged.fetch_add (1) < logLimit)
        std::fprintf (
            stderr,
            "Drivemodeller Cellaro: X error %d on request %d.%d (resource 0x%lx) of the plug-in's own "
            "display connection, kept from the host\n",
            event->error_code, event->request_code, event->minor_code, event->resourceid);
    return False;
}

::Display* currentDisplay()
{
    return juce::XWindowSystem::getInstance()->getDisplay();
}
} // namespace

void X11ErrorFilter::install()
{
    auto* display = currentDisplay();
    if (display == nullptr || !xlib().resolve())
        return;
    const auto previous = xlib().setWireToError (display, BadWindow, keepFromHost);
    if (previous == keepFromHost)
        return;
    for (auto& stale : chains) // a closed connection's address, taken again by this one
        if (stale.display == display)
            stale.display = nullptr;
    auto& chain = chains[nextChain];
    nextChain = (nextChain + 1) % (int) std::size (chains);
    chain = Chain{};
    chain.display = display;
    chain.previous[BadWindow] = previous;
    for (int code = 1; code < errorCodes; ++code)
        if (code != BadWindow)
            if (const auto before = xlib().setWireToError (display, code, keepFromHost);
                before != keepFromHost)
                chain.previous[code] = before;
}

bool X11ErrorFilter::ExpectedErrors::sync()
{
    if (auto* display = currentDisplay(); display != nullptr && xlib().resolve())
        xlib().sync (display, False);
    return errors.load() != errorsBefore;
}

#else

namespace
{
std::atomic<unsigned long> errors{ 0 };
std::atomic<int> expecting{ 0 };
} // namespace

void X11ErrorFilter::install() {}

bool X11ErrorFilter::ExpectedErrors::sync()
{
    return errors.load() != errorsBefore;
}

#endif

X11ErrorFilter::ExpectedErrors::ExpectedErrors()
    : errorsBefore (errors.load())
{
    install();
    ++expecting;
}

X11ErrorFilter::ExpectedErrors::~ExpectedErrors()
{
    sync();
    --expecting;
}
