# Linux binaries for glibc 2.31 and later (Debian 11, Ubuntu 20.04, RHEL 9):
# built against a Debian 11 root (tests/bullseye/make_root.sh) instead of this
# machine's C library. The linker binds each glibc symbol to its newest version
# in the glibc it links against, and the start-up files come with that glibc
# too; so a binary linked against 2.31 needs nothing newer, where one linked
# against this machine's 2.36 needs __libc_start_main@GLIBC_2.34 at least.
#
# The compiler and its C++ runtime stay this machine's GCC 12, and every program
# and library carries that runtime linked in (-static-libstdc++, hidden in the
# library by its version script): the C++ runtime of a Debian 11 system is
# GCC 10's, too old for what GCC 12 compiles, and GCC 12's shared one needs
# glibc 2.34. That static runtime was built against
# glibc 2.36 and refers to three things 2.31 lacks:
#   __libc_single_threaded, arc4random   defined by cmake/linux/glibc_floor.c,
#                                        linked into every program and library
#   _dl_find_object                      used by the static unwinder (libgcc_eh):
#                                        products link the shared libgcc_s instead,
#                                        which every glibc system has
# The result is checked by tests/bullseye: the symbol versions of each product,
# and the tool and a host run inside the Debian 11 system.
# Products that carry the C++ runtime link GCC's own runtime with ${KESTRUM_STATIC_LIBGCC}.
set(KESTRUM_STATIC_LIBGCC -static-libgcc)
set(KESTRUM_GLIBC_SYSROOT "$ENV{KESTRUM_GLIBC_SYSROOT}" CACHE PATH
  "A Debian 11 root (tests/bullseye/make_root.sh) to build the Linux binaries against, for glibc 2.31 and later; empty: this machine's C library")
if(NOT KESTRUM_GLIBC_SYSROOT)
  return()
endif()
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR NOT CMAKE_C_COMPILER_ID STREQUAL "GNU" OR KESTRUM_SANITIZE)
  message(FATAL_ERROR "KESTRUM_GLIBC_SYSROOT is for GCC builds for Linux without sanitizers")
endif()
set(kestrum_multiarch ${CMAKE_LIBRARY_ARCHITECTURE})
# Debian's name of the architecture, as debootstrap wants it.
set(kestrum_debian_arch_x86_64-linux-gnu amd64)
set(kestrum_debian_arch_aarch64-linux-gnu arm64)
set(kestrum_debian_arch_arm-linux-gnueabihf armhf)
set(KESTRUM_DEBIAN_ARCH ${kestrum_debian_arch_${kestrum_multiarch}})
if(NOT KESTRUM_DEBIAN_ARCH)
  message(FATAL_ERROR "No Debian 11 root for ${kestrum_multiarch}")
endif()
# The root is made here the first time (once for every build that names it).
if(NOT EXISTS ${KESTRUM_GLIBC_SYSROOT}/usr/include/stdio.h)
  execute_process(COMMAND sh ${PROJECT_SOURCE_DIR}/tests/bullseye/make_root.sh ${KESTRUM_DEBIAN_ARCH} ${KESTRUM_GLIBC_SYSROOT}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT EXISTS ${KESTRUM_GLIBC_SYSROOT}/usr/include/stdio.h)
    message(FATAL_ERROR "No Debian 11 root with the C library's headers at ${KESTRUM_GLIBC_SYSROOT}")
  endif()
endif()

# Headers: the compiler's own and the C++ library's, then the root's C library.
# A Debian cross compiler also searches its own target's C headers
# (/usr/<triple>/include, glibc 2.36), which the sysroot does not replace; so
# the search list is the compiler's own with that folder left out.
get_filename_component(kestrum_sysroot ${KESTRUM_GLIBC_SYSROOT} REALPATH)
set(kestrum_C_source_language c)
set(kestrum_CXX_source_language c++)
foreach(language C CXX)
  execute_process(COMMAND ${CMAKE_${language}_COMPILER} --sysroot=${kestrum_sysroot} -E -v
                          -x ${kestrum_${language}_source_language} /dev/null
    OUTPUT_QUIET ERROR_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT listing MATCHES "#include <...> search starts here:\n(.*)\nEnd of search list")
    message(FATAL_ERROR "Could not read the header search list of ${CMAKE_${language}_COMPILER}")
  endif()
  string(REGEX REPLACE "\n" ";" folders "${CMAKE_MATCH_1}")
  set(includes -nostdinc)
  foreach(folder IN LISTS folders)
    string(STRIP "${folder}" folder)
    get_filename_component(folder "${folder}" REALPATH)
    string(FIND "${folder}" "${kestrum_sysroot}/" in_root)
    if(NOT in_root EQUAL 0 AND folder MATCHES "/${kestrum_multiarch}/include$")
      continue()  # the cross compiler's own C library headers
    endif()
    list(APPEND includes -isystem${folder})  # joined: CMake folds repeated options
  endforeach()
  set(kestrum_${language}_includes ${includes})
  add_compile_options("$<$<COMPILE_LANGUAGE:${language}>:--sysroot=${kestrum_sysroot};${includes}>")
endforeach()

# Libraries and start-up files from the root, searched before the compiler's
# own defaults (which name this machine's /usr/lib/<multiarch> first).
add_link_options(--sysroot=${kestrum_sysroot} -pthread -static-libstdc++
  -B${kestrum_sysroot}/usr/lib/${kestrum_multiarch}
  -L${kestrum_sysroot}/usr/lib/${kestrum_multiarch} -L${kestrum_sysroot}/lib/${kestrum_multiarch})

# The stand-ins, compiled once here and put on the link line of every program
# and shared library, where no archive's member order can leave them out.
set(kestrum_floor_object ${PROJECT_BINARY_DIR}/glibc_floor.o)
execute_process(COMMAND ${CMAKE_C_COMPILER} --sysroot=${kestrum_sysroot} ${kestrum_C_includes} -O2 -fPIC -Wall -Wextra -Werror
                        -c ${PROJECT_SOURCE_DIR}/cmake/linux/glibc_floor.c -o ${kestrum_floor_object}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Could not compile cmake/linux/glibc_floor.c")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/linux/glibc_floor.c)
foreach(language C CXX)
  string(APPEND CMAKE_${language}_STANDARD_LIBRARIES " ${kestrum_floor_object}")
endforeach()
set(KESTRUM_STATIC_LIBGCC "")
