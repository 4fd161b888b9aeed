// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/** Keeps the X errors of this binary's own display connection (the one its copy of JUCE opened)
    away from the process's error handler. Xlib has one handler per process, shared by the host's
    toolkit and every plug-in in it, and a GTK host ends the process on an error it did not
    expect; an error of ours (a request on a window the host has just destroyed, or one of
    JUCE's benign races) is never the host's business. The filter sits on our connection alone:
    the process's handler is left as it was. Errors are counted and the first few logged.
    Nothing happens where there is no X. */
class X11ErrorFilter
{
public:
    /** Filters the connection JUCE has open now (opening it if needed); again after JUCE has
        opened a new one. Message thread. */
    static void install();

    /** A scope whose requests may fail because they name windows the host may have destroyed:
        their errors are expected and not logged. It ends with every request answered. */
    class ExpectedErrors
    {
    public:
        ExpectedErrors();
        ~ExpectedErrors();

        /** Waits until the server has answered every request made so far; true when one made
            in this scope failed. */
        bool sync();

        ExpectedErrors (const ExpectedErrors&) = delete;
        ExpectedErrors& operator= (const ExpectedErrors&) = delete;

    private:
        unsigned long errorsBefore;
    };
};
