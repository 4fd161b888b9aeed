# Embedding of generated binary data. A generator's folder calls
#   cellaro_embed(<symbol> <file> <target-that-makes-the-file>)
# and resources/ links every embedded file into cellaro_resources with an assembler
# .incbin: the bytes sit read-only in the binary, shared by all instances, with no giant
# initializer list to compile. C++ reaches them through resources/EmbeddedData.h.
function(cellaro_embed symbol file producer)
    set_property(GLOBAL APPEND PROPERTY CELLARO_EMBEDS "${symbol}|${file}|${producer}")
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
