# Embedding of generated binary data. A generator's folder calls
#   cellaro_embed(<symbol> <file> <target-that-makes-the-file>)
# and resources/ links every embedded file into cellaro_resources with an assembler
# .incbin: the bytes sit read-only in the binary, shared by all instances, with no giant
# initializer list to compile. C++ reaches them through resources/EmbeddedData.h.
function(cellaro_embed symbol file producer)
    set_property(GLOBAL APPEND PROPERTY CELLARO_EMBEDS "${symbol}|${file}|${producer}")
endfunction()

# Links one file into <target> at once: cellaro_embed_into(<target> <symbol> <file> [<producer>]).
# The bytes end in a zero byte outside the blob, so text files read as C strings too.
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
file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/generated")
