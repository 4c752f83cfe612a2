# Read by cpack for each generator. The library folder was fixed when the build
# was configured; only a /usr build has Debian's multiarch folder, so refuse to
# make a .deb with any other layout.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_KESTRUM_INSTALL_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR
    "The .deb installs under /usr: configure this build with -DCMAKE_INSTALL_PREFIX=/usr "
    "(it is ${CPACK_KESTRUM_INSTALL_PREFIX}), build it, then run cpack -G DEB.")
endif()
