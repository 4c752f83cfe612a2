# Writes the site's service worker into SITE from TEMPLATE: the list of the
# site's files (FILES, separated by |, as names in SITE) and a version, the
# SHA-256 of their names and contents, so that any change to the site changes
# the worker and browsers update it.
#   cmake -DSITE=dir -DFILES=a|b -DTEMPLATE=service-worker.js.in -P make_service_worker.cmake
string(REPLACE "|" ";" files "${FILES}")
set(hashes "")
set(listed "\"./\"")
foreach(name IN LISTS files)
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND hashes "${name} ${hash}\n")
  string(APPEND listed ", \"${name}\"")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 KESTRUM_SITE_VERSION)
set(KESTRUM_SITE_FILES ${listed})
configure_file(${TEMPLATE} ${SITE}/service-worker.js @ONLY)
file(CHMOD ${SITE}/service-worker.js PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
