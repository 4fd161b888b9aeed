// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// Waiting on the message thread of a program that shows windows: the message loop keeps
// running (painting, timers, X events) while the caller waits.
namespace desktop
{
/** Runs the message loop until the condition holds or the time is up; true when it held. The
    time limit only bounds a failure: a passing wait ends as soon as the condition holds. */
bool runUntil (const std::function<bool()>& condition, int timeoutMs = 20000);

/** Runs the message loop for the given time. */
void runFor (int milliseconds);
} // namespace desktop
