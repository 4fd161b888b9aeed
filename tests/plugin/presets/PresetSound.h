// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plugin/PluginProcessor.h"
#include "support/ProcessorHarness.h"
#include "tools/hosting/DemoGuitar.h"
#include "tools/measure/ToneAnalysis.h"

#include <cmath>

// Renders the demo riff through the processor with a preset applied, as a host's offline
// bounce plays it: prepared, the preset loaded through the editor's path, the amplifier warmed
// up by running silence with the message loop pumped (its timers run there), then the riff
// block by block. Offline, and with the background work a change asks for (amplifier
// preparation, impulse rebuilds) finished before each block, the sound is the preset's own
// however fast or slow the machine's threads run.
struct PresetSound
{
    static constexpr double rate = 48000.0;
    static constexpr int blockSize = 256;

    struct Figures
    {
        float peak = 0.0f;           // largest output sample, either channel
        float rmsDb = -200.0f;       // output level over the whole riff
        float distortion = 0.0f;     // part of the output no linear response explains, 0..1
        float toneThdPercent = 0.0f; // THD of a held 440 Hz note at -20 dBFS
    };

    using Overrides = std::initializer_list<std::pair<int, float>>;

    /** The riff (left and right the same) at a gain, through a preset with overrides. */
    static juce::AudioBuffer<float> render (const juce::XmlElement& preset, float inputGain,
                                            Overrides overrides = {})
    {
        return render (preset, demoRiff(), inputGain, overrides);
    }

    /** Any mono input (played on both channels) at a gain through a preset with overrides. */
    static juce::AudioBuffer<float> render (const juce::XmlElement& preset,
                                            const juce::AudioBuffer<float>& input, float inputGain,
                                            Overrides overrides)
    {
        ProcessorHarness h;
        h.processor.setNonRealtime (true);
        h.prepare (rate, blockSize);
        EditorInterface& editor = h.processor;
        editor.loadPreset (&preset);
        for (const auto& [index, value] : overrides)
            h.set (index, value);

        auto& worker = h.processor.getBackgroundWorker();
        juce::AudioBuffer<float> block (2, blockSize);
        for (int i = 0; i < (int) (0.6 * rate) / blockSize; ++i)
        {
            worker.runPendingJobs();
            worker.waitUntilIdle();
            block.clear();
            h.process (block);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
        }
        worker.runPendingJobs();
        worker.waitUntilIdle();

        juce::AudioBuffer<float> out (2, input.getNumSamples());
        for (int start = 0; start < input.getNumSamples(); start += blockSize)
        {
            const int n = std::min (blockSize, input.getNumSamples() - start);
            juce::AudioBuffer<float> b (2, n);
            for (int ch = 0; ch < 2; ++ch)
                b.copyFrom (ch, 0, input, std::min (ch, input.getNumChannels() - 1), start, n);
            b.applyGain (inputGain);
            h.process (b);
            for (int ch = 0; ch < 2; ++ch)
                out.copyFrom (ch, start, b, ch, 0, n);
        }
        return out;
    }

    /** Level and clipping with the preset as it stands; distortion with the gate and the
        limiter off (dynamics, not drive), comparing the riff with a copy 40 dB quieter, which
        the amplifier passes nearly linearly. */
    static Figures measure (const juce::XmlElement& preset)
    {
        Figures f;
        const auto loud = render (preset, 1.0f);
        for (int ch = 0; ch < 2; ++ch)
            f.peak = std::max (f.peak, loud.getMagnitude (ch, 0, loud.getNumSamples()));
        f.rmsDb = juce::Decibels::gainToDecibels (loud.getRMSLevel (0, 0, loud.getNumSamples()), -200.0f);

        const Overrides dynamicsOff{ { HostIndex::gateOn, 0.0f }, { HostIndex::limiterOn, 0.0f } };
        const bool hasDynamics = isOn (preset, "gateOn") || isOn (preset, "limiterOn");
        const auto driven = hasDynamics ? render (preset, 1.0f, dynamicsOff) : loud;
        const auto quiet = render (preset, 0.01f, dynamicsOff);
        f.distortion = nonlinearPart (driven, quiet);
        f.toneThdPercent = heldNoteThdPercent (preset, dynamicsOff);
        return f;
    }

    /** A held 440 Hz note at -20 dBFS: half a second to settle, then whole periods analysed. */
    static float heldNoteThdPercent (const juce::XmlElement& preset, Overrides overrides)
    {
        constexpr double f = 440.0;
        const int settle = (int) (0.5 * rate);
        const int length = toneanalysis::wholePeriodLength (f, rate) * 20;
        const auto sine = toneanalysis::sine (f, -20.0, rate, settle + length);
        juce::AudioBuffer<float> input (1, (int) sine.size());
        input.copyFrom (0, 0, sine.data(), (int) sine.size());
        const auto out = render (preset, input, 1.0f, overrides);
        return (float) toneanalysis::analyseTone (out.getReadPointer (0) + settle, length, f, rate)
            .thdPercent;
    }

    static bool isOn (const juce::XmlElement& preset, const char* parameter)
    {
        if (const auto* properties = preset.getChildByName ("Properties"))
            for (const auto* e : properties->getChildIterator())
                if (e->getStringAttribute ("property") == parameter)
                    return e->getAllSubText().trim() == "true";
        return false;
    }

    /** rms (y - a x) / rms (y) with the best a: what remains after the linear part is taken out. */
    static float nonlinearPart (const juce::AudioBuffer<float>& y, const juce::AudioBuffer<float>& x)
    {
        double xy = 0.0, xx = 0.0, yy = 0.0;
        const auto* py = y.getReadPointer (0);
        const auto* px = x.getReadPointer (0);
        for (int i = 0; i < y.getNumSamples(); ++i)
        {
            xy += (double) px[i] * py[i];
            xx += (double) px[i] * px[i];
            yy += (double) py[i] * py[i];
        }
        if (yy <= 0.0 || xx <= 0.0)
            return 1.0f;
        const double a = xy / xx;
        const double residual = yy - 2.0 * a * xy + a * a * xx;
        return (float) std::sqrt (std::max (0.0, residual) / yy);
    }

    /** The whole demo riff, as the offline renderer's demo plays it: its quiet passages and its
        loud ones both count in a preset's level. */
    static const juce::AudioBuffer<float>& demoRiff()
    {
        static const auto riff = makeDemoGuitar (rate);
        return riff;
    }
};
