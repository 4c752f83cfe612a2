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
# DllMain gives back each thread's answer storage and the TLS slot at unload.
target_sources(KestrumCalculatorPhysics PRIVATE ${PROJECT_SOURCE_DIR}/src/interface/KestrumCalculatorPhysics.def
  ${PROJECT_SOURCE_DIR}/src/interface/dll_main_windows.cpp)
# A 32-bit DLL's start-up code registers its DWARF unwind tables with GCC's
# unwinder at every load, and the posix runtime's unwinder locks with a
# winpthreads mutex, which on first use takes a TLS slot and heap that
# winpthreads never gives back: each load kept a slot, and the process ran out
# of them at about 1,086 loads. The DLL takes GCC's runtime (libgcc, the same
# compiler's) from the win32 thread model instead, whose locks are Windows'
# own. 64-bit Windows unwinds through the image's own tables: nothing is
# registered there.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  execute_process(COMMAND ${CMAKE_C_COMPILER} -print-libgcc-file-name OUTPUT_VARIABLE kestrum_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(kestrum_libgcc_folder ${kestrum_libgcc} DIRECTORY)
  string(REGEX REPLACE "-posix$" "-win32" kestrum_libgcc_folder ${kestrum_libgcc_folder})
  if(NOT EXISTS ${kestrum_libgcc_folder}/libgcc_eh.a)
    message(FATAL_ERROR "No ${kestrum_libgcc_folder}/libgcc_eh.a: install gcc-mingw-w64-i686-win32")
  endif()
  target_link_libraries(KestrumCalculatorPhysics PRIVATE ${kestrum_libgcc_folder}/libgcc_eh.a ${kestrum_libgcc_folder}/libgcc.a)
endif()

kestrum_version_resource(KestrumCalculatorPhysics KestrumCalculatorPhysics.dll VFT_DLL
  "Physics-formula engine for calculator hosts")

kestrum_version_resource(kestrum-physics kestrum-physics.exe VFT_APP "Physics-formula calculator")

foreach(target KestrumCalculatorPhysics kestrum-physics)
  target_link_options(${target} PRIVATE -static)
endforeach()
# CommandLineToArgvW (cli/windows_console.cpp): the tool's arguments as UTF-16.
target_link_libraries(kestrum_cli PUBLIC shell32)
