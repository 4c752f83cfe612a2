# Shared body of the Windows toolchains: MinGW-w64 for KESTRUM_MINGW_TRIPLE and
# wine to run what is built: through cmake/wine/run, which keeps a wine prefix
# of the build's own inside its build folder and a wine server ready.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${KESTRUM_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KESTRUM_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KESTRUM_MINGW_TRIPLE}-windres)

# Every program carries the C++, GCC and thread runtimes, so that it runs with
# Windows' own DLLs alone (under wine too, which has no MinGW DLLs on its path).
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)

set(CMAKE_FIND_ROOT_PATH /usr/${KESTRUM_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} /usr/${KESTRUM_MINGW_TRIPLE}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

find_program(KESTRUM_WINE wine)
if(NOT KESTRUM_WINE)
  message(FATAL_ERROR "wine not found: install wine, wine64 and wine32:i386")
endif()
get_filename_component(kestrum_wine_run ${CMAKE_CURRENT_LIST_DIR}/../wine/run ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${kestrum_wine_run} ${CMAKE_BINARY_DIR}/wine-prefix)
