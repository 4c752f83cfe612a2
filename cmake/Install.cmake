# What `cmake --install` lays out under the prefix: the library with its header,
# its CMake package and pkg-config file, and the tool with its man page and shell
# completions. Tests, benchmarks and fuzzers have no install rules. Each rule
# belongs to one of three components, which the Debian packages follow:
#   runtime      the shared library and its SONAME link
#   development  the header, the .so link, the CMake package, the pkg-config file
#   tool         the calculator, its man page and its shell completions
include(CMakePackageConfigHelpers)

# A Windows build installs and zips what a Windows host needs instead.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsArchive.cmake)
  return()
endif()

set(KESTRUM_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/KestrumCalculatorPhysics)

install(TARGETS KestrumCalculatorPhysics EXPORT KestrumCalculatorPhysicsTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development)
install(FILES ${PROJECT_SOURCE_DIR}/src/interface/KestrumCalculatorPhysics.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)

install(EXPORT KestrumCalculatorPhysicsTargets
  NAMESPACE KestrumCalculatorPhysics::
  DESTINATION ${KESTRUM_PACKAGE_DIR} COMPONENT development)
configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/KestrumCalculatorPhysicsConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/KestrumCalculatorPhysicsConfig.cmake
  INSTALL_DESTINATION ${KESTRUM_PACKAGE_DIR})
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/package/KestrumCalculatorPhysicsConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/package/KestrumCalculatorPhysicsConfig.cmake
  ${PROJECT_BINARY_DIR}/package/KestrumCalculatorPhysicsConfigVersion.cmake
  DESTINATION ${KESTRUM_PACKAGE_DIR} COMPONENT development)

# A tree built for /usr is the system's (or a package's): its .pc file names
# /usr itself. Any other prefix may be chosen at install time (--prefix, a
# moved tree), so there the .pc file finds the prefix from its own folder.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(KESTRUM_PC_PREFIX "/usr")
else()
  file(RELATIVE_PATH KESTRUM_PC_PREFIX "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
  string(REGEX REPLACE "/$" "" KESTRUM_PC_PREFIX "\${pcfiledir}/${KESTRUM_PC_PREFIX}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/kestrum-calculator-physics.pc.in
  ${PROJECT_BINARY_DIR}/package/kestrum-calculator-physics.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/kestrum-calculator-physics.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)

# The tool carries the core linked in, so it runs from any prefix without a
# RUNPATH; built with KESTRUM_SHARED_TOOL (as for /usr) it finds the library as any program does.
install(TARGETS kestrum-physics RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
install(FILES ${KESTRUM_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tool)
# Each completion where its shell looks for a package's own: bash-completion,
# and Debian's zsh and fish load theirs from vendor folders.
install(FILES ${KESTRUM_BASH_COMPLETION}
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions COMPONENT tool)
install(FILES ${KESTRUM_ZSH_COMPLETION}
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/zsh/vendor-completions COMPONENT tool)
install(FILES ${KESTRUM_FISH_COMPLETION}
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/fish/vendor_completions.d COMPONENT tool)

include(${CMAKE_CURRENT_LIST_DIR}/Archives.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Packaging.cmake)
