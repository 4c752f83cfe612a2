# What a Windows build installs, and the zip `cpack` makes of it:
# KestrumCalculatorPhysics-<version>-win64.zip (or -win32.zip), one folder
# holding the DLL, its import library and .def file, the header,
# kestrum-physics.exe, a short README.txt for Windows, LICENSE.txt and three
# example hosts. Its text files have Windows' CRLF line ends.
install(TARGETS KestrumCalculatorPhysics
  RUNTIME DESTINATION .
  ARCHIVE DESTINATION .)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(kestrum_windows_name win64)
  set(KESTRUM_WINDOWS_LABEL 64-bit)
  set(KESTRUM_WINDOWS_CPU "an x86-64 processor")
else()
  set(kestrum_windows_name win32)
  set(KESTRUM_WINDOWS_LABEL 32-bit)
  set(KESTRUM_WINDOWS_CPU "an x86 processor with SSE2 (Pentium 4 or later)")
endif()
set(kestrum_text_folder ${PROJECT_BINARY_DIR}/windows-package)
configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/README.txt.in ${kestrum_text_folder}/README.txt @ONLY NEWLINE_STYLE CRLF)
foreach(text IN ITEMS
    "LICENSE|LICENSE.txt"
    "src/interface/KestrumCalculatorPhysics.h|KestrumCalculatorPhysics.h"
    "src/interface/KestrumCalculatorPhysics.def|KestrumCalculatorPhysics.def"
    "examples/linked_host_windows.c|examples/linked_host.c"
    "examples/linked_host_windows.cpp|examples/linked_host.cpp"
    "examples/host_windows.c|examples/loading_host.c")
  string(REPLACE "|" ";" text "${text}")
  list(GET text 0 source)
  list(GET text 1 name)
  # (file(CONFIGURE) writes only when the text changed; these files hold no @)
  file(READ ${PROJECT_SOURCE_DIR}/${source} content)
  file(CONFIGURE OUTPUT ${kestrum_text_folder}/${name} CONTENT "${content}" @ONLY NEWLINE_STYLE CRLF)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${source})
endforeach()
install(FILES
  ${kestrum_text_folder}/README.txt
  ${kestrum_text_folder}/LICENSE.txt
  ${kestrum_text_folder}/KestrumCalculatorPhysics.h
  ${kestrum_text_folder}/KestrumCalculatorPhysics.def
  DESTINATION .)
install(DIRECTORY ${kestrum_text_folder}/examples DESTINATION .)
install(TARGETS kestrum-physics RUNTIME DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME KestrumCalculatorPhysics)
set(CPACK_PACKAGE_VENDOR "Kestrum")
# CPack would otherwise build its version from the first three components only.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME KestrumCalculatorPhysics-${PROJECT_VERSION}-${kestrum_windows_name})
set(CPACK_STRIP_FILES ON)
# Stripping writes a PE time stamp of its own: from the commit's time (Reproducible.cmake).
if(KESTRUM_CPACK_TIME_SCRIPT)
  set(CPACK_PROJECT_CONFIG_FILE ${KESTRUM_CPACK_TIME_SCRIPT})
endif()
include(CPack)
