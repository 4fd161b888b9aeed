# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when an editor-facing header reaches the signal chain through its includes.
#
# The editor (every header under gui/) and the processor's editor interface may include
# plugin/EditorInterface.h, the parameter indices and shared constants, but nothing that
# brings in the chain: its modules (dsp/framework/ModuleModel.h and everything built on it,
# the amplifier models under amps/) or the processor's own parts. Project includes
# ("path/from/root.h") are followed transitively, so a harmless-looking header that pulls
# in the chain is caught too.
#
#   cmake -DSOURCE_DIR=<repository> [-DEXTRA_HEADERS=a.h;b.h] -P cmake/CheckEditorIncludes.cmake

cmake_minimum_required(VERSION 3.22)

set(forbidden
    "plugin/PluginProcessor.h" "plugin/SignalChain.h" "plugin/ChainStages.h"
    "plugin/AmplifierSwitch.h" "plugin/ParameterRouter.h" "plugin/ParameterTable.h"
    "plugin/HostParameterSet.h" "dsp/framework/ModuleModel.h")
set(forbiddenFolders "amps/")

file(GLOB_RECURSE roots RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/gui/*.h")
list(APPEND roots "plugin/EditorInterface.h" ${EXTRA_HEADERS})

set(failures "")
foreach(root IN LISTS roots)
    set(pending "${root}")
    set(seen "")
    set(via_${root} "${root}")
    while(pending)
        list(POP_FRONT pending current)
        if(current IN_LIST seen)
            continue()
        endif()
        list(APPEND seen "${current}")
        set(bad FALSE)
        if(current IN_LIST forbidden)
            set(bad TRUE)
        endif()
        foreach(folder IN LISTS forbiddenFolders)
            string(FIND "${current}" "${folder}" at)
            if(at EQUAL 0)
                set(bad TRUE)
            endif()
        endforeach()
        if(bad)
            string(APPEND failures "  ${root} reaches ${current} (${via_${current}})\n")
            continue()
        endif()
        if(NOT EXISTS "${SOURCE_DIR}/${current}")
            continue() # a system or JUCE header written with quotes
        endif()
        file(STRINGS "${SOURCE_DIR}/${current}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
            if(NOT included IN_LIST seen)
                list(APPEND pending "${included}")
                if(NOT DEFINED via_${included})
                    set(via_${included} "${via_${current}} -> ${included}")
                endif()
            endif()
        endforeach()
    endwhile()
endforeach()

if(failures)
    message(FATAL_ERROR "Editor-facing headers must not include the signal chain:\n${failures}")
endif()
list(LENGTH roots count)
message(STATUS "editor includes: ${count} header(s) checked, none reaches the signal chain")
