# The same commit built twice gives the same bytes: libraries, programs, DLLs
# and the archives cpack makes of them. What would differ is time: the time
# stamp a PE linker writes into a DLL or an .exe, and the dates of an archive's
# entries. Both follow SOURCE_DATE_EPOCH (the convention of reproducible
# builds), which is taken from the last commit's time when the environment
# does not set it; a tree that is not a git checkout and gives none keeps the
# build's time.
#
# CMake runs the linker and cpack without the configuring shell's
# environment, so the time is handed to each: the linker through a launcher
# (cmake -E env), cpack through a script it runs before it writes an archive
# (KESTRUM_CPACK_TIME_SCRIPT; a Windows build's cpack runs it first of all,
# since stripping a PE file there writes a new time stamp too).
# Where the tree and the build lie is kept out of optimised builds' objects
# with -ffile-prefix-map (debug builds keep the paths, for the debugger).
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(kestrum_epoch $ENV{SOURCE_DATE_EPOCH})
else()
  find_package(Git QUIET)
  set(kestrum_epoch "")
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
      OUTPUT_VARIABLE kestrum_epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse --absolute-git-dir
      OUTPUT_VARIABLE kestrum_git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT status EQUAL 0)
      set(kestrum_epoch "")
    elseif(EXISTS ${kestrum_git_dir}/logs/HEAD)
      # Configured again after each commit or checkout, so the time follows HEAD.
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${kestrum_git_dir}/logs/HEAD)
    endif()
  endif()
endif()
set(KESTRUM_SOURCE_DATE_EPOCH "${kestrum_epoch}")

if(KESTRUM_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  foreach(language C CXX)
    if(NOT CMAKE_${language}_LINKER_LAUNCHER)
      set(CMAKE_${language}_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${KESTRUM_SOURCE_DATE_EPOCH})
    endif()
  endforeach()
  set(KESTRUM_CPACK_TIME_SCRIPT ${PROJECT_BINARY_DIR}/cpack-source-date-epoch.cmake)
  file(CONFIGURE OUTPUT ${KESTRUM_CPACK_TIME_SCRIPT}
    CONTENT "# Written by cmake/Reproducible.cmake: the archive's dates from the commit's time.\nset(ENV{SOURCE_DATE_EPOCH} @KESTRUM_SOURCE_DATE_EPOCH@)\n" @ONLY)
  list(APPEND CPACK_PRE_BUILD_SCRIPTS ${KESTRUM_CPACK_TIME_SCRIPT})
endif()

if(CMAKE_C_COMPILER_ID MATCHES "^(GNU|Clang)$")
  add_compile_options("$<$<CONFIG:Release,MinSizeRel>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=;-ffile-prefix-map=${PROJECT_BINARY_DIR}/=>")
endif()
