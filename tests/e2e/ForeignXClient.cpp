// SPDX-License-Identifier: GPL-3.0-or-later
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "tests/e2e/ForeignXClient.h"

namespace
{
// The window's spot on the screen: moveWindow shifts it right by step % 50 pixels, so step 57 puts
// it at x 1507, and the positions repeat every 50 steps.
constexpr int left = 1500, top = 1200;

::Display* asDisplay (void* d)
{
    return static_cast<::Display*> (d);
}
} // namespace

ForeignXClient::ForeignXClient()
    : display (XOpenDisplay (nullptr))
{
    if (display == nullptr)
        return;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True; // moves at once, with no window manager in between
    // A 40 by 40 window straight on the root, with only the override-redirect attribute set
    // (CWOverrideRedirect).
    window = XCreateWindow (asDisplay (display), DefaultRootWindow (asDisplay (display)), left, top, 40, 40,
                            0, CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapWindow (asDisplay (display), window);
    // Waits until the server has made and mapped the window, so it is on the screen once the
    // constructor returns.
    XSync (asDisplay (display), False);
}

ForeignXClient::~ForeignXClient()
{
    // Without a connection no window was made, so there is nothing to destroy or close.
    if (display == nullptr)
        return;
    XDestroyWindow (asDisplay (display), window);
    XCloseDisplay (asDisplay (display));
}

void ForeignXClient::moveWindow (int step)
{
    XMoveWindow (asDisplay (display), window, left + step % 50, top);
    XSync (asDisplay (display), False);
}

void ForeignXClient::destroy (unsigned long w)
{
    // Any X error this raises comes back on this connection, not on the window owner's.
    XDestroyWindow (asDisplay (display), w);
    XSync (asDisplay (display), False);
}

const void* ForeignXClient::juceConnection()
{
    // JUCE's own shared X connection, returned so that logged errors can be told apart by their
    // display pointer.
    return juce::XWindowSystem::getInstance()->getDisplay();
}
