// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/convolution/ConvolutionSet.h"

#include "dsp/common/FadeLength.h"
#include "dsp/convolution/ConvolutionKernels.h"

#include <algorithm>
#include <cmath>

namespace
{
// Partitions per stage. At the low band, stage 1 holds 7 × 64 = 448 taps (64..511) and stage 2
// holds 7 × 512 = 3584 taps (512..4095).
constexpr int numPartitions = 7;
constexpr int ringLength = 8; // input blocks kept: a power of two above the partition count
// FFT sizes in head lengths: stage 1's blocks are one head long, stage 2's eight.
constexpr int firstFftSize = 2, secondFftSize = 16;
// Eight stage-1 blocks of 2 × head FFT size cover one stage-2 block, so catching up from one kept
// whole block is enough.
static_assert (ringLength * firstFftSize == secondFftSize,
               "stage 1's ring spans exactly one block of stage 2");

// Non-finite taps are dropped and huge ones limited, so the output stays finite.
inline float boundedTap (float tap) noexcept
{
    if (!std::isfinite (tap))
        return 0.0f;
    return std::clamp (tap, -ConvolutionSet::maxTapMagnitude, ConvolutionSet::maxTapMagnitude);
}

} // namespace

static_assert (FFTConvolver::numSlots == SlotHandover::numSlots, "the stages keep one impulse per slot");

// The trailing () value-initialises the build buffers to zero.
ConvolutionSet::ConvolutionSet()
    : buildLeft (new float[(size_t) maxImpulseLength]())
    , buildRight (new float[(size_t) maxImpulseLength]())
{
    // FFT sizes: 128 and 1024 for the low band, 256 and 2048 for the high band (2 × and 16 × the
    // head length).
    shortPair.first =
        std::make_unique<FFTConvolver> (numPartitions, firstFftSize * headLengthFor (true), ringLength);
    shortPair.second = std::make_unique<FFTConvolver> (numPartitions, secondFftSize * headLengthFor (true),
                                                       ringLength, true);
    longPair.first =
        std::make_unique<FFTConvolver> (numPartitions, firstFftSize * headLengthFor (false), ringLength);
    longPair.second = std::make_unique<FFTConvolver> (numPartitions, secondFftSize * headLengthFor (false),
                                                      ringLength, true);
    // Until setSampleRate() runs, the fade length is the one for 44.1 kHz.
    fade.setLength (fadeLengthForRate (44100.0));
    reset();
}

ConvolutionSet::~ConvolutionSet() = default;

void ConvolutionSet::setSampleRate (double rate) noexcept
{
    // For example, 48000 is below 68000, so the short pair is used; 96000 uses the long pair.
    // lowRate is published for builders, and processingLowRate is the audio thread's own copy.
    const bool low = rate < lowRateLimit;
    lowRate.store (low, std::memory_order_release);
    processingLowRate = low;
    // Input kept for stage 1's catch-up belongs to the previous band's pair, so it is dropped.
    skipped = 0;
    fade.setLength (fadeLengthForRate (rate));
}

void ConvolutionSet::clearState() noexcept
{
    std::fill (std::begin (lineLeft), std::end (lineLeft), 0.0f);
    std::fill (std::begin (lineRight), std::end (lineRight), 0.0f);
    std::fill (std::begin (wholeBlockLeft), std::end (wholeBlockLeft), 0.0f);
    std::fill (std::begin (wholeBlockRight), std::end (wholeBlockRight), 0.0f);
}

void ConvolutionSet::reset() noexcept
{
    clearState();
    for (auto* pair : { &shortPair, &longPair })
    {
        pair->first->reset();
        pair->second->reset();
    }
    // All head pointers go back to zeros. With hasImpulse false, the next taken impulse applies at
    // once without a crossfade.
    headLeft = headRight = incomingHeadLeft = incomingHeadRight = silentHead;
    skipped = 0;
    fading = false;
    hasImpulse = false;
    lastWasStereo = false;
}

void ConvolutionSet::stage (const float* left, const float* right, int length)
{
    const bool low = isLowRate();
    const int impulseLength = impulseLengthFor (low);
    const int headLength = headLengthFor (low);
    // Negative lengths use no taps. Longer impulses are cut, so 5000 taps at the low band keep
    // 4096.
    const int used = std::clamp (length, 0, impulseLength);
    if (right == nullptr)
        right = left;

    // Both whole buffers are cleared so every tap past used is zero, including taps left from an
    // earlier, longer impulse.
    std::fill (buildLeft.get(), buildLeft.get() + maxImpulseLength, 0.0f);
    std::fill (buildRight.get(), buildRight.get() + maxImpulseLength, 0.0f);
    for (int i = 0; i < used; ++i)
    {
        buildLeft[(size_t) i] = boundedTap (left[i]);
        buildRight[(size_t) i] = boundedTap (right[i]);
    }

    // Writes go only to the slot the handover gives the builder, never to the slot the audio
    // thread reads.
    const int slot = handover.getBuilderSlot();
    auto& info = slots[(size_t) slot];
    // Records the band the impulse was built for; takeOver() compares it with the band in use.
    info.lowRate = low;
    std::fill (std::begin (info.headLeft), std::end (info.headLeft), 0.0f);
    std::fill (std::begin (info.headRight), std::end (info.headRight), 0.0f);
    // Taps are stored reversed because convolveHead multiplies taps[j] by line[i + j], and line[i
    // + L - 1] is the current input. With L = 64, tap 0 sits at index 63.
    for (int k = 0; k < headLength; ++k)
    {
        info.headLeft[headLength - 1 - k] = buildLeft[(size_t) k];
        info.headRight[headLength - 1 - k] = buildRight[(size_t) k];
    }

    // Each stage's segment starts at its own latency: H1 = head length, H2 = 8 x head length.
    auto& pair = pairFor (low);
    // Each stage loads the impulse from its own latency on, so the segments abut. For the low
    // band: head 0..63, stage 1 64..511, stage 2 512..
    const int firstOffset = pair.first->getLatency();
    const int secondOffset = pair.second->getLatency();
    pair.first->loadLeftPartitions (buildLeft.get(), firstOffset, slot);
    pair.first->loadRightPartitions (buildRight.get(), firstOffset, slot);
    pair.second->loadLeftPartitions (buildLeft.get(), secondOffset, slot);
    pair.second->loadRightPartitions (buildRight.get(), secondOffset, slot);
}

bool ConvolutionSet::takeOver (bool crossfade) noexcept
{
    // While a crossfade runs, nothing is taken; a pending impulse stays published until the
    // crossfade ends.
    if (fading || !handover.take())
        return false;
    // Stage 1 is brought up to date with the input kept from whole blocks before any impulse
    // change.
    catchUpFirstStage();

    const int slot = handover.getActiveSlot();
    const auto& info = slots[(size_t) slot];
    auto& pair = pairFor (processingLowRate);
    // An impulse built for the other band becomes silence. hasImpulse goes false so the rebuilt
    // one applies without a crossfade.
    if (info.lowRate != processingLowRate)
    {
        headLeft = headRight = silentHead;
        pair.first->deactivate();
        pair.second->deactivate();
        hasImpulse = false;
        return true;
    }
    // No impulse in use, or the caller declined the crossfade: switch heads and partitions at
    // once.
    if (!hasImpulse || !crossfade)
    {
        headLeft = info.headLeft;
        headRight = info.headRight;
        pair.first->commitPartitions (slot);
        pair.second->commitPartitions (slot);
        hasImpulse = true;
        return true;
    }
    incomingHeadLeft = info.headLeft;
    incomingHeadRight = info.headRight;
    pair.first->beginCrossfade (slot);
    pair.second->beginCrossfade (slot);
    // The crossfade starts fully at the old impulse and steps towards the new one per sample.
    fade.setWet (false);
    fading = true;
    return true;
}

void ConvolutionSet::finishCrossfade() noexcept
{
    auto& pair = pairFor (processingLowRate);
    pair.first->endCrossfade();
    pair.second->endCrossfade();
    // The new impulse becomes the one in use; incoming pointers keep pointing at the same taps.
    headLeft = incomingHeadLeft;
    headRight = incomingHeadRight;
    fading = false;
}

void ConvolutionSet::mirrorLeftToRight() noexcept
{
    // The left's stage state must include any skipped mono input before it is copied over the
    // right's.
    catchUpFirstStage();
    std::copy (std::begin (lineLeft), std::end (lineLeft), std::begin (lineRight));
    auto& pair = pairFor (processingLowRate);
    pair.first->copyLeftToRight();
    pair.second->copyLeftToRight();
}

// Runs end where either stage transforms a block, so a run goes through each stage in one
// piece; at most one head length long (stage 1's block is the head length).
int ConvolutionSet::nextRunLength (FFTConvolver& first, FFTConvolver& second, int remaining) const noexcept
{
    // For example, with 300 remaining, stage 1 20 samples from its block end, stage 2 200 and
    // maxRun 128, the run is 20.
    return std::min ({ remaining, first.getSamplesToNextBlock(), second.getSamplesToNextBlock(), maxRun });
}

bool ConvolutionSet::takesWholeBlock (FFTConvolver& second, int remaining) const noexcept
{
    // The stage-2 block length equals its latency (8 × head), so the call must still hold at least
    // that many samples.
    return !fading && second.isActive() && second.isAtBlockBoundary() && remaining >= second.getLatency();
}

// The head's line takes the block's last L - 1 inputs; the block is kept for stage 1.
void ConvolutionSet::keepWholeBlockInput (const float* x, float* line, float* history, int block,
                                          int length) noexcept
{
    // The block (512 or 1024) is longer than L - 1, so the line's history comes entirely from this
    // block.
    std::copy (x + block - (length - 1), x + block, line);
    std::copy (x, x + block, history);
}

void ConvolutionSet::catchUpFirstStage() noexcept
{
    if (skipped == 0)
        return;
    auto& pair = pairFor (processingLowRate);
    // Feeds the kept block to stage 1 on one or both channels, using the stage-2 block length.
    pair.first->skipInput (wholeBlockLeft, wholeBlockRight, pair.second->getLatency(), skipped,
                           skippedChannels);
    skipped = 0;
}

void ConvolutionSet::processMono (float* samples, int numSamples) noexcept
{
    auto& pair = pairFor (processingLowRate);
    FFTConvolver& first = *pair.first;
    FFTConvolver& second = *pair.second;
    const int length = headLengthFor (processingLowRate);
    lastWasStereo = false;

    for (int done = 0; done < numSamples;)
    {
        // Never during a fade, since the fade needs both impulses per sample.
        if (takesWholeBlock (second, numSamples - done))
        {
            const int block = second.getLatency();
            float* x = samples + done;
            keepWholeBlockInput (x, lineLeft, wholeBlockLeft, block, length);
            // One transform pair replaces the head, stage 1 and stage 2's per-sample work for this
            // block, in place.
            second.processBlockWithoutLatency (x, nullptr, x, nullptr, 1);
            for (int i = 0; i < block; ++i)
                x[i] *= outputGain;
            skippedChannels = 1; // the right stays behind until a stereo block mirrors the left
            // Stage 1 keeps ringLength of its blocks, one whole block in all: however many went
            // by, it catches up from the last, and its positions repeat every whole block.
            skipped = block;
            done += block;
            continue;
        }
        // Stage 1 must see the skipped input before it processes this run.
        catchUpFirstStage();
        const int n = nextRunLength (first, second, numSamples - done);
        float* x = samples + done;
        // New inputs go after the L - 1 kept ones, matching convolveHead's layout.
        std::copy (x, x + n, lineLeft + length - 1);
        // headOut has 32 floats beyond maxRun for the kernel's overrun.
        convolutionkernels::convolveHead (lineLeft, headLeft, headOut, n, length);

        if (fading)
        {
            // A crossfade mixes N + 1 samples, the first at the old impulse alone, the last at the new.
            convolutionkernels::convolveHead (lineLeft, incomingHeadLeft, incomingHeadOut, n, length);
            for (int i = 0; i < n; ++i)
            {
                // Each stage overwrites its own copy of the input with its output.
                float y1 = x[i], y2 = x[i];
                // Tested again per sample because finishCrossfade() may end the fade mid-run. The
                // rest of the run then uses the new head's output, which is already in
                // incomingHeadOut.
                if (fading)
                {
                    const float gain = fade.wet();
                    first.processSampleMonoCrossfading (&y1, gain);
                    second.processSampleMonoCrossfading (&y2, gain);
                    const float oldHead = headOut[i], newHead = incomingHeadOut[i];
                    // The head's output is blended by gain; for example, old 1, new 3 and gain
                    // 0.25 give 1.5. The stages blend their two impulses themselves.
                    x[i] = (y1 + y2 + oldHead + gain * (newHead - oldHead)) * outputGain;
                    // A false from stepUp() ends the crossfade at this sample.
                    if (!fade.stepUp())
                        finishCrossfade();
                }
                else
                {
                    first.processSampleMono (&y1);
                    second.processSampleMono (&y2);
                    x[i] = (y1 + y2 + incomingHeadOut[i]) * outputGain;
                }
            }
        }
        else
        {
            // The run forms read x and write to scratch, so x is overwritten only after both
            // stages have read it.
            first.processRunMono (x, firstOut, n);
            second.processRunMono (x, secondOut, n);
            for (int i = 0; i < n; ++i)
                x[i] = (firstOut[i] + secondOut[i] + headOut[i]) * outputGain;
        }
        // Keeps the newest L - 1 inputs at the front. For example, with L = 64 and n = 128,
        // lineLeft[128..190] moves to [0..62].
        std::copy (lineLeft + n, lineLeft + n + length - 1, lineLeft);
        done += n;
    }
}

void ConvolutionSet::processStereo (float* left, float* right, int numSamples) noexcept
{
    // The right channel takes the left's history so it continues without a jump.
    if (!lastWasStereo)
        mirrorLeftToRight();
    lastWasStereo = true;

    auto& pair = pairFor (processingLowRate);
    FFTConvolver& first = *pair.first;
    FFTConvolver& second = *pair.second;
    const int length = headLengthFor (processingLowRate);

    for (int done = 0; done < numSamples;)
    {
        if (takesWholeBlock (second, numSamples - done))
        {
            const int block = second.getLatency();
            float* xl = left + done;
            float* xr = right + done;
            keepWholeBlockInput (xl, lineLeft, wholeBlockLeft, block, length);
            keepWholeBlockInput (xr, lineRight, wholeBlockRight, block, length);
            second.processBlockWithoutLatency (xl, xr, xl, xr, 2);
            for (int i = 0; i < block; ++i)
            {
                xl[i] *= outputGain;
                xr[i] *= outputGain;
            }
            // If stage 1 is already behind, the channel count it fell behind on stays; otherwise
            // both channels are behind.
            skippedChannels = skipped == 0 ? 2 : skippedChannels;
            // Stage 1 keeps ringLength of its blocks, one whole block in all: however many went
            // by, it catches up from the last, and its positions repeat every whole block.
            skipped = block;
            done += block;
            continue;
        }
        catchUpFirstStage();
        const int n = nextRunLength (first, second, numSamples - done);
        float* xl = left + done;
        float* xr = right + done;
        std::copy (xl, xl + n, lineLeft + length - 1);
        std::copy (xr, xr + n, lineRight + length - 1);

        if (fading)
        {
            // Four heads per run (old and new, per channel); the stages' scratch is not used
            // by the per-sample calls, so it holds the right channel's.
            convolutionkernels::convolveHead (lineLeft, headLeft, headOut, n, length);
            convolutionkernels::convolveHead (lineLeft, incomingHeadLeft, incomingHeadOut, n, length);
            // The right channel's old and new heads go into the stages' scratch, which the
            // per-sample calls leave alone.
            convolutionkernels::convolveHead (lineRight, headRight, firstOut, n, length);
            convolutionkernels::convolveHead (lineRight, incomingHeadRight, secondOut, n, length);
            for (int i = 0; i < n; ++i)
            {
                float l1 = xl[i], r1 = xr[i], l2 = xl[i], r2 = xr[i];
                if (fading)
                {
                    const float gain = fade.wet();
                    first.processSampleStereoCrossfading (&l1, &r1, gain);
                    second.processSampleStereoCrossfading (&l2, &r2, gain);
                    const float oldL = headOut[i], newL = incomingHeadOut[i];
                    const float oldR = firstOut[i], newR = secondOut[i];
                    xl[i] = (l1 + l2 + oldL + gain * (newL - oldL)) * outputGain;
                    xr[i] = (r1 + r2 + oldR + gain * (newR - oldR)) * outputGain;
                    if (!fade.stepUp())
                        finishCrossfade();
                }
                else
                {
                    first.processSampleStereo (&l1, &r1);
                    second.processSampleStereo (&l2, &r2);
                    // After the fade ends mid-run, the new heads' outputs are already in
                    // incomingHeadOut (left) and secondOut (right).
                    xl[i] = (l1 + l2 + incomingHeadOut[i]) * outputGain;
                    xr[i] = (r1 + r2 + secondOut[i]) * outputGain;
                }
            }
        }
        else
        {
            first.processRunStereo (xl, xr, firstOut, rightFirstOut, n);
            second.processRunStereo (xl, xr, secondOut, rightSecondOut, n);
            // headOut serves the left here and is refilled for the right below, after this loop
            // has used it.
            convolutionkernels::convolveHead (lineLeft, headLeft, headOut, n, length);
            for (int i = 0; i < n; ++i)
                xl[i] = (firstOut[i] + secondOut[i] + headOut[i]) * outputGain;
            convolutionkernels::convolveHead (lineRight, headRight, headOut, n, length);
            for (int i = 0; i < n; ++i)
                xr[i] = (rightFirstOut[i] + rightSecondOut[i] + headOut[i]) * outputGain;
        }
        // Both lines keep their newest L - 1 inputs for the next run.
        std::copy (lineLeft + n, lineLeft + n + length - 1, lineLeft);
        std::copy (lineRight + n, lineRight + n + length - 1, lineRight);
        done += n;
    }
}
