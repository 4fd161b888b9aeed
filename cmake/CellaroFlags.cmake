# SPDX-License-Identifier: GPL-3.0-or-later
# Compile settings shared by every target of ours.

add_library(cellaro_config INTERFACE)
target_compile_features(cellaro_config INTERFACE cxx_std_17)
if(WIN32)
    # One self-contained DLL or program: libstdc++, libgcc and winpthread linked in, so only
    # Windows' own DLLs are imported. Release binaries drop the symbols Windows tools cannot read.
    target_link_options(cellaro_config INTERFACE -static $<$<CONFIG:Release>:-s>)
endif()
if(CELLARO_SANITIZE)
    target_compile_options(cellaro_config INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(cellaro_config INTERFACE -fsanitize=address,undefined)
endif()
if(CELLARO_TSAN)
    target_compile_options(cellaro_config INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(cellaro_config INTERFACE -fsanitize=thread)
endif()

# Warnings apply to our own sources only; JUCE's are compiled without them.
add_library(cellaro_warnings INTERFACE)
target_compile_options(cellaro_warnings INTERFACE -Wall -Wextra -Wno-missing-field-initializers
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
