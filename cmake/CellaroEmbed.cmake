# SPDX-License-Identifier: GPL-3.0-or-later
# Embedding of generated binary data. A generator's folder calls
#   cellaro_embed(<symbol> <file> <target-that-makes-the-file> [GROUP <group>])
# and a library takes every file of a group with cellaro_add_embedded_data(<library> <group>),
# linked in with an assembler .incbin: the bytes sit read-only in the binary, shared by all
# instances, with no giant initializer list to compile. The default group "core" goes into
# cellaro_resources (the processing core's data); the editor's pictures are the group "artwork"
# in cellaro_artwork, which only the plug-in links. C++ reaches a blob through
# resources/EmbeddedData.h.
function(cellaro_embed symbol file producer)
    cmake_parse_arguments(EMBED "" "GROUP" "" ${ARGN})
    if(NOT EMBED_GROUP)
        set(EMBED_GROUP core)
    endif()
    set_property(GLOBAL APPEND PROPERTY CELLARO_EMBEDS_${EMBED_GROUP} "${symbol}|${file}|${producer}")
endfunction()

# Assembler directives around each blob, per object format (@SYMBOL@ is the blob's name).
if(WIN32)
    # PE/COFF: a read-only data section of its own; nothing leaves a DLL unless exported.
    set(CELLARO_EMBED_SECTION ".section .rdata$@SYMBOL@,\"dr\"")
    set(CELLARO_EMBED_HIDDEN "")
    set(CELLARO_EMBED_TRAILER "")
else()
    # ELF: hidden, so a shared object does not export the blobs; no executable stack.
    set(CELLARO_EMBED_SECTION ".section .rodata.@SYMBOL@,\"a\",@progbits")
    set(CELLARO_EMBED_HIDDEN "    .hidden @SYMBOL@\n")
    set(CELLARO_EMBED_TRAILER "    .section .note.GNU-stack,\"\",@progbits\n")
endif()

# Adds one assembler source per file of the group to the library and makes the library wait for
# the files' producers.
function(cellaro_add_embedded_data library group)
    get_property(embeds GLOBAL PROPERTY CELLARO_EMBEDS_${group})
    foreach(entry IN LISTS embeds)
        string(REPLACE "|" ";" parts "${entry}")
        list(GET parts 0 symbol)
        list(GET parts 1 file)
        list(GET parts 2 producer)
        cellaro_embed_into(${library} ${symbol} "${file}" ${producer})
    endforeach()
endfunction()

# Links one file into <target> at once: cellaro_embed_into(<target> <symbol> <file> [<producer>]).
# The bytes end in a zero byte outside the blob, so text files read as C strings too. The only
# place that knows the object-file format.
function(cellaro_embed_into target symbol file)
    set(asm "${CMAKE_CURRENT_BINARY_DIR}/embed_${symbol}.S")
    string(REPLACE "@SYMBOL@" "${symbol}" section "${CELLARO_EMBED_SECTION}")
    string(REPLACE "@SYMBOL@" "${symbol}" hidden "${CELLARO_EMBED_HIDDEN}")
    string(REPLACE "@SYMBOL@" "${symbol}_end" hidden_end "${CELLARO_EMBED_HIDDEN}")
    file(WRITE "${asm}"
        "    ${section}\n"
        "    .balign 64\n"
        "    .global ${symbol}\n${hidden}"
        "${symbol}:\n"
        "    .incbin \"${file}\"\n"
        "    .global ${symbol}_end\n${hidden_end}"
        "${symbol}_end:\n"
        "    .byte 0\n"
        "${CELLARO_EMBED_TRAILER}")
    set_source_files_properties("${asm}" PROPERTIES OBJECT_DEPENDS "${file}")
    target_sources(${target} PRIVATE "${asm}")
    if(ARGC GREATER 3)
        add_dependencies(${target} ${ARGV3})
    endif()
endfunction()

# The program a build step runs, as a target name for COMMAND and a dependency for DEPENDS:
#   cellaro_host_program(<executable target> <command variable> <depends variable>)
# Natively the target itself, listed for other builds. With CELLARO_HOST_TOOLS the step runs
# the same program from the native tree it names (see cellaro_export_host_tools) and this
# tree's own build of it is left out: a cross build must, and a sanitizer build saves drawing
# the artwork with an instrumented, unoptimised renderer.
function(cellaro_host_program target command_var depends_var)
    if(CELLARO_USE_HOST_TOOLS)
        set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL TRUE)
        if(NOT TARGET cellaro_host::${target})
            message(FATAL_ERROR "${target} is missing from ${CELLARO_HOST_TOOLS}: build the native tree first")
        endif()
        set(${command_var} cellaro_host::${target} PARENT_SCOPE)
        set(${depends_var} "$<TARGET_FILE:cellaro_host::${target}>" PARENT_SCOPE)
    else()
        set_property(GLOBAL APPEND PROPERTY CELLARO_GENERATORS ${target})
        set(${command_var} ${target} PARENT_SCOPE)
        set(${depends_var} ${target} PARENT_SCOPE)
    endif()
endfunction()

# Runs a generator executable at build time: cellaro_generate(<target> <generator> <output> [args...])
function(cellaro_generate target generator output)
    cellaro_host_program(${generator} command depends)
    add_custom_command(OUTPUT "${output}"
        COMMAND ${command} "${output}" ${ARGN}
        DEPENDS ${depends}
        COMMENT "Generating ${output}"
        VERBATIM)
    add_custom_target(${target} DEPENDS "${output}")
endfunction()

# Native builds list their generators in CellaroHostTools.cmake, for a cross build to run
# (target cellaro_host_tools builds them); a cross build reads that list here.
function(cellaro_export_host_tools)
    if(CELLARO_USE_HOST_TOOLS)
        return()
    endif()
    get_property(generators GLOBAL PROPERTY CELLARO_GENERATORS)
    list(REMOVE_DUPLICATES generators)
    export(TARGETS ${generators} NAMESPACE cellaro_host:: FILE "${PROJECT_BINARY_DIR}/CellaroHostTools.cmake")
    add_custom_target(cellaro_host_tools)
    add_dependencies(cellaro_host_tools ${generators})
endfunction()

set(CELLARO_HOST_TOOLS "" CACHE FILEPATH "CellaroHostTools.cmake of a native build tree whose generators to run")
if(CMAKE_CROSSCOMPILING AND NOT EXISTS "${CELLARO_HOST_TOOLS}")
    message(FATAL_ERROR "A cross build runs the data generators of a native build: configure one and "
                        "pass -DCELLARO_HOST_TOOLS=<native build>/CellaroHostTools.cmake")
endif()
set(CELLARO_USE_HOST_TOOLS OFF)
if(CELLARO_HOST_TOOLS)
    if(NOT EXISTS "${CELLARO_HOST_TOOLS}")
        message(FATAL_ERROR "CELLARO_HOST_TOOLS names ${CELLARO_HOST_TOOLS}, which does not exist")
    endif()
    include("${CELLARO_HOST_TOOLS}")
    set(CELLARO_USE_HOST_TOOLS ON)
endif()
