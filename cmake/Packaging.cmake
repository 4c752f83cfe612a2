# `cpack` from a build tree: a relocatable tar.gz of the install tree. The
# Debian packages are made from debian/ by dpkg-buildpackage, the one place
# that describes them; PackagingChecks.cmake turns `cpack -G DEB` away.
set(CPACK_PACKAGE_NAME kestrum-calculator-physics)
set(CPACK_PACKAGE_VENDOR "Kestrum")
# CPack would otherwise build its version from the first three components only.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "physics-formula engine for calculator hosts, and a calculator")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_GENERATOR TGZ)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackagingChecks.cmake)

include(CPack)
