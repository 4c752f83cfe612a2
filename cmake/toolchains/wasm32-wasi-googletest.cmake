# GoogleTest for WebAssembly: the project's cross-build GoogleTest, built for a
# target without threads, exceptions, processes or files to redirect into.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(CMAKE_POLICY_DEFAULT_CMP0069 NEW)  # link-time optimisation, as the project's
include(${PROJECT_SOURCE_DIR}/cmake/TestFramework.cmake)

target_compile_definitions(gtest PUBLIC GTEST_HAS_STREAM_REDIRECTION=0 GTEST_HAS_DEATH_TEST=0)
# GoogleTest compiles itself with exceptions, which this runtime cannot throw;
# without them it reports a failure by returning, as it does on such systems.
foreach(library gtest gtest_main)
  get_target_property(flags ${library} COMPILE_FLAGS)
  string(REPLACE "-fexceptions" "-fno-exceptions" flags "${flags}")
  set_target_properties(${library} PROPERTIES COMPILE_FLAGS "${flags} -Wno-character-conversion")
endforeach()
