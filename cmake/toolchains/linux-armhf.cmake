# 32-bit ARM Linux with hardware floating point (ARMv7, VFPv3-D16), built with
# Debian's g++-arm-linux-gnueabihf.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(KESTRUM_TARGET_TRIPLE arm-linux-gnueabihf)
set(KESTRUM_DEBIAN_ARCH armhf)
set(KESTRUM_QEMU_ARCH arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
