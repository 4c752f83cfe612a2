# WebAssembly for WASI preview 1 with Debian's clang-22, lld-22, libc++-22 and
# wasi-libc. The modules it links run under node's WASI for the tests and under
# the npm package's own small loader in browsers.
#
# Debian installs the WASI libraries under the older triple's folders
# (/usr/include/wasm32-wasi, /usr/lib/wasm32-wasi), and clang-22 warns that the
# older triple is deprecated, which -Werror turns into a failure. So the newer
# triple is used with a sysroot of two links to those folders, made in the
# build tree.
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_SYSTEM_VERSION 1)

set(CMAKE_C_COMPILER clang-22)
set(CMAKE_CXX_COMPILER clang++-22)
set(CMAKE_AR llvm-ar-22)
set(CMAKE_RANLIB llvm-ranlib-22)
set(CMAKE_C_COMPILER_TARGET wasm32-wasip1)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasip1)

set(kestrum_wasi_sysroot ${CMAKE_BINARY_DIR}/wasi-sysroot)
foreach(folder include lib)
  if(NOT EXISTS ${kestrum_wasi_sysroot}/${folder}/wasm32-wasip1)
    file(MAKE_DIRECTORY ${kestrum_wasi_sysroot}/${folder})
    file(CREATE_LINK /usr/${folder}/wasm32-wasi ${kestrum_wasi_sysroot}/${folder}/wasm32-wasip1 SYMBOLIC)
  endif()
endforeach()
set(CMAKE_SYSROOT ${kestrum_wasi_sysroot})

# Debian's libc++abi for WASI is built without exceptions, so nothing may throw:
# the standard library then aborts where it would have thrown.
set(CMAKE_CXX_FLAGS_INIT -fno-exceptions)

list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})  # Platform/WASI.cmake
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# Test programs run under node's WASI.
find_program(KESTRUM_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTRUM_NODE} --no-warnings ${CMAKE_CURRENT_LIST_DIR}/wasm32-wasi-run.mjs)
