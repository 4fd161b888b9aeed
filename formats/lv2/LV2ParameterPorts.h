// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The plug-in's parameters as LV2 control input ports. The host owns a control port's
// value: the audio thread applies a value when the host has moved it, and the editor's
// changes reach the host through the UI's write function, so generic host controls,
// automation lanes and saved sessions always show what the plug-in runs.
//
// JUCE-only, no LV2 types.

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace cellaro::lv2
{
class LV2ParameterPorts
{
public:
    explicit LV2ParameterPorts (juce::AudioProcessor& processor)
    {
        for (auto* param : processor.getParameters())
            ports.push_back (std::make_unique<Port> (*param));
    }

    int size() const noexcept { return (int) ports.size(); }

    void connect (int index, const float* data) noexcept
    {
        if (juce::isPositiveAndBelow (index, size()))
            ports[(size_t) index]->data = data;
    }

    /** At activation and at the start of each run (audio thread): every port whose value the
        host changed since sets its parameter. A port the host left alone never overrides a value
        the plug-in set itself (a restored state, a program change in the editor). */
    void applyHostValues() noexcept
    {
        for (auto& p : ports)
        {
            float value;
            if (!hostHasMoved (*p, value))
                continue;
            p->lastPortValue.store (value, std::memory_order_relaxed);
            setFromPort (*p, value);
            p->lastApplied.store (p->param.getValue(), std::memory_order_relaxed);
            p->applications.fetch_add (1, std::memory_order_release);
        }
    }

    /** Before the state is saved (any non-audio thread, possibly while the audio thread runs):
        the host may have set ports it has not yet run the plug-in with. Those values go to
        the parameters now, so the saved state agrees with the port values the host saves
        beside it; the audio thread will find them already in place. */
    void applyPendingHostValues()
    {
        for (auto& p : ports)
        {
            float value;
            if (hostHasMoved (*p, value))
                setFromPort (*p, value);
        }
    }

    /** Message thread (the UI's idle call): hands write (index, plainValue) every parameter the
        plug-in changed itself, once per change, so the host's port follows it. */
    template <typename Write>
    void reportPluginChanges (Write&& write)
    {
        for (size_t i = 0; i < ports.size(); ++i)
        {
            auto& p = *ports[i];
            const auto applications = p.applications.load (std::memory_order_acquire);
            if (applications != p.applicationsSeen)
            {
                // The host has set the port since: whatever it holds now came from the host.
                p.applicationsSeen = applications;
                p.lastReported = std::numeric_limits<float>::quiet_NaN();
            }
            const float now = p.param.getValue();
            if (now == p.lastApplied.load (std::memory_order_relaxed) || now == p.lastReported)
                continue;
            p.lastReported = now;
            write ((int) i, toPlain (p.param, now));
        }
    }

    /** The port's value for a normalised parameter value: the range's own units (a choice's
        index, 0 or 1 for a switch). */
    static float toPlain (const juce::AudioProcessorParameter& param, float normalised)
    {
        normalised = juce::jlimit (0.0f, 1.0f, normalised);
        if (auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (&param))
        {
            const auto& range = ranged->getNormalisableRange();
            return range.snapToLegalValue (range.convertFrom0to1 (normalised));
        }
        return normalised;
    }

    static float toNormalised (const juce::AudioProcessorParameter& param, float plain)
    {
        if (auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (&param))
        {
            const auto& range = ranged->getNormalisableRange();
            return range.convertTo0to1 (juce::jlimit (range.start, range.end, plain));
        }
        return juce::jlimit (0.0f, 1.0f, plain);
    }

private:
    struct Port
    {
        explicit Port (juce::AudioProcessorParameter& p)
            : param (p)
            , lastPortValue (toPlain (p, p.getDefaultValue()))
            , lastApplied (p.getValue())
        {
        }

        juce::AudioProcessorParameter& param;
        const float* data = nullptr;
        // Written by the audio thread only. Starts at the described default: a host that leaves
        // its ports at their defaults while restoring a state does not undo the state at the
        // first run.
        std::atomic<float> lastPortValue;
        // The parameter's normalised value right after the audio thread last applied a port,
        // and how many times it has done so (published with release).
        std::atomic<float> lastApplied;
        std::atomic<unsigned> applications{ 0 };
        // Message thread only.
        unsigned applicationsSeen = 0;
        float lastReported = std::numeric_limits<float>::quiet_NaN();
    };

    // The port's value, when the host has set it to a usable value the audio thread has not
    // applied yet.
    static bool hostHasMoved (const Port& p, float& value) noexcept
    {
        if (p.data == nullptr)
            return false;
        value = *p.data;
        return std::isfinite (value) && value != p.lastPortValue.load (std::memory_order_relaxed);
    }

    static void setFromPort (Port& p, float value)
    {
        const float normalised = toNormalised (p.param, value);
        if (normalised != p.param.getValue())
            p.param.setValueNotifyingHost (normalised);
    }

    std::vector<std::unique_ptr<Port>> ports;
};
} // namespace cellaro::lv2
