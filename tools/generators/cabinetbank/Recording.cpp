// SPDX-License-Identifier: GPL-3.0-or-later
#include "Recording.h"

#include "Iir.h"

#include <algorithm>
#include <cmath>

namespace cabinetbank
{
namespace
{
    // sin^2 of the angle between the capsule's axis and the sound.
    const double angledIncidence = std::sin (angledTilt) * std::sin (angledTilt);
    constexpr double diffuseIncidence = 2.0 / 3.0; // its mean over random incidence

    // A diaphragm of finite size hears treble from off its axis less well: the corner falls as
    // the sound comes in further from the side and the back.
    void offAxisLoss (std::vector<double>& x, double directivity, double incidence)
    {
        Biquad::lowPass (std::min (directivity / std::sqrt (incidence), 0.45 * sampleRate), 0.6).process (x);
    }
} // namespace

std::vector<double> recordImpulse (const MicrophoneField& field, const MicrophoneModel& mic)
{
    using F = MicrophoneField;
    const double omni = mic.omni;
    const double figure = 1.0 - omni;
    // Random-incidence sensitivity of omni + figure cos(angle).
    const double diffuse = std::sqrt (omni * omni + figure * figure / 3.0);
    const auto& c = field.channels;

    std::vector<double> x (workLength), tail (workLength);
    for (int n = 0; n < workLength; ++n)
    {
        x[n] = omni * c[F::pressure][n] + figure * c[F::gradient][n];
        tail[n] = diffuse * c[F::diffuse][n];
    }

    // Turned 45 degrees, the capsule has the whole speaker off its axis.
    if (field.angled)
        offAxisLoss (x, mic.directivity, angledIncidence);
    offAxisLoss (tail, mic.directivity, diffuseIncidence);
    for (int n = 0; n < workLength; ++n)
        x[n] += tail[n];

    Biquad::highPass (mic.lowCut, mic.lowCutQ).process (x);
    for (const auto& r : mic.curve)
        Biquad::peak (r.frequency, r.gainDb, r.q).process (x);
    Biquad::lowPass (std::min (mic.highCut, 0.45 * sampleRate), mic.highCutQ).process (x);
    if (mic.excessPhase > 0.0)
        Biquad::allPass (mic.excessPhase).process (x);
    return x;
}
} // namespace cabinetbank
