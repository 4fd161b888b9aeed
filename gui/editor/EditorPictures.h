#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace Torvel::EditorPictures
{
/** Embedded picture 0..60 through the framework's image cache, so that a refresh, a
    second editor or switching back to a recently shown microphone does not decode it
    again; an invalid image when it does not decode. */
juce::Image cached (int index);

/** The picture if the image cache holds it now, else an invalid image (decodes nothing). */
juce::Image ifCached (int index);

/** The background decoder, shared by every open editor: hold it through
    juce::SharedResourcePointer<DecoderPool> while decodes may run. When the last holder goes,
    it waits for a decode still running (which touches nothing but the embedded bytes). */
struct DecoderPool
{
    juce::ThreadPool pool{ 2 };
};

/** Decodes a picture on the pool, puts it into the image cache and hands it to `done` on
    the message thread. The microphone strips take most of a second each to
    decode: an editor shows itself first and its pads a moment later. The job keeps no
    reference to the caller; `done` must check that its target still exists. */
void decodeInBackground (DecoderPool& decoder, int index, std::function<void (const juce::Image&)> done);

/** The same, skipped when stillWanted (called on the decoding thread) says, as the job
    starts, that the picture is no longer needed (the user moved on to another microphone). */
void decodeInBackground (DecoderPool& decoder, int index, std::function<bool()> stillWanted,
                         std::function<void (const juce::Image&)> done);
} // namespace Torvel::EditorPictures
