# 64-bit ARM Linux (glibc), built with Debian's g++-aarch64-linux-gnu.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(KESTRUM_TARGET_TRIPLE aarch64-linux-gnu)
set(KESTRUM_DEBIAN_ARCH arm64)
set(KESTRUM_QEMU_ARCH aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
