# The man page, with the project's version in its title line.
set(KESTRUM_MAN_PAGE ${PROJECT_BINARY_DIR}/kestrum-physics.1)
configure_file(${PROJECT_SOURCE_DIR}/doc/kestrum-physics.1 ${KESTRUM_MAN_PAGE} @ONLY)
