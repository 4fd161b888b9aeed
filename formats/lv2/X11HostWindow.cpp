// SPDX-License-Identifier: GPL-3.0-or-later
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "X11HostWindow.h"

#include "formats/X11ErrorFilter.h"

namespace
{
::Display* display()
{
    // JUCE's own display connection; it may be null, and every caller here returns early in that
    // case.
    return juce::XWindowSystem::getInstance()->getDisplay();
}

bool geometry (::Display* d, ::Window w, int& width, int& height)
{
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned int ww = 0, wh = 0, border = 0, depth = 0;
    // XGetGeometry returns zero when the window cannot be read, as once the host has destroyed it;
    // the sizes are then left as they were.
    if (XGetGeometry (d, w, &root, &x, &y, &ww, &wh, &border, &depth) == 0)
        return false;
    width = (int) ww;
    height = (int) wh;
    return true;
}

::Window parentOf (::Display* d, ::Window w, ::Window& root)
{
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    // A zero parent tells the callers the tree could not be read; only the parent is wanted, so
    // the child list is freed at once.
    if (XQueryTree (d, w, &root, &parent, &children, &count) == 0)
        return 0;
    if (children != nullptr)
        XFree (children);
    return parent;
}

// The host's top-level client window: the first ancestor the window manager manages (it has
// WM_STATE), else the ancestor just below the root.
::Window topLevelOf (::Display* d, ::Window w)
{
    // With only-if-exists set, the atom is zero when WM_STATE has not been defined; the property
    // check is then skipped and the walk ends at the ancestor just below the root.
    const ::Atom wmState = XInternAtom (d, "WM_STATE", True);
    for (::Window current = w; current != 0;)
    {
        ::Window root = 0;
        const ::Window parent = parentOf (d, current, root);
        if (parent == 0)
            return 0;
        // The starting window is never taken as the top level, even if it carries the property.
        if (current != w && wmState != 0)
        {
            ::Atom type = 0;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            // A zero-length read fetches no data but leaves the type zero when the window lacks
            // the property.
            if (XGetWindowProperty (d, current, wmState, 0, 0, False, AnyPropertyType, &type, &format, &items,
                                    &after, &data)
                    == Success
                && type != 0)
            {
                if (data != nullptr)
                    XFree (data);
                return current;
            }
            if (data != nullptr)
                XFree (data);
        }
        if (parent == root)
            return current;
        current = parent;
    }
    return 0;
}
} // namespace

void X11HostWindow::setSizeLimits (int minWidth, int minHeight, int maxWidth, int maxHeight, int width,
                                   int height) const
{
    auto* d = display();
    if (d == nullptr || window == 0 || gone)
        return;
    // Errors of the requests below are caught by the filter; sync waits until all are answered and
    // tells whether any failed, and from then on every call returns at once.
    X11ErrorFilter::ExpectedErrors trap;
    XSizeHints hints{};
    hints.flags = PMinSize | PMaxSize | PBaseSize;
    hints.min_width = minWidth;
    hints.min_height = minHeight;
    hints.max_width = maxWidth;
    hints.max_height = maxHeight;
    hints.base_width = width;
    hints.base_height = height;
    XSetWMNormalHints (d, (::Window) window, &hints);
    gone = trap.sync();
}

bool X11HostWindow::getParentSize (int& width, int& height) const
{
    auto* d = display();
    if (d == nullptr || window == 0 || gone)
        return false;
    X11ErrorFilter::ExpectedErrors trap;
    ::Window root = 0;
    const ::Window parent = parentOf (d, (::Window) window, root);
    // A parent equal to the root means the editor is not embedded, so no size is reported.
    const bool known = parent != 0 && parent != root && geometry (d, parent, width, height);
    gone = trap.sync();
    return known && !gone;
}

void X11HostWindow::resizeTopLevelBy (int deltaWidth, int deltaHeight) const
{
    auto* d = display();
    if (d == nullptr || window == 0 || gone)
        return;
    X11ErrorFilter::ExpectedErrors trap;
    const ::Window top = topLevelOf (d, (::Window) window);
    int width = 0, height = 0;
    if (top != 0 && geometry (d, top, width, height))
        XResizeWindow (d, top, (unsigned int) juce::jmax (1, width + deltaWidth),
                       (unsigned int) juce::jmax (1, height + deltaHeight));
    gone = trap.sync();
}
