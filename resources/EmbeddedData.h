// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// Read-only data linked into the binary (see cmake/CellaroEmbed.cmake). Declare a blob with
// CELLARO_EMBEDDED_BLOB (symbol) at namespace scope, then call symbol_blob() for its bytes.
struct EmbeddedBlob
{
    const unsigned char* data;
    std::size_t size;
};

#define CELLARO_EMBEDDED_BLOB(symbol)                                                                        \
    extern "C" const unsigned char symbol[];                                                                 \
    extern "C" const unsigned char symbol##_end[];                                                           \
    inline EmbeddedBlob symbol##_blob() noexcept                                                             \
    {                                                                                                        \
        return { symbol, (std::size_t) (symbol##_end - symbol) };                                            \
    }
