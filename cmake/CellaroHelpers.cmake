# SPDX-License-Identifier: GPL-3.0-or-later
# One-line helpers for tests and benchmarks.

# add_bench(<name> <source>...): a Google Benchmark binary linked with the core.
function(add_bench name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE cellaro_core cellaro_warnings benchmark::benchmark)
endfunction()
