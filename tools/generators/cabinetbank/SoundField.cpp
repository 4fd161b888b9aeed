// SPDX-License-Identifier: GPL-3.0-or-later
#include "SoundField.h"

#include "Iir.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace cabinetbank
{
namespace
{
    struct Vec3
    {
        double x, y, z;

        Vec3 operator+ (Vec3 o) const { return { x + o.x, y + o.y, z + o.z }; }
        Vec3 operator- (Vec3 o) const { return { x - o.x, y - o.y, z - o.z }; }
        double dot (Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
        double length() const { return std::sqrt (dot (*this)); }
    };

    constexpr int coneRings = 24;
    constexpr int coneSpokes = 64;
    constexpr double surroundShare = 0.15; // outer part of the radius that is roll surround
    constexpr double voiceCoilShare = 0.6; // the coil drives the cone at this share of the cap's radius
    constexpr double capBreakup =
        0.6; // the cap dome follows the coil up to this share of the decoupling frequency
    constexpr int ringFilterTail = 1024; // samples after a ring's last arrival that its filter still rings
    constexpr double gradientForgetting = 10.0; // the near-field integral levels off below this, Hz
    constexpr double shadowGain = 0.4;          // path that has to bend round the cabinet
    constexpr double shadowCorner = 700.0;
    constexpr double edgeDiffractionGain = 0.35; // back wave bending over one edge of an open back
    constexpr double edgeDiffractionCorner = 900.0;
    constexpr double openBackObstruction = 2500.0; // chassis and cabinet sides in the way of the back wave
    constexpr double rearRadiationGain = 0.3;      // front wave heading backwards round a closed box
    constexpr double rearRadiationCorner = 300.0;
    constexpr double beamingFactor =
        1.6; // off-axis piston: treble falls above about 1.6 c / (2 pi a sin theta)
    constexpr double standingWaveGainDb =
        1.5; // closed box: front-to-back standing wave leaking through the cone
    constexpr double standingWaveQ = 6.0;
    constexpr double panelThickness = 0.04; // baffle and back, off the inner depth
    constexpr double tailOnset = 0.004;     // the diffuse field builds up after the first reflections, s
    constexpr double tailBuildUp = 0.004;   // s

    // Working channels of every arrival: pressure, pressure times cos(incidence), and the
    // near-field part of the gradient, which is integrated once all paths are in.
    enum PathChannel
    {
        pressurePath,
        gradientPath,
        nearFieldPath,
        channelCount
    };
    using Channels = std::array<std::vector<double>, channelCount>;

    Channels makeChannels()
    {
        Channels c;
        for (auto& v : c)
            v.assign (workLength, 0.0);
        return c;
    }

    double samplesFor (double metres)
    {
        return metres / speedOfSound * sampleRate;
    }

    struct ArrivalWeights
    {
        double w[channelCount];
    };

    ArrivalWeights weightsFor (double gain, double cosIncidence, double distance)
    {
        return { { gain, gain * cosIncidence,
                   gain * cosIncidence * speedOfSound / (distance * sampleRate) } };
    }

    // Fractional delay by linear interpolation: its slight treble loss lies far above the
    // loudspeakers' roll-off.
    void deposit (Channels& c, double delay, const ArrivalWeights& a)
    {
        const auto i = (std::size_t) delay;
        const double f = delay - (double) i;
        if (i + 1 >= (std::size_t) workLength)
            return;
        for (int k = 0; k < channelCount; ++k)
        {
            c[k][i] += a.w[k] * (1.0 - f);
            c[k][i + 1] += a.w[k] * f;
        }
    }

    // Unit vector of the capsule's axis: straight at the baffle, or turned outwards, away from
    // the cone's centre.
    Vec3 capsuleAxis (bool angled)
    {
        return angled ? Vec3{ std::sin (angledTilt), 0.0, -std::cos (angledTilt) } : Vec3{ 0.0, 0.0, -1.0 };
    }

    //==========================================================================
    // The cone as rings of point sources in a baffle (the Rayleigh integral): each element's
    // arrival is delayed by its distance and weighted by area / distance. Outer rings stop
    // following the voice coil at lower frequencies (decoupling), the cap dome follows a little
    // further, the ring where the coil is glued radiates the top, and the roll surround moves
    // against the cone above its own resonance. A pressure-gradient capsule sees each element
    // with cos(incidence) and the near-field term c / (j w r): the proximity effect, strong next
    // to the cone and smaller at distance.
    void addCone (const SpeakerModel& s, Vec3 rimCentre, Vec3 mic, Vec3 axis, Channels& out)
    {
        const double a = s.coneRadius;
        const double surroundStart = a * (1.0 - surroundShare);
        const double dr = a / coneRings;
        const int coilRing = (int) (voiceCoilShare * s.capRadius / dr);
        Channels ring = makeChannels();
        std::vector<double> antiPhase (workLength, 0.0);

        for (int i = 0; i < coneRings; ++i)
        {
            const double r = (i + 0.5) * dr;
            const bool cap = r < s.capRadius;
            const bool surround = r >= surroundStart;
            double depth = 0.0;
            if (cap)
                depth = s.coneDepth - s.capBulge * (1.0 - (r / s.capRadius) * (r / s.capRadius));
            else if (!surround)
                depth = s.coneDepth * (surroundStart - r) / (surroundStart - s.capRadius);

            const double area = 2.0 * pi * r * dr / coneSpokes;
            std::size_t first = workLength, last = 0;
            for (int k = 0; k < coneSpokes; ++k)
            {
                const double phi = 2.0 * pi * (k + 0.5) / coneSpokes;
                const Vec3 toElement =
                    rimCentre + Vec3{ r * std::cos (phi), r * std::sin (phi), -depth } - mic;
                const double distance = toElement.length();
                const double delay = samplesFor (distance);
                deposit (ring, delay,
                         weightsFor (area / distance, axis.dot (toElement) / distance, distance));
                first = std::min (first, (std::size_t) delay);
                last = std::max (last, (std::size_t) delay + 2);
            }

            const std::size_t end = std::min ((std::size_t) workLength, last + ringFilterTail);
            for (int k = 0; k < channelCount; ++k)
            {
                auto& buffer = ring[k];
                if (surround)
                {
                    std::copy (buffer.begin() + (long) first, buffer.begin() + (long) end,
                               antiPhase.begin() + (long) first);
                    Biquad::lowPass (s.surroundFrequency, 0.7).process (buffer, first, end);
                    Biquad::bandPass (1.5 * s.surroundFrequency, 1.2).process (antiPhase, first, end);
                    for (std::size_t n = first; n < end; ++n)
                        out[k][n] += 0.5 * buffer[n] - s.surroundAntiPhase * antiPhase[n];
                    std::fill (antiPhase.begin() + (long) first, antiPhase.begin() + (long) end, 0.0);
                }
                else
                {
                    const double corner = i == coilRing
                                              ? 2.0 * s.decoupling
                                              : (cap ? capBreakup * s.decoupling
                                                     : s.decoupling * (s.capRadius / r) * (s.capRadius / r));
                    Biquad::lowPass (std::min (corner, 0.4 * sampleRate), cap ? 0.707 : 0.6)
                        .process (buffer, first, end);
                    for (std::size_t n = first; n < end; ++n)
                        out[k][n] += buffer[n];
                }
                std::fill (buffer.begin() + (long) first, buffer.begin() + (long) end, 0.0);
            }
        }
    }

    //==========================================================================
    // One arrival of a compact source (an image of the speaker, the back wave, a panel): a
    // delayed impulse through its filters.
    struct Arrival
    {
        double distance = 1.0;
        double gain = 0.0;
        double cosIncidence = 1.0;
        double lowPass[4] = { 0.0, 0.0, 0.0, 0.0 };
        Resonance bandPass{ 0.0, 0.0, 0.0 };
    };

    void addArrival (const Arrival& a, Channels& out, Channels& scratch)
    {
        const double delay = samplesFor (a.distance);
        const auto start = (std::size_t) delay;
        if (start + 1 >= (std::size_t) workLength)
            return;
        // All channels of one arrival share its filters: filter a unit impulse once.
        auto& unit = scratch[0];
        std::fill (unit.begin() + (long) start, unit.end(), 0.0);
        const double f = delay - (double) start;
        unit[start] = 1.0 - f;
        unit[start + 1] = f;
        for (double corner : a.lowPass)
            if (corner > 0.0)
                Biquad::onePoleLowPass (corner).process (unit, start);
        if (a.bandPass.frequency > 0.0)
            Biquad::bandPass (a.bandPass.frequency, a.bandPass.q).process (unit, start);
        const ArrivalWeights w = weightsFor (a.gain, a.cosIncidence, a.distance);
        for (int k = 0; k < channelCount; ++k)
            for (std::size_t n = start; n < (std::size_t) workLength; ++n)
                out[k][n] += w.w[k] * unit[n];
    }

    struct Box
    {
        Vec3 low, high;
    };

    // Whether the straight line from a to b passes through the box.
    bool crosses (const Box& box, Vec3 a, Vec3 b)
    {
        double t0 = 0.0, t1 = 1.0;
        const double from[3] = { a.x, a.y, a.z }, to[3] = { b.x, b.y, b.z };
        const double low[3] = { box.low.x, box.low.y, box.low.z },
                     high[3] = { box.high.x, box.high.y, box.high.z };
        for (int k = 0; k < 3; ++k)
        {
            const double d = to[k] - from[k];
            if (std::abs (d) < 1.0e-12)
            {
                if (from[k] < low[k] || from[k] > high[k])
                    return false;
                continue;
            }
            double ta = (low[k] - from[k]) / d, tb = (high[k] - from[k]) / d;
            if (ta > tb)
                std::swap (ta, tb);
            t0 = std::max (t0, ta);
            t1 = std::min (t1, tb);
            if (t0 > t1)
                return false;
        }
        return true;
    }

    // Image sources of a box-shaped room up to second order. Each image carries the product of
    // the wall reflection factors and its mirrored radiation axis.
    struct Image
    {
        Vec3 position;
        Vec3 axis;
        double reflection;
        int order;
    };

    std::vector<Image> imagesOf (Vec3 source, Vec3 axis, double back)
    {
        std::vector<Image> images;
        const double low[3] = { room.left, 0.0, back }, high[3] = { room.right, room.ceiling, room.front };
        const double lowFactor[3] = { room.wallReflection, room.floorReflection, room.wallReflection };
        const double highFactor[3] = { room.wallReflection, room.ceilingReflection, room.wallReflection };
        for (int ix = -2; ix <= 2; ++ix)
            for (int iy = -2; iy <= 2; ++iy)
                for (int iz = -2; iz <= 2; ++iz)
                {
                    const int steps[3] = { ix, iy, iz };
                    const int order = std::abs (ix) + std::abs (iy) + std::abs (iz);
                    if (order == 0 || order > 2)
                        continue;
                    double p[3] = { source.x, source.y, source.z }, d[3] = { axis.x, axis.y, axis.z };
                    double factor = 1.0;
                    for (int k = 0; k < 3; ++k)
                    {
                        const double span = high[k] - low[k];
                        switch (steps[k])
                        {
                            case 1:
                                p[k] = 2.0 * high[k] - p[k];
                                d[k] = -d[k];
                                factor *= highFactor[k];
                                break;
                            case -1:
                                p[k] = 2.0 * low[k] - p[k];
                                d[k] = -d[k];
                                factor *= lowFactor[k];
                                break;
                            case 2:
                                p[k] += 2.0 * span;
                                factor *= lowFactor[k] * highFactor[k];
                                break;
                            case -2:
                                p[k] -= 2.0 * span;
                                factor *= lowFactor[k] * highFactor[k];
                                break;
                            default:
                                break;
                        }
                    }
                    images.push_back ({ { p[0], p[1], p[2] }, { d[0], d[1], d[2] }, factor, order });
                }
        return images;
    }

    // A piston of radius a, treated as a point source with the piston's beaming.
    Arrival pistonArrival (Vec3 source, Vec3 sourceAxis, double a, Vec3 mic, Vec3 micAxis)
    {
        const Vec3 toMic = mic - source;
        Arrival arrival;
        arrival.distance = toMic.length();
        arrival.gain = pi * a * a / arrival.distance;
        arrival.cosIncidence = -micAxis.dot (toMic) / arrival.distance;
        const double cosEmission = sourceAxis.dot (toMic) / arrival.distance;
        if (cosEmission > 0.0)
        {
            const double sinEmission = std::sqrt (std::max (0.0, 1.0 - cosEmission * cosEmission));
            if (sinEmission > 1.0e-3)
                arrival.lowPass[0] = arrival.lowPass[3] =
                    beamingFactor * speedOfSound / (2.0 * pi * a * sinEmission);
        }
        else
        {
            arrival.gain *= rearRadiationGain;
            arrival.lowPass[0] = rearRadiationCorner;
        }
        return arrival;
    }

    struct Scene
    {
        Box cabinet;
        double back;
        Vec3 mic, micAxis;
    };

    void addRoom (const Scene& scene, Vec3 source, Vec3 sourceAxis, double a, double polarity,
                  double extraCorner, Channels& out, Channels& scratch)
    {
        for (const auto& image : imagesOf (source, sourceAxis, scene.back))
        {
            Arrival arrival = pistonArrival (image.position, image.axis, a, scene.mic, scene.micAxis);
            arrival.gain *= image.reflection * polarity;
            arrival.lowPass[1] = room.absorptionCorner / image.order;
            const bool shadowed = crosses (scene.cabinet, image.position, scene.mic);
            if (shadowed)
                arrival.gain *= shadowGain;
            arrival.lowPass[2] = shadowed ? shadowCorner : extraCorner;
            addArrival (arrival, out, scratch);
        }
    }

    // The back wave of an open cabinet reaches the front over the top and round both sides.
    void addBackWaveDirect (const Scene& scene, const CabinetModel& c, const SpeakerMount& m, double a,
                            Channels& out, Channels& scratch)
    {
        const Vec3 frontEdges[3] = { { m.x, c.height, 0.0 },
                                     { c.left, m.y, 0.0 },
                                     { c.left + c.width, m.y, 0.0 } };
        const double toBackEdge[3] = { c.height - m.y, m.x - c.left, c.left + c.width - m.x };
        for (int e = 0; e < 3; ++e)
        {
            const Vec3 fromEdge = scene.mic - frontEdges[e];
            const double edgeDistance = fromEdge.length();
            Arrival arrival;
            arrival.distance = toBackEdge[e] + c.depth + edgeDistance;
            arrival.gain = -pi * a * a / arrival.distance * edgeDiffractionGain;
            arrival.cosIncidence = -scene.micAxis.dot (fromEdge) / edgeDistance;
            arrival.lowPass[0] = edgeDiffractionCorner;
            arrival.lowPass[1] = openBackObstruction;
            addArrival (arrival, out, scratch);
        }
    }

    void addPanels (const Scene& scene, const CabinetModel& c, Channels& out, Channels& scratch)
    {
        const double a = c.speaker->coneRadius;
        for (const auto& panel : c.panels)
        {
            const Vec3 toMic = scene.mic - Vec3{ panel.x, panel.y, panel.z };
            Arrival arrival;
            arrival.distance = toMic.length();
            arrival.gain = panel.level * pi * a * a / arrival.distance;
            arrival.cosIncidence = -scene.micAxis.dot (toMic) / arrival.distance;
            arrival.bandPass = { panel.frequency, 0.0, panel.q };
            addArrival (arrival, out, scratch);
        }
    }

    //==========================================================================
    // The loudspeaker's motor and suspension: cone resonance (raised and sharpened by the air
    // of a closed box), break-up modes and the top roll-off. It shapes everything the speaker
    // radiates, so it is applied to the sum of its paths.
    void applySpeaker (const CabinetModel& c, const SpeakerMount& m, std::vector<double>& x)
    {
        const SpeakerModel& s = *c.speaker;
        const double tune = 1.0 + m.detune;
        const double boxFactor = std::sqrt (1.0 + c.boxStiffness);
        Biquad::highPass (s.resonance * boxFactor * tune, s.resonanceQ * boxFactor).process (x);
        for (const auto& mode : s.breakup)
            Biquad::peak (mode.frequency * tune, mode.gainDb, mode.q).process (x);
        if (c.backOpening == 0.0)
            Biquad::peak (speedOfSound / (2.0 * (c.depth - panelThickness)), standingWaveGainDb,
                          standingWaveQ)
                .process (x);
        butterworthLowPass4 (x, s.topRollOff * tune);
    }

    double energy (const std::vector<double>& x)
    {
        double sum = 0.0;
        for (double v : x)
            sum += v * v;
        return sum;
    }

    // Deterministic noise for the diffuse tail (xorshift64*).
    struct NoiseSource
    {
        std::uint64_t state;

        double next()
        {
            state ^= state >> 12;
            state ^= state << 25;
            state ^= state >> 27;
            return (double) ((state * 0x2545F4914F6CDD1DULL) >> 11) / 9007199254740992.0 * 2.0 - 1.0;
        }
    };

    // Statistical reverberation: exponentially decaying noise whose energy equals the direct
    // sound's at the critical distance. Its colour is the speaker's power response, which falls
    // against the on-axis response once the cone beams (ka above 1).
    void addDiffuseTail (const CabinetModel& c, int cabinetIndex, int position, double arrival,
                         double directEnergyAtOneMetre, std::vector<double>& tail)
    {
        const double onset = arrival + tailOnset * sampleRate;
        const double decayPerSample = 6.907755 / (room.reverberationTime * sampleRate);
        NoiseSource noise{ 0x9E3779B97F4A7C15ULL
                           ^ (std::uint64_t) (cabinetIndex * positionCount + position + 1)
                                 * 0xD1B54A32D192ED03ULL };
        for (int n = 0; n < workLength; ++n)
        {
            const double v = noise.next();
            const double t = n - onset;
            tail[n] = t > 0.0 ? v * (1.0 - std::exp (-t / (tailBuildUp * sampleRate)))
                                    * std::exp (-t * decayPerSample)
                              : 0.0;
        }
        Biquad::onePoleLowPass (speedOfSound / (2.0 * pi * c.speaker->coneRadius)).process (tail);
        Biquad::onePoleLowPass (room.tailColour).process (tail);
        applySpeaker (c, c.mounts[0], tail);
        const double tailEnergy = energy (tail);
        const double wanted = directEnergyAtOneMetre / (room.criticalDistance * room.criticalDistance);
        const double scale = tailEnergy > 0.0 ? std::sqrt (wanted / tailEnergy) : 0.0;
        for (double& v : tail)
            v *= scale;
    }
} // namespace

MicrophoneField computeMicrophoneField (int cabinetIndex, int position)
{
    const CabinetModel& c = cabinets[cabinetIndex];
    const SpeakerModel& s = *c.speaker;
    const PositionGeometry geometry = positionGeometry (position);
    const SpeakerMount& miked = c.mounts[0];
    Scene scene;
    scene.mic = { miked.x + geometry.axis * edgeFraction * s.coneRadius, miked.y,
                  geometry.far ? farDistance : nearDistance };
    scene.micAxis = capsuleAxis (geometry.angled);
    scene.back = -(c.depth + room.backGap);
    scene.cabinet = { { c.left, 0.0, -c.depth }, { c.left + c.width, c.height, 0.0 } };

    MicrophoneField field;
    field.angled = geometry.angled;
    Channels sum = makeChannels();
    Channels scratch = makeChannels();
    double directEnergyAtOneMetre = 0.0;

    for (int k = 0; k < c.speakerCount; ++k)
    {
        const SpeakerMount& m = c.mounts[k];
        Channels paths = makeChannels();
        addCone (s, { m.x, m.y, -s.rimRecess }, scene.mic, scene.micAxis, paths);
        addRoom (scene, { m.x, m.y, -s.rimRecess - 0.5 * s.coneDepth }, { 0.0, 0.0, 1.0 }, s.coneRadius, 1.0,
                 0.0, paths, scratch);
        if (c.backOpening > 0.0)
        {
            const double opening = s.coneRadius * std::sqrt (c.backOpening);
            addBackWaveDirect (scene, c, m, opening, paths, scratch);
            addRoom (scene, { m.x, m.y, -c.depth }, { 0.0, 0.0, -1.0 }, opening, -1.0, openBackObstruction,
                     paths, scratch);
        }
        if (k == 0)
            addPanels (scene, c, paths, scratch);

        for (int ch = 0; ch < channelCount; ++ch)
        {
            applySpeaker (c, m, paths[ch]);
            for (int n = 0; n < workLength; ++n)
                sum[ch][n] += paths[ch][n];
        }

        std::vector<double> reference (workLength, 0.0);
        reference[0] = pi * s.coneRadius * s.coneRadius;
        applySpeaker (c, m, reference);
        directEnergyAtOneMetre += energy (reference);
    }

    Biquad::leakyIntegrator (gradientForgetting).process (sum[nearFieldPath]);
    field.channels[MicrophoneField::pressure] = std::move (sum[pressurePath]);
    auto& gradient = field.channels[MicrophoneField::gradient];
    gradient = std::move (sum[gradientPath]);
    for (int n = 0; n < workLength; ++n)
        gradient[n] += sum[nearFieldPath][n];

    auto& tail = field.channels[MicrophoneField::diffuse];
    tail.assign (workLength, 0.0);
    addDiffuseTail (c, cabinetIndex, position, samplesFor (scene.mic.z + s.rimRecess), directEnergyAtOneMetre,
                    tail);
    return field;
}
} // namespace cabinetbank
