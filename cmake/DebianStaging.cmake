# Run by cpack after it has installed each component into its staging tree and
# before it packs them (CPACK_PRE_BUILD_SCRIPTS). For the .deb files it applies
# what Debian's policy asks of a package's files and `cmake --install` leaves out:
#   - binaries without the compiler's .comment and .note sections, as
#     Debian's own packages strip them;
#   - man pages compressed with gzip -9n (no name or time stamp, so the bytes
#     depend only on the page);
#   - in each package /usr/share/doc/<package>/ a machine-readable copyright
#     file and the changelog, compressed the same way (changelog.gz: the
#     version has no Debian revision, so the package is native);
# and it takes the library's dependencies from dpkg-shlibdeps itself (see
# Packaging.cmake for why CPack does not).
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

function(kestrum_gzip file)
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip -9n ${file} failed")
  endif()
endfunction()

set(sources ${CPACK_KESTRUM_DEBIAN_SOURCES})
file(STRINGS ${sources}/changelog latest LIMIT_COUNT 1)
if(NOT latest MATCHES "^${CPACK_DEBIAN_PACKAGE_SOURCE} \\(${CPACK_PACKAGE_VERSION}\\) ")
  message(FATAL_ERROR "${sources}/changelog: its latest entry is not for "
    "${CPACK_DEBIAN_PACKAGE_SOURCE} ${CPACK_PACKAGE_VERSION}: \"${latest}\"")
endif()

foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  set(root ${CPACK_TEMPORARY_DIRECTORY}/${component})
  string(TOUPPER ${component} upper)
  set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})

  file(GLOB binaries LIST_DIRECTORIES false
    ${root}/usr/bin/* ${root}/usr/${CPACK_KESTRUM_LIBDIR}/*.so.*)
  foreach(binary IN LISTS binaries)
    if(NOT IS_SYMLINK ${binary})
      execute_process(COMMAND ${CPACK_KESTRUM_STRIP} --remove-section=.comment --remove-section=.note
        ${binary} RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "${CPACK_KESTRUM_STRIP} ${binary} failed")
      endif()
    endif()
  endforeach()

  file(GLOB_RECURSE pages LIST_DIRECTORIES false ${root}/usr/${CPACK_KESTRUM_MANDIR}/*)
  list(FILTER pages EXCLUDE REGEX "\\.gz$")
  foreach(page IN LISTS pages)
    kestrum_gzip(${page})
  endforeach()

  set(doc ${root}/usr/share/doc/${package})
  file(MAKE_DIRECTORY ${doc})
  file(COPY ${sources}/copyright ${sources}/changelog DESTINATION ${doc}
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  kestrum_gzip(${doc}/changelog)
endforeach()

# The shared libraries of the runtime package, as dpkg-shlibdeps sees them from
# a source tree's debian/control.
set(runtime ${CPACK_TEMPORARY_DIRECTORY}/runtime)
file(GLOB libraries LIST_DIRECTORIES false ${runtime}/usr/${CPACK_KESTRUM_LIBDIR}/*.so.*)
list(FILTER libraries EXCLUDE REGEX "\\.so\\.[0-9]+$")  # the SONAME links
set(work ${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps)
file(MAKE_DIRECTORY ${work}/debian)
file(WRITE ${work}/debian/control
  "Source: ${CPACK_DEBIAN_PACKAGE_SOURCE}\n\nPackage: ${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME}\nArchitecture: any\n")
execute_process(COMMAND dpkg-shlibdeps -O ${libraries}
  WORKING_DIRECTORY ${work}
  RESULT_VARIABLE failed OUTPUT_VARIABLE substvars ERROR_VARIABLE errors)
if(failed OR NOT substvars MATCHES "shlibs:Depends=([^\n]+)")
  message(FATAL_ERROR "dpkg-shlibdeps ${libraries} failed:\n${errors}")
endif()
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
