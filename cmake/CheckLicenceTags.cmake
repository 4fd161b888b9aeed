# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source file of ours does not name its licence (an SPDX identifier) within its
# first two lines (the second after a script's #! line). Run as cmake -DSOURCE_DIR=... -P.
set(tag "SPDX-License-Identifier: GPL-3.0-or-later")
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
    "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.c" "${SOURCE_DIR}/*.cmake"
    "${SOURCE_DIR}/*.py" "${SOURCE_DIR}/*.sh" "${SOURCE_DIR}/*.css" "${SOURCE_DIR}/CMakeLists.txt"
    "${SOURCE_DIR}/scripts/*")
set(missing "")
foreach(source IN LISTS sources)
    if(source MATCHES "^(build|out)[^/]*/|/\\.")
        continue()
    endif()
    file(STRINGS "${SOURCE_DIR}/${source}" head LIMIT_COUNT 2)
    string(FIND "${head}" "${tag}" at)
    if(at EQUAL -1)
        string(APPEND missing "  ${source}\n")
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "Source files without \"${tag}\" in their first lines:\n${missing}")
endif()
list(LENGTH sources count)
message(STATUS "${count} source files name their licence")
