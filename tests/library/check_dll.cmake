# The Windows DLL's export and import tables, as `objdump -p` shows them:
# CalcPhysics, undecorated, is its only export, and it imports from Windows'
# own DLLs alone (its C++, GCC and thread runtimes are linked in).
# Usage: cmake -DOBJDUMP=<objdump> -DLIBRARY=<file.dll> -P check_dll.cmake
execute_process(COMMAND "${OBJDUMP}" -p "${LIBRARY}"
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} failed on ${LIBRARY}: ${errors}")
endif()

string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(([ \t]+\\[[ 0-9]+\\] [^\n]*\n)*)" names "${listing}")
string(REGEX MATCHALL "\\] [^\n]+" exports "${CMAKE_MATCH_1}")
list(TRANSFORM exports REPLACE "^\\] " "")
if(NOT exports STREQUAL "CalcPhysics")
  message(FATAL_ERROR "${LIBRARY} must export exactly CalcPhysics; it exports: ${exports}")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${listing}")
list(TRANSFORM imports REPLACE "^DLL Name: " "")
list(TRANSFORM imports TOLOWER)
set(windows_own kernel32.dll msvcrt.dll)
set(foreign ${imports})
list(REMOVE_ITEM foreign ${windows_own})
if(NOT imports OR foreign)
  message(FATAL_ERROR "${LIBRARY} may import only from ${windows_own}; it imports from: ${imports}")
endif()
message(STATUS "exports: ${exports}; imports from: ${imports}")
