# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source file includes a header from a layer above its own.
#
# The code is layered, lowest first: embedded data and its readers (resources/), the shared
# mechanisms (dsp/common/), the rest of the signal processing (dsp/), the amplifiers' shared
# parts (amps/common/), the amplifier models (amps/), the processor (plugin/), the editor's
# library (gui/), the plug-in targets (formats/), the tools (tools/), and the tests and
# benchmarks on top. A file may include its own layer and the ones below it; the deepest
# folder that names a layer decides a file's layer. Includes are written from the repository's
# root ("dsp/common/Fade.h") or name a file beside the including one; anything else in quotes
# (a generated or a system header) is not ours to check.
#
#   cmake -DSOURCE_DIR=<tree> -P cmake/CheckIncludeLayers.cmake

cmake_minimum_required(VERSION 3.22)

# Folders of one layer are joined with "+".
set(layers resources dsp/common dsp amps/common amps plugin gui formats tools tests+bench)
# The tests and benchmarks include whatever they exercise: they are not checked themselves.
set(checked resources dsp amps plugin gui formats tools)

# The index in `layers` of the deepest layer folder holding `path` (-1: none) into `out`.
function(layer_of path out)
    set(best -1)
    set(bestLength 0)
    set(index 0)
    foreach(layer IN LISTS layers)
        string(REPLACE "+" ";" folders "${layer}")
        foreach(folder IN LISTS folders)
            string(LENGTH "${folder}/" length)
            string(FIND "${path}" "${folder}/" at)
            if(at EQUAL 0 AND length GREATER bestLength)
                set(best ${index})
                set(bestLength ${length})
            endif()
        endforeach()
        math(EXPR index "${index} + 1")
    endforeach()
    set(${out} ${best} PARENT_SCOPE)
endfunction()

set(sources "")
foreach(folder IN LISTS checked)
    file(GLOB_RECURSE found RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND sources ${found})
endforeach()
list(SORT sources)

set(failures 0)
foreach(source IN LISTS sources)
    layer_of("${source}" own)
    get_filename_component(folder "${source}" DIRECTORY)
    file(STRINGS "${SOURCE_DIR}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
        if(EXISTS "${SOURCE_DIR}/${included}")
            set(target "${included}")
        elseif(EXISTS "${SOURCE_DIR}/${folder}/${included}")
            get_filename_component(absolute "${folder}/${included}" ABSOLUTE BASE_DIR "${SOURCE_DIR}")
            file(RELATIVE_PATH target "${SOURCE_DIR}" "${absolute}")
        else()
            continue()
        endif()
        layer_of("${target}" theirs)
        if(theirs GREATER own)
            list(GET layers ${own} ownName)
            list(GET layers ${theirs} theirName)
            message(NOTICE "  ${source} (${ownName}) includes ${target} (${theirName})")
            math(EXPR failures "${failures} + 1")
        endif()
    endforeach()
endforeach()

list(JOIN layers " < " order)
if(failures GREATER 0)
    message(FATAL_ERROR "${failures} include(s) from a layer above the including file's (${order})")
endif()
list(LENGTH sources count)
message(STATUS "include layers: ${count} file(s) checked, none includes upwards (${order})")
