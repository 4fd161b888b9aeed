#pragma once

// A linear gain fade driven by an integer counter: the wet gain is position / length, so a
// fade of any length, power of two or not, ends exactly on 0 or 1.
class CounterFade
{
public:
    /** Changes the length, keeping the gain where it stands (to the nearest step). */
    void setLength (int newLength) noexcept
    {
        newLength = newLength > 0 ? newLength : 1;
        position = (int) ((long long) position * newLength / length);
        length = newLength;
    }

    void setWet (bool fullyWet) noexcept { position = fullyWet ? length : 0; }

    float wet() const noexcept { return (float) position / (float) length; }
    float dry() const noexcept { return 1.0f - wet(); }
    bool isFullyWet() const noexcept { return position >= length; }
    bool isFullyDry() const noexcept { return position <= 0; }
    int getLength() const noexcept { return length; }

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
