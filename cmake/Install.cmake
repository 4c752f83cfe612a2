# What `cmake --install` lays out under the prefix: the library with its header,
# its CMake package and pkg-config file, and the tool with its man page and bash
# completion. Tests, benchmarks and fuzzers have no install rules.
include(CMakePackageConfigHelpers)

set(KESTRUM_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/KestrumCalculatorPhysics)

install(TARGETS KestrumCalculatorPhysics EXPORT KestrumCalculatorPhysicsTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/src/interface/KestrumCalculatorPhysics.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(EXPORT KestrumCalculatorPhysicsTargets
  NAMESPACE KestrumCalculatorPhysics::
  DESTINATION ${KESTRUM_PACKAGE_DIR})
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
  DESTINATION ${KESTRUM_PACKAGE_DIR})

# The prefix is chosen at install time (--prefix, a package's root, a moved
# tree), so the .pc file finds it from its own folder.
file(RELATIVE_PATH KESTRUM_PC_PREFIX_FROM_PCFILEDIR "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
string(REGEX REPLACE "/$" "" KESTRUM_PC_PREFIX_FROM_PCFILEDIR "${KESTRUM_PC_PREFIX_FROM_PCFILEDIR}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/kestrum-calculator-physics.pc.in
  ${PROJECT_BINARY_DIR}/package/kestrum-calculator-physics.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/kestrum-calculator-physics.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The tool carries the core linked in, so it runs from any prefix without a RUNPATH.
install(TARGETS kestrum-physics RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/doc/kestrum-physics.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${KESTRUM_BASH_COMPLETION}
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions)

include(${CMAKE_CURRENT_LIST_DIR}/Archives.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Packaging.cmake)
