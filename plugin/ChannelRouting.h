// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/common/CounterFade.h"

// Where the processor's chain takes its signal from and where it turns stereo, with the
// ramps that keep a change of either from clicking.
//
// Source: the main (left) path takes the left input, the right input or their mean. A change
// crossfades the old source into the new one over the fade length.
//
// Width: the chain runs mono, or stereo from the impulse loader, the cabinet or the input
// on. In mono the right output is a copy of the left; in stereo it is the right path's own
// signal. A change of width ramps the right output down to the copy of the left, switches,
// and ramps it up to the new right path: a right path that starts (with states that are
// cold or stale) or stops is never heard jumping in or out.
//
// Changes that arrive during a ramp wait for it to end. Audio thread only; prepare() and
// reset() while no block is processed.
class ChannelRouting
{
public:
    enum class Source
    {
        left,
        right,
        sum
    };

    // In the order of the stages: stereo from one stage means stereo from every later one.
    enum class Width
    {
        mono,
        fromLoader,
        fromCabinet,
        fromInput
    };

    /** The choices of "inputChannel", in their order. */
    enum InputChannel
    {
        inputLeft = 0,
        inputRight,
        inputSum,
        inputStereo
    };

    /** The main path's source for an "inputChannel" choice. */
    static Source sourceFor (int inputChannel) noexcept;

    /** Stereo from the input when it is stereo and "inputChannel" says so; otherwise, with
        two outputs, from the cabinet when it runs stereo, or from the loader with a stereo
        impulse. */
    static Width widthFor (int inputChannel, bool stereoInput, bool twoOutputs, bool stereoCabinet,
                           bool stereoImpulse) noexcept;

    /** Sets the ramp length (samples). */
    void prepare (int fadeLength) noexcept;

    /** The next block takes its routing at once, without ramps (after a synchronisation). */
    void reset() noexcept { snapPending = true; }

    /** Block start: the routing the settings ask for. */
    void setTarget (Source source, Width width) noexcept;

    /** True when the chain runs stereo at the stage (Width::fromLoader, fromCabinet or
        fromInput) in this block. */
    bool isStereoAt (Width stage) const noexcept { return width >= stage; }

    /** Writes the main path's input into left from the input channels (right may be null:
        then "right" is silence and "sum" the left). */
    void selectSource (float* left, const float* right, int numSamples) noexcept;

    /** After the chain: the right output from the copy of the left and, when the chain ran
        stereo, the right path's own output in right. */
    void mixRightOutput (const float* left, float* right, int numSamples) noexcept;

private:
    static float pick (Source source, float left, float right, bool hasRight) noexcept;

    Source source = Source::left, previousSource = Source::left;
    CounterFade sourceFade; // wet: the current source
    Width width = Width::mono, targetWidth = Width::mono;
    CounterFade widthFade; // wet: the right path's own signal
    bool snapPending = true;
};
