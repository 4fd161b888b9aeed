// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resources/CabinetBank.h"

#include <memory>

// One side of the cabinet: a cabinet with a microphone, every value decoded and in range.
struct CabinetSide
{
    bool on = true;
    int cabinet = 0;    // 0..4
    int microphone = 0; // 0..8
    bool phase = false; // polarity inverted
    bool angled = false;
    float axis = 0.0f;     // 0 = centre of the cone, 1 = its edge
    float distance = 0.0f; // 0 = near, 1 = far
    float pan = 0.5f;      // stereo: 0 = left, 1 = right
    float volume = 0.5f;   // stereo level
};

struct CabinetSettings
{
    CabinetSide a, b;
    bool stereo = false;
    float mix = 0.5f;    // mono: 0 = side A only, 1 = side B only
    float volume = 0.5f; // mono level of the mix
};

// Builds the cabinet's left and right impulses at the host rate from the 96 kHz bank:
//   1. each side blends six of its twelve microphone positions (interpolateMicPosition);
//   2. the two blends are mixed at 96 kHz, panned into left and right in stereo, or into one
//      impulse in mono (mix A/B, then halved, so a side on its own keeps its level);
//   3. the mix is brought to the host rate (resampleFromBank).
// All arithmetic in single precision. The buffers are allocated once; a build allocates
// nothing. One thread at a time.
class CabinetImpulseBuilder
{
public:
    static constexpr int length = CabinetBank::impulseLength;
    static constexpr int positionsPerHalf = 6;

    CabinetImpulseBuilder();

    /** Builds both impulses (length samples each) for the settings at hostRate. */
    void build (const CabinetSettings& settings, double hostRate) noexcept;

    const float* getLeft() const noexcept { return left.get(); }
    const float* getRight() const noexcept { return right.get(); }

    /** The record key of a cabinet and microphone: cabinet x 10 + microphone + 11. */
    static int recordKey (int cabinet, int microphone) noexcept { return cabinet * 10 + microphone + 11; }

    /** The position's impulse of the keyed record (an unknown key gives the fallback record). */
    static const float* cabinetImpulse (int key, int position) noexcept;

    /** The blend of one half's six positions (straight 0..5 or angled 6..11, in order) for an
        axis and a distance in 0..1: linear between the three axis points, then between near and
        far; inverted when phase is set. Exact at the corners and at axis 0.5. */
    static void interpolateMicPosition (float* out, float axis, float distance, bool phase,
                                        const float* const positions[positionsPerHalf]) noexcept;

    /** Brings a 96 kHz impulse (length samples, used as scratch) to rate, into out (length
        samples). Down: low-passed at 96 kHz with the cutoff meant for the target rate, then
        interpolated; up: interpolated, then low-passed at the target rate; from 92100 to
        136200 Hz: copied. Interpolation scales by 96000 / rate to keep the impulse's gain and
        reads zeros past the bank's end. */
    static void resampleFromBank (float* buffer, float* out, double rate) noexcept;

private:
    static void blendSide (const CabinetSide& side, float* out) noexcept;

    std::unique_ptr<float[]> blendA, blendB, mixLeft, mixRight, left, right;
};
