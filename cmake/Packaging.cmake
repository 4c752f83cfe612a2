# `cpack` from a build tree: a relocatable tar.gz of the install tree from any
# build, and from a native Linux build configured for /usr three Debian
# packages, one per install component (see Install.cmake):
#   libkestrumcalculatorphysics1     runtime
#   libkestrumcalculatorphysics-dev  development
#   kestrum-physics                  tool
# Debian's own layout rules (compressed man pages, a copyright file and a
# changelog in each package) are applied to the staged trees by
# DebianStaging.cmake; the install rules stay those of `cmake --install`.
set(KESTRUM_PACKAGE_CONTACT "Kestrum Calculator Physics maintainers <kestrum-physics@example.org>"
  CACHE STRING "Maintainer named in the packages")

set(CPACK_PACKAGE_NAME kestrum-calculator-physics)
set(CPACK_PACKAGE_VENDOR "Kestrum")
# CPack would otherwise build its version from the first three components only.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${KESTRUM_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "physics-formula engine for calculator hosts, and a calculator")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_GENERATOR TGZ)

# The .deb files are made only where dpkg runs them: a native Linux build. Only
# a /usr build has Debian's multiarch library folder, so a plain `cpack` adds
# them there; PackagingChecks.cmake refuses `cpack -G DEB` anywhere else.
set(KESTRUM_DEB_PACKAGES OFF)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING)
  set(KESTRUM_DEB_PACKAGES ON)
endif()
if(KESTRUM_DEB_PACKAGES AND CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(CPACK_GENERATOR DEB TGZ)
endif()

if(KESTRUM_DEB_PACKAGES)
  set(kestrum_debian_sources ${PROJECT_SOURCE_DIR}/packaging/debian)
  set(kestrum_debian_control ${PROJECT_BINARY_DIR}/package/debian)
  set(kestrum_runtime_package libkestrumcalculatorphysics${PROJECT_VERSION_MAJOR})

  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL runtime development tool)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SOURCE ${CPACK_PACKAGE_NAME})
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)  # a component's DEPENDS become "(= version)"

  set(kestrum_about_library
"libKestrumCalculatorPhysics evaluates 54 physics formulas in seven
categories through one C function, CalcPhysics: a command such as
'ohms_v 2 50' goes in as UTF-16 text and one line comes back,
'Voltage = 100.000000 V'.")

  set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${kestrum_runtime_package})
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
  set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
"physics-formula engine for calculator hosts
${kestrum_about_library}

This package contains the shared library.")
  # The library's dependencies come from DebianStaging.cmake, not from CPack:
  # CPack would add ldconfig calls to maintainer scripts for a library it
  # examines, where Debian wants the ldconfig trigger instead.
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS OFF)
  # What a package built against the library depends on (shlibs, and symbols
  # for dpkg-shlibdeps' finer answer), and the trigger that runs ldconfig.
  foreach(control IN ITEMS shlibs symbols)
    configure_file(${kestrum_debian_sources}/${control}.in ${kestrum_debian_control}/${control} @ONLY)
  endforeach()
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
    ${kestrum_debian_control}/shlibs ${kestrum_debian_control}/symbols ${kestrum_debian_sources}/triggers)

  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libkestrumcalculatorphysics-dev)
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
  set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
  set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
"physics-formula engine for calculator hosts (development files)
${kestrum_about_library}

This package contains the C header, the CMake package and the pkg-config
file for building programs that use the library.")

  set(CPACK_DEBIAN_TOOL_PACKAGE_NAME kestrum-physics)
  set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION science)
  # The tool opens libedit, else GNU readline, only when a prompt starts, so
  # dpkg-shlibdeps cannot see either; without both the prompt still works,
  # without line editing and history.
  set(CPACK_DEBIAN_TOOL_PACKAGE_RECOMMENDS "libedit2 | libreadline8")
  set(CPACK_DEBIAN_TOOL_DESCRIPTION
"calculator of physics formulas
kestrum-physics evaluates 54 physics formulas in seven categories, such as
'ohms_v 2 50' (Voltage = 100.000000 V): one command given as arguments,
a file of commands, or commands typed at an interactive prompt with
history and completion. The engine is built in.")

  # Read by DebianStaging.cmake when cpack runs.
  set(CPACK_KESTRUM_DEBIAN_SOURCES ${kestrum_debian_sources})
  set(CPACK_KESTRUM_LIBDIR ${CMAKE_INSTALL_LIBDIR})
  set(CPACK_KESTRUM_MANDIR ${CMAKE_INSTALL_MANDIR})
  set(CPACK_KESTRUM_STRIP ${CMAKE_STRIP})
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianStaging.cmake)
endif()

set(CPACK_KESTRUM_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_KESTRUM_DEB_PACKAGES ${KESTRUM_DEB_PACKAGES})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackagingChecks.cmake)

include(CPack)
