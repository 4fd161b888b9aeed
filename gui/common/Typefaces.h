// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

// The editor's four Open Sans typefaces, made from the TrueType files linked into the binary.
// Each is made on first use (never while the library loads, before JUCE is running), once, and
// shared by every editor and control of the process; asking for them is thread-safe. They are
// released when JUCE shuts down (a host that starts JUCE again gets them made again).
namespace shared::editor
{
const juce::Typeface::Ptr& regularTypeface();
const juce::Typeface::Ptr& semiBoldTypeface();
const juce::Typeface::Ptr& boldTypeface();
/** There is no Medium face among the fonts we ship, and nothing draws with it: it is the
    SemiBold face. */
const juce::Typeface::Ptr& mediumTypeface();

/** Bytes of the embedded font files (all three faces). */
std::size_t embeddedFontBytes() noexcept;
} // namespace shared::editor
