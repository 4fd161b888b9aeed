#pragma once

#include "dsp/filters/GEQPeak.h"

// Five-band graphic equaliser modelled on an analog slider equaliser around an ideal
// operational amplifier: the input reaches the positive input through 3.3 kOhm, the output
// returns to the negative input through 3.3 kOhm, and five 50 kOhm sliders lie between the
// two inputs, each wiper grounded through a series R, C, L (one GEQPeak per band). Solved
// per sample by nodal analysis. All levels at 0.5 give unity gain.
class GraphicEQ
{
public:
    static constexpr int numBands = 5;

    GraphicEQ();

    /** Stores the rate (no recomputation; call update() afterwards). */
    void setSampleRate (double hz) noexcept;
    double getSampleRate() const noexcept { return sampleRate; }
    /** Slider position 0..1 of band 0..4; other indices are ignored. */
    void setBandLevel (int band, float level) noexcept;
    float getBandLevel (int band) const noexcept
    {
        return band >= 0 && band < numBands ? levels[band] : 0.0f;
    }

    /** Slider taper and solver coefficients; the band states are kept. */
    void update();
    void clearState() noexcept;
    /** The right channel's states become the left one's. */
    void copyLeftToRight() noexcept
    {
        for (auto& band : bands)
            band.copyLeftToRight();
    }

    inline void processMono (double* sample) noexcept
    {
        const double in = inputGain * *sample;
        double y = in, node = in;
        for (int i = 0; i < numBands; ++i)
        {
            const double b = bands[i].getCapacitorState0();
            const double a = bands[i].getInductorState0();
            y += capacitorDiff[i] * b + inductorDiff[i] * a;
            node += capacitorGainA[i] * b + inductorGainA[i] * a;
        }
        for (auto& band : bands)
            band.tickMono (node);
        *sample = y * outputGain;
    }

    inline void processStereo (double* left, double* right) noexcept
    {
        const double inL = inputGain * *left, inR = inputGain * *right;
        double yL = inL, nodeL = inL, yR = inR, nodeR = inR;
        for (int i = 0; i < numBands; ++i)
        {
            const auto& band = bands[i];
            const double bL = band.getCapacitorState0(), aL = band.getInductorState0();
            const double bR = band.getCapacitorState1(), aR = band.getInductorState1();
            yL += capacitorDiff[i] * bL + inductorDiff[i] * aL;
            nodeL += capacitorGainA[i] * bL + inductorGainA[i] * aL;
            yR += capacitorDiff[i] * bR + inductorDiff[i] * aR;
            nodeR += capacitorGainA[i] * bR + inductorGainA[i] * aR;
        }
        for (auto& band : bands)
            band.tickStereo (nodeL, nodeR);
        *left = yL * outputGain;
        *right = yR * outputGain;
    }

    /** n sample pairs in place, as processStereo on each: the band states stay in
        registers and both channels run side by side in two lanes. */
    void processSpanStereo (double* left, double* right, int n) noexcept
    {
        using twolane::Lanes;
        using twolane::splat;
        GEQPeak::Solver solver[numBands];
        Lanes b[numBands], a[numBands];
        for (int k = 0; k < numBands; ++k)
        {
            solver[k] = bands[k].getSolver();
            b[k] = twolane::make (bands[k].getCapacitorState0(), bands[k].getCapacitorState1());
            a[k] = twolane::make (bands[k].getInductorState0(), bands[k].getInductorState1());
        }
        for (int i = 0; i < n; ++i)
        {
            const Lanes in = splat (inputGain) * twolane::make (left[i], right[i]);
            Lanes y = in, node = in;
            for (int k = 0; k < numBands; ++k)
            {
                y = y + (splat (capacitorDiff[k]) * b[k] + splat (inductorDiff[k]) * a[k]);
                node = node + (splat (capacitorGainA[k]) * b[k] + splat (inductorGainA[k]) * a[k]);
            }
            for (int k = 0; k < numBands; ++k)
                GEQPeak::tickPair (solver[k], node, b[k], a[k]);
            const Lanes out = y * splat (outputGain);
            left[i] = twolane::lane0 (out);
            right[i] = twolane::lane1 (out);
        }
        for (int k = 0; k < numBands; ++k)
            bands[k].setStates (twolane::lane0 (b[k]), twolane::lane1 (b[k]), twolane::lane0 (a[k]),
                                twolane::lane1 (a[k]));
    }

    /** n samples in place, as processMono on each; the band states stay in registers. */
    void processSpanMono (double* samples, int n) noexcept
    {
        GEQPeak::Solver solver[numBands];
        double b[numBands], a[numBands];
        for (int k = 0; k < numBands; ++k)
        {
            solver[k] = bands[k].getSolver();
            b[k] = bands[k].getCapacitorState0();
            a[k] = bands[k].getInductorState0();
        }
        for (int i = 0; i < n; ++i)
        {
            const double in = inputGain * samples[i];
            double y = in, node = in;
            for (int k = 0; k < numBands; ++k)
            {
                y += capacitorDiff[k] * b[k] + inductorDiff[k] * a[k];
                node += capacitorGainA[k] * b[k] + inductorGainA[k] * a[k];
            }
            for (int k = 0; k < numBands; ++k)
                GEQPeak::tickWith (solver[k], node, b[k], a[k]);
            samples[i] = y * outputGain;
        }
        for (int k = 0; k < numBands; ++k)
            bands[k].setStates (b[k], bands[k].getCapacitorState1(), a[k], bands[k].getInductorState1());
    }

private:
    double sampleRate = 48000.0;
    double potResistance = 50000.0;
    double inputResistance = 3300.0;
    double outputResistance = 3300.0;
    double inputConductance = 1.0 / inputResistance;
    double outputConductance = 1.0 / outputResistance;
    double inputGain = 0.0, outputNorm = 0.0, outputGain = 0.0;
    double capacitorGainA[numBands]{}, inductorGainA[numBands]{};
    double capacitorGainB[numBands]{}, inductorGainB[numBands]{};
    // A - B gains, precomputed for the output sum.
    double capacitorDiff[numBands]{}, inductorDiff[numBands]{};
    float levels[numBands]{ 0.5f, 0.5f, 0.5f, 0.5f, 0.5f };
    GEQPeak bands[numBands];
};
