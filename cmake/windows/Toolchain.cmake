# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for 64-bit Windows with Debian's MinGW-w64 (GCC, posix threads).
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/windows/Toolchain.cmake -DCELLARO_WINDOWS_DEPS=<prefix> ...
# CELLARO_WINDOWS_DEPS is the prefix of the static libraries scripts/windows builds (libpng,
# libjpeg-turbo, FFTW, GoogleTest); the dependencies themselves are built with this file too.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(CELLARO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${CELLARO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CELLARO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${CELLARO_MINGW_TRIPLE}-windres)

# try_compile projects read this file again without the cache: hand the prefix on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CELLARO_WINDOWS_DEPS)
if(NOT CELLARO_WINDOWS_DEPS AND DEFINED ENV{CELLARO_WINDOWS_DEPS})
    set(CELLARO_WINDOWS_DEPS "$ENV{CELLARO_WINDOWS_DEPS}")
endif()

# Libraries, headers and packages come from the MinGW sysroot and our prefix only; programs
# (generators, juceaide) are the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${CELLARO_MINGW_TRIPLE} ${CELLARO_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must not see the build machine's libraries.
if(CELLARO_WINDOWS_DEPS)
    set(ENV{PKG_CONFIG_LIBDIR} "${CELLARO_WINDOWS_DEPS}/lib/pkgconfig")
    set(ENV{PKG_CONFIG_PATH} "")
endif()

# Debian's JUCE is architecture-independent CMake and sources; its juceaide runs here.
set(JUCE_DIR /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 CACHE PATH "Debian's JUCE package")

# Debian's MinGW zlib comes with an import library too: take the static one, so that the
# plug-in needs no DLL beside Windows' own.
set(ZLIB_USE_STATIC_LIBS ON)
