# GoogleTest for the target being built. A native build uses the installed
# package; a cross build, or one against another C library (GlibcFloor.cmake),
# compiles Debian's sources from /usr/src/googletest with the target's compiler
# and headers, since the installed libraries are this machine's.
if(NOT CMAKE_CROSSCOMPILING AND NOT KESTRUM_GLIBC_SYSROOT)
  find_package(GTest REQUIRED)
  return()
endif()

set(KESTRUM_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources built for a cross target")
if(NOT EXISTS ${KESTRUM_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources at ${KESTRUM_GOOGLETEST_SOURCE}: install googletest")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${KESTRUM_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# Third-party code (its CMake names the GTest:: targets): built with its own warnings, not this project's -Werror.
set_target_properties(gtest gtest_main PROPERTIES COMPILE_OPTIONS "")
