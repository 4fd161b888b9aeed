// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one fade of the system: a gain driven by an integer counter, wet = position / length.
// However long the fade (a power of two or not) it ends exactly on 0 or 1, and a fade
// turned around mid-way goes back from exactly where it stood. The owners only decide what
// the gain weighs (an effect against its dry input, one amplifier model against another, a
// ramp's start against its target) and what happens when it ends.
class CounterFade
{
public:
    CounterFade() = default;
    CounterFade (int lengthIn, bool fullyWet) noexcept
        : position (fullyWet ? lengthIn : 0)
        , length (lengthIn > 0 ? lengthIn : 1)
    {
    }

    /** Changes the length, keeping the gain where it stands (to the nearest step below). */
    void setLength (int newLength) noexcept
    {
        newLength = newLength > 0 ? newLength : 1;
        position = (int) ((long long) position * newLength / length);
        length = newLength;
    }

    void setWet (bool fullyWet) noexcept { position = fullyWet ? length : 0; }

    /** Swaps the roles of wet and dry, keeping the mix as it sounds (wet becomes 1 - wet). */
    void reverse() noexcept { position = length - position; }

    float wet() const noexcept { return (float) position / (float) length; }
    float dry() const noexcept { return 1.0f - wet(); }
    bool isFullyWet() const noexcept { return position >= length; }
    bool isFullyDry() const noexcept { return position <= 0; }
    int getLength() const noexcept { return length; }
    /** Steps taken towards wet: 0 (dry) .. length (wet). */
    int getPosition() const noexcept { return position; }

    /** One step towards wet; false once it was already fully wet (the fade has ended). */
    bool stepUp() noexcept
    {
        if (position >= length)
            return false;
        ++position;
        return true;
    }

    /** One step towards dry; false once it was already fully dry. */
    bool stepDown() noexcept
    {
        if (position <= 0)
            return false;
        --position;
        return true;
    }

private:
    int position = 1;
    int length = 1;
};
