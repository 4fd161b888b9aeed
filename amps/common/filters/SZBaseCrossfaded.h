// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amps/common/filters/SZBase.h"

// Cross-faded s-domain filters: an old and a new copy of the filter run side by side, and
// after restartTransition() and setAnalogCoefficients() the output moves linearly from the
// old copy to the new one (started from silence) over 64 to 512 samples by rate. The base's
// histories belong to the new copy.
template <int N, int DefaultLength>
class SZCrossfaded : public SZOrderBase<N>
{
    using Base = SZOrderBase<N>;
    static constexpr int setSize = Base::setSize;

public:
    SZCrossfaded()
    {
        // Qualified calls reset the histories and coefficients, leaving counter at 0 with
        // newActive false, so the first samples fade the zeroed old set toward a held output of 0.
        SZCrossfaded::clearState();
        SZCrossfaded::initCoefficients();
    }

    void setSampleRate (float rate) override
    {
        this->sampleRate = rate;
        // Only the length changes here; a fade in progress keeps its counter, so w = counter /
        // length is taken against the new length from the next sample.
        length = sz::crossfadeLengthForRate ((double) rate);
        lengthAsDouble = (double) length;
    }

    void clearState() override
    {
        Base::clearState();
        // Also clears the held outputs, which tick returns while the new copy is inactive.
        oldLeft = oldRight = {};
        heldLeft = heldRight = 0.0;
    }

    void copyLeftToRight() noexcept
    {
        Base::copyLeftToRight();
        // The right channel takes over the old copy's history and held value as well, so it
        // continues exactly like the left.
        oldRight = oldLeft;
        heldRight = heldLeft;
    }

    void initCoefficients() override
    {
        this->A0 = 1.0;
        for (int i = 0; i < setSize; ++i)
            newSet[i] = oldSet[i] = 0.0;
        counter = 0;
        newActive = false;
        firstSet = true;
    }

    void restartTransition() override
    {
        // The fade restarts at w = 0; until setAnalogCoefficients arrives, the new side
        // contributes only its held last output.
        counter = 0;
        newActive = false;
    }

    void setAnalogCoefficients (const double* den, const double* num) override
    {
        // On a failed transform this returns before anything else changes, so a pending fade stays
        // as it was.
        if (!this->transform (den, num, this->A0, newSet))
            return;
        // The first set also becomes the old set, so the first fade blends two copies of the same
        // filter rather than starting from zeroed coefficients.
        if (firstSet)
        {
            Base::copySet (oldSet, newSet);
            firstSet = false;
        }
        // The new copy starts from silence.
        this->left = this->right = {};
        newActive = true;
    }

    void processMono (double* sample) override
    {
        // fading is decided before tick and counter advances after it, so w runs 0, 1/length, up
        // to (length - 1)/length.
        const bool fading = counter < length;
        *sample = tick (*sample, this->left, oldLeft, heldLeft, fading);
        if (fading)
            ++counter;
    }

    void processStereo (double* l, double* r) override
    {
        // Both channels share one counter, so a stereo pair advances the fade by one step.
        const bool fading = counter < length;
        *l = tick (*l, this->left, oldLeft, heldLeft, fading);
        *r = tick (*r, this->right, oldRight, heldRight, fading);
        if (fading)
            ++counter;
    }

    int getCrossfadeLength() const noexcept { return length; }

private:
    double tick (double in, sz::History<N>& fresh, sz::History<N>& old, double& held, bool fading) noexcept
    {
        double yNew = held;
        // While no new set is active, the fresh history is zeroed and the output holds the last
        // new-copy value.
        if (newActive)
            held = yNew = sz::directFormI<N> (newSet, fresh, in);
        else
            fresh = {};

        if (fading)
        {
            // Example: length 128 and counter 32 give w = 0.25, so the output is 0.75 of the old
            // copy plus 0.25 of the new.
            const double w = (double) counter / lengthAsDouble;
            return (1.0 - w) * sz::directFormI<N> (oldSet, old, in) + w * yNew;
        }

        // After the fade, the old copy mirrors the new coefficients and history on every sample,
        // so the next restartTransition fades from where the output already is.
        Base::copySet (oldSet, newSet);
        old = fresh;
        return yNew;
    }

    double newSet[setSize]{};
    double oldSet[setSize]{};
    sz::History<N> oldLeft, oldRight;
    bool newActive = false;
    double heldLeft = 0.0, heldRight = 0.0;
    int counter = 0;
    bool firstSet = true;
    int length = DefaultLength;
    double lengthAsDouble = (double) DefaultLength;
};

class SZBase1 : public SZCrossfaded<1, 64>
{
};
class SZBase2 : public SZCrossfaded<2, 128>
{
};
class SZBase3 : public SZCrossfaded<3, 128>
{
};
