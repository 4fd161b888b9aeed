# SPDX-License-Identifier: GPL-3.0-or-later
# Precompiled headers: most of the time of compiling one of our files goes into reading
# JUCE's module headers (and GoogleTest's in the tests). Targets with many files read them
# once, from a precompiled header of their own.
option(CELLARO_PCH "Precompile JUCE's (and GoogleTest's) headers for the targets with many files" ON)

#   cellaro_precompile_juce(<target> [GTEST])
function(cellaro_precompile_juce target)
    # A cross build keeps plain compiles: MinGW's precompiled headers gain little there.
    if(NOT CELLARO_PCH OR CMAKE_CROSSCOMPILING)
        return()
    endif()
    set(headers <juce_audio_utils/juce_audio_utils.h> <juce_dsp/juce_dsp.h>)
    if("GTEST" IN_LIST ARGN)
        list(APPEND headers <gtest/gtest.h>)
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

#   cellaro_reuse_precompiled(<target> <from>)
# <target> compiles with the precompiled header of <from>, whose compile options it shares.
function(cellaro_reuse_precompiled target from)
    if(NOT CELLARO_PCH OR CMAKE_CROSSCOMPILING)
        return()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${from})
endfunction()

# Unity builds: the targets with many small files compile them in batches, so that JUCE's
# headers and the shared templates are read and instantiated once per batch instead of once
# per file. Off in a cross build, like the precompiled headers.
option(CELLARO_UNITY "Compile the targets with many files in batches" ON)

#   cellaro_unity(<target>)
function(cellaro_unity target)
    if(NOT CELLARO_UNITY OR CMAKE_CROSSCOMPILING)
        return()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 12)
endfunction()
