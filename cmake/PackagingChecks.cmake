# Read by cpack for each generator. The .deb files have one source, debian/,
# so CPack's own Debian generator is refused rather than make packages that
# differ from those.
if(CPACK_GENERATOR STREQUAL "DEB")
  message(FATAL_ERROR
    "The Debian packages are built from the source tree's debian/ folder: "
    "run dpkg-buildpackage -us -uc there (see doc/packages.md).")
endif()
