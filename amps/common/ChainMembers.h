// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amps/common/tubes/TransformerSS.h"
#include "amps/common/tubes/Tube1TableReader.h"
#include "amps/common/tubes/Tube2TableReaderPCA.h"
#include "dsp/filters/GraphicEQ.h"
#include "dsp/filters/OnePole.h"

#include <type_traits>
#include <utility>

// Lifecycle operations on one member of a preamp or power amp, chosen by the member's kind.
// Stages, one-pole filters and the graphic equaliser run at the oversampled rate; tube
// readers, push-pull pairs and transformers keep the host rate and are told the factor.
namespace chainmember
{
inline void setRate (DspBase& m, float rate)
{
    m.setSampleRate (rate);
}
inline void setRate (GraphicEQ& m, float rate)
{
    m.setSampleRate ((double) rate);
}

inline void clear (DspBase& m)
{
    m.clearState();
}
inline void clear (GraphicEQ& m)
{
    m.clearState();
}

inline void init (DspBase& m)
{
    m.initCoefficients();
}
inline void init (GraphicEQ&) {}

inline void update (DspBase& m)
{
    m.update();
}
inline void update (GraphicEQ& m)
{
    m.update();
}

/** Per-block values, taken before each block and before a warm-up: only the table readers
    have any. */
template <typename Member>
inline void startBlock (Member&) noexcept
{
}
inline void startBlock (Tube2TableReaderPCA& m) noexcept
{
    m.startBlock();
}

/** Whether a member runs a whole span itself (processSpanMono, processSpanStereo), faster than
    sample by sample with the same arithmetic. */
template <typename Member, typename = void>
struct RunsSpans : std::false_type
{
};
template <typename Member>
struct RunsSpans<Member,
                 std::void_t<decltype (std::declval<Member&>().processSpanStereo (nullptr, nullptr, 0))>>
    : std::true_type
{
};

/** Whether a member is a direct-form filter that can run in one loop with its neighbours in
    series (seriesReady, seriesStage). */
template <typename Member, typename = void>
struct RunsInSeries : std::false_type
{
};
template <typename Member>
struct RunsInSeries<Member, std::void_t<decltype (std::declval<Member&>().seriesStage())>> : std::true_type
{
};

/** The right channel's state becomes the left one's (after both ran the same input). */
template <typename Member>
inline void copyLeftToRight (Member& m) noexcept
{
    m.copyLeftToRight();
}
inline void copyLeftToRight (Tube1TableReader&) noexcept {} // no state

/** An oversampling change: the oversampled rate or the factor index, by kind. Stages and
    one-pole filters take the rate; the table readers (more derived, so chosen first) the
    factor. */
inline void applyFactor (ModuleBase& m, float oversampledRate, int)
{
    m.setSampleRate (oversampledRate);
}
inline void applyFactor (GraphicEQ& m, float oversampledRate, int)
{
    m.setSampleRate ((double) oversampledRate);
}
inline void applyFactor (Tube2TableReaderPCA& m, float, int k)
{
    m.setOversamplingFactor (k);
}
inline void applyFactor (Tube1TableReader& m, float, int k)
{
    m.setOversamplingFactor (k);
}
inline void applyFactor (TransformerSS& m, float, int k)
{
    m.setOversamplingFactor (k);
}
} // namespace chainmember
