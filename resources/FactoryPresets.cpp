// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/FactoryPresets.h"

#include "resources/EmbeddedData.h"

CELLARO_EMBEDDED_BLOB (FactoryPresetArchiveData)

namespace FactoryPresets
{
const FactoryPresetArchive& builtInSet()
{
    // The archive is unpacked once into a function-local static. Every call returns the same
    // archive, which is empty if the blob holds no valid record.
    static const FactoryPresetArchive set = []
    {
        const auto blob = FactoryPresetArchiveData_blob();
        return FactoryPresetArchive::unpack (blob.data, blob.size);
    }();
    return set;
}
} // namespace FactoryPresets
