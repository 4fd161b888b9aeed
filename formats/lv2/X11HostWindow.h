// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The host's window around an embedded editor, seen through X11: what the editor tells the
// window manager about its sizes, how large the host made the space it sits in, and a nudge
// for hosts that grow their window to the editor but never shrink it (GTK keeps a resizable
// window's size once shown). Uses JUCE's own display connection, on the message thread.
//
// The windows named here belong to the host, which may destroy them at any time (our own goes
// with its parent): every request is answered before a call returns, its errors stay on our
// connection, and after one has failed the host is taken to be tearing the editor down and
// nothing more is asked.
class X11HostWindow
{
public:
    explicit X11HostWindow (unsigned long editorWindow) noexcept
        : window (editorWindow)
    {
    }

    /** The sizes the host's embedding reads from the editor's window. */
    void setSizeLimits (int minWidth, int minHeight, int maxWidth, int maxHeight, int width,
                        int height) const;

    /** The size of the window the editor is embedded in; false if it cannot be read. */
    bool getParentSize (int& width, int& height) const;

    /** Asks the window manager to resize the host's top-level window by a difference. */
    void resizeTopLevelBy (int deltaWidth, int deltaHeight) const;

private:
    unsigned long window;
    mutable bool gone = false;
};
