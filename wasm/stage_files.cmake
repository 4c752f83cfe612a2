# Copies FILES (a list, separated by |) into DESTINATION as plain files, each
# readable by all and writable by its owner only (0644) whatever its mode in
# the tree: the linker makes the module executable, and a package or a site
# should carry no executable file.
#   cmake -DFILES=a|b -DDESTINATION=dir -P stage_files.cmake
string(REPLACE "|" ";" files "${FILES}")
file(MAKE_DIRECTORY ${DESTINATION})
foreach(source IN LISTS files)
  # A "source=name" pair copies under another name.
  if(source MATCHES "^(.*)=([^/=]+)$")
    set(source ${CMAKE_MATCH_1})
    set(name ${CMAKE_MATCH_2})
  else()
    get_filename_component(name ${source} NAME)
  endif()
  file(COPY_FILE ${source} ${DESTINATION}/${name} ONLY_IF_DIFFERENT)
  file(CHMOD ${DESTINATION}/${name} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
