# SPDX-License-Identifier: GPL-3.0-or-later
# Builds JUCE's modules once into a static library and exports what code that includes
# JUCE's headers needs: the module folder, the module-availability macros and our settings.
# The module sources are linked privately, so no consumer compiles them again.

set(CELLARO_JUCE_MODULES
    juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
    juce_audio_basics juce_audio_formats juce_audio_processors juce_audio_devices juce_audio_utils
    juce_dsp)

set(CELLARO_JUCE_AVAILABLE)
foreach(module IN LISTS CELLARO_JUCE_MODULES)
    list(APPEND CELLARO_JUCE_AVAILABLE JUCE_MODULE_AVAILABLE_${module}=1)
endforeach()

set(CELLARO_JUCE_SETTINGS
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_USE_DARK_SPLASH_SCREEN=1
    JUCE_REPORT_APP_USAGE=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_USE_LAME_AUDIO_FORMAT=0
    JUCE_USE_WINDOWS_MEDIA_FORMAT=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
    $<IF:$<CONFIG:Debug>,DEBUG=1;_DEBUG=1,NDEBUG=1;_NDEBUG=1>)
if(NOT WIN32)
    # The Standalone joins a JACK (or PipeWire-JACK) graph; libjack is loaded at run time.
    list(APPEND CELLARO_JUCE_SETTINGS LINUX=1 JUCE_JACK=1
         JUCE_JACK_CLIENT_NAME="Drivemodeller Cellaro")
endif()

get_target_property(CELLARO_JUCE_MODULE_PATH juce::juce_core INTERFACE_JUCE_MODULE_PATH)

# Debian's JUCE leaves out its copies of libpng and libjpeg: the system's on Linux, the static
# Windows builds of scripts/windows (with the header shims beside this file) in a cross build.
if(WIN32)
    set(CELLARO_WINDOWS_SHIMS "${CMAKE_CURRENT_LIST_DIR}/windows/shims")
    find_package(PNG REQUIRED)
    find_package(JPEG REQUIRED)
    set(CELLARO_JUCE_IMAGE_LIBRARIES PNG::PNG JPEG::JPEG)
else()
    set(CELLARO_JUCE_IMAGE_LIBRARIES juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()

function(cellaro_add_juce_library name)
    add_library(${name} STATIC)
    foreach(module IN LISTS CELLARO_JUCE_MODULES)
        target_link_libraries(${name} PRIVATE juce::${module})
    endforeach()
    target_link_libraries(${name} PRIVATE cellaro_config
        PUBLIC juce::juce_recommended_config_flags juce::juce_vst3_headers juce::juce_lilv_headers
               ${CELLARO_JUCE_IMAGE_LIBRARIES})
    if(WIN32)
        target_include_directories(${name} BEFORE PRIVATE "${CELLARO_WINDOWS_SHIMS}")
    endif()
    target_compile_definitions(${name} PUBLIC ${CELLARO_JUCE_AVAILABLE} ${ARGN} ${CELLARO_JUCE_SETTINGS})
    target_include_directories(${name} SYSTEM PUBLIC "${CELLARO_JUCE_MODULE_PATH}")
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

# JUCE's headers and settings without compiled modules, for a library (the editor's) that is
# linked into programs built on either JUCE library above, which then supplies the modules.
# Code compiled against it must not depend on the plug-in hosting switches.
add_library(cellaro_juce_headers INTERFACE)
target_link_libraries(cellaro_juce_headers INTERFACE
    juce::juce_recommended_config_flags ${CELLARO_JUCE_IMAGE_LIBRARIES})
if(WIN32)
    target_include_directories(cellaro_juce_headers BEFORE INTERFACE "${CELLARO_WINDOWS_SHIMS}")
endif()
target_compile_definitions(cellaro_juce_headers INTERFACE ${CELLARO_JUCE_AVAILABLE} ${CELLARO_JUCE_SETTINGS})
target_include_directories(cellaro_juce_headers SYSTEM INTERFACE "${CELLARO_JUCE_MODULE_PATH}")
