# 32-bit Windows, built with Debian's MinGW-w64 g++ 12 (posix thread variant),
# run under wine (wine32).
set(KESTRUM_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-cross.cmake)
# Doubles in SSE2 registers, as on x86-64: x87's 80-bit registers would round
# intermediate results differently (FLT_EVAL_METHOD must be 0).
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
