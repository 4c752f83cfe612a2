# Read by cpack for each generator.
if(CPACK_GENERATOR STREQUAL "DEB")
  # The library folder was fixed when the build was configured; only a native
  # Linux build for /usr has Debian's layout, so refuse any other.
  if(NOT CPACK_KESTRUM_DEB_PACKAGES)
    message(FATAL_ERROR "Debian packages are made only from a native Linux build.")
  endif()
  if(NOT CPACK_KESTRUM_INSTALL_PREFIX STREQUAL "/usr")
    message(FATAL_ERROR
      "The .deb installs under /usr: configure this build with -DCMAKE_INSTALL_PREFIX=/usr "
      "(it is ${CPACK_KESTRUM_INSTALL_PREFIX}), build it, then run cpack -G DEB.")
  endif()
  # CPack puts the project's summary in front of a component's own description;
  # each package's description starts with its own summary line instead.
  unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
endif()
