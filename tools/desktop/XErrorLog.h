// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

// Xlib's error handler for our own programs (the tools and the test hosts): an X error is
// logged and the program goes on, as a host should. Xlib's default handler ends the process on
// the first error, and JUCE's own windowing meets benign ones: a window the window manager
// destroyed while JUCE walked up the tree to it, atoms that no window manager has made yet.
namespace desktop
{
class XErrorLog
{
public:
    /** One error as the handler saw it. The display tells the connection it came on. */
    struct Error
    {
        const void* display;
        int errorCode, requestCode, minorCode;
        unsigned long resource;
    };

    /** Makes this the process's handler. JUCE installs none in a program that is not a
        JUCEApplication, so once JUCE is up it stays; installing again changes nothing. */
    static void install();

    /** Whether this is the process's handler now (checked by putting it in place and back). */
    static bool isProcessHandler();

    /** Every error seen since the start (or the last clear()), oldest first. */
    static std::vector<Error> errors();
    static void clear();
};
} // namespace desktop
