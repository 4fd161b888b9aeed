// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/presets/NaturalFileOrder.h"

namespace
{
// Only ASCII digits start a run compared by value; every other character goes through the
// lowercase comparison in compareNaturally.
bool isDigit (juce::juce_wchar c) noexcept
{
    return c >= '0' && c <= '9';
}

// Compares two digit runs by value without converting them (runs may be longer than any
// integer type): leading zeros skipped, then length, then digit by digit.
int compareDigitRuns (juce::String::CharPointerType& a, juce::String::CharPointerType& b)
{
    // A zero is skipped only when another digit follows, so "000" keeps one "0" and still equals
    // "0"; a and b are references and end past their runs, so the caller continues after them.
    while (*a == '0' && isDigit (a[1]))
        ++a;
    while (*b == '0' && isDigit (b[1]))
        ++b;
    auto endA = a, endB = b;
    int lengthA = 0, lengthB = 0;
    while (isDigit (*endA))
        ++endA, ++lengthA;
    while (isDigit (*endB))
        ++endB, ++lengthB;
    // With zeros gone, the longer run is the larger value: "007" against "10" becomes "7" (1
    // digit) against "10" (2 digits), giving -1.
    int result = lengthA < lengthB ? -1 : (lengthA > lengthB ? 1 : 0);
    for (auto p = a, q = b; result == 0 && p != endA; ++p, ++q)
        if (*p != *q)
            result = *p < *q ? -1 : 1;
    a = endA;
    b = endB;
    return result;
}
} // namespace

int compareNaturally (const juce::String& first, const juce::String& second)
{
    auto a = first.getCharPointer();
    auto b = second.getCharPointer();
    for (;;)
    {
        if (a.isEmpty() || b.isEmpty())
        {
            if (!a.isEmpty())
                return 1;
            if (!b.isEmpty())
                return -1;
            break;
        }
        if (isDigit (*a) && isDigit (*b))
        {
            if (const int c = compareDigitRuns (a, b); c != 0)
                return c;
            continue;
        }
        const auto ca = juce::CharacterFunctions::toLowerCase (*a);
        const auto cb = juce::CharacterFunctions::toLowerCase (*b);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++a;
        ++b;
    }
    // Reached only when the loop found no difference, as with "A1" against "a01"; the
    // case-sensitive compare then orders them, and 0 comes only for identical strings.
    const int exact = first.compare (second);
    return exact < 0 ? -1 : (exact > 0 ? 1 : 0);
}

bool naturalFileOrder (const juce::File& first, const juce::File& second)
{
    return compareNaturally (first.getFileName(), second.getFileName()) < 0;
}
