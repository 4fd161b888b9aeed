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
