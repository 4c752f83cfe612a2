# `cpack` from a build tree: a Debian package and a relocatable tar.gz of the
# install tree. The .deb installs under /usr with Debian's multiarch library
# folder, so its build is configured with CMAKE_INSTALL_PREFIX=/usr.
set(KESTRUM_PACKAGE_CONTACT "Kestrum Calculator Physics maintainers <kestrum-physics@example.org>"
  CACHE STRING "Maintainer named in the packages")

set(CPACK_PACKAGE_NAME kestrum-calculator-physics)
set(CPACK_PACKAGE_VENDOR "Kestrum")
# CPack would otherwise build its version from the first three components only.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${KESTRUM_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "physics-formula engine for calculator hosts, and a calculator")
set(CPACK_PACKAGE_DESCRIPTION
  "The shared library libKestrumCalculatorPhysics evaluates 54 physics formulas
in seven categories through one C function, CalcPhysics: a command such as
'ohms_v 2 50' goes in as UTF-16 text, one line comes back:
'Voltage = 100.000000 V'. Its header, CMake package and pkg-config file
come with it.

The calculator kestrum-physics evaluates one command, a file of commands,
or commands typed at an interactive prompt with history and completion.")
# A plain `cpack` makes what this build can make: the .deb only from a /usr build.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(CPACK_GENERATOR DEB TGZ)
else()
  set(CPACK_GENERATOR TGZ)
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The tool opens libedit only when a prompt starts, so dpkg-shlibdeps cannot see it;
# without it the prompt still works, without line editing and history.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libedit2")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

set(CPACK_KESTRUM_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackagingChecks.cmake)

include(CPack)
