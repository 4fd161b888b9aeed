// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/hosting/OfflineRenderer.h"

#include <chrono>

namespace
{
constexpr int blocksBetweenMessagePumps = 32;
} // namespace

void pumpMessages()
{
    // Does nothing when no MessageManager exists or when called off the message thread; otherwise
    // it dispatches pending messages for about a millisecond.
    if (auto* mm = juce::MessageManager::getInstanceWithoutCreating())
        if (mm->isThisTheMessageThread())
            mm->runDispatchLoopUntil (1);
}

bool preparePlugin (juce::AudioProcessor& plugin, int inputChannels, double sampleRate, int blockSize,
                    juce::String& error)
{
    juce::AudioProcessor::BusesLayout layout;
    // Any count other than 1 asks for a stereo input; the output is stereo in every case.
    layout.inputBuses.add (inputChannels == 1 ? juce::AudioChannelSet::mono()
                                              : juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    if (!plugin.setBusesLayout (layout))
    {
        // Some formats (LV2) publish one fixed layout: feed a mono input to both inputs.
        layout.inputBuses.getReference (0) = juce::AudioChannelSet::stereo();
        // If the stereo input is refused as well, error is set and the plug-in is left unprepared.
        if (!plugin.setBusesLayout (layout))
        {
            error = "the plug-in refused the bus layout";
            return false;
        }
    }
    plugin.setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);
    return true;
}

RenderResult renderOffline (juce::AudioProcessor& plugin, const juce::AudioBuffer<float>& input,
                            double sampleRate, const RenderSettings& settings)
{
    const int total = input.getNumSamples();
    const int ins = plugin.getTotalNumInputChannels();
    const int outs = plugin.getTotalNumOutputChannels();
    // processBlock works in place, so the block needs the larger of the input and output channel
    // counts.
    const int channels = std::max (ins, outs);

    RenderResult result;
    result.output.setSize (outs, total);
    juce::AudioBuffer<float> block (channels, std::max (settings.blockSize, 1));
    juce::MidiBuffer midi;
    // Fixed seed: varied block sizes follow the same sequence on every run, so renders can be
    // compared.
    juce::Random random (4242);

    using Clock = std::chrono::steady_clock;
    Clock::duration busy{};
    int position = 0;
    int blockCount = 0;
    while (position < total)
    {
        // With blockSize 512 and varied sizes, n is drawn from 1 to 512.
        int n = settings.varyBlockSizes ? 1 + random.nextInt (std::max (settings.blockSize, 1))
                                        : settings.blockSize;
        // The last block is cut to what remains: 1000 samples in 512-sample blocks give 512, then
        // 488.
        n = std::min (n, total - position);
        // avoidReallocating keeps the memory as n changes; clear() leaves channels beyond the
        // inputs silent.
        block.setSize (channels, n, false, false, true);
        block.clear();
        for (int ch = 0; ch < ins; ++ch)
            block.copyFrom (ch, 0, input, std::min (ch, input.getNumChannels() - 1), position, n);

        // Runs before the clock starts, so automation applied here is not counted as processing
        // time.
        if (settings.beforeBlock)
            settings.beforeBlock (position);

        const auto start = Clock::now();
        {
            const juce::ScopedLock lock (plugin.getCallbackLock());
            plugin.processBlock (block, midi);
        }
        busy += Clock::now() - start;

        for (int ch = 0; ch < outs; ++ch)
            result.output.copyFrom (ch, position, block, ch, 0, n);
        position += n;
        if (++blockCount % blocksBetweenMessagePumps == 0)
            pumpMessages();
    }

    result.processingSeconds = std::chrono::duration<double> (busy).count();
    const double audioSeconds = (double) total / sampleRate;
    // 10 s of audio processed in 0.5 s gives 20; a zero processing time gives 0 instead of a
    // division by zero.
    result.realTimeFactor = result.processingSeconds > 0.0 ? audioSeconds / result.processingSeconds : 0.0;
    return result;
}
