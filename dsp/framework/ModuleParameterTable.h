// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A module's own parameter list: names and normalised defaults by index.
struct ModuleParameterSpec
{
    const char* name;
    float defaultValue;
};

/** Every entry of a list sized by its index enum has a name: a list one entry short fails to
    compile where it is checked. */
template <int N>
constexpr bool everyParameterNamed (const ModuleParameterSpec (&specs)[N])
{
    for (int i = 0; i < N; ++i)
        if (specs[i].name == nullptr || specs[i].name[0] == '\0')
            return false;
    return true;
}

class ModuleParameterTable
{
public:
    template <int N>
    constexpr ModuleParameterTable (const ModuleParameterSpec (&specs)[N])
        : entries (specs)
        , count (N)
    {
    }

    constexpr int size() const noexcept { return count; }
    const char* nameOf (int index) const noexcept { return contains (index) ? entries[index].name : ""; }
    float defaultOf (int index) const noexcept
    {
        return contains (index) ? entries[index].defaultValue : 0.0f;
    }
    bool contains (int index) const noexcept { return index >= 0 && index < count; }

private:
    const ModuleParameterSpec* entries;
    int count;
};
