# The shared library's dynamic symbol table: CalcPhysics is the only symbol it
# defines, so nothing internal can be bound to by a host.
# Usage: cmake -DNM=<nm> -DLIBRARY=<file> -P check_exports.cmake
execute_process(COMMAND "${NM}" -D --defined-only "${LIBRARY}"
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}: ${errors}")
endif()
string(STRIP "${listing}" listing)
if(NOT listing MATCHES "^[0-9a-fA-F]+ T CalcPhysics$")
  message(FATAL_ERROR "${LIBRARY} must define exactly the function CalcPhysics; it defines:\n${listing}")
endif()
