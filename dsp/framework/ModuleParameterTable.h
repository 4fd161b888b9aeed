#pragma once

// A module's own parameter list: names and normalised defaults by index.
struct ModuleParameterSpec
{
    const char* name;
    float defaultValue;
};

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
