#pragma once

#include "amps/mbmvc2/MBMVC2Model.h"
#include "amps/mbmvc3/MBMVC3Model.h"
#include "tests/amps/mbmvc1/ChainTestSupport.h"

// Any model's preamp and power amp driven directly, prepared as the amplifier module does
// it (tables, rate, reset, every control, applyOversampling, warm-up). Shared by the model
// tests and the benchmark; the signals and settings are model A's (chaintest).
namespace chaintest
{
template <class Model>
struct ModelChain
{
    typename Model::Preamp pre;
    typename Model::PowerAmp power;
    float rate;

    ModelChain (float hostRate, int factorIndex, const Settings& s = {}, bool warm = true)
        : rate (hostRate)
    {
        Model::connectTables (pre, power);
        pre.setSampleRate (rate);
        power.setSampleRate (rate);
        pre.reset();
        power.reset();
        set (s);
        pre.setOversamplingFactor (factorIndex);
        power.setOversamplingFactor (factorIndex);
        pre.applyOversampling();
        power.applyOversampling();
        if (warm)
            warmUp();
    }

    /** Every control, as the module's setParameter gives them. */
    void set (const Settings& s)
    {
        pre.setChannel (s.channel);
        if constexpr (Model::channelToPowerAmp)
            power.setChannel (s.channel);
        pre.setModeOn (s.modeOn);
        pre.setGain (s.gain);
        pre.setLow (s.low);
        pre.setMid (s.mid);
        pre.setHigh (s.high);
        pre.setMaster (s.master);
        pre.setEQOn (s.eqOn);
        pre.setEQLevel80 (s.eq[0]);
        pre.setEQLevel240 (s.eq[1]);
        pre.setEQLevel750 (s.eq[2]);
        pre.setEQLevel2200 (s.eq[3]);
        pre.setEQLevel6600 (s.eq[4]);
        power.setPresence (s.presence);
        power.setBias (s.bias);
        power.setSag (s.sag);
    }

    /** All change notifications, as the module's parameterChanged gives them. */
    void notifyAll()
    {
        pre.channelChanged();
        if constexpr (Model::channelToPowerAmp)
            power.channelChanged();
        pre.modeChanged();
        pre.gainChanged();
        pre.toneChanged();
        pre.masterChanged();
        pre.eqChanged();
        power.presenceChanged();
    }

    /** 0.35 s of silence through both, as the module's warm-up. */
    void warmUp()
    {
        const int n = (int) (rate * 0.35f);
        for (int i = 0; i < n; ++i)
        {
            double l = 0.0, r = 0.0;
            pre.processSampleStereo (&l, &r);
            power.processSampleStereo (&l, &r);
        }
    }

    void processMono (float* x, int n)
    {
        pre.processMono (x, n);
        power.processMono (x, n);
    }

    void processStereo (float* l, float* r, int n)
    {
        pre.processStereo (l, r, n);
        power.processStereo (l, r, n);
    }

    /** x in place in blocks of blockSize. */
    void run (std::vector<float>& x, int blockSize = 256)
    {
        for (size_t s = 0; s < x.size(); s += (size_t) blockSize)
            processMono (x.data() + s, (int) std::min ((size_t) blockSize, x.size() - s));
    }
};
} // namespace chaintest
