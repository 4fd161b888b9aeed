// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amps/common/OversampledChain.h"
#include "amps/common/tubes/TableConnection.h"
#include "dsp/common/SharedValue.h"
#include "dsp/filters/GraphicEQ.h"

// The controls every preamp takes: its knob store, the setters that fill it and the change
// notifications, which ask for the stages that depend on a control to be recomputed at the
// next block start. The preamp (Chain, CRTP) names those stages by request bits:
//
//   static constexpr int numTubes; Tube2TableReaderPCA* const tubes[numTubes];
//   static constexpr std::uint32_t channelStages, modeStages, gainStages, toneStages,
//                                  masterStages;  // never eqRequest
//
// and gives each stage its settings from the knob store in pushSettings (bits).
template <class Chain>
class PreampChain : public OversampledChain<Chain>
{
public:
    static constexpr float outputScale = 1.0f;

    // Controls: any thread. A setter stores; the matching *Changed() has the stages
    // recomputed at the next block start (and ramped from there).
    void setChannel (int c) noexcept { channel.set (c); }
    void setModeOn (bool on) noexcept { modeOn.set (on); }
    void setGain (float v) noexcept { gain.set (v); }
    void setLow (float v) noexcept { low.set (v); }
    void setMid (float v) noexcept { mid.set (v); }
    void setHigh (float v) noexcept { high.set (v); }
    void setMaster (float v) noexcept { master.set (v); }
    void setEQOn (bool on) noexcept { eqOn.set (on); }
    void setEQLevel80 (float v) noexcept { eqLevels[0].set (v); }
    void setEQLevel240 (float v) noexcept { eqLevels[1].set (v); }
    void setEQLevel750 (float v) noexcept { eqLevels[2].set (v); }
    void setEQLevel2200 (float v) noexcept { eqLevels[3].set (v); }
    void setEQLevel6600 (float v) noexcept { eqLevels[4].set (v); }

    void channelChanged() noexcept { this->request (Chain::channelStages); }
    void modeChanged() noexcept { this->request (Chain::modeStages); }
    void gainChanged() noexcept { this->request (Chain::gainStages); }
    void toneChanged() noexcept { this->request (Chain::toneStages); }
    void masterChanged() noexcept { this->request (Chain::masterStages); }
    void eqChanged() noexcept { this->request (eqRequest); }

    const GraphicEQ& getEQ() const noexcept { return eq; }

    /** Tube 0 .. Chain::numTubes - 1 reads the given shared table set. */
    void connectTube (int tube, const tubetables::PreampTableSet& set)
    {
        if (tube >= 0 && tube < Chain::numTubes)
            connectTable (*static_cast<Chain&> (*this).tubes[tube], set);
    }

protected:
    static constexpr std::uint32_t eqRequest = 1u << 31;

    int modeSwitch() const noexcept { return modeOn.get() ? 1 : 0; }

    /** The equaliser's part of pushSettings and updateStages. */
    void pushEQ (std::uint32_t bits) noexcept
    {
        if ((bits & eqRequest) != 0)
            for (int band = 0; band < GraphicEQ::numBands; ++band)
                eq.setBandLevel (band, eqLevels[band].get());
    }
    void updateEQ (std::uint32_t bits)
    {
        if ((bits & eqRequest) != 0)
            eq.update();
    }

    /** What every preamp runs last in a mono chunk of its tube line: its DC blocker, the
        equaliser while on (off, its state holds; the switch read once per span, as eqRuns)
        and its send level. */
    template <class Blocker, class Send>
    inline void endMono (Blocker& dcBlocker, Send& sendLevel, double* c, int length, bool eqRuns) noexcept
    {
        this->highpassSpanMono (dcBlocker, c, length);
        if (eqRuns)
            eq.processSpanMono (c, length);
        this->spanMono (sendLevel, c, length);
    }

    /** endMono on two channels. */
    template <class Blocker, class Send>
    inline void endStereo (Blocker& dcBlocker, Send& sendLevel, double* l, double* r, int length,
                           bool eqRuns) noexcept
    {
        this->highpassSpanStereo (dcBlocker, l, r, length);
        if (eqRuns)
            eq.processSpanStereo (l, r, length);
        this->spanStereo (sendLevel, l, r, length);
    }

    template <class Stage>
    static void updateIf (std::uint32_t bits, std::uint32_t stageBit, Stage& stage)
    {
        if ((bits & stageBit) != 0)
            stage.update();
    }

    // Control store: the last value of every control.
    SharedValue<int> channel;
    SharedValue<bool> modeOn;
    SharedValue<float> gain, low, mid, high, master;
    SharedValue<bool> eqOn;
    SharedValue<float> eqLevels[GraphicEQ::numBands];

    // The equaliser sits late in every preamp; the chain places it in its member list.
    GraphicEQ eq;
};
