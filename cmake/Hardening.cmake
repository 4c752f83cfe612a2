# The protections a Linux distribution builds its packages with, in every build
# of this tree, not only in its packages: the library parses text from outside.
#   -fstack-protector-strong        stack canaries in functions with local arrays
#   -D_FORTIFY_SOURCE=2             checked string and memory calls where sizes are known
#   -Wformat -Werror=format-security no printf-family call with a variable format
#   PIE, -z relro, -z now           address randomisation of the executables; the
#                                   relocation tables made read-only after binding
#                                   every symbol at start-up
# They are ELF and GNU-toolchain options: Windows (PE) and WebAssembly linkers
# reject -z, so other targets get none of them. Nothing here changes how a
# floating-point result is computed.
option(KESTRUM_HARDENING "Build with stack protection, checked libc calls, PIE and full RELRO" ON)

if(KESTRUM_HARDENING
   AND CMAKE_SYSTEM_NAME STREQUAL "Linux"
   AND CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$"
   AND NOT CMAKE_CXX_COMPILER_FRONTEND_VARIANT STREQUAL "MSVC")
  add_compile_options(
    "$<$<COMPILE_LANGUAGE:C,CXX>:-fstack-protector-strong;-Wformat;-Werror=format-security>")

  # Fortification needs the optimiser (glibc warns without it, and -Werror makes
  # that fatal), and sanitizers check the same calls themselves with their own
  # interceptors. Flags given from outside, such as a distribution's CPPFLAGS,
  # keep their own choice of level.
  set(kestrum_outside_flags "${CMAKE_C_FLAGS} ${CMAKE_CXX_FLAGS}")
  foreach(config IN ITEMS DEBUG RELEASE RELWITHDEBINFO MINSIZEREL)
    string(APPEND kestrum_outside_flags " ${CMAKE_C_FLAGS_${config}} ${CMAKE_CXX_FLAGS_${config}}")
  endforeach()
  if(NOT KESTRUM_SANITIZE AND NOT KESTRUM_FUZZ AND NOT kestrum_outside_flags MATCHES "_FORTIFY_SOURCE")
    add_compile_definitions("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>")
  endif()

  # Executables as PIE: with policy CMP0083 CMake passes -pie to their link once
  # the check has found the linker takes it. The libraries are position-independent already.
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES C CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
