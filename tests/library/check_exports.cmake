# The shared library's dynamic symbol table: CalcPhysics is the only symbol it
# defines, so nothing internal can be bound to by a host. Built for a tool that
# links it (KESTRUM_SHARED_TOOL), it also defines the engine's C++ symbols, in
# namespace kestrum, and nothing else.
# Usage: cmake -DNM=<nm> -DLIBRARY=<file> [-DENGINE_EXPORTED=ON] -P check_exports.cmake
execute_process(COMMAND "${NM}" -D --defined-only "${LIBRARY}"
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}: ${errors}")
endif()
string(STRIP "${listing}" listing)
if(ENGINE_EXPORTED)
  # Mangled names in kestrum::, the functions' and the vtables', typeinfos' and guards'.
  string(REGEX REPLACE "\n[0-9a-fA-F]+ [A-Za-z] _Z(T[VIS]|GV|Z)?NK?7kestrum[^\n]*" "" listing "\n${listing}")
  string(STRIP "${listing}" listing)
endif()
if(NOT listing MATCHES "^[0-9a-fA-F]+ T CalcPhysics$")
  message(FATAL_ERROR "${LIBRARY} must define exactly the function CalcPhysics; it defines:\n${listing}")
endif()
