# Archives of the install tree for the cross targets, made by `cpack` in their
# build folders. A Linux cross build keeps Packaging.cmake's tar.gz, named for
# its processor. A Windows build has its own zip: WindowsArchive.cmake.
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(CPACK_SYSTEM_NAME Linux-${CMAKE_SYSTEM_PROCESSOR})
endif()
