# The library and the tool as Windows programs. Included from src/ once both
# targets exist.
#
# KestrumCalculatorPhysics.dll: named as hosts load it (no "lib" prefix) and
# placed at the top of the build folder beside the tool; its one export,
# CalcPhysics, comes from the .def file, since PE images have neither symbol
# visibility nor version scripts. KestrumCalculatorPhysics.lib is its import
# library for hosts that link at build time.
#
# Both carry the C++, GCC and thread runtimes linked in, so that they need no
# DLL but Windows' own, and a version resource.

function(kestrum_version_resource target file type description)
  set(KESTRUM_RC_FILE ${file})
  set(KESTRUM_RC_TYPE ${type})
  set(KESTRUM_RC_DESCRIPTION ${description})
  get_filename_component(KESTRUM_RC_NAME ${file} NAME_WE)
  set(resource ${PROJECT_BINARY_DIR}/resources/${KESTRUM_RC_NAME}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/version.rc.in ${resource} @ONLY)
  target_sources(${target} PRIVATE ${resource})
endfunction()

target_sources(kestrum_reference PRIVATE ${PROJECT_SOURCE_DIR}/src/reference/replace_file_windows.cpp)
set_target_properties(KestrumCalculatorPhysics PROPERTIES
  PREFIX ""
  IMPORT_PREFIX ""
  IMPORT_SUFFIX ".lib"
  RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}
  ARCHIVE_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
target_sources(KestrumCalculatorPhysics PRIVATE ${PROJECT_SOURCE_DIR}/src/interface/KestrumCalculatorPhysics.def)
kestrum_version_resource(KestrumCalculatorPhysics KestrumCalculatorPhysics.dll VFT_DLL
  "Physics-formula engine for calculator hosts")

kestrum_version_resource(kestrum-physics kestrum-physics.exe VFT_APP "Physics-formula calculator")

foreach(target KestrumCalculatorPhysics kestrum-physics)
  target_link_options(${target} PRIVATE -static)
endforeach()
# CommandLineToArgvW (cli/windows_console.cpp): the tool's arguments as UTF-16.
target_link_libraries(kestrum_cli PUBLIC shell32)
