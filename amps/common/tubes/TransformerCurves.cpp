// SPDX-License-Identifier: GPL-3.0-or-later
#include "amps/common/tubes/TransformerCurves.h"

#include "amps/common/tubes/TableRates.h"
#include "amps/common/tubes/TransformerCurve.h"
#include "resources/TubeTables.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace transformer
{
namespace
{
    // Each cache slot: the record, plus storage for a generated table when no embedded one exists.
    // The record's table pointer then points into ownTable, so an Entry must stay where it is; it
    // lives behind a unique_ptr, so map changes never move it.
    struct Entry
    {
        TransformerCurveRecord record;
        std::vector<double> ownTable;
    };

    struct Cache
    {
        std::mutex lock;
        // Keyed by the float's bit pattern, so each distinct rate value gets its own entry.
        // Entries are never erased, so returned references stay valid.
        std::map<std::uint32_t, std::unique_ptr<Entry>> entries;
    };

    Cache& cache()
    {
        // A function-local static is built once and is thread-safe to initialise, so the first
        // caller creates the cache.
        static Cache c;
        return c;
    }

    std::unique_ptr<Entry> makeEntry (float rate)
    {
        auto entry = std::make_unique<Entry>();
        auto& r = entry->record;
        const double e = (double) rate;
        // A negative index means the rate is not one of the listed rates.
        const int index = tablerates::rateIndexFor (rate);
        const double* embedded =
            index >= 0 ? tubetables::TubeTables::get().transformerTable (index) : nullptr;

        if (embedded != nullptr)
        {
            r.table = embedded;
            r.scale = listedScales[index];
        }
        else
        {
            // The generator's curve, built for this very rate (or, were the embedded tables
            // unusable, for the listed rate itself).
            r.scale = index >= 0 ? listedScales[index] : scaleForRate (e);
            entry->ownTable.resize ((size_t) tableSize);
            buildCurve (index >= 0 ? tubetables::tableRates[index] : e, r.scale, entry->ownTable.data());
            r.table = entry->ownTable.data();
        }

        r.size = tableSize;
        // This maps u in [-scale, scale] onto [0, 1] after adding 0.5. For example, with scale 2,
        // indexPerInput is 0.25, so u = 2 gives 2 x 0.25 + 0.5 = 1, the table's last point.
        r.indexPerInput = 0.5 / r.scale;
        r.rate = rate;
        r.stateWeight = stateWeightPerRate * e;
        r.inputWeight1 = r.inputWeight2 = inputWeight;
        // The two weights are opposite, so the output is newStateWeight x (new state - old state).
        // It is proportional to the change in state and is zero at DC.
        r.oldStateWeight = -turnsPerRate * e;
        r.newStateWeight = turnsPerRate * e;
        const double positionPerInput = r.indexPerInput * (double) (r.size - 1);
        r.positionPerState = r.stateWeight * positionPerInput;
        r.positionPerInput1 = r.inputWeight1 * positionPerInput;
        r.positionPerInput2 = r.inputWeight2 * positionPerInput;
        // This is the table's midpoint; for example, size 1025 gives 512, where u = 0 lands.
        r.positionAtZero = 0.5 * (double) (r.size - 1);
        return entry;
    }
} // namespace

const TransformerCurveRecord& curveForRate (float effectiveRate)
{
    constexpr float fallbackRate = 44100.0f;
    // NaN fails the > 0 test, and +inf fails the isfinite test; both fall back.
    if (!(effectiveRate > 0.0f) || !std::isfinite (effectiveRate))
        effectiveRate = fallbackRate;

    std::uint32_t key = 0;
    // memcpy reads the float's bits without breaking aliasing rules.
    std::memcpy (&key, &effectiveRate, sizeof (key));

    auto& c = cache();
    const std::lock_guard<std::mutex> guard (c.lock);
    // operator[] inserts an empty slot on first use, and it is filled under the same lock. If
    // makeEntry throws, the slot stays null and the next call tries again.
    auto& slot = c.entries[key];
    if (slot == nullptr)
        slot = makeEntry (effectiveRate);
    return slot->record;
}
} // namespace transformer
