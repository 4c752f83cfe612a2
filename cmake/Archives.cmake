# Archives of the install tree for the cross targets, made by `cpack` in their
# build folders. A Linux cross build, or one for an older glibc, keeps
# Packaging.cmake's tar.gz, named for its processor. A Windows build has its own zip: WindowsArchive.cmake.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND (CMAKE_CROSSCOMPILING OR KESTRUM_GLIBC_SYSROOT))
  set(CPACK_SYSTEM_NAME Linux-${CMAKE_SYSTEM_PROCESSOR})
endif()
