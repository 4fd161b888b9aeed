// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/desktop/XErrorLog.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <mutex>

namespace desktop
{
namespace
{
    // Function-local statics, so the mutex and the list exist on first use whatever the order of
    // static initialisation.
    std::mutex& lock()
    {
        static std::mutex m;
        return m;
    }

    std::vector<XErrorLog::Error>& seen()
    {
        static std::vector<XErrorLog::Error> list;
        return list;
    }

    int logAndGoOn (::Display* display, ::XErrorEvent* event)
    {
        // Zeroed, so the printed text stays terminated even if no error text is written.
        char text[80] = {};
        XGetErrorText (display, event->error_code, text, (int) sizeof (text));
        std::fprintf (stderr, "X error: %s (%d) on request %d.%d, resource 0x%lx; ignored\n", text,
                      event->error_code, event->request_code, event->minor_code, event->resourceid);
        const std::lock_guard<std::mutex> hold (lock());
        seen().push_back (
            { display, event->error_code, event->request_code, event->minor_code, event->resourceid });
        // Returning lets Xlib go on instead of ending the process.
        return 0;
    }
} // namespace

void XErrorLog::install()
{
    XSetErrorHandler (logAndGoOn);
}

bool XErrorLog::isProcessHandler()
{
    // XSetErrorHandler hands back the previous handler; when that was not ours it is put back, so
    // the check never leaves ours in place.
    const auto current = XSetErrorHandler (logAndGoOn);
    if (current != logAndGoOn)
        XSetErrorHandler (current);
    return current == logAndGoOn;
}

std::vector<XErrorLog::Error> XErrorLog::errors()
{
    const std::lock_guard<std::mutex> hold (lock());
    // A copy taken under the lock, so it does not change while the caller reads it.
    return seen();
}

void XErrorLog::clear()
{
    const std::lock_guard<std::mutex> hold (lock());
    seen().clear();
}
} // namespace desktop
