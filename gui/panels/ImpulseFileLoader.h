// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plugin/EditorInterface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Torvel
{
/** How the editor loads an impulse-response file that the user chose: a path that is too long
    is refused, a file the WAV reader does not accept is refused (each with its warning), a path
    that names no file is ignored; an accepted file becomes the impulse path of the current
    program's active channel, which makes the processor load it. Nothing changes on a refusal. */
class ImpulseFileLoader
{
public:
    enum Result
    {
        loaded,
        pathTooLong,
        formatRefused,
        noFile
    };

    explicit ImpulseFileLoader (EditorInterface& processor);

    Result load (const juce::String& path);

    /** The list shows the new path (the bottom bar's showImpulsePath). */
    std::function<void (const juce::String& path)> showImpulsePath;
    /** Tells the editor to skip rebuilding the list at its next refresh. */
    std::function<void()> markImpulsePathRefreshed;
    /** Shows the warning for a refusal; by default the message boxes. */
    std::function<void (Result)> showRefusal;
    /** The component the warnings are shown for (may be null). */
    juce::Component::SafePointer<juce::Component> warningOwner;

    /** Paths of this many characters or more are refused. */
    static constexpr int maxPathLength = 260;

private:
    EditorInterface& processor;
};
} // namespace Torvel
