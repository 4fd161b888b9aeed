#pragma once

// One band of the graphic equaliser: a slider potentiometer split into RA (towards the
// amplifier's positive input) and RB (towards its negative input) whose wiper goes to
// ground through a series R, C and L. The capacitor and inductor are trapezoidal companion
// models; tick() advances their history currents given the positive-input node voltage.
class GEQPeak
{
public:
    GEQPeak() = default;
    virtual ~GEQPeak() = default;

    virtual void update();
    virtual void tick (double node, double* capacitorState, double* inductorState) noexcept;
    virtual void tickStereo (double nodeLeft, double nodeRight) noexcept;
    virtual void tickMono (double node) noexcept;

    virtual double getCapacitorState0() const noexcept { return capacitorState0; }
    virtual double getCapacitorState1() const noexcept { return capacitorState1; }
    virtual double getInductorState0() const noexcept { return inductorState0; }
    virtual double getInductorState1() const noexcept { return inductorState1; }

    virtual double getInputGainA() const noexcept { return gA - gA * k0; }
    virtual double getCapacitorGainA() const noexcept { return k1 * gA; }
    virtual double getInductorGainA() const noexcept { return k2 * gA; }
    virtual double getInputGainB() const noexcept { return gB - gB * k0; }
    virtual double getCapacitorGainB() const noexcept { return k1 * gB; }
    virtual double getInductorGainB() const noexcept { return k2 * gB; }

    void setSampleRate (double hz) noexcept { fs = hz; }
    void setComponents (double r, double c, double l) noexcept
    {
        R = r;
        C = c;
        L = l;
    }
    void setPotSplit (double ra, double rb) noexcept
    {
        RA = ra;
        RB = rb;
    }
    void clearState() noexcept { capacitorState0 = capacitorState1 = inductorState0 = inductorState1 = 0.0; }
    /** The right channel's states become the left one's. */
    void copyLeftToRight() noexcept
    {
        capacitorState1 = capacitorState0;
        inductorState1 = inductorState0;
    }

private:
    static constexpr double trapezoidalFactor = 2.0;

    double companionFactor = trapezoidalFactor;
    double RA = 500.0, RB = 500.0, R = 1000.0, C = 1.0e-6, L = 1.0;
    double gA = 0.0, gB = 0.0, gR = 0.0, gC = 0.0, gL = 0.0;
    double h = 0.0, c = 0.0;
    double p1 = 0.0, p2 = 0.0, p3 = 0.0;
    double k0 = 0.0, k1 = 0.0, k2 = 0.0;
    double fs = 48000.0;
    double capacitorState0 = 0.0, capacitorState1 = 0.0;
    double inductorState0 = 0.0, inductorState1 = 0.0;
};
