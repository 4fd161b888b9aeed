// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amps/common/ChainMembers.h"
#include "amps/common/SampleBySampleSpans.h"
#include "amps/common/filters/SZBase.h"
#include "dsp/common/UpdateRequests.h"
#include "dsp/filters/OnePole.h"
#include "dsp/framework/FxModuleBase.h"
#include "dsp/oversampling/OversamplingBase2.h"

#include <algorithm>
#include <utility>

#include <cstdint>

// The frame shared by every preamp and power amp: a fixed, ordered list of per-sample
// members run in double at the oversampled rate between the up- and down-sampling filters.
// Per host sample, the first sub-sample carries the input times 2^k and the other 2^k - 1
// carry zeros; only the first output of each group is kept.
//
// Chain (the derived class, CRTP) supplies:
// - forEachMember (f): f on every member in chain order (lifecycle only);
// - membersMono (double*, n), membersStereo (double*, double*, n): n oversampled samples
//   in place (spanMono / spanStereo run one member over them);
// - startCoefficientRamps (): startCoefficientRamp () on its ramped stages;
// - pushSettings (bits): gives the stages named by bits their settings from the knob store;
// - updateStages (bits): recomputes the stages named by bits;
// - static constexpr float outputScale, applied to each narrowed block output.
//
// Threads: control setters run on any thread. They store the value in the chain's knob
// store (atomics) and raise request bits; the audio thread takes the bits at the start of
// its next block, gives the stages their settings and recomputes them there, so a ramp
// never starts from a half-written coefficient set. Lifecycle calls (rate, clear, init,
// applyOversampling, warm-up) run while the audio thread does not use the chain.
template <class Chain>
class OversampledChain : public FxModuleBase, public OversamplingBase2
{
public:
    static constexpr std::uint32_t allRequests = ~std::uint32_t (0);

    void setSampleRate (float rate) override
    {
        sampleRate = rate;
        self().forEachMember ([rate] (auto& m) { chainmember::setRate (m, rate); });
        setHostSampleRate (rate);
    }

    void clearState() override
    {
        self().forEachMember ([] (auto& m) { chainmember::clear (m); });
        clearOversamplingState();
    }

    void initCoefficients() override
    {
        self().forEachMember ([] (auto& m) { chainmember::init (m); });
        initOversampling();
    }

    void update() override
    {
        self().forEachMember ([] (auto& m) { chainmember::update (m); });
    }

    /** Applies the requested factor: every stage gets the whole knob store and the new rate,
        the filters and states are cleared, and every coefficient is recomputed. The ramped
        stages take their new coefficients at once (a ramp from the previous rate's set would
        sweep through responses of the wrong rate, and a warm-up would settle on them). */
    void applyOversampling() override
    {
        updateOversampledRate();
        requests.take(); // all of it is handed over below; later requests stay pending
        self().pushSettings (allRequests);
        const float rate = getOversampledRate();
        const int k = getOversamplingFactorIndex();
        self().forEachMember ([rate, k] (auto& m) { chainmember::applyFactor (m, rate, k); });
        OversamplingBase2::applyOversampling();
        clearState();
        initCoefficients();
        update();
    }

    void reinitialise()
    {
        initCoefficients();
        applyOversampling();
    }

    void processMono (float* samples, int numSamples) override
    {
        beginBlock();
        const int factor = getAppliedFactor();
        const double gain = (double) factor;
        const int perSpan = spanLength / factor;
        // Each pass's down-filter runs beside the next pass's up-filter where the two passes
        // are alike, so that their recurrences overlap; the mono chain's second span holds
        // the next pass. Each filter still takes its samples in order.
        double* span = spanLeft;
        double* next = spanRight;
        if (numSamples > 0)
        {
            const int count = std::min (perSpan, numSamples);
            zeroStuff (span, samples, count, factor, gain);
            upsampleMono (span, count * factor);
        }
        for (int start = 0; start < numSamples; start += perSpan)
        {
            const int count = std::min (perSpan, numSamples - start);
            const int length = count * factor;
            self().membersMono (span, length);
            const int nextCount = std::min (perSpan, numSamples - start - perSpan);
            if (nextCount == count)
            {
                zeroStuff (next, samples + start + perSpan, nextCount, factor, gain);
                downsampleBesideUpsampleMono (span, next, length);
            }
            else
            {
                downsampleMono (span, length);
                if (nextCount > 0)
                {
                    zeroStuff (next, samples + start + perSpan, nextCount, factor, gain);
                    upsampleMono (next, nextCount * factor);
                }
            }
            for (int i = 0; i < count; ++i)
                samples[start + i] = (float) span[i * factor] * Chain::outputScale;
            std::swap (span, next);
        }
    }

    void processStereo (float* left, float* right, int numSamples) override
    {
        beginBlock();
        const int factor = getAppliedFactor();
        const double gain = (double) factor;
        const int perSpan = spanLength / factor;
        for (int start = 0; start < numSamples; start += perSpan)
        {
            const int count = std::min (perSpan, numSamples - start);
            const int length = count * factor;
            zeroStuff (spanLeft, left + start, count, factor, gain);
            zeroStuff (spanRight, right + start, count, factor, gain);
            chainStereo (spanLeft, spanRight, length);
            for (int i = 0; i < count; ++i)
            {
                left[start + i] = (float) spanLeft[i * factor] * Chain::outputScale;
                right[start + i] = (float) spanRight[i * factor] * Chain::outputScale;
            }
        }
    }

    /** Before a warm-up: the per-block values of the members, as a block start takes them. */
    void startWarmUp() noexcept
    {
        self().forEachMember ([] (auto& m) { chainmember::startBlock (m); });
        startOversamplingBlock();
    }

    /** count host-rate sample pairs in place through the oversampled chain, unscaled, with
        no ramp started and no request taken (the warm-up; startWarmUp() first). */
    void processSamplesStereo (double* left, double* right, int count) noexcept
    {
        const int factor = getAppliedFactor();
        const double gain = (double) factor;
        const int perSpan = spanLength / factor;
        for (int start = 0; start < count; start += perSpan)
        {
            const int n = std::min (perSpan, count - start);
            const int length = n * factor;
            zeroStuff (spanLeft, left + start, n, factor, gain);
            zeroStuff (spanRight, right + start, n, factor, gain);
            chainStereo (spanLeft, spanRight, length);
            for (int i = 0; i < n; ++i)
            {
                left[start + i] = spanLeft[i * factor];
                right[start + i] = spanRight[i * factor];
            }
        }
    }

    /** count host-rate samples in place through the left channel only, as
        processSamplesStereo does to each channel. */
    void processSamplesMono (double* samples, int count) noexcept
    {
        const int factor = getAppliedFactor();
        const double gain = (double) factor;
        const int perSpan = spanLength / factor;
        for (int start = 0; start < count; start += perSpan)
        {
            const int n = std::min (perSpan, count - start);
            const int length = n * factor;
            zeroStuff (spanLeft, samples + start, n, factor, gain);
            chainMono (spanLeft, length);
            for (int i = 0; i < n; ++i)
                samples[start + i] = spanLeft[i * factor];
        }
    }

    /** Every member's and filter's right channel state becomes the left one's: after a run of
        the same input through both channels they are alike, so a run through one suffices. */
    void copyLeftToRight() noexcept
    {
        self().forEachMember ([] (auto& m) { chainmember::copyLeftToRight (m); });
        copyHistoriesLeftToRight();
    }

    /** One host-rate sample pair (processSamplesStereo of one). */
    void processSampleStereo (double* left, double* right) noexcept { processSamplesStereo (left, right, 1); }

    /** Oversampled samples through up-filter, members and down-filter. */
    inline void chainMono (double* x, int n) noexcept
    {
        upsampleMono (x, n);
        self().membersMono (x, n);
        downsampleMono (x, n);
    }

    inline void chainStereo (double* left, double* right, int n) noexcept
    {
        upsampleStereo (left, right, n);
        self().membersStereo (left, right, n);
        downsampleStereo (left, right, n);
    }

    /** Oversampled samples a chain runs per pass. Long enough that the tube lines' wavefronts
        (tubeLine) run most of their chunks with every tube side by side: they fill and empty
        once per pass, with fewer tubes overlapping. */
    static constexpr int spanLength = 1024;
    // Chunk of a staggered pair run (staggeredChunks), and the shorter chunk it takes on short
    // spans, so that the two members still overlap for most of a 64-sample block.
    static constexpr int tubeChunk = 32;
    static constexpr int shortTubeChunk = 16;
    // Chunks of a tube line's wavefront (tubeLineMono): the longest that leaves at least two
    // chunks for each tube, down to the shortest on short spans (a 64-sample block still
    // has a chunk for each of six tubes). Longer chunks cost fewer calls between the tubes.
    static constexpr int longLineChunk = 32;
    static constexpr int lineChunk = 16;
    static constexpr int shortLineChunk = 8;

protected:
    /** Any thread: the stages named by bits are recomputed at the next block start. */
    void request (std::uint32_t bits) noexcept { requests.request (bits); }

    /** Audio thread, before the block's first sample. */
    void beginBlock() noexcept
    {
        if (const std::uint32_t bits = requests.take())
        {
            self().pushSettings (bits);
            self().updateStages (bits);
        }
        self().startCoefficientRamps();
        startWarmUp();
    }

    // The members run one after the other over a whole span, each over all its samples
    // before the next: they form a feed-forward line (branches rejoin later), so every member
    // sees the same inputs in the same order as sample by sample, and the processor can
    // overlap the samples of one member instead of waiting on the whole line per sample.
    template <class Member>
    static inline void spanMono (Member& m, double* x, int n) noexcept
    {
        if constexpr (chainmember::RunsSpans<Member>::value)
            m.processSpanMono (x, n);
        else
            samplebysample::spanMono (m, x, n);
    }
    template <class Member>
    static inline void spanStereo (Member& m, double* l, double* r, int n) noexcept
    {
        if constexpr (chainmember::RunsSpans<Member>::value)
            m.processSpanStereo (l, r, n);
        else
            samplebysample::spanStereo (m, l, r, n);
    }
    /** Consecutive members over n samples, as spanMono of each in turn: in one loop when all
        are direct-form filters ready for it (no ramp running), so that their recurrences
        overlap; else one after the other. */
    template <class... Member>
    static inline void seriesSpanMono (double* x, int n, Member&... m) noexcept
    {
        if constexpr ((chainmember::RunsInSeries<Member>::value && ...))
            if ((m.seriesReady() && ...))
            {
                sz::directFormISeriesSpanMono (x, n, m.seriesStage()...);
                return;
            }
        (spanMono (m, x, n), ...);
    }
    /** seriesSpanMono on both channels. */
    template <class... Member>
    static inline void seriesSpanStereo (double* l, double* r, int n, Member&... m) noexcept
    {
        if constexpr ((chainmember::RunsInSeries<Member>::value && ...))
            if ((m.seriesReady() && ...))
            {
                sz::directFormISeriesSpanStereo (l, r, n, m.pairSeriesStage()...);
                return;
            }
        (spanStereo (m, l, r, n), ...);
    }
    /** Two stateful members a and b over n samples, a before b with other members between
        them: in chunks (tubeChunk, or shortTubeChunk on short spans), b one chunk behind a,
        so that each chunk of a runs in one loop with the previous chunk of b
        (both(aStart, aLength, bStart, bLength)), and the members between run on a's chunk
        after it (between(start, length)). Every member sees the same inputs in the same
        order as one member after another over the whole span; the two state recurrences
        overlap in the processor. */
    template <class RunA, class RunBoth, class RunBetween, class RunB>
    static inline void staggeredChunks (int n, RunA&& a, RunBoth&& both, RunBetween&& between,
                                        RunB&& b) noexcept
    {
        const int chunk = n < 4 * tubeChunk ? shortTubeChunk : tubeChunk;
        int bStart = 0, bLength = n < chunk ? n : chunk;
        a (0, bLength);
        between (0, bLength);
        for (int aStart = bLength; aStart < n; aStart += chunk)
        {
            const int aLength = n - aStart < chunk ? n - aStart : chunk;
            both (aStart, aLength, bStart, bLength);
            between (aStart, aLength);
            bStart = aStart;
            bLength = aLength;
        }
        b (bStart, bLength);
    }
    /** The tubes t[0 .. K - 1] (chain order) and the members between them over n samples as
        a wavefront of chunks: while tube 0 runs chunk c, tube j runs chunk c - j, all of them
        in one loop, and then the members after tube j run on that tube's chunk
        (between (j, start, length); after the last tube, the rest of the chain). Each member
        takes its chunks in order and after the member before it, so it sees the same inputs
        in the same order as one member after another over the whole span; up to K tube
        recurrences overlap, and the members after the last tube with the tubes' loops. */
    template <int K, class Between>
    static inline void tubeLineMono (Tube2TableReaderPCA* const (&t)[K], double* x, int n,
                                     Between&& between) noexcept
    {
        tubeLine (
            t, n,
            [x] (Tube2TableReaderPCA* const* active, const int* start, int count, int length)
            {
                double* at[K];
                for (int k = 0; k < count; ++k)
                    at[k] = x + start[k];
                Tube2TableReaderPCA::processSpansMono (active, at, count, length);
            },
            between);
    }
    /** tubeLineMono for two channels: each tube's channels side by side, as its stereo span
        run, and between (j, start, length) on both channels. */
    template <int K, class Between>
    static inline void tubeLineStereo (Tube2TableReaderPCA* const (&t)[K], double* l, double* r, int n,
                                       Between&& between) noexcept
    {
        tubeLine (
            t, n,
            [l, r] (Tube2TableReaderPCA* const* active, const int* start, int count, int length)
            {
                double *atLeft[K], *atRight[K];
                for (int k = 0; k < count; ++k)
                {
                    atLeft[k] = l + start[k];
                    atRight[k] = r + start[k];
                }
                Tube2TableReaderPCA::processSpansStereo (active, atLeft, atRight, count, length);
            },
            between);
    }
    /** The wavefront of the tube lines: runTubes (tubes, starts, count, length) runs count
        tubes at once, each on length samples from its own start. */
    template <int K, class RunTubes, class Between>
    static inline void tubeLine (Tube2TableReaderPCA* const (&t)[K], int n, RunTubes&& runTubes,
                                 Between&& between) noexcept
    {
        static_assert (K >= 1 && K <= Tube2TableReaderPCA::maxSpansTogether);
        if (n <= 0)
            return;
        const int chunk = n >= 2 * K * longLineChunk ? longLineChunk
                          : n >= 2 * K * lineChunk   ? lineChunk
                                                     : shortLineChunk;
        const int chunks = (n + chunk - 1) / chunk;
        const int lastLength = n - (chunks - 1) * chunk;
        for (int step = 0; step < chunks + K - 1; ++step)
        {
            // Tube j runs chunk step - j: the first active tube has the latest chunk, the
            // only one that may be short.
            const int first = step - chunks + 1 > 0 ? step - chunks + 1 : 0;
            const int last = step < K - 1 ? step : K - 1;
            Tube2TableReaderPCA* active[K];
            int start[K];
            int count = 0;
            for (int j = first; j <= last; ++j, ++count)
            {
                active[count] = t[j];
                start[count] = (step - j) * chunk;
            }
            const int firstLength = step - first == chunks - 1 ? lastLength : chunk;
            runTubes (active, start, count, firstLength);
            if (firstLength < chunk && count > 1)
            {
                for (int k = 1; k < count; ++k)
                    start[k] += firstLength;
                runTubes (active + 1, start + 1, count - 1, chunk - firstLength);
            }
            for (int j = first; j <= last; ++j)
            {
                const int c = step - j;
                between (j, c * chunk, c == chunks - 1 ? lastLength : chunk);
            }
        }
    }

    static inline void highpassSpanMono (OnePole& f, double* x, int n) noexcept { f.highpassSpanMono (x, n); }
    static inline void highpassSpanStereo (OnePole& f, double* l, double* r, int n) noexcept
    {
        f.highpassSpanStereo (l, r, n);
    }

    // A second span per channel for the members' branches.
    double branchLeft[spanLength];
    double branchRight[spanLength];

private:
    Chain& self() noexcept { return static_cast<Chain&> (*this); }

    /** count host-rate samples, scaled by gain, as every factor-th sample of into, with
        zeros between. */
    template <typename Sample>
    static void zeroStuff (double* into, const Sample* from, int count, int factor, double gain) noexcept
    {
        std::fill (into, into + count * factor, 0.0);
        for (int i = 0; i < count; ++i)
            into[i * factor] = (double) from[i] * gain;
    }

    UpdateRequests requests;

    double spanLeft[spanLength];
    double spanRight[spanLength];
};
