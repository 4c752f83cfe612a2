# Shared body of the Linux cross toolchains: Debian's cross g++ 12 for
# KESTRUM_TARGET_TRIPLE, built against a Debian 11 root of the target's
# architecture (glibc 2.31, cmake/GlibcFloor.cmake) so that the binaries run on
# Debian 11 and later, and qemu-user-static to run what is built inside that
# root (no binfmt handler is assumed, so the emulator is named and told where
# the target's loader and libraries are).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${KESTRUM_TARGET_TRIPLE}-gcc-12)
set(CMAKE_CXX_COMPILER ${KESTRUM_TARGET_TRIPLE}-g++-12)
set(KESTRUM_TARGET_SYSROOT /usr/${KESTRUM_TARGET_TRIPLE})

# Programs from this machine, libraries and headers from the target only: a
# cross build must never pick up this machine's x86-64 GoogleTest or libedit.
set(CMAKE_FIND_ROOT_PATH ${KESTRUM_TARGET_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} ${KESTRUM_TARGET_SYSROOT}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

find_program(KESTRUM_QEMU qemu-${KESTRUM_QEMU_ARCH}-static)
if(NOT KESTRUM_QEMU)
  message(FATAL_ERROR "qemu-${KESTRUM_QEMU_ARCH}-static not found: install qemu-user-static")
endif()
get_filename_component(kestrum_source ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
set(KESTRUM_GLIBC_SYSROOT ${kestrum_source}/build/bullseye/${KESTRUM_DEBIAN_ARCH} CACHE PATH
  "The Debian 11 root the binaries are built against and run in")
# -L makes the emulator look for the target's loader and libraries in the root
# first, but the loader still reads this machine's ld.so.cache, which lists
# the multiarch libraries of any foreign architecture installed with dpkg
# (libc6:arm64 for a Debian cross build): a loader from the root with
# another build's libc hangs or crashes threaded programs. LD_LIBRARY_PATH,
# set inside the emulated environment, is searched before that cache (its
# folders, too, are looked up in the root first).
set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTRUM_QEMU} -L ${KESTRUM_GLIBC_SYSROOT}
  -E LD_LIBRARY_PATH=/lib/${KESTRUM_TARGET_TRIPLE}:/usr/lib/${KESTRUM_TARGET_TRIPLE})
