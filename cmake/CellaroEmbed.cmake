# Embedding of generated binary data. A generator's folder calls
#   cellaro_embed(<symbol> <file> <target-that-makes-the-file>)
# and resources/ links every embedded file into cellaro_resources with an assembler
# .incbin: the bytes sit read-only in the binary, shared by all instances, with no giant
# initializer list to compile. C++ reaches them through resources/EmbeddedData.h.
function(cellaro_embed symbol file producer)
    set_property(GLOBAL APPEND PROPERTY CELLARO_EMBEDS "${symbol}|${file}|${producer}")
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

# Runs a generator executable at build time: cellaro_generate(<target> <generator> <output> [args...])
# In a cross build the generators run on the build machine: they come from the native build tree
# named by CELLARO_HOST_TOOLS (see cellaro_export_host_tools).
function(cellaro_generate target generator output)
    if(CMAKE_CROSSCOMPILING)
        set_target_properties(${generator} PROPERTIES EXCLUDE_FROM_ALL TRUE)
        set(generator cellaro_host::${generator})
        if(NOT TARGET ${generator})
            message(FATAL_ERROR "${generator} is missing from ${CELLARO_HOST_TOOLS}: build the native tree first")
        endif()
        set(depends "$<TARGET_FILE:${generator}>")
    else()
        set_property(GLOBAL APPEND PROPERTY CELLARO_GENERATORS ${generator})
        set(depends ${generator})
    endif()
    add_custom_command(OUTPUT "${output}"
        COMMAND ${generator} "${output}" ${ARGN}
        DEPENDS ${depends}
        COMMENT "Generating ${output}"
        VERBATIM)
    add_custom_target(${target} DEPENDS "${output}")
endfunction()

# Native builds list their generators in CellaroHostTools.cmake, for a cross build to run
# (target cellaro_host_tools builds them); a cross build reads that list here.
function(cellaro_export_host_tools)
    if(CMAKE_CROSSCOMPILING)
        return()
    endif()
    get_property(generators GLOBAL PROPERTY CELLARO_GENERATORS)
    list(REMOVE_DUPLICATES generators)
    export(TARGETS ${generators} NAMESPACE cellaro_host:: FILE "${PROJECT_BINARY_DIR}/CellaroHostTools.cmake")
    add_custom_target(cellaro_host_tools)
    add_dependencies(cellaro_host_tools ${generators})
endfunction()

if(CMAKE_CROSSCOMPILING)
    set(CELLARO_HOST_TOOLS "" CACHE FILEPATH "CellaroHostTools.cmake of a native build tree")
    if(NOT EXISTS "${CELLARO_HOST_TOOLS}")
        message(FATAL_ERROR "A cross build runs the data generators of a native build: configure one and "
                            "pass -DCELLARO_HOST_TOOLS=<native build>/CellaroHostTools.cmake")
    endif()
    include("${CELLARO_HOST_TOOLS}")
endif()
file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/generated")
