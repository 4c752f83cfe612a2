# 64-bit Windows, built with Debian's MinGW-w64 g++ 12 (posix thread variant:
# the win32 variant has no std::thread or std::mutex), run under wine.
set(KESTRUM_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-cross.cmake)
