# What a Windows build installs, and the zip `cpack` makes of it:
# KestrumCalculatorPhysics-<version>-win64.zip (or -win32.zip) holding the DLL,
# its import library and .def file, the header, kestrum-physics.exe and the
# README, side by side in one folder.
install(TARGETS KestrumCalculatorPhysics
  RUNTIME DESTINATION .
  ARCHIVE DESTINATION .)
install(FILES
  ${PROJECT_SOURCE_DIR}/src/interface/KestrumCalculatorPhysics.def
  ${PROJECT_SOURCE_DIR}/src/interface/KestrumCalculatorPhysics.h
  ${PROJECT_SOURCE_DIR}/README.md
  DESTINATION .)
install(TARGETS kestrum-physics RUNTIME DESTINATION .)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(kestrum_windows_name win64)
else()
  set(kestrum_windows_name win32)
endif()
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME KestrumCalculatorPhysics)
set(CPACK_PACKAGE_VENDOR "Kestrum")
# CPack would otherwise build its version from the first three components only.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME KestrumCalculatorPhysics-${PROJECT_VERSION}-${kestrum_windows_name})
set(CPACK_STRIP_FILES ON)
include(CPack)
