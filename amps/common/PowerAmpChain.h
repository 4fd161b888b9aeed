// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amps/common/OversampledChain.h"
#include "amps/common/tubes/TableConnection.h"
#include "amps/common/tubes/TransformerSS.h"
#include "amps/common/tubes/Tube1TableReader.h"
#include "amps/common/tubes/TubePP1SagBias.h"
#include "dsp/common/SharedValue.h"
#include "dsp/filters/OnePole.h"

#include <algorithm>

// The power amp of every model: output coupling and phase-inverter input, then a side path
// (phase-inverter triode, push-pull pair, transformer, presence network) whose result is
// taken from the signal before the main path (triode, push-pull pair, transformer): the
// presence control acts as negative feedback around the output stage. The models differ
// only in their four stage classes, given by Stages:
//
//   using Output, PrePhaseInverter, Presence, PostPresence;
//   static constexpr bool presenceTakesChannel;  // the presence network follows the channel
template <class Stages>
class PowerAmpChain : public OversampledChain<PowerAmpChain<Stages>>
{
    using Frame = OversampledChain<PowerAmpChain<Stages>>;

public:
    /** The block output is scaled down to the level the cabinet stage expects. */
    static constexpr float outputScale = 0.08f;

    PowerAmpChain()
    {
        sideDcBlocker.setCutoff (pathDcBlockerCutoff);
        mainDcBlocker.setCutoff (pathDcBlockerCutoff);
        outputDcBlocker.setCutoff (outputDcBlockerCutoff);
        sidePushPull.setGridOffset (restGridOffset);
        mainPushPull.setGridOffset (restGridOffset);
        sidePushPull.setBiasSpan (sideBiasSpan);
        sideTransformer.setOutputGain2 (sideTransformerGain);
        this->clearState();
        this->initCoefficients();
    }

    /** Both triodes read tube, both push-pull pairs pushPull (shared tables). */
    void connectTables (const tubetables::CurveTable& tube, const tubetables::CurveTable& pushPull)
    {
        connectTable (sideTube, tube);
        connectTable (mainTube, tube);
        connectTable (sidePushPull, pushPull);
        connectTable (mainPushPull, pushPull);
    }

    // Controls: any thread. Sag, bias and the grid offset that follows presence reach the
    // pairs at the next block start; the presence network waits for presenceChanged().
    void setPresence (float p) noexcept
    {
        presence.set (p);
        this->request (pairsBit);
    }
    void setSag (float v) noexcept
    {
        sag.set (v);
        this->request (pairsBit);
    }
    void setBias (float v) noexcept
    {
        bias.set (v);
        this->request (pairsBit);
    }
    void presenceChanged() noexcept { this->request (presenceBit); }
    void setChannel (int c) noexcept { channel.set (c); }
    void channelChanged() noexcept
    {
        if constexpr (Stages::presenceTakesChannel)
            this->request (presenceBit);
    }

    /** Grid offset of both pairs for a presence value: -54 at 0, -51 at 0.5, -48 at 1. */
    static float gridOffsetFor (float p) noexcept { return gridOffsetTop - (1.0f - p) * gridOffsetRange; }

    // Inspection.
    const typename Stages::Presence& getPresenceStage() const noexcept { return presenceStage; }
    const TubePP1SagBias& getSidePushPull() const noexcept { return sidePushPull; }
    const TubePP1SagBias& getMainPushPull() const noexcept { return mainPushPull; }
    const TransformerSS& getSideTransformer() const noexcept { return sideTransformer; }
    const TransformerSS& getMainTransformer() const noexcept { return mainTransformer; }

private:
    friend Frame;

    enum : std::uint32_t
    {
        presenceBit = 1u << 0,
        pairsBit = 1u << 1
    };

    static constexpr float pathDcBlockerCutoff = 7.2343f;
    static constexpr float outputDcBlockerCutoff = 10.0f;
    static constexpr float restGridOffset = -51.0f;
    static constexpr float gridOffsetTop = -48.0f;
    static constexpr float gridOffsetRange = 6.0f;
    static constexpr float sideBiasSpan = 30.0f;
    static constexpr double sideTransformerGain = (double) (1.0f / 45.0f);

    template <typename F>
    void forEachMember (F&& f)
    {
        f (outputStage);
        f (prePhaseInverter);
        f (sideTube);
        f (sideDcBlocker);
        f (sidePushPull);
        f (sideTransformer);
        f (presenceStage);
        f (postPresence);
        f (mainTube);
        f (mainDcBlocker);
        f (mainPushPull);
        f (mainTransformer);
        f (outputDcBlocker);
    }

    void pushSettings (std::uint32_t bits) noexcept
    {
        if ((bits & presenceBit) != 0)
        {
            if constexpr (Stages::presenceTakesChannel)
                presenceStage.setChannel (channel.get());
            presenceStage.setPresence (presence.get());
        }
        if ((bits & pairsBit) != 0)
        {
            const float g = gridOffsetFor (presence.get());
            sidePushPull.setGridOffset (g);
            mainPushPull.setGridOffset (g);
            sidePushPull.setBias (bias.get());
            mainPushPull.setBias (bias.get());
            sidePushPull.setSag (sag.get());
            mainPushPull.setSag (sag.get());
        }
    }

    void updateStages (std::uint32_t bits)
    {
        if ((bits & presenceBit) != 0)
            presenceStage.update();
    }

    void startCoefficientRamps() noexcept { presenceStage.startCoefficientRamp(); }

    inline void membersMono (double* x, int n) noexcept
    {
        Frame::seriesSpanMono (x, n, outputStage, prePhaseInverter);
        double* const y = this->branchLeft;
        for (int i = 0; i < n; ++i)
            y[i] = x[i];
        Frame::spanMono (sideTube, y, n);
        Frame::highpassSpanMono (sideDcBlocker, y, n);
        // The two transformers in staggered chunks, as in stereo. The side pair runs a chunk
        // ahead of the side transformer, each chunk of it beside the main pair's previous one
        // (betweenTransformersMono), so that the two pairs' envelopes overlap; each pair still
        // takes its samples in order.
        int sideDone = 0;
        auto sideUpTo = [&] (int end)
        {
            if (sideDone < end)
            {
                sidePushPull.processSpanMono (y + sideDone, end - sideDone);
                sideDone = end;
            }
        };
        Frame::staggeredChunks (
            n,
            [&] (int start, int length)
            {
                sideUpTo (start + length);
                sideTransformer.processSpanMono (y + start, length);
            },
            [&] (int aStart, int aLength, int bStart, int bLength)
            {
                sideUpTo (aStart + aLength);
                TransformerSS::processTwoSpansMono (sideTransformer, y + aStart, aLength, mainTransformer,
                                                    x + bStart, bLength);
            },
            [&] (int start, int length)
            {
                const int sideEnd = std::max (sideDone, std::min (n, start + 2 * length));
                betweenTransformersMono (x + start, y + start, length, y + sideDone, sideEnd - sideDone);
                sideDone = sideEnd;
            },
            [&] (int start, int length) { mainTransformer.processSpanMono (x + start, length); });
        Frame::highpassSpanMono (outputDcBlocker, x, n);
    }

    /** betweenTransformersStereo on one channel, and the side pair over its next sideLength
        samples (from side) beside the main pair. */
    inline void betweenTransformersMono (double* x, double* y, int n, double* side, int sideLength) noexcept
    {
        Frame::seriesSpanMono (y, n, presenceStage, postPresence);
        for (int i = 0; i < n; ++i)
            x[i] -= y[i];
        Frame::spanMono (mainTube, x, n);
        Frame::highpassSpanMono (mainDcBlocker, x, n);
        TubePP1SagBias::processTwoSpansMono (mainPushPull, x, n, sidePushPull, side, sideLength);
    }

    inline void membersStereo (double* l, double* r, int n) noexcept
    {
        Frame::seriesSpanStereo (l, r, n, outputStage, prePhaseInverter);
        double* const yl = this->branchLeft;
        double* const yr = this->branchRight;
        for (int i = 0; i < n; ++i)
        {
            yl[i] = l[i];
            yr[i] = r[i];
        }
        Frame::spanStereo (sideTube, yl, yr, n);
        Frame::highpassSpanStereo (sideDcBlocker, yl, yr, n);
        Frame::spanStereo (sidePushPull, yl, yr, n);
        // The two transformers in staggered chunks, the main one a chunk behind the side one.
        Frame::staggeredChunks (
            n,
            [&] (int start, int length)
            { sideTransformer.processSpanStereo (yl + start, yr + start, length); },
            [&] (int aStart, int aLength, int bStart, int bLength)
            {
                TransformerSS::processTwoSpansStereo (sideTransformer, yl + aStart, yr + aStart, aLength,
                                                      mainTransformer, l + bStart, r + bStart, bLength);
            },
            [&] (int start, int length)
            { betweenTransformersStereo (l + start, r + start, yl + start, yr + start, length); },
            [&] (int start, int length)
            { mainTransformer.processSpanStereo (l + start, r + start, length); });
        Frame::highpassSpanStereo (outputDcBlocker, l, r, n);
    }

    /** After the side transformer, up to the main transformer: the rest of the side branch,
        its result taken from the signal, and the main path's tube and push-pull pair. */
    inline void betweenTransformersStereo (double* l, double* r, double* yl, double* yr, int n) noexcept
    {
        Frame::seriesSpanStereo (yl, yr, n, presenceStage, postPresence);
        for (int i = 0; i < n; ++i)
        {
            l[i] -= yl[i];
            r[i] -= yr[i];
        }
        Frame::spanStereo (mainTube, l, r, n);
        Frame::highpassSpanStereo (mainDcBlocker, l, r, n);
        Frame::spanStereo (mainPushPull, l, r, n);
    }

    // Control store.
    SharedValue<int> channel;
    SharedValue<float> presence;
    SharedValue<float> sag;
    SharedValue<float> bias{ 0.5f };

    // Members in chain order.
    typename Stages::Output outputStage;
    typename Stages::PrePhaseInverter prePhaseInverter;
    Tube1TableReader sideTube;
    OnePole sideDcBlocker;
    TubePP1SagBias sidePushPull;
    TransformerSS sideTransformer;
    typename Stages::Presence presenceStage;
    typename Stages::PostPresence postPresence;
    Tube1TableReader mainTube;
    OnePole mainDcBlocker;
    TubePP1SagBias mainPushPull;
    TransformerSS mainTransformer;
    OnePole outputDcBlocker;
};
