# SPDX-License-Identifier: GPL-3.0-or-later
# The LV2: our own wrapper around the processor, and its description written at build time
# from the parameter table by a small generator (no processor, no editor, nothing written
# outside the bundle).

add_executable(cellaro_lv2_description
    "${CMAKE_CURRENT_LIST_DIR}/GenerateLV2Description.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/LV2DescriptionWriter.cpp"
    "${PROJECT_SOURCE_DIR}/plugin/ParameterTable.cpp")
target_include_directories(cellaro_lv2_description PRIVATE "${PROJECT_SOURCE_DIR}")
target_compile_definitions(cellaro_lv2_description PRIVATE CELLARO_LV2_URI="${CELLARO_LV2_URI}")
target_link_libraries(cellaro_lv2_description PRIVATE cellaro_config cellaro_warnings)

set(CELLARO_LV2_BINARY "DrivemodellerCellaro.so")

add_library(DrivemodellerCellaro_LV2 MODULE
    "${CMAKE_CURRENT_LIST_DIR}/LV2Entry.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/LV2PluginInstance.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/LV2EditorUI.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/LV2MessageLoop.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/X11HostWindow.cpp")
target_compile_definitions(DrivemodellerCellaro_LV2 PRIVATE CELLARO_LV2_URI="${CELLARO_LV2_URI}")
target_link_libraries(DrivemodellerCellaro_LV2 PRIVATE DrivemodellerCellaro cellaro_warnings X11)
set_target_properties(DrivemodellerCellaro_LV2 PROPERTIES
    PREFIX ""
    OUTPUT_NAME "DrivemodellerCellaro"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY "${CELLARO_LV2_BUNDLE}")
# Nothing left unresolved for the host's loader to find in another plug-in.
target_link_options(DrivemodellerCellaro_LV2 PRIVATE "LINKER:--no-undefined")

add_custom_command(TARGET DrivemodellerCellaro_LV2 POST_BUILD
    COMMAND cellaro_lv2_description "${CELLARO_LV2_BUNDLE}" "${CELLARO_LV2_BINARY}"
            "Drivemodeller Cellaro" "Torvel" "http://www.example.com/torvel" "${PROJECT_VERSION}"
    VERBATIM)
