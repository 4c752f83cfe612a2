# Archives of the install tree for the cross targets, made by `cpack` in their
# build folders. A Linux cross build, or one for an older glibc, keeps
# Packaging.cmake's tar.gz, named for its processor. A Windows build has its own zip: WindowsArchive.cmake.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND (CMAKE_CROSSCOMPILING OR KESTRUM_GLIBC_SYSROOT))
  set(CPACK_SYSTEM_NAME Linux-${CMAKE_SYSTEM_PROCESSOR})
endif()

# A Linux archive also holds, at its top, a short README.txt with the minimum
# system (the glibc floor of GlibcFloor.cmake, the processor) and the LICENSE:
# copied into cpack's staging folder before it writes the archive, so that an
# install from the build tree gets neither.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND (CMAKE_CROSSCOMPILING OR KESTRUM_GLIBC_SYSROOT))
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
    set(KESTRUM_LINUX_CPU_NAME "64-bit ARM (aarch64)")
    set(KESTRUM_LINUX_CPU "A 64-bit ARM processor (ARMv8-A or later, AArch64).")
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^arm")
    set(KESTRUM_LINUX_CPU_NAME "32-bit ARM (armhf)")
    set(KESTRUM_LINUX_CPU "A 32-bit ARM processor of ARMv7 or later with VFPv3-D16 floating point\n  (Debian's armhf); hard-float calling convention.")
  else()
    set(KESTRUM_LINUX_CPU_NAME "x86-64")
    set(KESTRUM_LINUX_CPU "An x86-64 processor.")
  endif()
  string(REPLACE "\\n" "\n" KESTRUM_LINUX_CPU "${KESTRUM_LINUX_CPU}")
  set(kestrum_archive_extras ${PROJECT_BINARY_DIR}/archive-extras)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/linux/README.txt.in ${kestrum_archive_extras}/README.txt @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${kestrum_archive_extras}/LICENSE COPYONLY)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/cpack-archive-extras.cmake
    CONTENT "# Written by cmake/Archives.cmake: the README.txt and LICENSE at the archive's top.\nfile(COPY @kestrum_archive_extras@/README.txt @kestrum_archive_extras@/LICENSE DESTINATION \${CPACK_TEMPORARY_DIRECTORY})\n" @ONLY)
  list(APPEND CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/cpack-archive-extras.cmake)
endif()
