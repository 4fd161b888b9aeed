// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/hosting/DemoGuitar.h"

#include <cmath>
#include <vector>

namespace
{
// Peak level of a passive pickup straight into an interface: about -10 dBFS.
constexpr float diPeak = 0.3f;

struct Note
{
    double start;  // beats
    double length; // beats
    std::vector<int> midiNotes;
    float velocity;
    bool palmMuted;
};

double midiToHz (int note)
{
    return 440.0 * std::pow (2.0, (note - 69) / 12.0);
}

// One plucked string: a delay line with a damped averaging loop filter.
void pluck (std::vector<float>& out, double sampleRate, int startSample, int numSamples, double frequency,
            float velocity, bool palmMuted, juce::Random& random)
{
    const int period = std::max (2, (int) std::lround (sampleRate / frequency));
    std::vector<float> line ((size_t) period);
    // A pick excites a band-limited burst; a softer velocity gives a darker burst.
    float lowpassed = 0.0f;
    const float brightness = 0.35f + 0.5f * velocity;
    for (auto& s : line)
    {
        lowpassed += brightness * ((random.nextFloat() * 2.0f - 1.0f) - lowpassed);
        s = lowpassed;
    }
    const double decaySeconds = palmMuted ? 0.12 : 2.5;
    const float loopGain = (float) std::exp (-1.0 / (decaySeconds * frequency));
    const float damping = palmMuted ? 0.35f : 0.5f;
    const int releaseSamples = (int) (0.01 * sampleRate);

    int index = 0;
    float previous = 0.0f;
    for (int i = 0; i < numSamples && startSample + i < (int) out.size(); ++i)
    {
        const float current = line[(size_t) index];
        const float averaged = loopGain * (damping * current + (1.0f - damping) * previous);
        previous = current;
        line[(size_t) index] = averaged;
        index = (index + 1) % period;

        float envelope = 1.0f;
        if (i > numSamples - releaseSamples)
            envelope = (float) (numSamples - i) / (float) releaseSamples;
        out[(size_t) (startSample + i)] += velocity * envelope * current;
    }
}
} // namespace

juce::AudioBuffer<float> makeDemoGuitar (double sampleRate, double seconds)
{
    const int total = (int) std::ceil (seconds * sampleRate);
    std::vector<float> mix ((size_t) total, 0.0f);
    juce::Random random (20261214);

    // E minor riff at 120 bpm: chugs on the low E, power chords, a short lead line.
    const double bpm = 120.0;
    const std::vector<Note> riff = {
        { 0.0, 0.5, { 40 }, 0.9f, true },
        { 0.5, 0.5, { 40 }, 0.8f, true },
        { 1.0, 1.0, { 40, 47, 52 }, 1.0f, false },
        { 2.0, 0.5, { 40 }, 0.9f, true },
        { 2.5, 0.5, { 40 }, 0.8f, true },
        { 3.0, 1.0, { 43, 50, 55 }, 1.0f, false },
        { 4.0, 0.5, { 40 }, 0.9f, true },
        { 4.5, 0.5, { 40 }, 0.8f, true },
        { 5.0, 1.0, { 45, 52, 57 }, 1.0f, false },
        { 6.0, 1.0, { 43, 50, 55 }, 1.0f, false },
        { 7.0, 1.0, { 38, 45, 50 }, 1.0f, false },
        { 8.0, 0.5, { 64 }, 0.8f, false },
        { 8.5, 0.5, { 67 }, 0.8f, false },
        { 9.0, 0.5, { 69 }, 0.85f, false },
        { 9.5, 0.5, { 71 }, 0.9f, false },
        { 10.0, 2.0, { 69 }, 0.9f, false },
        { 12.0, 0.5, { 40 }, 0.9f, true },
        { 12.5, 0.5, { 40 }, 0.8f, true },
        { 13.0, 1.0, { 40, 47, 52 }, 1.0f, false },
        { 14.0, 0.5, { 40 }, 0.9f, true },
        { 14.5, 0.5, { 40 }, 0.8f, true },
        { 15.0, 1.0, { 43, 50, 55 }, 1.0f, false },
        { 16.0, 4.0, { 40, 47, 52, 55 }, 1.0f, false },
    };

    for (const auto& note : riff)
    {
        const int start = (int) (note.start * 60.0 / bpm * sampleRate);
        const int length = (int) (note.length * 60.0 / bpm * sampleRate);
        for (size_t k = 0; k < note.midiNotes.size(); ++k)
        {
            // Strummed: each string a few milliseconds after the previous one.
            const int strum = (int) (0.006 * sampleRate * (double) k);
            pluck (mix, sampleRate, start + strum, length - strum, midiToHz (note.midiNotes[k]),
                   note.velocity, note.palmMuted, random);
        }
    }

    // Pickup: a gentle resonance near 3 kHz and a roll-off above, like a humbucker into
    // a cable's capacitance.
    juce::IIRFilter resonance, rolloff;
    resonance.setCoefficients (juce::IIRCoefficients::makePeakFilter (sampleRate, 3000.0, 1.2, 1.8f));
    rolloff.setCoefficients (juce::IIRCoefficients::makeLowPass (sampleRate, 6000.0, 0.707));
    resonance.processSamples (mix.data(), total);
    rolloff.processSamples (mix.data(), total);

    float peak = 0.0f;
    for (float s : mix)
        peak = std::max (peak, std::abs (s));
    const float scale = peak > 0.0f ? diPeak / peak : 0.0f;

    juce::AudioBuffer<float> buffer (1, total);
    for (int i = 0; i < total; ++i)
        buffer.setSample (0, i, mix[(size_t) i] * scale);
    return buffer;
}
