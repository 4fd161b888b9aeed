// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/common/CpuFeatures.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace
{
struct CpuFeatureSet
{
    bool fma = false, avx2 = false, avx512vl = false;
};

// Returns true only when feature appears as a whole '+'-separated word: in "fma+avx2", "avx2"
// matches, but "avx" does not because the next character is '2', and the search then goes on past
// that match.
bool isListed (const char* list, const char* feature) noexcept
{
    const auto length = std::strlen (feature);
    for (const char* p = list; (p = std::strstr (p, feature)) != nullptr; p += length)
    {
        const bool startsWord = p == list || p[-1] == '+';
        const bool endsWord = p[length] == '\0' || p[length] == '+';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

CpuFeatureSet detectCpuFeatures() noexcept
{
    CpuFeatureSet f;
#if defined(__GNUC__) && defined(__x86_64__) && !defined(_WIN32)
    __builtin_cpu_init();
    f.fma = __builtin_cpu_supports ("fma") != 0;
    f.avx2 = __builtin_cpu_supports ("avx2") != 0;
    // The four-wide AVX-512 paths need both Foundation and the VL forms, so this is true only when
    // the processor reports both.
    f.avx512vl = __builtin_cpu_supports ("avx512f") != 0 && __builtin_cpu_supports ("avx512vl") != 0;
#endif
    // When the variable is set, a detected feature survives only if it is also listed, so the
    // variable can turn features off but never on.
    if (const char* allowed = std::getenv ("CELLARO_CPU_FEATURES"))
    {
        f.fma = f.fma && isListed (allowed, "fma");
        f.avx2 = f.avx2 && isListed (allowed, "avx2");
        f.avx512vl = f.avx512vl && isListed (allowed, "avx512vl");
    }
    return f;
}

// The first caller is a static initialiser of a file that chooses a path, never the audio
// thread.
const CpuFeatureSet& features() noexcept
{
    // A function-local static, so detection and the environment read happen once; later calls
    // return the stored set.
    static const CpuFeatureSet f = detectCpuFeatures();
    return f;
}
} // namespace

bool cpufeatures::hasFma() noexcept
{
    return features().fma;
}

bool cpufeatures::hasAvx2() noexcept
{
    return features().avx2;
}

bool cpufeatures::hasAvx512vl() noexcept
{
    return features().avx512vl;
}

std::string cpufeatures::key()
{
    std::string k;
    // Builds the name in a fixed order, joined by '+'. For example, FMA and AVX2 without AVX-512VL
    // give "fma+avx2", and no features give "none".
    for (const auto& [on, name] : { std::pair{ hasFma(), "fma" }, std::pair{ hasAvx2(), "avx2" },
                                    std::pair{ hasAvx512vl(), "avx512vl" } })
        if (on)
            k += (k.empty() ? "" : "+") + std::string (name);
    return k.empty() ? "none" : k;
}
