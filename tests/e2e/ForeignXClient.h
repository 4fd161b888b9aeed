// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Another program on the desktop, with a display connection of its own: a small window that it
// moves, and a hand that can destroy anyone's window from outside. Kept apart from the tests so
// that X11's macros stay out of GoogleTest's headers.
class ForeignXClient
{
public:
    ForeignXClient();
    ~ForeignXClient();

    bool isConnected() const noexcept { return display != nullptr; }
    const void* connection() const noexcept { return display; }

    /** Moves its window (another position for every step) and waits until the server did it:
        every client watching the root's children gets a ConfigureNotify. */
    void moveWindow (int step);

    /** Destroys a window of any client and waits until the server did it. */
    void destroy (unsigned long window);

    /** The display connection this program's copy of JUCE opened. */
    static const void* juceConnection();

    ForeignXClient (const ForeignXClient&) = delete;
    ForeignXClient& operator= (const ForeignXClient&) = delete;

private:
    void* display = nullptr; // ::Display*
    unsigned long window = 0;
};
