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
    file(WRITE "${asm}"
        "    .section .rodata.${symbol},\"a\",@progbits\n"
        "    .balign 64\n"
        "    .global ${symbol}\n    .hidden ${symbol}\n"
        "${symbol}:\n"
        "    .incbin \"${file}\"\n"
        "    .global ${symbol}_end\n    .hidden ${symbol}_end\n"
        "${symbol}_end:\n"
        "    .byte 0\n"
        "    .section .note.GNU-stack,\"\",@progbits\n")
    set_source_files_properties("${asm}" PROPERTIES OBJECT_DEPENDS "${file}")
    target_sources(${target} PRIVATE "${asm}")
    if(ARGC GREATER 3)
        add_dependencies(${target} ${ARGV3})
    endif()
endfunction()

# Runs a generator executable at build time: cellaro_generate(<target> <generator> <output> [args...])
function(cellaro_generate target generator output)
    add_custom_command(OUTPUT "${output}"
        COMMAND ${generator} "${output}" ${ARGN}
        DEPENDS ${generator}
        COMMENT "Generating ${output}"
        VERBATIM)
    add_custom_target(${target} DEPENDS "${output}")
endfunction()
